/*
 * Tests the search over study attachments in two parts. A plain test checks how saved file names
 * are built and which SQL conditions the filters produce. A fixture-backed test drives the search
 * window and its save-all action on SQLite and PostgreSQL. The fixture seeds two studies with
 * three attached files under a clerk session with no county list, so every result also shows that
 * the search ignores county access. windows::get hands back the same window instance each time, so
 * each test first clears the filter checks and queues a dialog answer before opening it.
 */
#include "attachment_listing.h"
#include "admin_fixture.h"
#include "borvinat_pic__src.h"
#include "borvinat_pic_search.h"
#include "borvinat_src.h"
#include "browsergrid.h"
#include "filters.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using namespace bv;
using namespace bv::studies;
using bv::test::AdminTest;
using bv::test::user;

TEST(StudyPicSearchRules, SavedNamesAndStatements)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("Z");
    // Name layout traced from these cases: prefix, row number, the three parts joined by
    // underscores, then two underscores and the extension. So (Z, 1, A, B, C, .jpg) gives
    // Z1A_B_C__.jpg, and an empty middle part leaves two adjacent underscores, as in
    // Z12A__C__.pdf.
    EXPECT_EQ(picSavedPath(prefix, 1, "A", "B", "C", ".jpg"), dir.filePath("Z1A_B_C__.jpg"));
    EXPECT_EQ(picSavedPath(prefix, 12, "A", "", "C", ".pdf"), dir.filePath("Z12A__C__.pdf"));
    // Parts carrying separators or parent-directory steps must still put the file in the prefix's
    // directory, with the prefix and row number kept at the front of the name.
    const QString escaped = picSavedPath(prefix, 2, "../../etc", "B/..", "C\\..\\x", "/../.sh");
    EXPECT_EQ(QFileInfo(escaped).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(escaped).fileName().startsWith("Z2"));

    // Every filter bound in order, none for the user's counties; the list and
    // the count never carry the files.
    const std::unique_ptr<Dialect> dialect = makeDialect(Engine::PostgreSQL);
    PicFilters all;
    // Six filters are set, so six bound values are expected; each value is wrapped as a contains
    // pattern, so x becomes %x%.
    all.cmt = all.city = all.rosta = all.tarh_moshaver_name = all.prot_no = all.tamin_sal = QStringLiteral("x");
    const Conditions c = picConditions(*dialect, all);
    EXPECT_EQ(c.values().size(), 6);
    EXPECT_EQ(c.values().value(0).toString(), "%x%");
    // prot_no and tamin_sal are matched against the study table's moshaver_prot_no and etebar_sal
    // columns.
    EXPECT_TRUE(c.sql().contains("borvinat.moshaver_prot_no")) << c.sql().toStdString();
    EXPECT_TRUE(c.sql().contains("borvinat.etebar_sal"));
    EXPECT_FALSE(c.sql().contains("dastrasi2"));
    // Matches pic only as a whole word, so names such as pictyp or borvinat_pic in the SQL do not
    // count as reading the contents.
    static const QRegularExpression file(QStringLiteral("(^|[^\\w])pic([^\\w]|$)"));
    const QString list = ownedAttachmentListSql(attachment::borvinat_pic(), c);
    EXPECT_FALSE(file.match(list).hasMatch()) << list.toStdString();
    EXPECT_FALSE(file.match(ownedAttachmentCountSql(attachment::borvinat_pic(), c)).hasMatch());
}

// Fixture for the window tests; north holds two files and south one, so an unfiltered search lists
// three rows.
class StudyPicSearchTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base setup has skipped the test, no rows are seeded.
        if (IsSkipped())
            return;
        // A clerk of no county: the search still finds every county's files.
        session() = Session{"clerk", "city", 77, {}};
        // The two studies differ in city, village, contract number, year and consultant, so each
        // filter case can single out one of them.
        north = addStudy(QStringLiteral("شمال"), QStringLiteral("آباد"), "P-100", "1399", QStringLiteral("مشاور يک"));
        south = addStudy(QStringLiteral("جنوب"), QStringLiteral("ده نو"), "P-200", "1401", QStringLiteral("مشاور دو"));
        addFile(north, QStringLiteral("نقشه"), "n1");
        addFile(north, QStringLiteral("گزارش"), "n2");
        addFile(south, QStringLiteral("نقشه"), "s1");
        // Adds a description option under the attachment-description setting; the description
        // combo is expected to offer it.
        db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)",
                  {QStringLiteral("شرح ضمائم مطالعات"), QStringLiteral("نقشه")});
    }
    qint64 addStudy(const QString &city, const QString &rosta, const char *prot, const char *year, const QString &name)
    {
        return db().insert("INSERT INTO borvinat (ostan, city, rosta, moshaver_prot_no, etebar_sal, tarh_moshaver_name) "
                           "VALUES ('x', ?, ?, ?, ?, ?)",
                           {city, rosta, QString::fromLatin1(prot), QString::fromLatin1(year), name});
    }
    // Every file gets the .jpg type and the given bytes as contents, which the save test reads
    // back.
    qint64 addFile(qint64 study, const QString &cmt, const QByteArray &content)
    {
        return db().insert("INSERT INTO borvinat_pic (borvinat_id, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)",
                           {study, cmt, content});
    }
    // Returns the shared window with every filter check off. A dialog answer is queued first so
    // that showing the window returns at once.
    borvinat_pic__src &window()
    {
        borvinat_pic__src &w = windows::get<borvinat_pic__src>();
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        user().dialogs.push_back([](QDialog &) { return 0; });
        w.open();
        return w;
    }
    // Study ids of the rows the grid shows, in grid order, one entry per file, so a study with two
    // files appears twice.
    QList<qint64> listedStudies(const borvinat_pic__src &w)
    {
        QList<qint64> out;
        const ResultSet shown = w.DBGrid1->shownRows();
        for (int r = 0; r < shown.size(); ++r)
            out << shown.value(r, "borvinat_id").toLongLong();
        return out;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as a marker text, so a failed comparison prints a
        // visible value instead of nothing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    qint64 north = 0, south = 0;
};

TEST_P(StudyPicSearchTest, FiltersOverEveryCountyWithoutContents)
{
    // Opened from the browser's menu, emptied.
    borvinat_pic__src &w = windows::get<borvinat_pic__src>();
    // Stale text and count are left in the window so that the menu path can be shown to reset
    // them.
    w.tarh_moshaver_name->setText("old");
    w.cnt->setText("9");
    user().dialogs.push_back([](QDialog &) { return 0; });
    // N64 on the studies browser shows this window. The queued answer closes it, and it must come
    // back with the count at 0 and the filters emptied.
    windows::get<borvinat_src>().N64->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"borvinat_pic__src"});
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_TRUE(w.tarh_moshaver_name->text().isEmpty());
    EXPECT_GE(w.cmt->findText(QStringLiteral("نقشه")), 0);
    EXPECT_TRUE(w.cmt->currentText().isEmpty());

    // Reopens through window() so that every filter check is off for the unfiltered search.
    window();
    w.search();
    EXPECT_EQ(w.cnt->text(), "3");
    // The expected order is the order in which the files were added.
    EXPECT_EQ(listedStudies(w), (QList<qint64>{north, north, south}));
    const ResultSet shown = w.DBGrid1->shownRows();
    // The contents column is absent from the grid, while the first eight columns keep a fixed
    // order.
    EXPECT_FALSE(shown.columns.contains("pic"));
    EXPECT_EQ(shown.columns.mid(0, 8),
              QStringList({"id", "borvinat_id", "cmt", "pictyp", "city", "bakhsh", "dehestan", "rosta"}));
    EXPECT_EQ(w.DBGrid1->model()->headerData(shown.columnIndex("cmt"), Qt::Horizontal).toString(),
              QStringLiteral("شرح ضميمه"));
    EXPECT_EQ(w.DBGrid1->model()->headerData(shown.columnIndex("tarh_moshaver_name"), Qt::Horizontal).toString(),
              QStringLiteral("نام مشاور تهيه طرح"));

    // One entry per filter: the check that enables it, how its text is entered, the text itself,
    // and the expected study ids, with each id repeated once per matching file.
    struct Case {
        FilterCheck *check;
        std::function<void(const QString &)> set;
        QString text;
        QList<qint64> expected;
    };
    // The description matches one file of each study, and P-1 matches north's P-100 as a
    // substring, which gives both of north's files.
    const Case cases[] = {
        {w.CheckBox1, [&](const QString &t) { w.cmt->setEditText(t); }, QStringLiteral("نقشه"), {north, south}},
        {w.CheckBox2, [&](const QString &t) { w.city->setEditText(t); }, QStringLiteral("جنوب"), {south}},
        {w.CheckBox3, [&](const QString &t) { w.rosta->setEditText(t); }, QStringLiteral("آباد"), {north, north}},
        {w.CheckBox4, [&](const QString &t) { w.tarh_moshaver_name->setText(t); }, QStringLiteral("دو"), {south}},
        // The contract number and the credit year are the study's own columns.
        {w.CheckBox5, [&](const QString &t) { w.prot_no->setText(t); }, "P-1", {north, north}},
        {w.CheckBox7, [&](const QString &t) { w.tamin_sal->setText(t); }, "1401", {south}},
    };
    for (const Case &k : cases) {
        // Only the case's own check is on, so text left in other fields by earlier cases is
        // ignored.
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        k.check->setChecked(true);
        k.set(k.text);
        w.search();
        EXPECT_EQ(listedStudies(w), k.expected) << k.text.toStdString();
        // The count label must equal the number of listed files.
        EXPECT_EQ(w.cnt->text().toInt(), k.expected.size());
    }
}

TEST_P(StudyPicSearchTest, SaveAllNumbersFilesByPlaceAndDescription)
{
    borvinat_pic__src &w = window();
    w.search();
    ASSERT_EQ(w.DBGrid1->rowCount(), 3);

    QTemporaryDir dir;
    // Cancelled: nothing saved, nothing said.
    w.saveAll();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(user().messages.empty());

    // The queued name is a prefix, not a file. Each row becomes Z, then its 1-based row number,
    // city, village and description, then the stored extension, so row 3 carries south's place and
    // description.
    user().files.push_back(dir.filePath("Z"));
    w.saveAll();
    EXPECT_EQ(read(dir.filePath(QStringLiteral("Z1شمال_آباد_نقشه__.jpg"))), "n1");
    EXPECT_EQ(read(dir.filePath(QStringLiteral("Z2شمال_آباد_گزارش__.jpg"))), "n2");
    EXPECT_EQ(read(dir.filePath(QStringLiteral("Z3جنوب_ده نو_نقشه__.jpg"))), "s1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    // The report expects three files saved and none missing.
    EXPECT_EQ(user().lastMessage(), saveAllMessage(SaveAllReport{3, 0, {}}));

    // A file gone since the search is counted as not saved; the others are written.
    QTemporaryDir again;
    // The grid still lists south's file after this delete. Save-all reads each row's contents
    // again, finds the file gone and reports 2 saved and 1 not saved.
    db().exec("DELETE FROM borvinat_pic WHERE borvinat_id = ?", {south});
    user().files.push_back(again.filePath("Y"));
    w.saveAll();
    EXPECT_EQ(QDir(again.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(user().lastMessage(), saveAllMessage(SaveAllReport{2, 1, {}}));

    // A list longer than the first screen is saved whole.
    db().transaction([&] {
        // Adds firstScreenRows + 3 files with the same place and description. Only the row number
        // keeps their names apart, so each one must land as a separate file.
        for (int i = 0; i < borvinat_pic__src::firstScreenRows + 3; ++i)
            addFile(north, QStringLiteral("بسيار"), "x");
    });
    w.CheckBox1->setChecked(true);
    w.cmt->setEditText(QStringLiteral("بسيار"));
    w.search();
    // The grid shows only the first screen, yet save-all must also cover the three rows beyond it.
    EXPECT_EQ(w.DBGrid1->rowCount(), borvinat_pic__src::firstScreenRows);
    QTemporaryDir many;
    user().files.push_back(many.filePath("M"));
    w.saveAll();
    EXPECT_EQ(QDir(many.path()).entryList(QDir::Files).size(), borvinat_pic__src::firstScreenRows + 3);
}

// Runs each fixture test once per engine, with the engine's name added to the test name.
INSTANTIATE_TEST_SUITE_P(Engines, StudyPicSearchTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return test::engineName(info.param); });
