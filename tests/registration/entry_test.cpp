/*
 * Tests the job registration window sabt_ins against both SQLite and PostgreSQL. The fixture fills
 * a small sample of counties and villages, inserts one natural-person contractor, sets an admin
 * session, and counts each sabt_ins::registered signal in refreshes. typeJob drives the window
 * through startNew, a village code, a contract number and the contractor picker. The picker's
 * dialog is answered by a callback queued in user().dialogs. The tests check defaults, village
 * lookups, price lookups, computed fields and the focus events that trigger them, registration,
 * duplicate refusal and editing. Results are read back from the sabti table and the log.
 */
#include "abadiha.h"
#include "admin_fixture.h"
#include "browsergrid.h"
#include "dateedit.h"
#include "filters.h"
#include "grid_rows.h"
#include "monedit.h"
#include "sabt_ins.h"
#include "sabti_contractors.h"
#include "sabti_peyman.h"
#include "sample.h"
#include "villagechoice.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::complete;
using bv::test::user;

// Each test gets a database holding only the sample villages and one contractor, so sabti starts
// empty and jobs() counts only what the test registers.
class RegistrationEntryTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base setup marks the test skipped, nothing else is prepared; TearDown then
        // disconnects a default connection, which does nothing.
        if (IsSkipped())
            return;
        // Two counties of five villages give ten villages, spread over at least two cities, as
        // VillageByCodeAndByNames asserts for the first and last.
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 5;
        // Every other sample count is zero, so no contractors, projects, studies, registrations or
        // contracts exist besides the contractor inserted below.
        size.contractors = size.registrationContractors = 0;
        size.projects = size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        sabt::ContractorTexts c;
        // Every contractor column is first set to an empty string, so insertContractor receives a
        // value for each column and only the fields set below carry data.
        for (const QString &col : sabt::contractorColumns())
            c[col] = QString();
        // A natural person with these names is shown in the window as "Ali Ahmadi", which the
        // registration test expects.
        c["typ"] = sabt::naturalPerson;
        c["fname"] = "Ali";
        c["lname"] = "Ahmadi";
        c["company"] = "Pars";
        contractorId = sabt::insertContractor(db(), c, "admin");
        // Ordering by id keeps front() and back() the same on both engines, since tests pick their
        // villages by position.
        villages = db().rows("SELECT * FROM abadiha ORDER BY id");
        // The log comments the tests match end in " admin", the user name set here.
        session() = Session{"admin", "ostan", 1, {}};
        // The lambda captures this, so the connection is kept and cut in TearDown; otherwise a
        // later signal could reach a fixture that no longer exists.
        hook = QObject::connect(&windows::get<sabt_ins>(), &sabt_ins::registered, [this](qint64) { ++refreshes; });
    }
    void TearDown() override
    {
        QObject::disconnect(hook);
        AdminTest::TearDown();
    }

    // A new job on the first village under `contract`, the contractor chosen in its window.
    sabt_ins &typeJob(const QString &contract)
    {
        sabt_ins &w = windows::get<sabt_ins>();
        w.startNew();
        complete(w.cod, villages.front()["cod"].toString());
        w.prot_no->setText(contract);
        // The queued handler is consumed when chooseContractor shows the sabti_peyman dialog; the
        // dialog's own result is returned as if the user had closed it.
        user().dialogs.push_back([](QDialog &d) {
            static_cast<sabti_peyman &>(d).pickCurrent();
            return d.result();
        });
        w.chooseContractor();
        return w;
    }
    // Counts every sabti row, so it stays correct across engines without depending on ids.
    int jobs() { return db().scalar("SELECT COUNT(*) FROM sabti").toInt(); }

    qint64 contractorId = 0;
    std::vector<Row> villages;
    QMetaObject::Connection hook;
    int refreshes = 0;
};

// A fresh entry starts with zeros in the amount boxes, "?" as the contractor placeholder, an empty
// date mask, both checks off and only the insert button visible.
TEST_P(RegistrationEntryTest, NewJobDefaults)
{
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    EXPECT_EQ(w.tedad_gh->text(), "0");
    EXPECT_EQ(w.mablagh_gh->text(), "0");
    EXPECT_EQ(w.zarib_gh_s->currentText(), "1");
    EXPECT_EQ(w.mablagh_gh_1->text(), "0");
    EXPECT_EQ(w.tarh->currentText(), "0");
    EXPECT_EQ(w.peymankar_name->text(), "?");
    EXPECT_EQ(w.peymankar_id->text(), "0");
    EXPECT_EQ(w.tajhiz->money(), Money::fromWhole(20000000));
    EXPECT_EQ(w.tedad->text(), "");
    EXPECT_EQ(w.prot_dat1->date(), emptyDateMask);
    EXPECT_FALSE(w.gh_chek->isChecked());
    EXPECT_FALSE(w.hek_chek->isChecked());
    // With both checks off, tedad, tedad_s and masahat_s are disabled; checking hek_chek below
    // enables the hectare boxes but leaves tedad disabled.
    EXPECT_FALSE(w.tedad->isEnabled());
    EXPECT_FALSE(w.tedad_s->isEnabled());
    EXPECT_FALSE(w.masahat_s->isEnabled());
    EXPECT_TRUE(w.ins_btn->isVisibleTo(&w));
    EXPECT_FALSE(w.edit_btn->isVisibleTo(&w));
    w.hek_chek->setChecked(true);
    EXPECT_TRUE(w.masahat->isEnabled());
    EXPECT_TRUE(w.jarime->isEnabled());
    EXPECT_FALSE(w.tedad->isEnabled());
    // Plan kinds from their lookup list at each opening.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("نوع طرح ثبتي"), "X"});
    // startNew reloads the plan list, so the row just inserted into setting appears without
    // reopening the window.
    w.startNew();
    EXPECT_GE(w.tarh->findText("X"), 0);
}

// A second job with the same county, village, contractor and contract number is refused with one
// message and no row; changing only the contract number to 402 is accepted.
TEST_P(RegistrationEntryTest, RegisterRefusesTheSameJobAndAcceptsAnotherContract)
{
    sabt_ins &w = typeJob("401");
    EXPECT_EQ(w.peymankar_name->text(), "Ali Ahmadi");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(contractorId));
    // Disabled boxes are written too.
    w.tedad->setText("120");
    // The grouped amount "1,500,000" is stored as 1500000, and "16.27" as the decimal 1627 scaled
    // by 2.
    w.mablagh_gh->setText("1,500,000");
    w.masahat->setText("16.27");
    ASSERT_TRUE(w.registerJob());
    // One successful registration emits registered once, and the dialog is accepted.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    const Row job = db().rows("SELECT * FROM sabti").front();
    const Row &v = villages.front();
    EXPECT_EQ(job["city"].toString(), v["city"].toString());
    EXPECT_EQ(job["rosta"].toString(), v["rosta"].toString());
    EXPECT_EQ(job["peymankar"].toString(), "Ali Ahmadi");
    EXPECT_EQ(job["peymankar_id"].toLongLong(), contractorId);
    EXPECT_EQ(job["tedad"].toLongLong(), 120);
    EXPECT_EQ(Money::fromVariant(job["mablagh_gh"]), Money::fromWhole(1500000));
    EXPECT_EQ(Decimal::fromVariant(job["masahat"]), Decimal::fromScaled(1627, 2));
    EXPECT_EQ(job["tarh"].toString(), "0");
    EXPECT_EQ(job["prot_dat1"].toString(), emptyDateMask);
    // The log comment is the fixed text with its surrounding spaces, then the village name, then
    // the session user; exactly one row must match.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log WHERE cmt = ?",
                          {QStringLiteral(" ثبت ثبتي جديد  ") + v["rosta"].toString() + " admin"})
                  .toInt(),
              1);

    // Clearing the recorded messages lets the next check see only the duplicate message.
    user().clear();
    EXPECT_FALSE(typeJob("401").registerJob());
    EXPECT_EQ(user().messageTexts(),
              QStringList{QStringLiteral("خطا! شهرستان و روستا و نام پيمانکار و شماره قرارداد تکراري است")});
    EXPECT_EQ(jobs(), 1);
    EXPECT_TRUE(typeJob("402").registerJob());
    EXPECT_EQ(jobs(), 2);
    // The refused attempt emitted nothing, so two registrations give two refreshes.
    EXPECT_EQ(refreshes, 2);
}

// Each bad input is reported once, naming its field, and stops registration before any write, log
// entry or refresh. Three attempts give three messages.
TEST_P(RegistrationEntryTest, UnreadableNumbersAndHalfTypedDatesWriteNothing)
{
    sabt_ins &w = typeJob("401");
    w.tedad->setText("12a");
    EXPECT_FALSE(w.registerJob());
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("تعداد قطعه")));
    w.tedad->setText("12");
    // A coefficient with a comma ("1,5") is refused, while "1.5" is accepted and later stored as
    // 1.5.
    w.zarib_m->setEditText("1,5");
    EXPECT_FALSE(w.registerJob());
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("ضريب صعوبت")));
    w.zarib_m->setEditText("1.5");
    // "1397/0" is a partly typed date; registration refuses it rather than storing it.
    w.prot_dat2->setText("1397/0");
    EXPECT_FALSE(w.registerJob());
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("تاريخ خاتمه قرارداد")));
    EXPECT_EQ(user().messages.size(), 3u);
    EXPECT_EQ(jobs(), 0);
    EXPECT_EQ(logRows(QStringLiteral("ثبت ثبتي جديد")), 0);
    EXPECT_EQ(refreshes, 0);
    w.prot_dat2->setDate("1397/01/30");
    EXPECT_TRUE(w.registerJob());
    EXPECT_EQ(db().scalar("SELECT zarib_m FROM sabti").toDouble(), 1.5);
}

// The code fills every name box and the coefficient. Names typed while a code is present change
// neither. Without a code, completing each name in turn fills the next list and finally the code.
// A code no village has empties the names.
TEST_P(RegistrationEntryTest, VillageByCodeAndByNames)
{
    const Row &first = villages.front();
    const Row &other = villages.back();
    ASSERT_NE(first["city"], other["city"]);
    const Village a = *villageByCode(db(), first["cod"].toString());
    const Village b = *villageByCode(db(), other["cod"].toString());
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    complete(w.cod, a.cod);
    EXPECT_EQ(w.city->currentText(), a.city);
    EXPECT_EQ(w.bakhsh->currentText(), a.bakhsh);
    EXPECT_EQ(w.dehestan->currentText(), a.dehestan);
    EXPECT_EQ(w.rosta->currentText(), a.rosta);
    EXPECT_EQ(w.zarib_man->text(), a.zarib);
    EXPECT_GE(w.rosta->findText(a.rosta), 0);  // the lists follow the names

    // Names chosen while a code is present change neither the code nor the coefficient.
    w.city->setEditText(b.city);
    w.bakhsh->setEditText(b.bakhsh);
    w.dehestan->setEditText(b.dehestan);
    // Completing the village name here would look up a code only if the code box were empty; a's
    // code and coefficient remain.
    complete(w.rosta, b.rosta);
    EXPECT_EQ(w.cod->currentText(), a.cod);
    EXPECT_EQ(w.zarib_man->text(), a.zarib);

    // Without a code, the village chosen by its names brings both.
    w.startNew();
    EXPECT_EQ(w.city->currentText(), "");
    // Each completed name narrows the next box's list, which is why bakhsh and then rosta must
    // offer b's names before they are completed.
    complete(w.city, b.city);
    EXPECT_GE(w.bakhsh->findText(b.bakhsh), 0);
    complete(w.bakhsh, b.bakhsh);
    complete(w.dehestan, b.dehestan);
    EXPECT_GE(w.rosta->findText(b.rosta), 0);
    complete(w.rosta, b.rosta);
    EXPECT_EQ(w.cod->currentText(), b.cod);
    EXPECT_EQ(w.zarib_man->text(), b.zarib);

    // "- - -" takes the code from the registry's window, its name filters emptied.
    abadiha &registry = windows::get<abadiha>();
    // CheckBox1 and the city text act as name filters in the registry; the handler checks that the
    // filter text was emptied before the grid is searched.
    registry.CheckBox1->setChecked(true);
    registry.city->setText("no such county");
    user().dialogs.push_back([&](QDialog &) {
        EXPECT_EQ(registry.city->text(), "");
        EXPECT_TRUE(selectRow(*registry.DBGrid1, "cod", a.cod));
        // A double-click on the selected row closes the registry and hands its code to the entry
        // window.
        emit registry.DBGrid1->doubleClicked(registry.DBGrid1->currentIndex());
        return registry.result();
    });
    emit w.Label51->clicked();
    EXPECT_EQ(w.cod->currentText(), a.cod);
    EXPECT_EQ(w.rosta->currentText(), a.rosta);
    // The filter check is turned off again so the shared registry window does not keep it.
    registry.CheckBox1->setChecked(false);

    // A code no village has empties the names.
    complete(w.cod, "no such code");
    EXPECT_EQ(w.city->currentText(), "");
    EXPECT_EQ(w.rosta->currentText(), "");
    EXPECT_EQ(w.zarib_man->text(), "");
}

// A price is looked up only when the method box finishes editing with a new value, or when a list
// item is activated or completed. A method with no price empties the box.
TEST_P(RegistrationEntryTest, PricesFollowTheMethodWhenItIsCompleted)
{
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    // Typed a letter at a time, the method looks nothing up on the way.
    w.mablagh_gh->setText("7");
    // textEdited fires for each letter typed, but no lookup runs, so the typed 7 stays.
    for (const char *typed : {"P", "PP", "PPK"}) {
        w.ravesh->lineEdit()->setText(typed);
        emit w.ravesh->lineEdit()->textEdited(typed);
    }
    EXPECT_EQ(w.mablagh_gh->money(), Money::fromWhole(7));
    emit w.ravesh->lineEdit()->editingFinished();
    // On editingFinished, "PPK" brings its price, 450000, into mablagh_gh.
    EXPECT_EQ(w.mablagh_gh->money(), Money::fromWhole(450000));
    // Left again unchanged, a price typed over it stays.
    w.mablagh_gh->setText("8");
    // The method is unchanged since the last lookup, so the typed 8 is kept.
    emit w.ravesh->lineEdit()->editingFinished();
    EXPECT_EQ(w.mablagh_gh->money(), Money::fromWhole(8));
    complete(w.ravesh_s, "RTK");
    EXPECT_EQ(w.mablagh_gh_s->money(), Money::fromWhole(520000));
    w.ravesh2->setCurrentIndex(w.ravesh2->findText("PPK"));
    // ravesh2 reacts to activated; choosing PPK sets zarib_p to 2500000.
    emit w.ravesh2->activated(w.ravesh2->currentIndex());
    EXPECT_EQ(w.zarib_p->text(), "2500000");
    complete(w.ravesh_s_h, "RTK");
    EXPECT_EQ(w.zarib_p_s->text(), "2900000");
    // "GPS" has no price, so the boxes are emptied rather than left holding the old price.
    complete(w.ravesh, "GPS");
    EXPECT_EQ(w.mablagh_gh->text(), "");
    complete(w.ravesh2, "GPS");
    EXPECT_EQ(w.zarib_p->text(), "");
}

// A code the names looked up goes, with the coefficient that came with it,
// when names the registry lacks are completed after them: the job is never
// stored under another village's code.
TEST_P(RegistrationEntryTest, ACodeTheNamesLookedUpGoesWithNamesTheRegistryLacks)
{
    // v is the first village, looked up by code so its names and coefficient match the registry.
    const Village v = *villageByCode(db(), villages.front()["cod"].toString());
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    complete(w.city, v.city);
    complete(w.bakhsh, v.bakhsh);
    complete(w.dehestan, v.dehestan);
    complete(w.rosta, v.rosta);
    EXPECT_EQ(w.cod->currentText(), v.cod);
    EXPECT_EQ(w.zarib_man->text(), v.zarib);
    EXPECT_TRUE(user().messages.empty());
    // Appending a word gives a village name the registry does not have.
    const QString unknown = v.rosta + QStringLiteral(" سفلي");
    // Completing an unknown name after a name-derived code clears the code and the coefficient and
    // reports missingVillageMessage once, so the job cannot be saved under the wrong village's
    // code.
    complete(w.rosta, unknown);
    EXPECT_EQ(w.cod->currentText(), "");
    EXPECT_EQ(w.zarib_man->text(), "");
    EXPECT_EQ(user().messageTexts(), QStringList{missingVillageMessage});
    w.prot_no->setText("55");
    ASSERT_TRUE(w.registerJob());
    const Row job = db().rows("SELECT * FROM sabti").front();
    EXPECT_EQ(job["rosta"].toString(), unknown);
    EXPECT_EQ(job["cod"].toString(), "");
    // The cleared coefficient is stored as a zero Decimal and the code as an empty string.
    EXPECT_EQ(Decimal::fromVariant(job["zarib_man"]), Decimal());

    // A typed code stays, and nothing is said.
    w.startNew();
    // Here the code was typed, not derived from names, so the unknown name leaves it and the
    // coefficient alone.
    complete(w.cod, v.cod);
    user().clear();
    complete(w.rosta, unknown);
    EXPECT_EQ(w.cod->currentText(), v.cod);
    EXPECT_EQ(w.zarib_man->text(), v.zarib);
    EXPECT_TRUE(user().messages.empty());
}

// A job registered with no contractor, or with the contractor removed, stores
// no name rather than the label's placeholder.
TEST_P(RegistrationEntryTest, AJobWithoutAContractorStoresNoName)
{
    // The first job never chooses a contractor. The second chooses one, and clicking Label41 then
    // removes it, resetting the name to "?" and the id to 0.
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    complete(w.cod, villages.front()["cod"].toString());
    w.prot_no->setText("401");
    ASSERT_TRUE(w.registerJob());
    sabt_ins &removed = typeJob("402");
    emit removed.Label41->clicked();
    EXPECT_EQ(removed.peymankar_name->text(), "?");
    ASSERT_TRUE(removed.registerJob());
    // COALESCE counts a NULL name and an empty name alike, so the check holds whichever one the
    // engine stores.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sabti WHERE COALESCE(peymankar, '') = ''").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sabti WHERE peymankar_id = 0").toInt(), 2);
}

// Each compute method is called directly, so the arithmetic is checked apart from the focus
// handling tested afterwards.
TEST_P(RegistrationEntryTest, ComputedFieldsAndWhenTheyRun)
{
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    w.tedad->setText("120");
    w.mablagh_gh->setText("1,500,000");
    w.zarib_gh_s->setEditText("1.5");
    // 120 × 1,500,000 × 1.5 = 270,000,000, shown with grouping commas; an empty tedad gives "0".
    w.computeParcelEstimate();
    EXPECT_EQ(w.mablagh_gh_1->text(), "270,000,000");
    w.tedad->setText("");
    w.computeParcelEstimate();
    EXPECT_EQ(w.mablagh_gh_1->text(), "0");

    w.tedad_s->setText("3");
    w.mablagh_gh_s->setText("3");
    w.zarib_s_s->setEditText("1.5");
    // 3 × 3 × 1.5 = 13.5, which rounds to the even 14.
    w.computeParcelCost();
    EXPECT_EQ(w.hazine_map->money(), Money::fromWhole(14));  // 13.5 to even

    w.masahat->setText("10");
    w.tedad_gh->setText("161");
    w.zarib_t->setText("keep");
    // With masahat 10, 161 in tedad_gh gives "1.1". With 160 the value falls between the bands and
    // the box keeps the text it already had, which is still "1.1".
    w.computeDensity();
    EXPECT_EQ(w.zarib_t->text(), "1.1");
    w.tedad_gh->setText("160");
    w.computeDensity();
    EXPECT_EQ(w.zarib_t->text(), "1.1");  // in the gap: left as it was
    w.computeSmallness();
    // computeSmallness reads masahat; 10 gives "1.1", while 4.99 gives "1.2" further down.
    EXPECT_EQ(w.zarib_k->text(), "1.1");
    w.zarib_p->setText("2,500,000");
    w.zarib_t->setText("1.05");
    w.zarib_m->setEditText("1");
    w.zarib_man->setText("1");
    w.tajhiz->setText("25,000,000");
    // 2,500,000 × 10 × 1.05 × 1 × 1 × zarib_k 1.1 = 28,875,000, plus tajhiz 25,000,000.
    w.computeHectareEstimate();
    EXPECT_EQ(w.mablagh_m_1->money(), Money::fromWhole(28875000 + 25000000));
    // An empty zarib_man makes the estimate "0" rather than a partial product.
    w.zarib_man->setText("");
    w.computeHectareEstimate();
    EXPECT_EQ(w.mablagh_m_1->text(), "0");
    // An amount beyond the range: its message and the fallback.
    w.zarib_man->setText("1");
    w.masahat->setText("99999999999999");
    // The product overflows the amount's range, so one message is shown and the box falls back to
    // "0".
    w.computeHectareEstimate();
    EXPECT_EQ(w.mablagh_m_1->text(), "0");
    EXPECT_EQ(user().messages.size(), 1u);

    // Entering a computed field computes it.
    w.masahat->setText("4.99");
    w.hek_chek->setChecked(true);
    // The window must be shown and active for setFocus to deliver a focus-in event. With hek_chek
    // checked, entering zarib_k recomputes it from masahat 4.99.
    w.show();
    QApplication::setActiveWindow(&w);
    w.zarib_k->setFocus();
    EXPECT_EQ(w.zarib_k->text(), "1.2");
    // Focus is moved off zarib_k before hiding, so the next test does not start with it there.
    w.masahat->setFocus();
    w.hide();
}

// A message box closing, or the contractor picker, gives the focus back to the
// box: that is no entry, so nothing is recomputed and no message comes again.
TEST_P(RegistrationEntryTest, FocusComingBackToAComputedFieldComputesNothing)
{
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    // The inputs multiply past the amount range, so a real computation would set "0" and show one
    // message; 777 marks an untouched box.
    w.zarib_p->setText("2,500,000");
    w.zarib_t->setText("1.05");
    w.zarib_m->setEditText("1");
    w.zarib_man->setText("1");
    w.zarib_k->setText("1");
    w.tajhiz->setText("0");
    w.masahat->setText("99999999999999");
    w.mablagh_m_1->setText("777");
    auto focusIn = [](QWidget *box, Qt::FocusReason reason) {
        QFocusEvent event(QEvent::FocusIn, reason);
        QApplication::sendEvent(box, &event);
    };
    // ActiveWindowFocusReason and PopupFocusReason are the reasons seen when a message box or
    // popup closes; neither counts as entering the box.
    for (Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason})
        focusIn(w.mablagh_m_1, back);
    EXPECT_EQ(w.mablagh_m_1->money(), Money::fromWhole(777));
    EXPECT_TRUE(user().messages.empty());
    // Entering it computes it, and an amount beyond the range is said once.
    focusIn(w.mablagh_m_1, Qt::TabFocusReason);
    EXPECT_EQ(w.mablagh_m_1->text(), "0");
    EXPECT_EQ(user().messages.size(), 1u);
    // Focus returning after that message closes must not compute again, or the message would
    // repeat without end.
    focusIn(w.mablagh_m_1, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(user().messages.size(), 1u);
}

// Hectare prices with grouping commas are read as plain numbers when estimating, registering and
// editing, while coefficients still refuse commas.
TEST_P(RegistrationEntryTest, GroupedHectarePricesAreEstimatedRegisteredAndEdited)
{
    // The hectare prices as the price lookup may write them, with grouping commas.
    sabt_ins &w = typeJob("401");
    w.masahat->setText("10");
    w.zarib_p->setText("2,900,000");
    w.zarib_t->setText("1");
    w.zarib_m->setEditText("1");
    w.zarib_man->setText("1");
    w.zarib_k->setText("1");
    w.tajhiz->setText("0");
    // 2,900,000 × 10 with every coefficient 1 and tajhiz 0 gives 29,000,000.
    w.computeHectareEstimate();
    EXPECT_EQ(w.mablagh_m_1->money(), Money::fromWhole(29000000));
    w.zarib_p_s->setText("2,900,000");
    user().clear();
    ASSERT_TRUE(w.registerJob());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ثبت شد")});
    const qint64 id = db().scalar("SELECT id FROM sabti").toLongLong();
    EXPECT_EQ(Decimal::fromVariant(sabt::jobRow(db(), id)["zarib_p"]), Decimal(2900000));
    EXPECT_EQ(Decimal::fromVariant(sabt::jobRow(db(), id)["zarib_p_s"]), Decimal(2900000));

    ASSERT_TRUE(w.startEdit(id));
    // "3,100,000.5" keeps its fraction and is stored as 31000005 scaled by 1.
    w.zarib_p_s->setText("3,100,000.5");
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(Decimal::fromVariant(sabt::jobRow(db(), id)["zarib_p_s"]), Decimal::fromScaled(31000005, 1));
    // Coefficients still refuse a comma, so "1,2" is never read as 12.
    w.zarib_t->setText("1,2");
    user().clear();
    // saveEdit refuses "1,2" with one message, so the comma is never dropped to give 12.
    EXPECT_FALSE(w.saveEdit());
    EXPECT_EQ(user().messages.size(), 1u);
}

// Editing loads the chosen job, shows the edit button in place of insert, writes back only that
// job, keeps the window open and logs one edit. The stored contractor text survives the
// contractor's removal.
TEST_P(RegistrationEntryTest, EditWritesTheOpenedJobAndKeepsTheContractorText)
{
    ASSERT_TRUE(typeJob("401").registerJob());
    ASSERT_TRUE(typeJob("402").registerJob());
    const qint64 id = db().scalar("SELECT id FROM sabti WHERE prot_no = '401'").toLongLong();
    sabt_ins &w = windows::get<sabt_ins>();
    ASSERT_TRUE(w.startEdit(id));
    EXPECT_TRUE(w.gh_chek->isChecked());
    EXPECT_TRUE(w.hek_chek->isChecked());
    EXPECT_TRUE(w.edit_btn->isVisibleTo(&w));
    EXPECT_FALSE(w.ins_btn->isVisibleTo(&w));
    // In edit mode the contractor is shown in this form, which saveEdit then stores; the other job
    // keeps "Ali Ahmadi".
    EXPECT_EQ(w.peymankar_name->text(), "Ahmadi * Pars");
    EXPECT_EQ(w.prot_no->text(), "401");
    EXPECT_EQ(w.rosta->currentText(), villages.front()["rosta"].toString());
    EXPECT_EQ(w.tarh->currentText(), "0");
    w.masahat->setText("12.5");
    // Index 1 of the status list is stored as its text, which startEdit shows again later.
    w.status->setCurrentIndex(1);
    // The result is reset so the check below shows that saveEdit does not close the dialog.
    w.setResult(0);
    user().clear();
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ويرايش انجام شد")});
    EXPECT_EQ(w.result(), 0);  // stays open
    // Both refreshes came from the two registrations; saving an edit emits no registered signal.
    EXPECT_EQ(refreshes, 2);   // an edit does not search the browser again
    Row job = sabt::jobRow(db(), id);
    EXPECT_EQ(job["peymankar"].toString(), "Ahmadi * Pars");
    EXPECT_EQ(job["status"].toString(), QStringLiteral("موقت"));
    EXPECT_EQ(Decimal::fromVariant(job["masahat"]), Decimal::fromScaled(125, 1));
    EXPECT_EQ(sabt::jobRow(db(), id + 1)["peymankar"].toString(), "Ali Ahmadi");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log WHERE cmt = ?",
                          {QStringLiteral(" ويرايش ثبتي  ") + villages.front()["rosta"].toString() + " admin"})
                  .toInt(),
              1);

    // Opened again, it shows what was saved; with its contractor gone the stored text stays.
    db().exec("DELETE FROM sabti_peyman");
    db().exec("UPDATE sabti SET peymankar = 'Ali Ahmadi' WHERE id = ?", {id});
    ASSERT_TRUE(w.startEdit(id));
    EXPECT_EQ(w.masahat->text(), "12.5");
    EXPECT_EQ(w.status->currentText(), QStringLiteral("موقت"));
    EXPECT_EQ(w.peymankar_name->text(), "Ali Ahmadi");
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(sabt::jobRow(db(), id)["peymankar"].toString(), "Ali Ahmadi");
    // An id with no job makes startEdit return false.
    EXPECT_FALSE(w.startEdit(id + 100));
}

// Hovering a link label enlarges and bolds it in its colour, green for Label40 and red for
// Label41, and leaving restores the 8-point regular font. Clicking a date caption empties its
// date.
TEST_P(RegistrationEntryTest, LinksAndDateCaptions)
{
    sabt_ins &w = windows::get<sabt_ins>();
    w.startNew();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w.Label40, &enter);
    EXPECT_EQ(w.Label40->font().pointSize(), 10);
    EXPECT_TRUE(w.Label40->font().bold());
    EXPECT_EQ(w.Label40->palette().color(QPalette::WindowText), QColor(Qt::green));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.Label40, &leave);
    EXPECT_EQ(w.Label40->font().pointSize(), 8);
    EXPECT_FALSE(w.Label40->font().bold());
    QApplication::sendEvent(w.Label41, &enter);
    EXPECT_EQ(w.Label41->palette().color(QPalette::WindowText), QColor(Qt::red));

    w.peymankar_name->setText("x");
    w.peymankar_id->setText("5");
    // Label41 clears the contractor back to the "?" placeholder and id 0.
    emit w.Label41->clicked();
    EXPECT_EQ(w.peymankar_name->text(), "?");
    EXPECT_EQ(w.peymankar_id->text(), "0");

    w.status_dat_h->setDate("1400/02/03");
    w.prot_dat1->setDate("1400/02/03");
    int captions = 0;
    // Three caption labels carry one of the two texts; each click empties its date box, so both
    // set dates end as the empty mask.
    for (ClickLabel *caption : w.findChildren<ClickLabel *>()) {
        if (caption->text() == QStringLiteral("تاريخ وضعيت") || caption->text() == QStringLiteral("تاريخ قرارداد")) {
            emit caption->clicked();
            ++captions;
        }
    }
    EXPECT_EQ(captions, 3);
    EXPECT_EQ(w.status_dat_h->date(), emptyDateMask);
    EXPECT_EQ(w.prot_dat1->date(), emptyDateMask);
}

// A contractor whose typ is neither kind still gives its id, but the name label keeps "?"; only
// the picker dialog is shown.
TEST_P(RegistrationEntryTest, AContractorOfNeitherKindKeepsTheLabel)
{
    db().exec("UPDATE sabti_peyman SET typ = ''");
    sabt_ins &w = typeJob("401");
    EXPECT_EQ(w.peymankar_name->text(), "?");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(contractorId));
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_peyman"});
}

// Every test runs once per engine and is named after that engine.
INSTANTIATE_TEST_SUITE_P(Engines, RegistrationEntryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
