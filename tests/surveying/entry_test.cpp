/*
 * Tests the project entry window naghshe_ins, and the camera window dorbin_ins for county limits,
 * as a person would use them. SetUp opens a second database through dm().contracts() holding a
 * contract register with contract 97/1001, fills 10 villages and inserts one natural-person
 * contractor. typeProject takes the village by its code, completes the contract number from the
 * register, picks the contractor in a queued peymankar_list dialog, types the figures and computes
 * smallness and fee. The tests check what registerProject and saveEdit store, which inputs they
 * refuse with nothing written, and the messages the fake user records.
 */
#include "admin_fixture.h"
#include "contractors.h"
#include "dateedit.h"
#include "dorbin_ins.h"
#include "money.h"
#include "monedit.h"
#include "naghshe_ins.h"
#include "peymankar_list.h"
#include "sample.h"
#include "windows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace bv;
using bv::test::AdminTest;
using bv::test::TestDatabase;
using bv::test::complete;
using bv::test::user;

class EntryTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        // The register lives in its own connection on the same engine as the test. contractsDb
        // keeps that test database alive until the fixture ends.
        contractsDb = std::make_unique<TestDatabase>(GetParam());
        contractsDb->open(dm().contracts());
        sample::createContractsRegister(dm().contracts());
        // This is the register row that completing 97/1001 reads: its date, amount, name, time,
        // expiry, funding place and year.
        dm().contracts().exec("INSERT INTO prot (num, pdate, mablagh, name, ptime, engheza, etebar, salemali) "
                              "VALUES ('97/1001', '1397/07/01', '250000000', 'register name', '6', '1398/01/01', ?, '97')",
                              {QStringLiteral("استاني")});
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 5;
        size.contractors = 0;
        size.projects = size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // Every contractor column is first given an empty string, so insertContractor receives a
        // value for each one. Only the type and the two name parts are filled.
        survey::ContractorTexts c;
        for (const QString &col : survey::contractorColumns())
            c[col] = QString();
        c["typ"] = survey::naturalPerson;
        c["fname"] = "Ali";
        c["lname"] = "Ahmadi";
        contractorId = survey::insertContractor(db(), c, "admin");
        village = db().rows("SELECT * FROM abadiha ORDER BY id").front();
        session() = Session{"admin", "admin", 1, {}};
    }
    void TearDown() override
    {
        // Closes the register connection before the base teardown releases its databases.
        dm().contracts().close();
        AdminTest::TearDown();
    }

    // Fills the window as a person would in register mode.
    naghshe_ins &typeProject()
    {
        naghshe_ins &w = windows::get<naghshe_ins>();
        w.startNew();
        complete(w.cod, village["cod"].toString());
        complete(w.prot_no, "97/1001");
        // The contractor picker opens as a dialog. The handler picks its current row, which is the
        // only contractor, and returns the dialog's result to chooseContractor.
        user().dialogs.push_back([](QDialog &d) {
            auto &picker = static_cast<peymankar_list &>(d);
            picker.pickCurrent();
            return d.result();
        });
        w.chooseContractor();
        w.masahat_por->setText("10");
        w.masahat_khali->setText("5");
        w.por_price->setText("1,000,000");
        w.khali_price->setText("200,000");
        w.zarib_mantaghe->setText("1.2");
        w.zarib_sobat->setText("1");
        w.tajhiz_mablagh->setText("3,000,000");
        w.gps_mablagh->setText("0");
        // Fills zarib_kochaki (1.10 here) before computeFee uses it.
        w.computeSmallness(false);
        // (10 × 1,000,000 × 1.10 + 5 × 200,000) × 1.2 × 1 + 3,000,000 + 0 = 17,400,000.
        w.computeFee();
        return w;
    }

    std::unique_ptr<TestDatabase> contractsDb;
    qint64 contractorId = 0;
    Row village;
};

TEST_P(EntryTest, RegisteringAProjectFromTheRegistryTheContractsAndThePicker)
{
    naghshe_ins &w = typeProject();
    EXPECT_EQ(w.city->currentText(), village["city"].toString());
    EXPECT_EQ(w.rosta->currentText(), village["rosta"].toString());
    // The contract's date, year and amount come from the register row that matches the completed
    // number.
    EXPECT_EQ(w.prot_dat1->date(), "1397/07/01");
    EXPECT_EQ(w.tamin_sal->text(), "1397");
    EXPECT_EQ(w.prot_mablagh->text(), "250000000");
    // The picker shows the contractor's first and last names joined by a space, and stores the
    // contractor's id.
    EXPECT_EQ(w.peymankar_name->text(), "Ali Ahmadi");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(contractorId));
    EXPECT_EQ(w.zarib_kochaki->text(), "1.10");
    EXPECT_EQ(w.pardakhti->text(), "17400000");

    // Answering no registers the project without a study, so only the success message appears.
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    const Row p = db().rows("SELECT * FROM naghshe").front();
    EXPECT_EQ(Money::fromVariant(p["por_price"]).plain(), "1000000");
    EXPECT_EQ(Money::fromVariant(p["pardakhti"]).plain(), "17400000");
    EXPECT_EQ(p["peymankar"].toString(), "Ali Ahmadi");
    EXPECT_EQ(p["peymankar_id"].toLongLong(), contractorId);
    // Registering stores blank date masks, not nulls, for dates never given. The funding place
    // comes from the register.
    EXPECT_EQ(p["tahvil_dat1"].toString(), emptyDateMask);
    EXPECT_EQ(p["tahvil_dat2"].toString(), emptyDateMask);
    EXPECT_EQ(p["tamin_loc"].toString(), QStringLiteral("استاني"));
    EXPECT_EQ(p["cod"].toString(), village["cod"].toString());

    // The same county, village, contract and contractor again.
    user().clear();
    // typeProject reuses the same window, so the same county, village, contract and contractor
    // produce a duplicate, which is refused before any write.
    naghshe_ins &again = typeProject();
    EXPECT_FALSE(again.registerProject());
    EXPECT_EQ(user().messageTexts(), QStringList{survey::duplicateProjectMessage});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 1);
}

TEST_P(EntryTest, RefusalsWriteNothing)
{
    naghshe_ins &w = typeProject();
    // Each refusal below is checked before the following field is set valid, so each message
    // belongs to a single bad field.
    w.jarime->setText("12x");
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «جريمه تاخير» مبلغ معتبر نيست"));
    // The delay penalty is a percentage of the fee.
    w.jarime->setText("1250000");
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), survey::delayPercentMessage);
    w.jarime->setText("100.5");
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), survey::delayPercentMessage);
    w.jarime->setText("0");
    // An area never reads "1,2" as 12.
    w.masahat_por->setText("1,2");
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("در «مساحت بافت پر» ويرگول پذيرفته نيست؛ اعشار را با نقطه بنويسيد"));
    w.masahat_por->setText("10");
    // A fee beyond what an amount holds is refused with a message; the field keeps its value.
    w.por_price->setText("922337203685477");
    user().clear();
    w.computeFee();
    EXPECT_EQ(user().messageTexts(), QStringList{NumberError(NumberError::Kind::Overflow).text()});
    EXPECT_EQ(w.pardakhti->text(), "17400000");
    w.por_price->setText("1,000,000");
    // A county that no village of the province has is refused with provinceMessage.
    w.city->setCurrentText(QStringLiteral("ناموجود"));
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), survey::provinceMessage);
    // None of the refused saves above wrote a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 0);
}

TEST_P(EntryTest, EditKeepsTheStoredContractorAndIgnoresTheRegister)
{
    naghshe_ins &w = typeProject();
    user().answers = {true};
    // Answering yes also registers the study, which is what later lets the edit carry the new area
    // over to borvinat.
    ASSERT_TRUE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("نقشه در بخش مطالعات نيز ثبت شد"));
    // Removing every contractor shows that an edit reads the name stored on the project, not the
    // contractor table.
    db().exec("DELETE FROM peymankar");
    Row stored = db().rows("SELECT * FROM naghshe").front();
    w.startEdit(stored);
    EXPECT_EQ(w.peymankar_name->text(), "Ali Ahmadi");
    EXPECT_EQ(w.por_price->text(), "1000000");
    w.prot_dat1->setDate("1400/01/01");
    complete(w.prot_no, "97/1001");  // edit mode: nothing is filled from the register
    EXPECT_EQ(w.prot_dat1->date(), "1400/01/01");
    w.masahat_por->setText("42");
    user().clear();
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ويرايش انجام شد")});
    stored = db().rows("SELECT * FROM naghshe").front();
    EXPECT_EQ(stored["peymankar"].toString(), "Ali Ahmadi");
    EXPECT_EQ(stored["prot_dat1"].toString(), "1400/01/01");
    // saveEdit also writes the new area to the study registered with the project.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT masahat FROM borvinat").toDouble(), 42.0);
}

TEST_P(EntryTest, DefaultDatesAndLookupDefaults)
{
    // startNew reads the equipment and GPS amounts from these setting rows.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, '15000000')", {QStringLiteral("مبلغ تجهيز")});
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, '8000000')", {QStringLiteral("مبلغ جي پي اس")});
    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    EXPECT_EQ(w.tajhiz_mablagh->text(), "15000000");
    EXPECT_EQ(w.gps_mablagh->money(), Money::fromWhole(8000000));
    // Other fields have fixed defaults: "X" for the coordinate, 1 for the soundness factor and "?"
    // for an unpicked contractor.
    EXPECT_EQ(w.x->text(), "X");
    EXPECT_EQ(w.zarib_sobat->text(), "1");
    EXPECT_EQ(w.peymankar_name->text(), "?");
    // The window must be shown and active so that setFocus really moves focus. Leaving tahvil_dat1
    // then fills checklist_dat from it.
    w.show();
    QApplication::setActiveWindow(&w);
    w.tahvil_dat1->setFocus();
    w.tahvil_dat1->setDate("1397/06/30");
    w.cmt->setFocus();
    EXPECT_EQ(w.checklist_dat->date(), "1397/07/01");
    // Leaving prot_dat2 copies its date into tahvil_dat2.
    w.prot_dat2->setFocus();
    w.prot_dat2->setDate("1398/02/02");
    w.cmt->setFocus();
    EXPECT_EQ(w.tahvil_dat2->date(), "1398/02/02");
    w.hide();
}

TEST_P(EntryTest, AHalfTypedDateIsRefusedAndNothingIsWritten)
{
    naghshe_ins &w = typeProject();
    // In the masked date box, "13970" leaves the month and day half typed. The save is refused,
    // naming the contract-date field.
    w.prot_dat1->setText("13970");  // "1397/0 /  "
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), invalidDateMessage(QStringLiteral("تاريخ قرارداد")));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 0);

    w.prot_dat1->setDate("1397/07/01");
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    const Row stored = db().rows("SELECT * FROM naghshe").front();
    // The same check runs on an edit, and the failed edit writes nothing and logs nothing.
    w.startEdit(stored);
    w.masahat_por->setText("42");
    w.prot_dat1->setText("13970");
    user().clear();
    EXPECT_FALSE(w.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{invalidDateMessage(QStringLiteral("تاريخ قرارداد"))});
    // A date that does not exist: Mehr has thirty days.
    w.prot_dat1->setDate("1397/07/01");
    w.tahvil_dat1->setDate("1397/07/31");
    EXPECT_FALSE(w.saveEdit());
    EXPECT_EQ(user().lastMessage(), invalidDateMessage(QStringLiteral("تاريخ تحويل اوليه")));
    // The stored row must equal the one read before the refused edits, field for field.
    EXPECT_EQ(db().rows("SELECT * FROM naghshe").front(), stored);
    EXPECT_EQ(logRows(QStringLiteral("ويرايش نقشه")), 0);
}

TEST_P(EntryTest, EachEditedProjectShowsItsOwnKind)
{
    naghshe_ins &w = typeProject();
    w.prot_typ->setCurrentText(QStringLiteral("قرارداد"));
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    // Reuses w, since windows::get returns the same window. startNew clears the kind, and the new
    // contract number keeps this project from being a duplicate.
    typeProject();
    w.prot_no->setEditText("97/2002");
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    const std::vector<Row> rows = db().rows("SELECT * FROM naghshe ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["prot_typ"].toString(), QStringLiteral("قرارداد"));
    EXPECT_EQ(rows[1]["prot_typ"].toString(), "");

    auto kindAfterEdit = [&](const Row &row) {
        w.startEdit(row);
        EXPECT_TRUE(w.saveEdit());
        return db().scalar("SELECT prot_typ FROM naghshe WHERE id = ?", {row["id"]}).toString();
    };
    EXPECT_EQ(kindAfterEdit(rows[0]), QStringLiteral("قرارداد"));
    // Item 1 holds the stored kind. The kind stored as empty must come back empty, not as the kind
    // shown before.
    EXPECT_EQ(w.prot_typ->currentIndex(), 1);
    EXPECT_EQ(kindAfterEdit(rows[1]), "");
    // A kind outside the list is shown and kept.
    db().exec("UPDATE naghshe SET prot_typ = 'other kind' WHERE id = ?", {rows[1]["id"]});
    EXPECT_EQ(kindAfterEdit(db().rows("SELECT * FROM naghshe ORDER BY id")[1]), "other kind");
    EXPECT_EQ(kindAfterEdit(rows[0]), QStringLiteral("قرارداد"));
    EXPECT_EQ(w.prot_typ->count(), 2);
}

TEST_P(EntryTest, TypedDigitsAreStoredAsAscii)
{
    naghshe_ins &w = typeProject();
    // Persian digits are stored as ASCII digits, and surrounding spaces are trimmed. The other
    // characters stay as typed.
    w.tamin_sal->setText(QStringLiteral("۱۴۰۲"));
    w.paper_no->setText(QStringLiteral(" ۱۲/ک "));
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    const Row p = db().rows("SELECT tamin_sal, paper_no FROM naghshe").front();
    EXPECT_EQ(p["tamin_sal"].toString(), "1402");
    EXPECT_EQ(p["paper_no"].toString(), QStringLiteral("12/ک"));
}

TEST_P(EntryTest, StoredDecimalsSurviveLoadAndSave)
{
    naghshe_ins &w = typeProject();
    user().answers = {true};
    ASSERT_TRUE(w.registerProject());
    const qint64 id = db().scalar("SELECT id FROM naghshe").toLongLong();
    // Writes the figures as text with a fraction or trailing zeros, the way an older row or the
    // server might hold them.
    db().exec("UPDATE naghshe SET gps_mablagh = ?, jarime = ?, masahat_por = ?, zarib_mantaghe = ? WHERE id = ?",
              {QStringLiteral("1250000.5"), QStringLiteral("2.5000"), QStringLiteral("16.27"),
               QStringLiteral("1.05"), id});
    w.startEdit(db().rows("SELECT * FROM naghshe").front());
    // Money is shown with thousands separators and without trailing zeros. Measures are shown as
    // plain decimals.
    EXPECT_EQ(w.gps_mablagh->text(), "1,250,000.5");
    EXPECT_EQ(w.jarime->text(), "2.5");
    EXPECT_EQ(w.masahat_por->text(), "16.27");
    EXPECT_EQ(w.zarib_mantaghe->text(), "1.05");
    // (16.27 × 1,000,000 × 1.10 + 5 × 200,000) × 1.05 × 1 + 3,000,000 + 1,250,000.5 = 24,091,850.5
    w.computeFee();
    EXPECT_EQ(w.pardakhti->text(), "24091850");
    user().clear();
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ويرايش انجام شد")});
    Row stored = db().rows("SELECT * FROM naghshe").front();
    EXPECT_EQ(Money::fromVariant(stored["gps_mablagh"]).plain(), "1250000.5");
    EXPECT_EQ(Money::fromVariant(stored["jarime"]).plain(), "2.5");
    EXPECT_EQ(Money::fromVariant(stored["pardakhti"]).plain(), "24091850");
    EXPECT_EQ(Decimal::fromVariant(stored["masahat_por"]).plain(), "16.27");
    EXPECT_EQ(Decimal::fromVariant(stored["zarib_mantaghe"]).plain(), "1.05");
    EXPECT_EQ(Decimal::fromVariant(db().scalar("SELECT masahat FROM borvinat")).plain(), "16.27");

    // A whole amount as the server hands it over stays the same amount.
    db().exec("UPDATE naghshe SET gps_mablagh = ? WHERE id = ?", {QStringLiteral("1250000.0000"), id});
    w.startEdit(db().rows("SELECT * FROM naghshe").front());
    EXPECT_EQ(w.gps_mablagh->text(), "1,250,000");
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT gps_mablagh FROM naghshe")).plain(), "1250000");
}

// A contract number is read from the register when it is completed, never on
// the way; the figures of a registered number go when an unregistered one
// follows it, and the register's own spelling of its digits is found.
TEST_P(EntryTest, TheRegisterIsReadForTheCompletedNumberAndItsFiguresGoWithIt)
{
    // A second contract whose number is written in Persian digits in the register itself.
    dm().contracts().exec("INSERT INTO prot (num, pdate, mablagh, name, ptime, engheza, etebar, salemali) "
                          "VALUES (?, '1398/02/01', '90000000', 'second name', '4', '1399/01/01', 'x', '98')",
                          {QStringLiteral("۹۷/۱۰۰۲")});
    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    // A typed time and the starting amount are recorded, so the test can see whether the register
    // overwrites them and whether they come back later.
    w.prot_tim->setText("3");
    const QString amount = w.prot_mablagh->text();
    // 97/10015 passes through 97/1001, which the register has.
    for (const char *typed : {"9", "97", "97/", "97/1", "97/10", "97/100", "97/1001", "97/10015"}) {
        w.prot_no->lineEdit()->setText(typed);
        emit w.prot_no->lineEdit()->textEdited(typed);
    }
    EXPECT_EQ(w.prot_mablagh->text(), amount);
    EXPECT_TRUE(user().messages.empty());
    // Finishing the edit looks up 97/10015. It is not registered, so only the message appears and
    // the typed values stay.
    emit w.prot_no->lineEdit()->editingFinished();
    EXPECT_EQ(user().messageTexts(), QStringList{survey::unregisteredContractMessage});
    EXPECT_EQ(w.prot_mablagh->text(), amount);
    EXPECT_EQ(w.prot_tim->text(), "3");

    user().clear();
    // A completed registered number fills the amount, time, contractor name and year from the
    // register.
    complete(w.prot_no, "97/1001");
    EXPECT_EQ(w.prot_mablagh->text(), "250000000");
    EXPECT_EQ(w.prot_tim->text(), "6");
    EXPECT_EQ(w.peymankar->currentText(), "register name");
    EXPECT_EQ(w.tamin_sal->text(), "1397");
    // An unregistered number that follows a registered one restores the typed values the register
    // had replaced (the amount and time of 3). It also clears the register's name, dates, place
    // and year.
    complete(w.prot_no, "97/10015");
    EXPECT_EQ(user().messageTexts(), QStringList{survey::unregisteredContractMessage});
    EXPECT_EQ(w.prot_mablagh->text(), amount);
    EXPECT_EQ(w.prot_tim->text(), "3");
    EXPECT_EQ(w.peymankar->currentText(), "");
    EXPECT_EQ(w.prot_dat1->date(), emptyDateMask);
    EXPECT_EQ(w.prot_dat2->date(), emptyDateMask);
    EXPECT_EQ(w.tamin_loc->currentText(), "");
    EXPECT_EQ(w.tamin_sal->text(), "");

    // Picked from the register's own list, a number in Persian digits.
    user().clear();
    // Choosing the item from the list uses the register's own Persian-digit spelling, and the row
    // is still found without a message.
    const int item = w.prot_no->findText(QStringLiteral("۹۷/۱۰۰۲"));
    ASSERT_GE(item, 0);
    w.prot_no->setCurrentIndex(item);
    emit w.prot_no->activated(item);
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(w.prot_mablagh->text(), "90000000");
    EXPECT_EQ(w.peymankar->currentText(), "second name");
    EXPECT_EQ(w.tamin_sal->text(), "1398");
}

// The contractor stored is the name the window shows: none, or the register's
// when no contractor was picked; never the placeholder of the hidden label.
TEST_P(EntryTest, AProjectStoresTheContractorNameItShows)
{
    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    complete(w.cod, village["cod"].toString());
    // The "?" shown for an unpicked contractor is never stored. With no contractor, the stored
    // name is empty.
    EXPECT_EQ(w.peymankar_name->text(), "?");
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    EXPECT_EQ(db().scalar("SELECT peymankar FROM naghshe").toString(), "");

    w.startNew();
    complete(w.cod, village["cod"].toString());
    // Without a picked contractor, the register's name is stored and the contractor id stays 0.
    complete(w.prot_no, "97/1001");
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    const Row registered = db().rows("SELECT * FROM naghshe WHERE prot_no = '97/1001'").front();
    EXPECT_EQ(registered["peymankar"].toString(), "register name");
    EXPECT_EQ(registered["peymankar_id"].toLongLong(), 0);

    // The contractor removed in an edit leaves no name.
    w.startEdit(registered);
    EXPECT_EQ(w.peymankar->currentText(), "register name");
    // Clicking Label41 removes the contractor, and the edit stores an empty name.
    emit w.Label41->clicked();
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(db().scalar("SELECT peymankar FROM naghshe WHERE id = ?", {registered["id"]}).toString(), "");
}

// The contract amount is yellow while it has the focus, and back to the
// window's colour when left, as the other contract fields.
TEST_P(EntryTest, TheContractAmountIsYellowOnlyWhileItHasTheFocus)
{
    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    // Showing and activating the window lets setFocus move real focus, so the focus handlers run.
    w.show();
    QApplication::setActiveWindow(&w);
    w.prot_mablagh->setFocus();
    EXPECT_TRUE(w.prot_mablagh->styleSheet().contains("yellow"));
    w.prot_tim->setFocus();
    // Leaving the box clears its style sheet completely rather than setting another colour.
    EXPECT_EQ(w.prot_mablagh->styleSheet(), "");
    w.hide();
}

// A clerk limited to one county is offered that county alone and cannot
// register a project or a camera elsewhere, nor move one out of sight.
TEST_P(EntryTest, AClerkWritesOnlyTheirOwnCounties)
{
    const std::vector<Row> villages = db().rows("SELECT * FROM abadiha ORDER BY id");
    const QString own = village["city"].toString();
    // Finds a village outside the clerk's county, so the test can try to write there.
    const auto other = std::find_if(villages.begin(), villages.end(), [&](const Row &v) { return v["city"] != own; });
    ASSERT_NE(other, villages.end());
    // The clerk gets a dastrasi2 row for their own county and works at the "ostan" level, which
    // limits them to the listed counties.
    const qint64 clerk = addUser("clerk", "-");
    db().exec("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)", {clerk, own});
    session() = Session{"clerk", "ostan", clerk, {}};
    const auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };

    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    // Completing the province offers the clerk only their own county.
    complete(w.ostan, village["ostan"].toString());
    EXPECT_EQ(items(w.city), QStringList{own});
    // Another county found by its code is refused at the save.
    complete(w.cod, (*other)["cod"].toString());
    EXPECT_EQ(w.city->currentText(), (*other)["city"].toString());
    EXPECT_FALSE(w.registerProject());
    EXPECT_EQ(user().lastMessage(), countyRefusedMessage);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 0);
    complete(w.cod, village["cod"].toString());
    user().answers = {false};
    ASSERT_TRUE(w.registerProject());
    const Row project = db().rows("SELECT * FROM naghshe").front();
    user().clear();
    // An edit may not move the project to another county either. The stored county stays the
    // clerk's.
    w.startEdit(project);
    complete(w.cod, (*other)["cod"].toString());
    EXPECT_FALSE(w.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{countyRefusedMessage});
    EXPECT_EQ(db().scalar("SELECT city FROM naghshe").toString(), own);

    // Counts the cameras first, so the test can show that the refused insert added none.
    const int cameras = db().scalar("SELECT COUNT(*) FROM dorbin").toInt();
    dorbin_ins &camera = windows::get<dorbin_ins>();
    camera.startNew();
    EXPECT_EQ(items(camera.city), QStringList{own});
    // The camera window applies the same county check on insert and on edit.
    camera.city->setEditText((*other)["city"].toString());
    camera.typ->setText("GPS");
    camera.cod->setText("E-12");
    user().clear();
    EXPECT_FALSE(camera.insert());
    EXPECT_EQ(user().messageTexts(), QStringList{countyRefusedMessage});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM dorbin").toInt(), cameras);
    camera.city->setEditText(own);
    ASSERT_TRUE(camera.insert());
    const Row registered = db().rows("SELECT * FROM dorbin WHERE cod = 'E-12'").front();
    camera.startEdit(registered);
    camera.city->setEditText((*other)["city"].toString());
    EXPECT_FALSE(camera.edit());
    EXPECT_EQ(user().lastMessage(), countyRefusedMessage);
    EXPECT_EQ(db().scalar("SELECT city FROM dorbin WHERE id = ?", {registered["id"]}).toString(), own);

    // The administrator's level writes every county.
    session() = Session{"admin", "admin", 1, {}};
    w.startEdit(project);
    complete(w.cod, (*other)["cod"].toString());
    EXPECT_TRUE(w.saveEdit());
    EXPECT_EQ(db().scalar("SELECT city FROM naghshe").toString(), (*other)["city"].toString());
}

// Runs every EntryTest case once per engine and names each run after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, EntryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
