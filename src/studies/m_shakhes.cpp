/*
 * Runs the dialog for one study's plan indicators. prepare sets the study and reloads the name
 * choices, and refresh rebuilds the grid from the database. Each value cell keeps its stored text,
 * so a row is written back only when it is left with a changed value. Writes go through a RowGuard
 * compared against the values read (kept in listed_), so a row another user changed or deleted
 * meanwhile is refused and the grid is reread. add writes one indicator from the input boxes;
 * registerAll writes the same two values under every name in the combo list.
 */
#include "m_shakhes.h"

#include "borvinat_side.h"
#include "dm.h"
#include "interaction.h"
#include "listtext.h"
#include "lookuplists.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bv {

namespace {
// Column captions, also used as field names in refusal messages and in the guard's change notices.
const QString mojodCaption = QStringLiteral("وضع موجود");
const QString ofoghCaption = QStringLiteral("افق طرح");

// The value cells' editor takes digits (Latin, Persian or Arabic), a sign and
// the decimal points the program reads.
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only line-edit editors get the validator. The pattern allows an optional leading minus,
    // digits in three scripts, and at most one separator among '.', '/' and the Arabic decimal
    // sign. So '-12.5' and an empty text pass, while '1.2.3' does not.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]*([./\\x{066B}][0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]*)?")),
                line));
        return editor;
    }
};

// Both values read, or the first refusal shown.
std::optional<std::pair<Decimal, Decimal>> readValues(const QString &mojod, const QString &ofogh)
{
    // Both texts are read before either is checked; when both fail, the message names the
    // present-state field.
    const NumberReading m = studies::indicatorValue(mojod);
    const NumberReading o = studies::indicatorValue(ofogh);
    if (!m.ok() || !o.ok()) {
        ui().message(!m.ok() ? m.message(mojodCaption) : o.message(ofoghCaption), MessageKind::Error);
        return std::nullopt;
    }
    return std::pair{m.value, o.value};
}
}  // namespace

// These labels make the guard's notices use the same captions as the grid columns.
m_shakhes::m_shakhes(QWidget *parent) : QDialog(parent), guard_(studies::indicatorGuard())
{
    guard_.setLabel(QStringLiteral("mojod"), mojodCaption);
    guard_.setLabel(QStringLiteral("ofogh"), ofoghCaption);
    setObjectName(QStringLiteral("m_shakhes"));
    setWindowTitle(QStringLiteral("مشخصه هاي اصلي طرح مصوب روستا"));
    setLayoutDirection(Qt::RightToLeft);
    cmt = new QComboBox(this);
    cmt->setEditable(true);
    mojod = new QLineEdit(this);
    ofogh = new QLineEdit(this);
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { add(); });
    ins_btn2 = pushButton(QStringLiteral("ثبت همه به يکباره"), this, [this] { registerAll(); });
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("شرح شاخص"), mojodCaption, ofoghCaption});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->setItemDelegate(new NumberDelegate(DBGrid1));
    N1 = contextAction(DBGrid1, QStringLiteral("حذف"), [] { ui().message(QStringLiteral("بي خيال")); });

    auto *form = formOf({{QStringLiteral("شاخص"), cmt}, {mojodCaption, mojod}, {ofoghCaption, ofogh}});
    auto *buttons = rowOf({ins_btn, ins_btn2});
    columnOf({form, buttons, DBGrid1}, this);

    // Moving to another row writes the row just left. loading_ keeps refresh's own row changes
    // from triggering writes, and moves within the same row write nothing.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!loading_ && previousRow >= 0 && previousRow != row)
            writeRow(previousRow);
    });
}

void m_shakhes::prepare(qint64 study)
{
    study_ = study;
    showingDbErrors([&] { refillChoices(cmt, lookupItems(dm().main(), QStringLiteral("شاخص ها"))); });
    cmt->setCurrentText(QString());
    mojod->clear();
    ofogh->clear();
    refresh();
}

void m_shakhes::refresh()
{
    ResultSet rows;
    // On a database error the grid keeps what it already showed.
    if (!showingDbErrors([&] { rows = studies::indicators(dm().main(), study_); }))
        return;
    loading_ = true;
    // Setting the count to zero first drops every old item before the new rows are made.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(rows.size());
    listed_.clear();
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.rows[r];
        // The row layout from indicators() is id, name, mojod, ofogh. listed_ keeps the raw
        // database values in grid row order for the guard's later comparison.
        listed_.push_back({{QStringLiteral("mojod"), row[2]}, {QStringLiteral("ofogh"), row[3]}});
        auto *name = new QTableWidgetItem(row[1].toString());
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setData(Qt::UserRole, row[0]);
        DBGrid1->setItem(r, 0, name);
        for (int c : {2, 3}) {
            // A null value shows as empty; others show as Decimal's plain text. The same text is
            // kept in UserRole so writeRow can tell an edit from the stored value.
            const QString shown = row[c].isNull() ? QString() : Decimal::fromVariant(row[c]).plain();
            auto *value = new QTableWidgetItem(shown);
            value->setData(Qt::UserRole, shown);  // the stored value, to see a change
            DBGrid1->setItem(r, c - 1, value);
        }
    }
    loading_ = false;
}

bool m_shakhes::writeRow(int row)
{
    QTableWidgetItem *m = DBGrid1->item(row, 1), *o = DBGrid1->item(row, 2);
    // The row is left alone when a value cell is missing or neither text differs from its stored
    // copy.
    if (!m || !o || (m->text() == m->data(Qt::UserRole).toString() && o->text() == o->data(Qt::UserRole).toString()))
        return true;
    const auto values = readValues(m->text(), o->text());
    if (!values) {
        // The stored values come back; nothing is written.
        m->setText(m->data(Qt::UserRole).toString());
        o->setText(o->data(Qt::UserRole).toString());
        return false;
    }
    // The guard gets the row id and the values as first read, so the update applies only when the
    // database still holds them.
    guard_.remember(DBGrid1->item(row, 0)->data(Qt::UserRole), listed_.at(size_t(row)));
    RowGuard::Outcome out;
    if (!showingDbErrors([&] { out = studies::updateIndicator(dm().main(), guard_, values->first, values->second); }))
        return false;
    // A deleted or a changed row both end with a warning and a queued reread; the edited values
    // are not written.
    if (out.kind != RowGuard::Outcome::Written) {
        ui().message(out.kind == RowGuard::Outcome::Deleted ? rowDeletedMessage : guard_.changedNotice(out.changed),
                     MessageKind::Warning);
        // Read again later: the grid may be moving to another cell right now.
        QMetaObject::invokeMethod(this, &m_shakhes::refresh, Qt::QueuedConnection);
        return false;
    }
    // After a write, the guard's loaded values and the cell texts become the baseline for the next
    // comparison.
    listed_[size_t(row)] = guard_.loaded();
    m->setData(Qt::UserRole, m->text());
    o->setData(Qt::UserRole, o->text());
    return true;
}

void m_shakhes::done(int result)
{
    // Leaving the current row commits an open cell editor and writes the row.
    DBGrid1->setCurrentCell(-1, -1);
    QDialog::done(result);
}

void m_shakhes::add()
{
    const auto values = readValues(mojod->text(), ofogh->text());
    if (!values)
        return;
    // Any outcome of addIndicator other than Added is reported as a duplicate and returns false.
    const auto write = [&] {
        if (studies::addIndicator(dm().main(), study_, typedText(cmt), values->first, values->second)
            == studies::AddOutcome::Added)
            return true;
        ui().message(QStringLiteral("تکراريست"));
        return false;
    };
    // The grid is refreshed only when saveShowing reports success.
    if (saveShowing(write, QStringLiteral("ثبت شد")))
        refresh();
}

void m_shakhes::registerAll()
{
    const auto values = readValues(mojod->text(), ofogh->text());
    if (!values)
        return;
    QStringList names;
    // Every item of the name list is used, not only the one typed or chosen.
    for (int i = 0; i < cmt->count(); ++i)
        names << cmt->itemText(i);
    std::optional<int> written;
    if (!showingDbErrors([&] {
            written = studies::registerAllIndicators(dm().main(), study_, names, values->first, values->second);
        }))
        return;
    // A nullopt count is shown as the deleted-row warning; otherwise the number written is
    // reported.
    if (written)
        ui().message(doneChangedMessage(*written));
    else
        ui().message(rowDeletedMessage, MessageKind::Warning);
    cmt->setFocus();
    refresh();
}

}  // namespace bv
