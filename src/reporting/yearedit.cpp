/*
 * Builds a line edit that accepts at most four digits, in Latin, Arabic-Indic or Extended
 * Arabic-Indic form.
 */
#include "yearedit.h"

#include "widgets.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace bv::reporting {

QLineEdit *yearEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]{0,4}")), edit));
    setDigitsBox(edit);
    return edit;
}

}  // namespace bv::reporting
