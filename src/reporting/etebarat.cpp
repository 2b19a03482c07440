/*
 * The credits register window, where each county's credit for a year is entered and the register
 * is shown in a grid with export and delete. The constructor builds the inputs and wires Enter so
 * that focus moves along them, and registerCredit hands a CreditEntry to
 * reporting::registerCredit. computeShare fills the studies part from the allocated and surveying
 * amounts whenever studiesShare yields one. refused_ holds the last refused pair of amounts, and
 * computeShare, registerCredit and prepare all share it. deleteCredit copies the row back into the
 * inputs before deleting it, so one more register restores it.
 */
#include "etebarat.h"

#include "browsergrid.h"
#include "credits.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "lookuplists.h"
#include "monedit.h"
#include "rowguard.h"
#include "villages.h"
#include "widgets.h"
#include "yearedit.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

using namespace reporting;

etebarat::etebarat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("etebarat"));
    setWindowTitle(QStringLiteral("اعتبارات"));
    setLayoutDirection(Qt::RightToLeft);

    tamin_sal = yearEdit(this);
    tamin_loc = new QComboBox(this);
    tarh_cod = new QLineEdit(this);
    setDigitsBox(tarh_cod);
    city = new QComboBox(this);
    mablagh = new MonEdit(this);
    mablagh_naghshe = new MonEdit(this);
    mablagh_fani = new MonEdit(this);
    // The button and Enter in the studies box both reach registerCredit; the Enter path checks the
    // button's enabled state first.
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerCredit(); });

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(creditGridHeadings());
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    // creditMoneyColumns is turned into a QSet because that is what setMoneyColumns takes.
    DBGrid1->setMoneyColumns(QSet<QString>(creditMoneyColumns.begin(), creditMoneyColumns.end()));
    N1 = contextAction(DBGrid1, QStringLiteral("اکسل"), [this] { exportList(); });
    N2 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteCredit(); });

    auto *form = formOf({{QStringLiteral("سال اعتبار"), tamin_sal}, {QStringLiteral("محل تامين"), tamin_loc},
                         {QStringLiteral("کد طرح"), tarh_cod}, {QStringLiteral("شهرستان"), city},
                         {QStringLiteral("مبلغ تخصيصي"), mablagh},
                         {QStringLiteral("مبلغ نقشه برداري"), mablagh_naghshe},
                         {QStringLiteral("مبلغ مطالعات"), mablagh_fani}, ins_btn});
    columnOf({form, DBGrid1}, this);

    // Enter moves along the boxes; in the surveying part it computes the
    // studies' part and moves there, and in that it registers.
    auto *rules = new EntryForm(this, QStringLiteral("etebarat"));
    rules->enterChain({tamin_sal, tamin_loc, tarh_cod, city, mablagh, mablagh_naghshe}, [this] {
        computeShare();
        mablagh_fani->setFocus();
    });
    rules->enterChain({mablagh_fani}, [this] {
        // Testing the button keeps the insert right in force for Enter too, since applyRights only
        // disables the button.
        if (ins_btn->isEnabled())
            registerCredit();
    });
    // Leaving the surveying part or entering the studies' part computes it too.
    rules->onLeave(mablagh_naghshe, [this] { computeShare(); });
    rules->computeOnEntry(mablagh_fani, [this] { computeShare(); });
}

void etebarat::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    N2->setEnabled(rights.remove);
}

void etebarat::prepare()
{
    for (QLineEdit *text : {tamin_sal, tarh_cod})
        text->clear();
    for (MonEdit *amount : {mablagh, mablagh_naghshe, mablagh_fani})
        amount->setMoney(Money());
    // Clearing the refused pair lets a refusal left over from an earlier opening warn again.
    refused_.reset();
    showingDbErrors([&] {
        const Db &db = dm().main();
        tamin_loc->clear();
        tamin_loc->addItems(lookupItemsSorted(db, QStringLiteral("محل تامين اعتبار")));
        showStoredValue(tamin_loc, {});
        city->clear();
        city->addItems(villageChoices(db, VillageLevel::County));
        showStoredValue(city, {});
    });
    reread();
    tamin_sal->setFocus();
}

void etebarat::reread()
{
    showingDbErrors([&] { DBGrid1->setRows(creditList(dm().main())); });
}

void etebarat::computeShare()
{
    // The pair is both the input to studiesShare and the key compared with refused_. If (A, B) has
    // been refused, leaving the box again with the same (A, B) gives no second warning, but
    // changing either amount warns again.
    const std::pair<Money, Money> split{mablagh->money(), mablagh_naghshe->money()};
    if (const std::optional<Money> share = studiesShare(split.first, split.second)) {
        mablagh_fani->setMoney(*share);
        // A successful share forgets the refusal, so returning to that refused pair afterwards
        // warns once more.
        refused_.reset();
    } else if (refused_ != split) {
        refused_ = split;
        ui().message(surveyingAboveAllocationMessage, MessageKind::Warning);
    }
}

void etebarat::registerCredit()
{
    // The share follows the amounts as they stand now, whatever was typed into it.
    if (const std::optional<Money> share = studiesShare(mablagh->money(), mablagh_naghshe->money()))
        mablagh_fani->setMoney(*share);
    const CreditEntry entry{typedText(tamin_sal),      typedText(tamin_loc),     typedText(tarh_cod),
                            typedText(city),           mablagh->money(),         mablagh_naghshe->money(),
                            mablagh_fani->money()};
    // The lambda returns true only for Registered. Duplicate and Refused show their warning and
    // leave the inputs as typed so they can be corrected.
    const bool registered = saveShowing([&] {
        switch (reporting::registerCredit(dm().main(), entry)) {
        case CreditOutcome::Duplicate: ui().message(duplicateMessage, MessageKind::Warning); return false;
        case CreditOutcome::Refused: ui().message(creditEntryRefusal(entry), MessageKind::Warning); return false;
        case CreditOutcome::Registered: break;
        }
        return true;
    });
    if (!registered)
        return;
    // Reread comes only after a registration, so the grid shows the new row.
    reread();
    ui().message(registeredMessage);
    // The county box's items are collected so nextItem can select the county after the one just
    // registered. Year, source and plan code are kept, and the cursor goes to the allocated amount
    // for the next county's entry.
    QStringList counties;
    for (int i = 0; i < city->count(); ++i)
        counties << city->itemText(i);
    showStoredValue(city, nextItem(counties, entry.city));
    mablagh->setFocus();
}

void etebarat::deleteCredit()
{
    const Row row = DBGrid1->currentRow();
    // With no current row there is nothing to restore or delete.
    if (row.isEmpty())
        return;
    // The inputs get the row back first, so that a deletion by mistake is one register away.
    tamin_sal->setText(row.value(QStringLiteral("tamin_sal")).toString());
    showStoredValue(tamin_loc, row.value(QStringLiteral("tamin_loc")).toString());
    tarh_cod->setText(row.value(QStringLiteral("tarh_cod")).toString());
    showStoredValue(city, row.value(QStringLiteral("city")).toString());
    mablagh->setMoney(Money::fromVariant(row.value(QStringLiteral("mablagh"))));
    mablagh_naghshe->setMoney(Money::fromVariant(row.value(QStringLiteral("mablagh_naghshe"))));
    mablagh_fani->setMoney(Money::fromVariant(row.value(QStringLiteral("mablagh_fani"))));
    // The id comes from the grid's hidden id column.
    const qint64 id = row.value(QStringLiteral("id")).toLongLong();
    // The grid is reread only when deleteShowing reports the deletion succeeded.
    if (deleteShowing([&] { return reporting::deleteCredit(dm().main(), id); }))
        reread();
}

void etebarat::exportList()
{
    // The export uses its own headings, not the grid's creditGridHeadings.
    DBGrid1->exportList(creditExportHeadings());
}

}  // namespace bv
