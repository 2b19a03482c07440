/*
 * A dialog for the guests of one study's meetings. prepare(study) must run before anything else:
 * it stores the study id and its row, fills the committee date labels, reloads the office choices
 * and lists the guests. Each add or delete goes through the studies:: guest functions on that
 * stored id, and then refresh() rereads the grid and the attendance total. Printing uses the rows
 * the grid lists, the stored study row for the place headings, and the typed meeting number.
 */
#include "jalasat.h"

#include "browsergrid.h"
#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "fillsteps.h"
#include "interaction.h"
#include "jalasat_guests.h"
#include "listtext.h"
#include "lookuplists.h"
#include "rowguard.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
const Headings gridHeadings = {
    {"jalase_no", QStringLiteral("شماره جلسه")}, {"title", QStringLiteral("عنوان جلسه")},
    {"dat", QStringLiteral("تاريخ جلسه")},       {"org", QStringLiteral("نام اداره")},
    {"shakhs", QStringLiteral("کارشناس")},       {"hozor", QStringLiteral("حضور")},
};
}  // namespace

jalasat::jalasat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("jalasat"));
    setWindowTitle(QStringLiteral("ميهمانان جلسه"));
    setLayoutDirection(Qt::RightToLeft);
    // These labels are read-only; prepare fills them from the stored columns of the study row.
    auto *dates = new QFormLayout;
    auto dateLabel = [&](const QString &caption) {
        auto *l = new QLabel(this);
        dates->addRow(caption, l);
        return l;
    };
    jalase_tasvib_dat = dateLabel(QStringLiteral("تاريخ جلسه کميته تصويب(کارگروه مسکن و شهرسازي سابق)"));
    komitefani_dat1 = dateLabel(QStringLiteral("تاريخ کميته فني شماره1"));
    tarh_tasvib_dat = dateLabel(QStringLiteral("تاريخ کميته فني شماره2"));
    komitefani_dat3 = dateLabel(QStringLiteral("تاريخ کميته فني شماره3"));
    komitefani_dat4 = dateLabel(QStringLiteral("تاريخ کميته فني شماره4"));

    // The numbers 1 to 4 are only suggestions: the box is made editable below, so any number can
    // be typed.
    jalase_no = new QComboBox(this);
    setDigitsBox(jalase_no);
    jalase_no->addItems({"1", "2", "3", "4"});
    title = new QComboBox(this);
    title->addItems({QStringLiteral("کميته فني"), QStringLiteral("کميته تصويب")});
    org = new QComboBox(this);
    for (QComboBox *c : {jalase_no, title, org}) {
        c->setEditable(true);
        // Enter moves on; it never adds what was typed to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    dat = new JalaliDateEdit(this);
    dat->setCaption(QStringLiteral("تاريخ جلسه"));
    shakhs = new QLineEdit(this);
    // Enter moves from number to title to date, and from office to expert. The connect calls below
    // join the date to the office and make Enter on the expert add the guest.
    auto *rules = new EntryForm(this, QStringLiteral("jalasat"));
    rules->enterChain({jalase_no, title, dat});
    rules->enterChain({org, shakhs});
    BitBtn1 = pushButton(QStringLiteral("+"), this, [this] { addOne(); });
    BitBtn1->setToolTip(QStringLiteral("ثبت"));
    BitBtn3 = pushButton(QStringLiteral("++"), this, [this] { addEveryOffice(); });
    BitBtn3->setToolTip(QStringLiteral("ثبت همه ادارات"));
    BitBtn2 = pushButton(QStringLiteral("چاپ"), this, [this] { printSheet(); });
    hozor_sum = new QLabel(this);
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    // These columns stay in the rows so that currentId and the deletes can use them; they are only
    // hidden from view.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("borvinat_id")});
    N1 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteOne(); });
    N2 = contextAction(DBGrid1, QStringLiteral("حذف همه"), [this] { deleteAll(); });

    auto *inputs = formOf({{QStringLiteral("شماره جلسه"), jalase_no}, {QStringLiteral("عنوان جلسه"), title},
                           {QStringLiteral("تاريخ جلسه"), dat}});
    auto *officeRow = rowOf({grown(org), BitBtn3});
    inputs->addRow(QStringLiteral("نام اداره"), officeRow);
    auto *expertRow = rowOf({grown(shakhs), BitBtn1});
    inputs->addRow(QStringLiteral("نام کارشناس"), expertRow);
    auto *bottom = rowOf({new QLabel(QStringLiteral("حضور"), this), hozor_sum, stretch, BitBtn2});
    auto *top = rowOf({inputs, dates});
    columnOf({top, DBGrid1, bottom}, this);

    // QWidget::setFocus is overloaded, so qOverload<> picks the form with no arguments that fits
    // returnPressed.
    connect(dat, &QLineEdit::returnPressed, org, qOverload<>(&QWidget::setFocus));
    connect(shakhs, &QLineEdit::returnPressed, this, &jalasat::addOne);
}

void jalasat::prepare(qint64 study)
{
    study_ = study;
    showingDbErrors([&] {
        const Db &db = dm().main();
        place_ = studies::studyRow(db, study);
        refillChoices(org, lookupItemsSorted(db, studies::officesList));
    });
    // Each label shows the stored text of its column from the study row just read.
    for (const auto &[label, column] : std::vector<std::pair<QLabel *, const char *>>{
             {jalase_tasvib_dat, "jalase_tasvib_dat"},
             {komitefani_dat1, "komitefani_dat1"},
             {tarh_tasvib_dat, "tarh_tasvib_dat"},
             {komitefani_dat3, "komitefani_dat3"},
             {komitefani_dat4, "komitefani_dat4"}})
        label->setText(place_.value(QString::fromLatin1(column)).toString());
    // Setting index -1 alone can leave typed text in an editable box, so the text is cleared too.
    // The date input is left as it was.
    for (QComboBox *c : {org, jalase_no, title}) {
        c->setCurrentIndex(-1);
        c->setCurrentText(QString());
    }
    shakhs->clear();
    refresh();
    jalase_no->setFocus();
}

void jalasat::refresh()
{
    showingDbErrors([&] {
        const Db &db = dm().main();
        DBGrid1->setRows(studies::guests(db, study_));
        hozor_sum->setText(studies::attendance(db, study_));
    });
}

// Returns false when the date is refused, the office and expert pair is already stored, or the
// save fails. On success the office box moves to the next entry, so a list of offices can be
// worked through by typing an expert and pressing Enter.
bool jalasat::addOne()
{
    if (!acceptDates({dat}))
        return false;
    const studies::Guest guest{typedText(dat), typedText(org), typedText(shakhs), typedText(jalase_no),
                               typedText(title)};
    const bool added = saveShowing([&] {
        if (studies::addGuest(dm().main(), study_, guest))
            return true;
        // The message is shown inside saveShowing, and false makes addOne stop before refreshing.
        ui().message(studies::guestRepeatedMessage);
        return false;
    });
    if (!added)
        return false;
    refresh();
    shakhs->clear();
    shakhs->setFocus();
    // With five offices and the fifth chosen (index 4), next is 5, which is not below 5, so -1
    // comes back and the box is emptied below.
    const int next = studies::nextEntry(org->currentIndex(), org->count());
    org->setCurrentIndex(next);
    if (next < 0)
        org->setCurrentText(QString());
    return true;
}

// Every entry of the office list is used, whatever office is typed, so the office field of the
// guest stays empty until each copy sets it. The number of rows added is not used here.
void jalasat::addEveryOffice()
{
    if (!acceptDates({dat}))
        return;
    QStringList offices;
    for (int i = 0; i < org->count(); ++i)
        offices << org->itemText(i);
    const studies::Guest guest{typedText(dat), QString(), typedText(shakhs), typedText(jalase_no), typedText(title)};
    showingDbErrors([&] { studies::addEveryOffice(dm().main(), study_, offices, guest); });
    // With an empty list this gives index -1, which leaves no office chosen.
    org->setCurrentIndex(org->count() - 1);
    refresh();
}

void jalasat::deleteOne()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    // The row's office and expert are put back into the inputs before the delete, so they can be
    // corrected and added again.
    showStoredValue(org, DBGrid1->currentValue(QStringLiteral("org")).toString());
    shakhs->setText(DBGrid1->currentValue(QStringLiteral("shakhs")).toString());
    if (deleteShowing([&] { return studies::deleteGuest(dm().main(), id.toLongLong()); }))
        refresh();
}

void jalasat::deleteAll()
{
    // An empty grid ends here without asking the question.
    if (DBGrid1->rowCount() == 0 || !ui().question(QStringLiteral("همه ميهمانان جلسات اين طرح حذف شوند؟")))
        return;
    if (deleteShowing([&] { return studies::deleteAllGuests(dm().main(), study_) > 0; }))
        refresh();
}

// Does nothing when the grid has no listed rows. The sheet takes the meeting number from the input
// and the date from the grid's current row.
void jalasat::printSheet()
{
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return;
    report::runFill([&] {
        report::Document doc = studies::attendanceSheet(*rows, place_, typedText(jalase_no),
                                                        DBGrid1->currentValue(QStringLiteral("dat")).toString());
        doc.preview();
    });
}

}  // namespace bv
