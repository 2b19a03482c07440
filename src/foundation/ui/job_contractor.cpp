/*
 * JobContractor makes the name label, the hidden key label and the two links, hands them to the
 * window's own members, and afterwards reads and writes only the two labels. The name "?" with the
 * key "0" means that no contractor is chosen, and name() turns that into an empty name for
 * storage.
 */
#include "job_contractor.h"

#include "rowguard.h"
#include "widgets.h"

#include <QLabel>

namespace bv {

const QString JobContractor::noName = QStringLiteral("?");

JobContractor::JobContractor(QWidget *window, RowGuard &guard, QLabel *&name, QLabel *&id, ClickLabel *&choose,
                             ClickLabel *&remove)
    : QObject(window)
{
    name = name_ = new QLabel(noName, window);
    id = id_ = new QLabel(QStringLiteral("0"), window);
    id_->hide();
    guard.setLabel(QStringLiteral("peymankar_id"), QStringLiteral("پيمانکار"));
    choose = new ClickLabel(QStringLiteral("انتخاب پيمانکار"), window);
    choose->setLinkColour(Qt::green);
    remove = new ClickLabel(QStringLiteral("حذف پيمانکار"), window);
    remove->setLinkColour(Qt::red);
}

void JobContractor::take(const PickedContractor &picked)
{
    // A pick without a name replaces the key but leaves the shown name unchanged.
    if (picked.name)
        name_->setText(*picked.name);
    id_->setText(QString::number(picked.id));
}

void JobContractor::clear()
{
    show(0, noName);
}

void JobContractor::show(qint64 id, const QString &name)
{
    name_->setText(name);
    id_->setText(QString::number(id));
}

QString JobContractor::name() const
{
    // The label's "?" only says that none is chosen.
    return name_->text() == noName ? QString() : name_->text();
}

void JobContractor::addTo(TypedTexts &typed, bool withName) const
{
    if (withName)
        typed[QStringLiteral("peymankar")] = name();
    typed[QStringLiteral("peymankar_id")] = id_->text();
}

}  // namespace bv
