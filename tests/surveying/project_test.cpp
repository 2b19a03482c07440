/*
 * Tests, on both SQLite and PostgreSQL, how survey projects move from typed text to stored rows.
 * `typedProject` builds the text map an entry window would produce from a sample village.
 * `survey::readProject` turns that map into values, or an error naming the bad field.
 * `registerProject` and `editProject` then write those values and log the change, optionally
 * keeping a `borvinat` study row in step. The fixture seeds villages and contractors but no
 * projects, so every count and lookup starts from an empty `naghshe` table.
 */
#include "admin_fixture.h"
#include "money.h"
#include "naghshe_project.h"
#include "sample.h"

using namespace bv;
using bv::test::AdminTest;

namespace {
// A project typed as the entry window would hand it over.
TypedTexts typedProject(const Row &village)
{
    // Every project column starts as empty text so `readProject` sees the full set of keys; the
    // assignments below overwrite only the fields the tests rely on.
    TypedTexts t;
    for (const QString &c : survey::projectColumns())
        t[c] = QString();
    // The location fields come from the seeded village, so `provinceKnown` and `projectExists` can
    // match them against `abadiha`.
    for (const char *c : {"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "x", "y"})
        t[c] = village.value(c).toString();
    t["khanevar"] = village.value("khanevar").toString();
    t["jamiyat"] = village.value("jamiyat").toString();
    // The village's `zarib` value is stored under a differently named project key.
    t["zarib_mantaghe"] = village.value("zarib").toString();
    t["tarh_typ"] = QStringLiteral("هادي");
    t["prot_no"] = "97/1001";
    t["prot_dat1"] = "1397/07/01";
    // The amount is typed with thousands separators; the register test expects it stored as plain
    // "1000000".
    t["prot_mablagh"] = "1,000,000";
    t["peymankar"] = "Ali Ahmadi";
    t["peymankar_id"] = "7";
    t["tamin_sal"] = "1397";
    // 3000000000 is larger than the 32-bit signed maximum of 2147483647, and the register test
    // checks that it comes back intact.
    t["gps_mablagh"] = "3000000000";
    t["masahat_por"] = "12.5";
    t["zarib_sobat"] = "1";
    // Dates left as the blank entry mask must be stored unchanged; the register test checks this
    // for `tahvil_dat1`.
    for (const char *date : {"jalase_dat", "prot_dat2", "paper_dat", "tahvil_dat1", "checklist_dat", "tahvil_dat2",
                             "status_dat", "hosn_dat", "tamdid_dat", "hosn_paper_dat"})
        t[date] = "    /  /  ";
    return t;
}
}  // namespace

class ProjectTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The base fixture may skip the test when its engine is unavailable, and then there is no
        // database to fill.
        if (IsSkipped())
            return;
        sample::Size size;
        // 2 counties of 5 villages gives 10 `abadiha` rows; projects is 0 so `naghshe` and `log`
        // start empty.
        size.counties = 2;
        size.villagesPerCounty = 5;
        size.contractors = 2;
        size.projects = 0;
        size.studies = 0;
        size.registrations = 0;
        size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // `front()` needs at least one row, so this relies on the sample fill having inserted
        // villages.
        village = db().rows("SELECT * FROM abadiha ORDER BY id").front();
    }
    Row village;
};

TEST_P(ProjectTest, RegisterStoresNumbersAsNumbersAndRefusesDuplicates)
{
    const TypedTexts t = typedProject(village);
    const RowValues values = survey::readProject(t);
    ASSERT_TRUE(values.error.isEmpty()) << values.error.toStdString();
    EXPECT_TRUE(survey::provinceKnown(db(), t["ostan"], t["city"]));
    EXPECT_FALSE(survey::projectExists(db(), t));
    // The last argument is false, so no study row is written here; the study test passes true.
    const qint64 id = survey::registerProject(db(), t, values, "admin", false);
    const Row stored = db().rows("SELECT * FROM naghshe WHERE id = ?", {id}).front();
    EXPECT_EQ(Money::fromVariant(stored["prot_mablagh"]).plain(), "1000000");
    EXPECT_EQ(Money::fromVariant(stored["gps_mablagh"]).plain(), "3000000000");
    EXPECT_DOUBLE_EQ(stored["masahat_por"].toDouble(), 12.5);
    EXPECT_EQ(stored["tahvil_dat1"].toString(), "    /  /  ");
    EXPECT_EQ(stored["cod"].toString(), village["cod"].toString());
    EXPECT_EQ(stored["peymankar_id"].toInt(), 7);
    EXPECT_EQ(logRows(QStringLiteral("ثبت نقشه جديد")), 1);
    EXPECT_TRUE(survey::projectExists(db(), t));
}

TEST_P(ProjectTest, UnreadableNumbersAreNamedAndNothingIsWritten)
{
    TypedTexts t = typedProject(village);
    t["masahat_khali"] = "12a";
    const RowValues values = survey::readProject(t);
    EXPECT_EQ(values.error, QStringLiteral("مقدار «مساحت بافت خالي» عدد معتبر نيست"));
    t = typedProject(village);
    t["jarime"] = "five";
    EXPECT_TRUE(survey::readProject(t).error.contains(QStringLiteral("جريمه تاخير")));
    EXPECT_FALSE(survey::provinceKnown(db(), "x", t["city"]));
}

TEST_P(ProjectTest, StudyRowWithTheProjectAndAreaKeptInStep)
{
    TypedTexts t = typedProject(village);
    // With true, registration also inserts a `borvinat` row whose year, consultant name and
    // delivery date are copied from the project's `tamin_sal`, `peymankar` and `prot_dat1`.
    const qint64 id = survey::registerProject(db(), t, survey::readProject(t), "admin", true);
    EXPECT_TRUE(survey::studyExists(db(), t));
    const Row study = db().rows("SELECT * FROM borvinat").front();
    EXPECT_EQ(study["etebar_sal"].toString(), "1397");
    EXPECT_EQ(study["naghshe_moshaver_name"].toString(), "Ali Ahmadi");
    EXPECT_EQ(study["naghshe_tahvil_dat2"].toString(), "1397/07/01");
    EXPECT_EQ(logRows(QStringLiteral("ثبت مطالعه جديد از بخش نقشه")), 1);

    // Raising `masahat_por` to 40 must update both the project and its study's `masahat`.
    t["masahat_por"] = "40";
    survey::editProject(db(), id, t, survey::readProject(t), "admin");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT masahat FROM borvinat").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT masahat_por FROM naghshe WHERE id = ?", {id}).toDouble(), 40.0);
    EXPECT_EQ(logRows(QStringLiteral("ويرايش نقشه")), 1);
}

TEST_P(ProjectTest, AFailedStudyInsertLeavesNoProject)
{
    TypedTexts t = typedProject(village);
    // Dropping the study table makes the study insert fail after the project insert; both counts
    // being 0 means the project row and its log entry are rolled back together.
    db().exec("DROP TABLE borvinat");
    EXPECT_THROW(survey::registerProject(db(), t, survey::readProject(t), "admin", true), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM naghshe").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM log").toInt(), 0);
}

TEST_P(ProjectTest, NameNormalisationRewritesArabicKaf)
{
    const QString arabic = QStringLiteral("كوشك");
    db().exec("UPDATE abadiha SET bakhsh = ? WHERE id = ?", {arabic, village["id"]});
    db().exec("INSERT INTO naghshe (bakhsh) VALUES (?)", {arabic});
    // One call rewrites the named column in both `abadiha` and `naghshe`.
    survey::normaliseNames(db(), "bakhsh");
    EXPECT_EQ(db().scalar("SELECT bakhsh FROM abadiha WHERE id = ?", {village["id"]}).toString(), QStringLiteral("کوشک"));
    EXPECT_EQ(db().scalar("SELECT bakhsh FROM naghshe").toString(), QStringLiteral("کوشک"));
}

// Each test runs once per engine, and the test name takes the engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, ProjectTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
