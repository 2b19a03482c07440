/*
 * Builds the meeting search window. Five filter checks over the meeting date range, office,
 * expert, county and village feed a MeetingFilters value. listing() turns that value into a first
 * screen of rows plus deferred full-list and count callbacks for the BrowserFrame base.
 * fillChoices refills only the office box. printSheet takes the grid's current row and all listed
 * rows, and previews an attendance sheet headed by that row's meeting number and date.
 */
#include "jalasat_src.h"

#include "dateedit.h"
#include "dm.h"
#include "fillsteps.h"
#include "filters.h"
#include "lookuplists.h"
#include "widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

jalasat_src::jalasat_src(QWidget *parent) : BrowserFrame(QStringLiteral("jalasat_src"), QStringLiteral("جلسات"), parent)
{
    dat1 = new JalaliDateEdit(this);
    dat2 = new JalaliDateEdit(this);
    org = editableChoice(this);
    city = editableChoice(this);
    rosta = editableChoice(this);
    // The three place boxes can be typed into as filters, but typed text is never added to their
    // item lists.
    for (QComboBox *c : {org, city, rosta})
        c->setInsertPolicy(QComboBox::NoInsert);
    shakhs = new QLineEdit(this);
    // Each check governs its own input widgets; the date check governs both ends of the range.
    CheckBox1 = filterCheck(QStringLiteral("تاريخ جلسه"), {dat1, dat2});
    CheckBox2 = filterCheck(QStringLiteral("نام اداره"), {org});
    CheckBox3 = filterCheck(QStringLiteral("نام کارشناس"), {shakhs});
    CheckBox4 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox5 = filterCheck(QStringLiteral("روستا"), {rosta});
    searchOnEnter({shakhs, org, city, rosta});
    emptiedOnOpening({org, shakhs});
    BitBtn2 = pushButton(QStringLiteral("چاپ"), this, [this] { printSheet(); });
    countRowWidget(BitBtn2);
    DBGrid1->setHeadings(withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta"}, {
        {"dat", QStringLiteral("تاريخ جلسه")}, {"org", QStringLiteral("نام اداره")}, {"shakhs", QStringLiteral("کارشناس")},
        {"hozor", QStringLiteral("حضور")},
    }));
    // These columns are kept from view but stay in the rows, so printSheet can still read
    // jalase_no from the current row.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("borvinat_id"), QStringLiteral("jalase_no"),
                               QStringLiteral("title"), QStringLiteral("khanevar"), QStringLiteral("jamiyat")});
}

void jalasat_src::fillChoices(const Db &db)
{
    refillChoices(org, lookupItemsSorted(db, studies::officesList));
}

studies::MeetingFilters jalasat_src::filters() const
{
    studies::MeetingFilters f;
    // Only the dates depend here on the check being active; the other four fields take whatever
    // entry() of their check gives.
    if (CheckBox1->active())
        f.dates = std::pair{typedText(dat1), typedText(dat2)};
    f.org = CheckBox2->entry();
    f.shakhs = CheckBox3->entry();
    f.city = CheckBox4->entry();
    f.rosta = CheckBox5->entry();
    return f;
}

std::optional<Listing> jalasat_src::listing(const Db &db)
{
    // Refused dates return nullopt before any query runs.
    if (CheckBox1->active() && !acceptDates({dat1, dat2}))
        return std::nullopt;
    const studies::MeetingFilters f = filters();
    // The first rows come from the given db, capped at firstScreenRows. The full-list and count
    // lambdas capture the filters by value, so later calls repeat the same search: the list always
    // on dm().main(), the count on whichever db it is handed.
    return Listing{0, studies::meetingList(db, f, firstScreenRows), [f] { return studies::meetingList(dm().main(), f); },
                   [f](const Db &db) { return qint64(studies::meetingCount(db, f)); }};
}

void jalasat_src::printSheet()
{
    // The header is the found row's own meeting and village, whatever was printed before.
    const Row current = DBGrid1->currentRow();
    // Without listed rows nothing is printed.
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return;
    // The document is built and previewed inside runFill's callback.
    report::runFill([&] {
        report::Document doc = studies::attendanceSheet(*rows, current,
                                                        current.value(QStringLiteral("jalase_no")).toString(),
                                                        current.value(QStringLiteral("dat")).toString());
        doc.preview();
    });
}

}  // namespace bv
