/*
 * Tests the borvinat_ins study entry window against both SQLite and PostgreSQL. It covers
 * registering new studies, refusing duplicates and malformed numbers, editing and copying stored
 * rows, and filling the county and village fields from abadiha by code or by name. It also covers
 * picking and clearing a contractor, computing fees when a field gains focus, and the Enter-key
 * chain with its yellow focus colour. The fixture seeds two villages of one province, a fee
 * coefficient of 1 and one plan type, then logs in as admin. newStudy brings the shared window to
 * a fresh record that can be registered as it stands. Each test checks the widgets, the stored
 * borvinat rows, the messages recorded by user() and the log rows.
 */
#include "admin_fixture.h"
#include "borvinat_fee.h"
#include "borvinat_ins.h"
#include "borvinat_record.h"
#include "browsergrid.h"
#include "contractor_filters.h"
#include "dateedit.h"
#include "peymankaran.h"
#include "peymankaran_list.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace bv;
using bv::test::AdminTest;
using bv::test::complete;
using bv::test::user;

namespace {
// Province, city and village of the first seeded village; the tests compare widget texts with them
// after its code 1001234 is completed.
const QString ostanName = QStringLiteral("مرکزي");
const QString cityName = QStringLiteral("اراک");
const QString villageName = QStringLiteral("سنجان");
}  // namespace

// Each test starts with two abadiha villages, two setting rows and an admin session; newStudy and
// studies are shared by all its tests.
class StudyEntryTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base fixture skipped the test, nothing is seeded.
        if (IsSkipped())
            return;
        // The admin's real id is read so that the session and the log rows name an existing user.
        const qint64 admin = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        session() = Session{"admin", "admin", admin, {}};
        const QString insert = "INSERT INTO abadiha (ostan, city, bakhsh, dehestan, rosta, cod, khanevar, jamiyat, x, y, "
                               "zaribDori, zaribMantaghe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // First village: code 1001234 with khanevar 70, jamiyat 250, x 49.6 and y 34.1; its values
        // come back in the widgets and the stored rows.
        db().exec(insert, {ostanName, cityName, QStringLiteral("مرکزي"), QStringLiteral("امانيه"), villageName,
                           "1001234", 70, 250, "49.6", "34.1", 1, 1});
        // Second village, in another city of the same province, with bakhsh "b" and dehestan "d";
        // it is reached by name in the village test and is outside the clerk's county.
        db().exec(insert, {ostanName, QStringLiteral("ساوه"), "b", "d", QStringLiteral("آوه"), "2005678", 40, 180,
                           "50.1", "35.0", 1.1, 1.2});
        // The fee coefficient starts at '1'; the fee test raises it to '2' and the computed fee
        // doubles from 27.57 to 55.14.
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, '1')", {QStringLiteral("ضريب تعديل")});
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("انواع طرح"), QStringLiteral("طرح هادي")});
    }

    // windows::get returns the same window on every call, which is why tests call newStudy() again
    // without rebinding w. startNew resets the form before the province, the code (which fills the
    // rest of the village) and the year are set.
    borvinat_ins &newStudy()
    {
        borvinat_ins &w = windows::get<borvinat_ins>();
        w.startNew();
        w.ostan->setEditText(ostanName);
        complete(w.cod, "1001234");  // fills the village
        w.etebar_sal->setText("1402");
        return w;
    }
    int studies() { return db().scalar("SELECT COUNT(*) FROM borvinat").toInt(); }
};

TEST_P(StudyEntryTest, NewStudyStoresTheMaskZerosAndNullsAndLogs)
{
    borvinat_ins &w = newStudy();
    // A new record shows only the insert button, "?" for the absent contractor, roshd defaulted to
    // "0", an empty masahat and two status choices.
    EXPECT_TRUE(w.ins_btn->isVisibleTo(&w));
    EXPECT_FALSE(w.edit_btn->isVisibleTo(&w));
    EXPECT_EQ(w.peymankar_name->text(), "?");
    EXPECT_EQ(w.city->currentText(), cityName);
    EXPECT_EQ(w.rosta->currentText(), villageName);
    EXPECT_EQ(w.jamiyat->text(), "250");
    EXPECT_EQ(w.roshd->text(), "0");
    EXPECT_EQ(w.masahat->text(), "");
    EXPECT_EQ(w.status->count(), 2);
    w.tarh_prot_dat->setDate("1402/03/04");
    // The spy captures the id that the saved signal carries, which is compared below with the
    // stored row's id.
    QSignalSpy saved(&w, &borvinat_ins::saved);
    ASSERT_TRUE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ثبت شد"));
    ASSERT_EQ(saved.size(), 1);
    const Row r = db().rows("SELECT * FROM borvinat").front();
    EXPECT_EQ(saved.front().front().toLongLong(), r["id"].toLongLong());
    // Dates left untouched are stored as the empty mask, not null, while empty optional numbers
    // such as masahat and ejra_emtiyaz are stored as null and an unchosen status as empty text.
    EXPECT_EQ(r["movafeghat_dat"].toString(), "    /  /  ");
    EXPECT_EQ(r["tamdid_dat"].toString(), "    /  /  ");
    EXPECT_EQ(r["tarh_prot_dat"].toString(), "1402/03/04");
    EXPECT_EQ(r["x"].toString(), "49.6");
    EXPECT_EQ(r["etebar_sal"].toString(), "1402");
    EXPECT_EQ(r["peymankar_id"].toInt(), 0);
    EXPECT_EQ(Decimal::fromVariant(r["roshd"]), Decimal(0));
    EXPECT_TRUE(r["ejra_emtiyaz"].isNull());
    EXPECT_TRUE(r["masahat"].isNull());
    EXPECT_EQ(r["status"].toString(), "");
    EXPECT_EQ(logRows(QStringLiteral(" ثبت مطالعه جديد  1001234 admin")), 1);

    // The same county, village and year again, even with another plan type.
    newStudy();
    w.tarh_typ->setEditText(QStringLiteral("طرح هادي"));
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), study::duplicateStudyMessage);
    EXPECT_EQ(studies(), 1);
    // Only the year differs now, and the study is accepted as a second row.
    w.etebar_sal->setText("1403");
    EXPECT_TRUE(w.registerStudy());
    EXPECT_EQ(studies(), 2);
}

TEST_P(StudyEntryTest, UnreadableScoresAndUnknownCountiesStoreNothing)
{
    borvinat_ins &w = newStudy();
    // A score that is not a number is refused, with a message that names the field.
    w.tarh_emtiyaz->setText(QStringLiteral("خوب"));
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «امتياز چک ليست شکلي و محتوايي طرح» عدد معتبر نيست"));
    // Persian digits with the Arabic decimal separator are read as 85.5, as the stored value
    // checked at the end shows.
    w.tarh_emtiyaz->setText(QStringLiteral("۸۵٫۵"));
    w.khanevar->setText("70.5");
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «تعداد خانوار موجود» عدد صحيح نيست"));
    // Too large for its int column: refused before the server is asked.
    w.khanevar->setText("3000000000");
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «تعداد خانوار موجود» عدد صحيح نيست"));
    w.khanevar->setText("70");
    // A city outside the chosen province is refused with provinceMessage.
    w.city->setEditText(QStringLiteral("تهران"));
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), provinceMessage);
    w.city->setEditText(cityName);
    // A partly typed date is refused too; the checks below show that none of the refusals stored a
    // row or wrote a log line.
    w.komitefani_dat3->setText("1402/1");
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(studies(), 0);
    EXPECT_EQ(logRows(QStringLiteral("مطالعه")), 0);
    // Put back to the empty mask so the date no longer blocks registration.
    w.komitefani_dat3->setDate(emptyDateMask);
    // A fee shown with "/" as its point is stored with the point.
    w.prot_mablagh->setText("27/57");
    ASSERT_TRUE(w.registerStudy());
    const Row r = db().rows("SELECT tarh_emtiyaz, prot_mablagh FROM borvinat").front();
    EXPECT_EQ(Decimal::fromVariant(r["tarh_emtiyaz"]).plain(), "85.5");
    EXPECT_EQ(Money::fromVariant(r["prot_mablagh"]).plain(), "27.57");
}

TEST_P(StudyEntryTest, EditWritesTheOpenedStudyEvenIntoADuplicate)
{
    borvinat_ins &w = newStudy();
    ASSERT_TRUE(w.registerStudy());
    newStudy();
    w.etebar_sal->setText("1403");
    ASSERT_TRUE(w.registerStudy());
    const qint64 later = db().scalar("SELECT id FROM borvinat WHERE etebar_sal = '1403'").toLongLong();
    // insertContractor takes the typed texts together with readContractor's reading of the same
    // texts and returns the new id.
    const qint64 contractor = study::insertContractor(db(), {{"typ", legalPerson}, {"lname", "Karimi"}, {"comp_name", "Pars"}},
                                                      study::readContractor({{"typ", legalPerson}, {"lname", "Karimi"},
                                                                             {"comp_name", "Pars"}}),
                                                      "admin");
    // Contractor, status and gis_emtiyaz2 are written directly, so the edit below must show values
    // that the form never entered.
    db().exec("UPDATE borvinat SET peymankar_id = ?, status = 'old stage', gis_emtiyaz2 = 9 WHERE id = ?", {contractor, later});
    const Row stored = db().rows("SELECT * FROM borvinat WHERE id = ?", {later}).front();
    w.startEdit(stored);
    EXPECT_FALSE(w.ins_btn->isVisibleTo(&w));
    // For this legal person, peymankar_name shows lname and comp_name joined by " * ".
    EXPECT_EQ(w.peymankar_name->text(), "Karimi * Pars");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(contractor));
    EXPECT_EQ(w.status->currentText(), "old stage");
    EXPECT_EQ(w.gis_emtiyaz2->text(), "9");
    // Moving the edited study to 1402 duplicates the first study's county, village and year, yet
    // saveEdit writes it; only registration checks duplicates.
    w.etebar_sal->setText("1402");
    QSignalSpy saved(&w, &borvinat_ins::saved);
    ASSERT_TRUE(w.saveEdit());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ويرايش انجام شد"));
    EXPECT_EQ(saved.front().front().toLongLong(), later);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat WHERE etebar_sal = '1402'").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT status FROM borvinat WHERE id = ?", {later}).toString(), "old stage");
    EXPECT_EQ(logRows(QStringLiteral(" ويرايش مطالعه  1001234 admin")), 1);

    // A copy into a new year: the row but the new year's own fields.
    w.startCopy(db().rows("SELECT * FROM borvinat WHERE id = ?", {later}).front());
    EXPECT_TRUE(w.ins_btn->isVisibleTo(&w));
    EXPECT_EQ(w.ostan->currentText(), ostanName);
    EXPECT_EQ(w.gis_emtiyaz2->text(), "0");
    EXPECT_EQ(w.status->currentText(), "");
    EXPECT_EQ(w.tamdid_dat->date(), emptyDateMask);
    EXPECT_EQ(w.mojaz->text(), "");
    EXPECT_TRUE(w.etebar_sal->styleSheet().contains("yellow"));
    // Still 1403, so the copy collides with the row it came from.
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().lastMessage(), study::duplicateStudyMessage);
    w.etebar_sal->setText("1404");
    ASSERT_TRUE(w.registerStudy());
    const Row copy = db().rows("SELECT * FROM borvinat WHERE etebar_sal = '1404'").front();
    // The contractor carries over into the copy; the status does not.
    EXPECT_EQ(copy["peymankar_id"].toLongLong(), contractor);
    EXPECT_EQ(copy["status"].toString(), "");
    // The next new record shows no choice of the copied one.
    w.startNew();
    EXPECT_EQ(w.status->currentIndex(), -1);
    EXPECT_EQ(w.status->count(), 2);
}

TEST_P(StudyEntryTest, VillageCodeAndNameFillTheVillage)
{
    borvinat_ins &w = windows::get<borvinat_ins>();
    w.startNew();
    w.ostan->setEditText(ostanName);
    complete(w.cod, "1001234");
    EXPECT_EQ(w.city->currentText(), cityName);
    EXPECT_EQ(w.khanevar->text(), "70");
    EXPECT_EQ(w.y->text(), "34.1");
    // A partial code empties the county down to the latitude; the province stays.
    complete(w.cod, "100123");
    for (QComboBox *c : {w.city, w.bakhsh, w.dehestan, w.rosta})
        EXPECT_EQ(c->currentText(), "");
    for (QLineEdit *e : {w.khanevar, w.jamiyat, w.x, w.y})
        EXPECT_EQ(e->text(), "");
    EXPECT_EQ(w.ostan->currentText(), ostanName);
    // The village name fills the code only while it is empty.
    complete(w.cod, "");
    complete(w.city, QStringLiteral("ساوه"));
    complete(w.bakhsh, "b");
    complete(w.dehestan, "d");
    // Once city, bakhsh and dehestan are chosen, the village list offers the second seeded village
    // by name.
    EXPECT_TRUE(w.rosta->findText(QStringLiteral("آوه")) >= 0);
    complete(w.rosta, QStringLiteral("آوه"));
    EXPECT_EQ(w.cod->currentText(), "2005678");
    EXPECT_EQ(w.jamiyat->text(), "180");
    w.jamiyat->setText("999");
    // The code is filled now, so completing the name again leaves the jamiyat typed by hand.
    complete(w.rosta, QStringLiteral("آوه "));
    EXPECT_EQ(w.jamiyat->text(), "999");
}

TEST_P(StudyEntryTest, ContractorPickAndRemoval)
{
    // Inserts a contractor of the given kind and returns its id.
    const auto add = [this](const QString &kind, const QString &fname, const QString &lname, const QString &company) {
        const TypedTexts t{{"typ", kind}, {"fname", fname}, {"lname", lname}, {"comp_name", company}};
        return study::insertContractor(db(), t, study::readContractor(t), "admin");
    };
    const qint64 ali = add(naturalPerson, "Ali", "Ahmadi", "");
    const qint64 odd = add(QStringLiteral("نامعلوم"), "Omid", "Zamani", "");
    borvinat_ins &w = newStudy();
    // The picker's type filter is preset to its third entry before the picker opens.
    windows::get<peymankaran_list>().filters->typ->setCurrentIndex(2);
    // Queues a handler that user() runs when the picker is shown. It selects the row whose lname
    // matches, calls pickCurrent and returns the dialog's result to chooseContractor.
    auto pickRow = [](const QString &lname) {
        user().dialogs.push_back([lname](QDialog &d) {
            auto &p = static_cast<peymankaran_list &>(d);
            const ResultSet shown = p.DBGrid1->shownRows();
            for (int r = 0; r < shown.size(); ++r)
                if (shown.value(r, "lname").toString() == lname)
                    p.DBGrid1->setCurrentIndex(p.DBGrid1->model()->index(r, 1));
            p.pickCurrent();
            return d.result();
        });
    };
    pickRow("Ahmadi");
    w.chooseContractor();
    // A natural person fills tarh_moshaver_name with first and last name as well as the id.
    EXPECT_EQ(w.tarh_moshaver_name->text(), "Ali Ahmadi");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(ali));
    pickRow("Zamani");
    w.chooseContractor();
    // A contractor of an unknown kind changes only the id; the name from the earlier pick stays,
    // and both are stored that way.
    EXPECT_EQ(w.tarh_moshaver_name->text(), "Ali Ahmadi");
    EXPECT_EQ(w.peymankar_id->text(), QString::number(odd));
    ASSERT_TRUE(w.registerStudy());
    const Row r = db().rows("SELECT tarh_moshaver_name, peymankar_id FROM borvinat").front();
    EXPECT_EQ(r["tarh_moshaver_name"].toString(), "Ali Ahmadi");
    EXPECT_EQ(r["peymankar_id"].toLongLong(), odd);
    // Clearing resets the name to empty, the id to "0" and the displayed name to "?".
    w.clearContractor();
    EXPECT_EQ(w.tarh_moshaver_name->text(), "");
    EXPECT_EQ(w.peymankar_id->text(), "0");
    EXPECT_EQ(w.peymankar_name->text(), "?");
}

TEST_P(StudyEntryTest, FeesComputedOnEnteringTheirFields)
{
    borvinat_ins &w = newStudy();
    w.masahat->setText("30");
    // Sends a focus-in with Qt's default reason, as a normal entry into the field would.
    const auto enter = [](QWidget *field) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(field, &in);
    };
    enter(w.prot_mablagh);
    // With masahat 30 and coefficient 1, the protocol fee is 27.57 and the fee without its own
    // suffix field is 23.34.
    EXPECT_EQ(w.prot_mablagh->text(), "27.57");
    enter(w.prot_mablagh_binofoz);
    EXPECT_EQ(w.prot_mablagh_binofoz->text(), "23.34");
    // Another field entered computes nothing.
    w.prot_mablagh->setText("1");
    enter(w.amel4);
    EXPECT_EQ(w.prot_mablagh->text(), "1");
    // Nor does the focus coming back when the window is reactivated or the
    // contractor picker closes: a negotiated fee typed stays.
    for (Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent in(QEvent::FocusIn, back);
        QCoreApplication::sendEvent(w.prot_mablagh, &in);
    }
    EXPECT_EQ(w.prot_mablagh->text(), "1");
    // With masahat 12.5, computeFee reports feeErrorMessage and leaves the field as it was.
    w.masahat->setText("12.5");
    user().clear();
    w.computeFee(w.prot_mablagh);
    EXPECT_EQ(user().lastMessage(), study::feeErrorMessage);
    EXPECT_EQ(w.prot_mablagh->text(), "1");
    // The adjustment coefficient comes from its lookup list.
    db().exec("UPDATE setting SET cmt = '2' WHERE component = ?", {QStringLiteral("ضريب تعديل")});
    w.masahat->setText("30");
    w.computeFee(w.prot_mablagh);
    EXPECT_EQ(w.prot_mablagh->text(), "55.14");
}

TEST_P(StudyEntryTest, EnterMovesAlongTheChainAndFocusColoursYellow)
{
    borvinat_ins &w = newStudy();
    // The window must be shown and active, or setFocus and hasFocus do not take effect.
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    const auto press = [](QWidget *target) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // Events are processed so that the focus move and the stylesheet change have happened
        // before the checks.
        QCoreApplication::processEvents();
    };
    w.cod->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.cod->styleSheet().contains("yellow"));
    // Return is sent to the combo box's line edit, where a key typed into cod actually arrives.
    press(w.cod->lineEdit());
    EXPECT_TRUE(w.x->hasFocus());
    EXPECT_FALSE(w.cod->styleSheet().contains("yellow"));
    EXPECT_TRUE(w.x->styleSheet().contains("yellow"));
    w.roshd->setFocus();
    QCoreApplication::processEvents();
    // roshd is not coloured, yet Enter still moves on from it to etebar_sal.
    EXPECT_FALSE(w.roshd->styleSheet().contains("yellow"));  // not one of the coloured fields
    press(w.roshd);
    EXPECT_TRUE(w.etebar_sal->hasFocus());
    press(w.etebar_sal);
    EXPECT_TRUE(w.tamin_loc->hasFocus());
    // Hidden again so later tests meet the shared window unshown.
    w.hide();
}

// A stored study's code is the clerk's: a village name the registry lacks,
// completed in an edit or a copy, keeps the code and the figures, and the
// edit stores them.
TEST_P(StudyEntryTest, AStoredCodeAndItsFiguresStayWhenTheNameChanges)
{
    borvinat_ins &w = newStudy();
    ASSERT_TRUE(w.registerStudy());
    // A village name that abadiha does not hold.
    const QString renamed = villageName + QStringLiteral(" سفلي");
    // Cleared so the check below sees only the edit's own message.
    user().clear();
    w.startEdit(db().rows("SELECT * FROM borvinat").front());
    complete(w.rosta, renamed);
    EXPECT_EQ(w.cod->currentText(), "1001234");
    EXPECT_EQ(w.khanevar->text(), "70");
    EXPECT_EQ(w.jamiyat->text(), "250");
    EXPECT_EQ(w.x->text(), "49.6");
    ASSERT_TRUE(w.saveEdit());
    // Only the success text appears, with no warning about the unknown name.
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ويرايش انجام شد")});
    const Row stored = db().rows("SELECT * FROM borvinat").front();
    EXPECT_EQ(stored["rosta"].toString(), renamed);
    EXPECT_EQ(stored["cod"].toString(), "1001234");
    EXPECT_EQ(stored["khanevar"].toInt(), 70);
    EXPECT_EQ(stored["jamiyat"].toInt(), 250);

    // A copy of the stored row keeps the code and figures just the same when its name is changed
    // to another unknown name.
    w.startCopy(stored);
    complete(w.rosta, villageName + QStringLiteral(" عليا"));
    EXPECT_EQ(w.cod->currentText(), "1001234");
    EXPECT_EQ(w.jamiyat->text(), "250");
}

// A clerk limited to one county is offered it alone and cannot register a
// study of another.
TEST_P(StudyEntryTest, AClerkRegistersStudiesOfTheirOwnCountyOnly)
{
    // The dastrasi2 row limits the new user to the first village's city; the session gives the
    // user the "ostan" role.
    const qint64 clerk = addUser("clerk", "-");
    db().exec("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)", {clerk, cityName});
    session() = Session{"clerk", "ostan", clerk, {}};
    borvinat_ins &w = windows::get<borvinat_ins>();
    w.startNew();
    complete(w.ostan, ostanName);
    ASSERT_EQ(w.city->count(), 1);
    EXPECT_EQ(w.city->itemText(0), cityName);
    // The second village lies in another city, so registration is refused with
    // countyRefusedMessage as the only message.
    complete(w.cod, "2005678");
    w.etebar_sal->setText("1402");
    EXPECT_FALSE(w.registerStudy());
    EXPECT_EQ(user().messageTexts(), QStringList{countyRefusedMessage});
    EXPECT_EQ(studies(), 0);
    complete(w.cod, "1001234");
    EXPECT_TRUE(w.registerStudy());
    EXPECT_EQ(studies(), 1);
}

// Each test runs once per engine, named after the engine by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, StudyEntryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
