// The survey entry window's computations and look-ups as a person meets them:
// which figures each amount takes, when a computed box recomputes, what an
// edit shows, the study made with a project and the village and scale look-ups.
#include "admin_fixture.h"
#include "contractors.h"
#include "naghshe_ins.h"
#include "sample.h"
#include "schema_tables.h"
#include "windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include "monedit.h"

using namespace bv;
using bv::test::AdminTest;
using bv::test::complete;
using bv::test::user;

// Gives each test a database with 8 villages (2 counties × 4) and no projects, and keeps the first
// village for the lookups.
class EntryRulesTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        sample::Size size;
        size.counties = 2;
        size.villagesPerCounty = 4;
        size.contractors = 0;
        size.projects = size.studies = size.registrations = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        village = db().rows("SELECT * FROM abadiha ORDER BY id").front();
        // The "admin" level is not limited to any county, so county checks never refuse these
        // tests.
        session() = Session{"admin", "admin", 1, {}};
    }
    // The window in register mode with its village taken from the registry.
    naghshe_ins &fresh()
    {
        // startNew puts the window in register mode. Completing the code then fills the village
        // fields, so the computations below have a place to work on.
        naghshe_ins &w = windows::get<naghshe_ins>();
        w.startNew();
        complete(w.cod, village["cod"].toString());
        return w;
    }
    Row village;
};

TEST_P(EntryRulesTest, ContractAmountTakesTheInitialFiguresAndFeeTheFinalOnes)
{
    naghshe_ins &w = fresh();
    // Shared by both amounts: the region factor is 1.2, the two unit prices are 1,000,000 and
    // 200,000, and the fixed sums come to 3,000,000 + 500,000 = 3,500,000.
    w.zarib_mantaghe->setText("1.2");
    w.por_price->setText("1,000,000");
    w.khali_price->setText("200,000");
    w.tajhiz_mablagh->setText("3,000,000");
    w.gps_mablagh->setMoney(Money::fromWhole(500000));
    // Initial figures.
    w.masahat_por1->setText("10");
    w.masahat_khali1->setText("5");
    w.zarib_kochaki1->setText("1.10");
    w.zarib_sobat1->setText("1.5");
    // Final figures, each different, so that a mix-up changes the result.
    w.masahat_por->setText("20");
    w.masahat_khali->setText("7");
    w.zarib_kochaki->setText("1.05");
    w.zarib_sobat->setText("1");

    // ((10 × 1,000,000 × 1.10 + 5 × 200,000) × 1.2 × 1.5) + 3,000,000 + 500,000
    w.computeContractAmount();
    EXPECT_EQ(w.prot_mablagh->text(), "25100000");
    // ((20 × 1,000,000 × 1.05 + 7 × 200,000) × 1.2 × 1) + 3,000,000 + 500,000
    w.computeFee();
    EXPECT_EQ(w.pardakhti->text(), "30380000");
}

TEST_P(EntryRulesTest, ComputedBoxesRecomputeOnlyWhenThePersonEntersThem)
{
    naghshe_ins &w = fresh();
    w.masahat_por->setText("10");
    w.por_price->setText("1,000,000");
    w.zarib_kochaki->setText("1");
    w.zarib_mantaghe->setText("1");
    w.tajhiz_mablagh->setText("0");
    w.gps_mablagh->setMoney(Money());
    // The preset 999 and 777 would be overwritten by any recompute, so they show whether one
    // happened.
    w.pardakhti->setText("999");
    w.prot_mablagh->setText("777");
    auto focusIn = [](QWidget *box, Qt::FocusReason reason) {
        // Sends a synthetic focus-in event with a chosen reason, so no real window or focus change
        // is needed.
        QFocusEvent event(QEvent::FocusIn, reason);
        QApplication::sendEvent(box, &event);
    };
    // The window reactivated, or a picker or list closed: typed amounts stay.
    for (Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        focusIn(w.pardakhti, back);
        focusIn(w.prot_mablagh, back);
        focusIn(w.zarib_kochaki1, back);
    }
    EXPECT_EQ(w.pardakhti->text(), "999");
    EXPECT_EQ(w.prot_mablagh->text(), "777");
    // zarib_kochaki1 keeps the "0" that startNew gave it, because returning focus is not entering
    // the box.
    EXPECT_EQ(w.zarib_kochaki1->text(), "0");
    // Entering the box computes it.
    focusIn(w.pardakhti, Qt::TabFocusReason);
    // With the khali part absent and both factors at 1, the result is 10 × 1,000,000 = 10,000,000.
    // Entering pardakhti by Tab replaces the 999.
    EXPECT_EQ(w.pardakhti->text(), "10000000");
    focusIn(w.zarib_kochaki1, Qt::MouseFocusReason);
    // Entering the box with the mouse also counts as entering it, and the box computes 1.10.
    EXPECT_EQ(w.zarib_kochaki1->text(), "1.10");
}

TEST_P(EntryRulesTest, EditShowsStoredFiguresAsThePersonWouldTypeThem)
{
    naghshe_ins &w = windows::get<naghshe_ins>();
    // An older row: measures with "/" for the point where the column kept text
    // (SQLite does), amounts as the server gives them.
    const bool textual = GetParam() == Engine::SQLite;
    const auto figure = [&](const char *slashed, double value) {
        return textual ? QVariant(slashed) : QVariant(value);
    };
    // Inserts a project with the given kind and returns the whole stored row, just as the browser
    // would pass it to startEdit.
    const auto stored = [&](const QVariant &kind) {
        const qint64 id = db().insert(
            "INSERT INTO naghshe (ostan, city, zarib_mantaghe, masahat_por, masahat_khali, zarib_sobat, zarib_kochaki, "
            "prot_mablagh, por_price, gps_mablagh, prot_typ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {village["ostan"], village["city"], figure("1/05", 1.05), figure("16/27", 16.27), figure("3/5", 3.5),
             figure("1/1", 1.1), figure("1/10", 1.1), "250000000.0000", "1200000.0000", "8000000.5000", kind});
        return db().rows("SELECT * FROM naghshe WHERE id = ?", {id}).front();
    };
    ASSERT_TRUE(w.startEdit(stored(QStringLiteral("قرارداد"))));
    EXPECT_EQ(w.zarib_mantaghe->text(), "1.05");
    EXPECT_EQ(w.masahat_por->text(), "16.27");
    EXPECT_EQ(w.masahat_khali->text(), "3.5");
    EXPECT_EQ(w.zarib_sobat->text(), "1.1");
    EXPECT_EQ(w.zarib_kochaki->text(), "1.1");
    // Amounts stored with four decimal zeros are shown as whole numbers. A real fraction, such as
    // .5 in gps_mablagh, is kept.
    EXPECT_EQ(w.prot_mablagh->text(), "250000000");
    EXPECT_EQ(w.por_price->text(), "1200000");
    EXPECT_EQ(w.gps_mablagh->money().plain(), "8000000.5");
    EXPECT_EQ(w.prot_typ->currentText(), QStringLiteral("قرارداد"));

    // The next project has no kind: the previous one's is not shown.
    ASSERT_TRUE(w.startEdit(stored(QString())));
    EXPECT_EQ(w.prot_typ->currentIndex(), -1);
    EXPECT_EQ(w.prot_typ->currentText(), "");
}

TEST_P(EntryRulesTest, AVillageWithAStudyKeepsTheProjectAndSaysSo)
{
    naghshe_ins &w = fresh();
    w.tamin_sal->setText("1400");
    w.tarh_typ->setCurrentText(QStringLiteral("هادي"));
    // Inserts a study that matches the project's county, village, funding year and plan type, so
    // the window finds it as a duplicate.
    db().exec("INSERT INTO borvinat (city, rosta, etebar_sal, khanevar, tarh_typ, cod) VALUES (?, ?, '1400', ?, ?, 'old')",
              {village["city"], village["rosta"], village["khanevar"], QStringLiteral("هادي")});
    // Answering yes asks for a study as well. Because one already exists, the project is stored,
    // no second study is made, and the duplicate message follows the success message.
    user().answers = {true};
    ASSERT_TRUE(w.registerProject());
    EXPECT_EQ(user().messageTexts(), (QStringList{QStringLiteral("ثبت شد"), survey::duplicateStudyMessage}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat").toInt(), 1);
    EXPECT_EQ(logRows(QStringLiteral("ثبت نقشه جديد")), 1);
    EXPECT_EQ(logRows(QStringLiteral("ثبت مطالعه جديد از بخش نقشه")), 0);
}

TEST_P(EntryRulesTest, TheStudyMadeWithAProjectHoldsNoNulls)
{
    naghshe_ins &w = fresh();
    w.tamin_sal->setText("1401");
    user().answers = {true};
    ASSERT_TRUE(w.registerProject());
    ASSERT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat").toInt(), 1);
    const Row study = db().rows("SELECT * FROM borvinat").front();
    // Text and numeric columns must hold a value, never null. Other column types are skipped, and
    // names are lowercased to match the row's keys.
    for (const schema::Column &c : schema::findTable("borvinat")->columns) {
        const QString name = QString::fromLatin1(c.name).toLower();
        const QVariant value = study.value(name);
        switch (c.type) {
        case schema::ColType::NVarChar:
        case schema::ColType::NText:
            EXPECT_FALSE(value.isNull()) << name.toStdString();
            break;
        case schema::ColType::Int:
        case schema::ColType::BigInt:
        case schema::ColType::Float:
        case schema::ColType::Real:
        case schema::ColType::Money:
        case schema::ColType::Bit:
            EXPECT_FALSE(value.isNull()) << name.toStdString();
            break;
        default: break;
        }
    }
    // Fields the window has no value for are stored as an empty string or zero, while the year,
    // code and coordinates come from the form and the village.
    EXPECT_EQ(study.value("moshaver_prot_no").toString(), "");
    EXPECT_EQ(study.value("tarh_emtiyaz").toDouble(), 0.0);
    EXPECT_EQ(study.value("etebar_sal").toString(), "1401");
    EXPECT_EQ(study.value("cod").toString(), village["cod"].toString());
    EXPECT_EQ(study.value("x").toString(), village["x"].toString());
}

TEST_P(EntryRulesTest, VillageAndScaleLookUps)
{
    // Adds one scale with its two prices, so that completing "750" has something to find.
    db().exec("INSERT INTO naghshe_meghyas (scale, por_price, khali_price) VALUES (750, 2000000, 900000)");
    naghshe_ins &w = windows::get<naghshe_ins>();
    w.startNew();
    // A village name fills the code and figures while the code is empty.
    const std::vector<Row> villages = db().rows("SELECT * FROM abadiha ORDER BY id");
    const Row &first = villages[0];
    w.ostan->setCurrentText(first["ostan"].toString());
    w.city->setCurrentText(first["city"].toString());
    w.bakhsh->setCurrentText(first["bakhsh"].toString());
    w.dehestan->setCurrentText(first["dehestan"].toString());
    // While the code is empty, completing the village name looks the village up by its names and
    // fills the code and the household count.
    complete(w.rosta, first["rosta"].toString());
    EXPECT_EQ(w.cod->currentText(), first["cod"].toString());
    EXPECT_EQ(w.khanevar->text(), first["khanevar"].toString());
    // Another village completed after it is looked up again: the code follows the names.
    const Row &other = villages[1];
    w.ostan->setCurrentText(other["ostan"].toString());
    w.city->setCurrentText(other["city"].toString());
    w.bakhsh->setCurrentText(other["bakhsh"].toString());
    w.dehestan->setCurrentText(other["dehestan"].toString());
    // The code was filled by a lookup, not typed, so a later village lookup may replace it.
    complete(w.rosta, other["rosta"].toString());
    EXPECT_EQ(w.cod->currentText(), other["cod"].toString());
    EXPECT_EQ(w.khanevar->text(), other["khanevar"].toString());
    // A code typed by the person is not replaced by a village completed after it.
    complete(w.cod, first["cod"].toString());
    complete(w.rosta, other["rosta"].toString() + QStringLiteral(" "));
    EXPECT_EQ(w.cod->currentText(), first["cod"].toString());

    // A known code fills everything; an unknown one empties the fields.
    complete(w.cod, other["cod"].toString());
    EXPECT_EQ(w.rosta->currentText(), other["rosta"].toString());
    EXPECT_EQ(w.jamiyat->text(), other["jamiyat"].toString());
    // An unknown code clears every location and figure field instead of leaving the previous
    // village's values.
    complete(w.cod, "99999999");
    for (QComboBox *box : {w.ostan, w.city, w.bakhsh, w.dehestan, w.rosta})
        EXPECT_EQ(box->currentText(), "") << box->objectName().toStdString();
    for (QLineEdit *box : {w.x, w.y, w.khanevar, w.jamiyat, w.zarib_mantaghe})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();

    // A scale completed sets both prices; 7500 typed passes 750 and takes nothing on the way.
    for (const char *typed : {"7", "75", "750", "7500"}) {
        // Each textEdited emit copies one keystroke. Passing through "750" on the way to "7500"
        // must not fill any price, so por_price stays 0.
        w.scale->lineEdit()->setText(typed);
        emit w.scale->lineEdit()->textEdited(typed);
    }
    EXPECT_EQ(w.por_price->text(), "0");
    complete(w.scale, "750");
    EXPECT_EQ(w.por_price->text(), "2000000");
    EXPECT_EQ(w.khali_price->text(), "900000");
    // An unknown scale leaves the prices that were filled before.
    complete(w.scale, "1");
    EXPECT_EQ(w.por_price->text(), "2000000");
}

// Runs every EntryRulesTest case once per engine and names each run after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, EntryRulesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
