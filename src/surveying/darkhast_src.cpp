/*
 * Browses estimate requests. Check boxes for county, village and a request-date range feed
 * filters(), whose result becomes Conditions in listing(). listing returns the first screen of
 * rows plus closures that list every row and count them. The menu items open the shared
 * darkhast_ins window at one of three stages, after checking the grid row's dates with the same
 * refusal functions the window applies again when it saves. Each save in that window triggers
 * searchKeeping here, and delete asks, deletes, warns when the row was already gone, and searches
 * again.
 */
#include "darkhast_src.h"

#include "darkhast_ins.h"
#include "dateedit.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "naghshe_search.h"
#include "rowguard.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>

namespace bv {

darkhast_src::darkhast_src(QWidget *parent)
    : BrowserFrame(QStringLiteral("darkhast_src"), QStringLiteral("درخواست هاي برآورد نقشه برداري"), parent)
{
    city = editableChoice(this);
    rosta = editableChoice(this);
    dat_darkhast1 = new JalaliDateEdit(this);
    dat_darkhast2 = new JalaliDateEdit(this);
    CheckBox1 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox2 = filterCheck(QStringLiteral("روستا"), {rosta});
    CheckBox8 = filterCheck(QStringLiteral("تاريخ درخواست"), {dat_darkhast1, dat_darkhast2});
    emptiedOnOpening({city, rosta});
    DBGrid1->setHeadings(withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod"}, {
        {"dat_darkhast", QStringLiteral("تاريخ درخواست")},
        {"dat_naghshe", QStringLiteral("تاريخ تاييد نقشه بردار")},
        {"masahat_por", QStringLiteral("مساحت بافت پر")},
        {"masahat_khali", QStringLiteral("مساحت بافت خالي")},
        {"mablagh", QStringLiteral("مبلغ برآورد")},
        {"cmt", QStringLiteral("توضيحات نقشه بردار")},
        {"dat_borvinat", QStringLiteral("تاريخ تاييد مطالعات")},
        {"cmt2", QStringLiteral("توضيحات مطالعات")},
    }));
    // id stays in the rows because approve and deleteRequest need it, but it is not shown.
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    DBGrid1->setMoneyColumns({QStringLiteral("mablagh")});

    N1 = item(QStringLiteral("ثبت درخواست برآورد"), Needs::Always, [this] { newRequest(); });
    N2 = item(QStringLiteral("تاييد نقشه بردار"), Needs::Insert, [this] { surveyApproval(); });
    N3 = item(QStringLiteral("تاييد مطالعات"), Needs::Edit, [this] { studiesApproval(); });
    N6 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteRequest(); });
    N7 = item(QStringLiteral("مستندات"), Needs::View, {});
    N4 = item(QStringLiteral("اکسل"), Needs::View, [this] { exportList(); });
    N5 = closeItem(QStringLiteral("بستن"));
    // windows::get returns one shared entry window, so every save made in it refreshes this list.
    connect(&windows::get<darkhast_ins>(), &darkhast_ins::saved, this, &darkhast_src::searchKeeping);
}

void darkhast_src::fillChoices(const Db &db)
{
    refillChoices(city, villageChoices(db, VillageLevel::County));
    refillChoices(rosta, villageChoices(db, VillageLevel::Village));
}

std::optional<survey::RequestFilters> darkhast_src::filters() const
{
    survey::RequestFilters f{CheckBox1->entry(), CheckBox2->entry(), {}};
    // The range is used only when its box is checked. A refused date cancels the whole search
    // rather than dropping just that filter.
    if (CheckBox8->active()) {
        if (!acceptDates({dat_darkhast1, dat_darkhast2}))
            return std::nullopt;
        f.dates = std::pair{dat_darkhast1->date(), dat_darkhast2->date()};
    }
    return f;
}

std::optional<Listing> darkhast_src::listing(const Db &db)
{
    const std::optional<survey::RequestFilters> f = filters();
    if (!f)
        return std::nullopt;
    const Conditions c = survey::requestConditions(db.dialect(), *f);
    // The Conditions are captured by value so the closures can run later. The full list uses
    // dm().main() at call time, while the first screen uses the db passed in and is limited to
    // firstScreenRows.
    return Listing{0, survey::searchRequests(db, c, firstScreenRows), [c] { return survey::searchRequests(dm().main(), c); },
                   [c](const Db &db) { return qint64(survey::countRequests(db, c)); }};
}

void darkhast_src::newRequest()
{
    darkhast_ins &entry = windows::get<darkhast_ins>();
    entry.startRequest();
    ui().execDialog(entry);
}

void darkhast_src::approve(Refusals refusals, const std::function<bool(darkhast_ins &, const Row &)> &start)
{
    // Without a current row nothing happens.
    if (!currentId().isValid())
        return;
    const Row row = DBGrid1->currentRow();
    // Checked against the grid's row as listed. The window checks again against the stored row
    // when it saves.
    const QStringList refused = refusals(row.value(QStringLiteral("dat_naghshe")).toString(),
                                         row.value(QStringLiteral("dat_borvinat")).toString());
    for (const QString &refusal : refused)
        ui().message(refusal);
    if (!refused.isEmpty())
        return;
    darkhast_ins &entry = windows::get<darkhast_ins>();
    // start returns false when the row is gone; the window has already said so, and it is not
    // shown.
    if (start(entry, row))
        ui().execDialog(entry);
}

void darkhast_src::surveyApproval()
{
    approve(survey::surveyingRefusals, [](darkhast_ins &entry, const Row &row) { return entry.startSurvey(row); });
}

void darkhast_src::studiesApproval()
{
    approve(survey::studiesRefusals, [](darkhast_ins &entry, const Row &row) { return entry.startStudies(row); });
}

void darkhast_src::deleteRequest()
{
    const QVariant id = currentId();
    // The question is asked only when there is a current row.
    if (!id.isValid() || !ui().question(survey::deleteRequestQuestion))
        return;
    // Silent when deleted, as before; told when another clerk was first.
    showingDbErrors([&] {
        if (!survey::deleteRequest(dm().main(), id.toLongLong()))
            ui().message(alreadyDeletedMessage, MessageKind::Warning);
    });
    // The list is searched again whether or not a row was removed.
    search();
}

void darkhast_src::exportList()
{
    exportListed(survey::comprehensiveHeadings());
}

}  // namespace bv
