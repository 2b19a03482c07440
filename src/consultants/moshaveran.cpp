/*
 * Browser of consultant jobs. Four tickable filters (county, village, consultant, reviewing
 * expert) feed consultants::jobConditions. The grid shows the first page of jobs, and closures
 * fetch the full list and the count later. Menu items open the shared moshaveran_ins and
 * moshaveran_ins2 windows on the current row, delete it, show its attachments, export the list or
 * print it. Both entry windows' saved signals lead back to searchKeeping, so the list follows
 * every save.
 */
#include "moshaveran.h"

#include "attachment_window.h"
#include "dm.h"
#include "filters.h"
#include "fillsteps.h"
#include "interaction.h"
#include "moshaveran_ins.h"
#include "moshaveran_ins2.h"
#include "moshaveran_job.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace bv {

moshaveran::moshaveran(QWidget *parent) : BrowserFrame(QStringLiteral("moshaveran"), QStringLiteral("مشاوران"), parent)
{
    city = editableChoice(this);
    rosta = editableChoice(this);
    moshaver = new QLineEdit(this);
    amel4_name = new QLineEdit(this);
    CheckBox1 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox2 = filterCheck(QStringLiteral("روستا"), {rosta});
    CheckBox3 = filterCheck(QStringLiteral("نام مشاور"), {moshaver});
    CheckBox4 = filterCheck(QStringLiteral("کارشناس بررسي کننده"), {amel4_name});
    searchOnEnter({moshaver, amel4_name});
    emptiedOnOpening({city, rosta, moshaver, amel4_name});
    sizedFromOpener();
    DBGrid1->setHeadings(consultants::gridHeadings());

    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { registerJob(); });
    N2 = item(QStringLiteral("تکميلي"), Needs::Insert, [this] { laterSteps(); });
    N3 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editJob(); });
    N4 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteJob(); });
    N5 = item(QStringLiteral("ضمائم"), Needs::View, [this] { attachments(); });
    QMenu *reports = menu(QStringLiteral("گزارشات"), Needs::View);
    N6 = reports->menuAction();
    N7 = item(QStringLiteral("اکسل"), Needs::Always, [this] { exportList(); }, reports);
    N8 = item(QStringLiteral("چاپ"), Needs::Always, [this] { printReport(); }, reports);
    N9 = closeItem(QStringLiteral("خروج"));
    // windows::get returns the same instances that editJob and laterSteps open, so connecting once
    // here covers every save made through them.
    connect(&windows::get<moshaveran_ins>(), &moshaveran_ins::saved, this, &moshaveran::searchKeeping);
    connect(&windows::get<moshaveran_ins2>(), &moshaveran_ins2::saved, this, &moshaveran::searchKeeping);
}

// Both choice lists come from the whole village registry with no place restriction, so a listed
// county or village may match no job.
void moshaveran::fillChoices(const Db &db)
{
    refillChoices(city, villageChoices(db, VillageLevel::County));
    refillChoices(rosta, villageChoices(db, VillageLevel::Village));
}

// Unticking before the base prepare makes the search it runs on opening unfiltered.
void moshaveran::prepare()
{
    for (FilterCheck *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        c->setChecked(false);
    BrowserFrame::prepare();
}

consultants::JobFilters moshaveran::filters() const
{
    return {CheckBox1->entry(), CheckBox2->entry(), CheckBox3->entry(), CheckBox4->entry()};
}

// The conditions are built once, with the session, and captured by value. The first page, the full
// list and the count therefore all use the same filters.
std::optional<Listing> moshaveran::listing(const Db &db)
{
    const Conditions c = consultants::jobConditions(db.dialect(), filters(), session());
    ListRows rows = consultants::searchJobsPage(db, c, firstScreenRows);
    // Only the grid's columns show; the others are read for the actions.
    QStringList hidden{QStringLiteral("id")};
    for (const QString &column : rows.columns)
        if (!consultants::gridColumns().contains(column))
            hidden << column;
    DBGrid1->setHiddenColumns(hidden);
    // The full-list closure reads dm().main() itself, while the count closure gets its Db from the
    // caller.
    return Listing{0, std::move(rows), [c] { return consultants::searchJobs(dm().main(), c); },
                   [c](const Db &db) { return qint64(consultants::countJobs(db, c)); }};
}

void moshaveran::registerJob()
{
    enterNew<moshaveran_ins>();
}

void moshaveran::laterSteps()
{
    moshaveran_ins2 &entry = windows::get<moshaveran_ins2>();
    // startLater returns false when the job is gone, and editCurrent receives that through this
    // lambda.
    editCurrent(entry, [&] { return entry.startLater(currentId().toLongLong()); });
}

void moshaveran::editJob()
{
    moshaveran_ins &entry = windows::get<moshaveran_ins>();
    editCurrent(entry, [&] { return entry.startEdit(currentId().toLongLong()); });
}

void moshaveran::deleteJob()
{
    // The first callback asks with the counts of attachments and inquiry offices. The second
    // removes the job, logged for the session user.
    deleteCurrent(
        [](const Db &db, qint64 id) {
            return ui().question(consultants::deleteQuestion(consultants::jobDependents(db, id)));
        },
        [](const Db &db, qint64 id) { return consultants::deleteJob(db, id, session().karbar); });
}

void moshaveran::attachments()
{
    attachmentsOfCurrent(attachment::moshaveran_pic(), {});
}

void moshaveran::exportList()
{
    exportListed(consultants::exportHeadings());
}

void moshaveran::printReport()
{
    // Nothing is printed when the grid gives no listed rows.
    if (const std::optional<ResultSet> rows = DBGrid1->listedRows())
        report::runFill([&] { consultants::progressReport(*rows, report::today()).preview(); });
}

}  // namespace bv
