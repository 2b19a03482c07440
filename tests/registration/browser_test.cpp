/*
 * Tests the registration job search in two layers, each run against SQLite and PostgreSQL.
 * JobSearchTest drives the sabt query helpers directly: jobConditions builds conditions from
 * JobFilters, jobList and jobCount must agree on them, and contractorItems lists the contractor
 * choices. RegistrationBrowserTest fills the database with a sample of 40 registrations and grants
 * the admin full rights on the sabt and zamaem_n pages. It then drives the sabt_src window opened
 * through pages::open. Dialogs, password inputs, yes/no questions and opened files are answered
 * from queues on user(), which tests clear between steps.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "attachment_window.h"
#include "attachments.h"
#include "browsergrid.h"
#include "document.h"
#include "filters.h"
#include "grid_rows.h"
#include "pages.h"
#include "registration_pages.h"
#include "sabt_search.h"
#include "sabt_src.h"
#include "sabti_mokatebat.h"
#include "sample.h"
#include "spreadsheetreader.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::shownColumn;
using bv::test::user;

// Builds jobs row by row and lists them through the same query helpers the browser uses.
class JobSearchTest : public AdminTest {
protected:
    // Inserts one sabti row and returns its id. The village is the city plus " ده", so village
    // filters can be matched against it. The code is "100" followed by the year.
    qint64 addJob(const QString &city, const QString &year, const QString &contractor = QStringLiteral("x"),
                  const QString &contract = QStringLiteral("1"))
    {
        return db().insert("INSERT INTO sabti (city, rosta, tamin_sal, peymankar, prot_no, cod) VALUES (?, ?, ?, ?, ?, ?)",
                           {city, city + QStringLiteral(" ده"), year, contractor, contract, "100" + year});
    }
    QList<qint64> listed(const sabt::JobFilters &f)
    {
        // Builds conditions for the current engine's SQL dialect and checks that jobCount matches
        // the rows listed, so every filter case below also checks the count query. It returns the
        // ids in list order.
        const Conditions c = sabt::jobConditions(db().dialect(), f);
        const ResultSet rows = sabt::jobList(db(), c);
        EXPECT_EQ(sabt::jobCount(db(), c), rows.size());
        QList<qint64> ids;
        for (int r = 0; r < rows.size(); ++r)
            ids << rows.value(r, "id").toLongLong();
        return ids;
    }
};

TEST_P(JobSearchTest, ListFiltersMatchAnyEntryAndNothingWhenEmpty)
{
    const qint64 a = addJob("Tabas", "1401"), b = addJob("Qom", "1402", "O'Neil & Co", "22-7"),
                 ab = addJob("Bandar", "1402"), none = addJob("Kish", "1401");
    // Default filters restrict nothing, and jobs come back in insertion order.
    EXPECT_EQ(listed({}), (QList<qint64>{a, b, ab, none}));

    sabt::JobFilters f;
    // A city list that is set but empty matches nothing, unlike an unset list, which matches
    // everything.
    f.city = QStringList{};
    EXPECT_TRUE(listed(f).isEmpty());
    // Lower-case "a" and "b": Qom has neither, Kish neither.
    f.city = QStringList{"a", "b"};
    EXPECT_EQ(listed(f), (QList<qint64>{a, ab}));
    // The year is ANDed with the city entries: of a and ab, only ab is from 1402.
    f.tamin_sal = "1402";
    EXPECT_EQ(listed(f), (QList<qint64>{ab}));

    f = {};
    // The apostrophe in the entry must be matched as text, finding only b's "O'Neil & Co".
    f.peymankar = QStringList{"O'N"};
    EXPECT_EQ(listed(f), (QList<qint64>{b}));
    // Entries within one list are ORed: "2-" occurs inside "22-7", "zz" nowhere, so b still
    // passes.
    f.prot_no = QStringList{"2-", "zz"};
    EXPECT_EQ(listed(f), (QList<qint64>{b}));
    // The contractor and contract filters from above still hold, so only b can pass; a's village
    // then leaves nothing.
    f.rosta = QStringList{"Qom ده"};
    EXPECT_EQ(listed(f), (QList<qint64>{b}));
    f.rosta = QStringList{"Tabas"};
    EXPECT_TRUE(listed(f).isEmpty());
}

TEST_P(JobSearchTest, ListShowsStatusTwiceAndHidesKeys)
{
    addJob("Tabas", "1401");
    // No filters set, so the single job is listed with every column.
    const ResultSet rows = sabt::jobList(db(), sabt::jobConditions(db().dialect(), {}));
    EXPECT_EQ(rows.columns.first(), "city");
    EXPECT_GE(rows.columnIndex("status"), 0);
    EXPECT_GT(rows.columnIndex("status_s"), rows.columnIndex("status"));
    EXPECT_EQ(sabt::jobHeadings().value("status"), QStringLiteral("وضعيت"));
    EXPECT_EQ(sabt::jobHeadings().value("status_s"), QStringLiteral("نوع وضعيت"));
    // Hidden columns are still selected, so the window can hide them while reading their values.
    for (const QString &hidden : sabt::hiddenJobColumns())
        EXPECT_GE(rows.columnIndex(hidden), 0) << hidden.toStdString();
    // Each of the 15 export headings must name a column of the listed rows.
    EXPECT_EQ(sabt::jobExportHeadings().size(), 15);
    for (const QString &column : sabt::jobExportHeadings().keys())
        EXPECT_GE(rows.columnIndex(column), 0) << column.toStdString();
}

TEST_P(JobSearchTest, ContractorChoicesListCompaniesThenFamilyNames)
{
    // Four contractors: a family name only, a family name with a company, a company only, and a
    // repeat of a family name. A row with neither follows.
    for (auto [lname, company] : {std::pair{"کريمي", ""}, {"احمدي", "پارس"}, {"", "آبادگران"}, {"احمدي", ""}})
        db().exec("INSERT INTO sabti_peyman (typ, fname, lname, company) VALUES ('حقيقي', 'x', ?, ?)",
                  {QString::fromUtf8(lname), QString::fromUtf8(company)});
    db().exec("INSERT INTO sabti_peyman (typ) VALUES ('حقيقي')");
    // Companies come before family names, each name appears once, and the row with no names adds
    // nothing. Within each group the order is alphabetical, not insertion order.
    EXPECT_EQ(sabt::contractorItems(db()),
              (QStringList{QStringLiteral("آبادگران"), QStringLiteral("پارس"), QStringLiteral("احمدي"),
                           QStringLiteral("کريمي")}));
}

// Runs every test once per engine and names each instance by engine.
INSTANTIATE_TEST_SUITE_P(Engines, JobSearchTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

class RegistrationBrowserTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Nothing is set up when the base fixture has skipped the test.
        if (IsSkipped())
            return;
        // Three counties of six villages, six registration contractors and 40 registrations; no
        // projects, studies or contracts.
        sample::Size size;
        size.counties = 3;
        size.villagesPerCounty = 6;
        size.contractors = 0;
        size.registrationContractors = 6;
        size.registrations = 40;
        size.projects = size.studies = size.contracts = 0;
        sample::fill(db(), nullptr, size);
        // The lowest user id is taken as the admin. Its four flags per page are all granted on
        // sabt and zamaem_n.
        admin = db().scalar("SELECT MIN(id) FROM users").toLongLong();
        std::map<QString, PageRights> rights;
        rights["sabt"] = {true, true, true, true};
        rights["zamaem_n"] = {true, true, true, true};
        saveRights(db(), admin, rights);
        session() = Session{"admin", "ostan", admin, {}};
        // Registers the registration pages so pages::open can find "sabt".
        registerRegistrationPages();
    }

    // The browser as the main menu opens it; it keeps its filters between
    // openings, so each test unticks them first.
    sabt_src &opened()
    {
        // windows::get hands back the same window each time, so filters ticked by an earlier test
        // would otherwise still apply.
        sabt_src &w = windows::get<sabt_src>();
        for (FilterCheck *check : w.findChildren<FilterCheck *>())
            check->setChecked(false);
        // Opening shows the window as a dialog. The queued handler rejects it at once, so open
        // returns and the test can inspect the window.
        user().dialogs.push_back([](QDialog &) { return QDialog::Rejected; });
        EXPECT_TRUE(pages::open("N24", "sabt", db(), session()));
        return w;
    }
    // The spreadsheet the export item writes and opens; nullopt when none was opened.
    std::optional<SheetTable> exported(sabt_src &w)
    {
        // Cleared first so only the file this export opens is counted. Anything other than exactly
        // one opened file gives nullopt. The file is read and then deleted.
        user().opened.clear();
        w.N7->trigger();
        if (user().opened.size() != 1)
            return std::nullopt;
        std::optional<SheetTable> sheet = readSheet(user().opened.front());
        QFile::remove(user().opened.front());
        return sheet;
    }
    int count(const char *table, const QString &where = "1=1", const QVariantList &values = {})
    {
        // Counts rows of table matching the where text, with values bound to its placeholders.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + where, values).toInt();
    }

    qint64 admin = 0;
};

TEST_P(RegistrationBrowserTest, MainItemOpensSearchedWithItsRights)
{
    sabt_src &w = opened();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabt_src"});
    // All 40 sample registrations are listed and counted.
    EXPECT_EQ(w.cnt->text(), "40");
    EXPECT_EQ(w.DBGrid1->rowCount(), 40);
    // Key columns are present in the rows but hidden in the grid.
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(w.DBGrid1->shownRows().columnIndex("id")));
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(w.DBGrid1->shownRows().columnIndex("peymankar_id")));
    EXPECT_GT(w.city->count(), 0);
    EXPECT_GT(w.peymankar->count(), 0);
    EXPECT_TRUE(w.N1->isEnabled());

    // Opening again re-reads the rights: N1 and N3 follow the first and third flags, N2 the
    // second. The typed year is cleared.
    std::map<QString, PageRights> rights;
    rights["sabt"] = {false, true, false, true};
    saveRights(db(), admin, rights);
    w.tamin_sal->setText("13");
    opened();
    EXPECT_EQ(w.tamin_sal->text(), "");
    EXPECT_FALSE(w.N1->isEnabled());
    EXPECT_TRUE(w.N2->isEnabled());
    EXPECT_FALSE(w.N3->isEnabled());
    EXPECT_TRUE(w.N5->isEnabled() && w.N6->isEnabled() && w.N8->isEnabled());

    // With the fourth flag off, opening is refused with noAccessMessage, and the already built
    // window disables N5.
    rights["sabt"] = {true, true, true, false};
    saveRights(db(), admin, rights);
    user().clear();
    EXPECT_FALSE(pages::open("N24", "sabt", db(), session()));
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});
    EXPECT_FALSE(w.N5->isEnabled());
}

// After an edit the list is read again and keeps the edited job current.
TEST_P(RegistrationBrowserTest, AnEditKeepsTheEditedJobCurrent)
{
    sabt_src &w = opened();
    ASSERT_GT(w.DBGrid1->rowCount(), 10);
    // Row 10 is chosen so the test can check that the list keeps the edited id current after it is
    // read again.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(10, 1));
    const qint64 edited = w.DBGrid1->currentId().toLongLong();
    user().dialogs.push_back([](QDialog &) { return QDialog::Accepted; });
    w.editJob();
    EXPECT_EQ(user().shownDialogs.last(), "sabt_ins");
    EXPECT_EQ(w.DBGrid1->currentId().toLongLong(), edited);
}

TEST_P(RegistrationBrowserTest, FiltersCountAndDoubleClickAddsTheVillage)
{
    sabt_src &w = opened();
    // A ticked city filter with an empty list matches nothing.
    w.list_city->check->setChecked(true);
    w.search();
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);

    const QString county = db().scalar("SELECT city FROM sabti ORDER BY id").toString();
    // The county is typed with surrounding spaces and U+064A replaced by U+06CC. The search must
    // still find the stored county, so spaces are trimmed and the two yeh code points count as the
    // same.
    w.city->setEditText(QStringLiteral(" ") + county.left(3).replace(QChar(0x064A), QChar(0x06CC)) + QStringLiteral(" "));
    w.list_city->add->click();
    ASSERT_EQ(w.list_city->list->count(), 1);
    w.search();
    // The expected count comes from a direct LIKE on the first three characters as stored.
    const int inCounty = count("sabti", "city LIKE ?", {"%" + county.left(3) + "%"});
    EXPECT_EQ(w.cnt->text(), QString::number(inCounty));
    EXPECT_GT(inCounty, 0);
    const QString year = w.DBGrid1->currentValue("tamin_sal").toString();
    // CheckBox5 turns on the year filter, which is ANDed with the county. Every shown year must
    // then equal the current row's year.
    w.CheckBox5->setChecked(true);
    w.tamin_sal->setText(year);
    w.search();
    EXPECT_EQ(w.cnt->text(), QString::number(count("sabti", "city LIKE ? AND tamin_sal LIKE ?",
                                                   {"%" + county.left(3) + "%", "%" + year + "%"})));
    for (const QString &y : shownColumn(*w.DBGrid1, "tamin_sal"))
        EXPECT_EQ(y, year);

    // With the village filter ticked, a double-click adds the current row's village to its list,
    // and the search then shows only jobs containing it.
    w.list_rosta->check->setChecked(true);
    const QString village = w.DBGrid1->currentValue("rosta").toString();
    emit w.DBGrid1->doubleClicked(w.DBGrid1->currentIndex());
    ASSERT_EQ(w.list_rosta->list->count(), 1);
    EXPECT_EQ(w.list_rosta->list->item(0)->text(), village);
    w.search();
    for (const QString &v : shownColumn(*w.DBGrid1, "rosta"))
        EXPECT_TRUE(v.contains(village));
}

TEST_P(RegistrationBrowserTest, DeleteAsksPasswordThenTellsTheLettersThatStay)
{
    sabt_src &w = opened();
    // The lowest job that has letters, so the letters question is asked.
    const qint64 job = db().scalar("SELECT MIN(sabti_id) FROM sabti_mokatebat").toLongLong();
    const int letters = count("sabti_mokatebat", "sabti_id = ?", {job});
    // Adds an attachment so its removal with the job can be checked.
    db().exec("INSERT INTO sabti_pic (sabti_id, cmt, pictyp, pic) VALUES (?, 'a', '.pdf', ?)", {job, QByteArray("x")});
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", job));
    const QString code = w.DBGrid1->currentValue("cod").toString();

    user().clear();
    // A rejected password stops the delete before any question or message, and the count stays 40.
    user().inputs = {QString("wrong")};
    w.deleteJob();
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(count("sabti", "id = ?", {job}), 1);
    EXPECT_EQ(w.cnt->text(), "40");

    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", job));
    // With the accepted password, the question starts with the number of letters. Answering no
    // keeps the job.
    user().inputs = {QString("1234")};
    user().answers = {false};
    w.deleteJob();
    EXPECT_EQ(user().questions, QStringList{sabt::lettersStayQuestion(letters)});
    EXPECT_TRUE(user().questions.front().startsWith(QString::number(letters)));
    EXPECT_EQ(count("sabti", "id = ?", {job}), 1);

    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", job));
    user().clear();
    user().inputs = {QString("1234")};
    // Answering yes deletes the job and its attachments but leaves its letters. It logs the job
    // code and user name, and the count drops to 39.
    user().answers = {true};
    w.deleteJob();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("حذف شد")});
    EXPECT_EQ(count("sabti", "id = ?", {job}), 0);
    EXPECT_EQ(count("sabti_pic", "sabti_id = ?", {job}), 0);
    EXPECT_EQ(count("sabti_mokatebat", "sabti_id = ?", {job}), letters);
    EXPECT_EQ(count("log", "cmt = ?", {QStringLiteral(" حذف ثبتي ") + code + " admin"}), 1);
    EXPECT_EQ(w.cnt->text(), "39");

    // A job without letters is deleted without the question.
    const qint64 bare = db().scalar("SELECT MIN(id) FROM sabti s WHERE NOT EXISTS (SELECT 1 FROM sabti_mokatebat m WHERE m.sabti_id = s.id)").toLongLong();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", bare));
    user().clear();
    user().inputs = {QString("1234")};
    w.deleteJob();
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("حذف شد")});
    EXPECT_EQ(count("sabti", "id = ?", {bare}), 0);
}

TEST_P(RegistrationBrowserTest, ExportHasTheFifteenHeadingsAndOneRowPerListedJob)
{
    sabt_src &w = opened();
    // Filters on the current row's contract so the exported rows can be checked against it.
    w.list_prot_no->check->setChecked(true);
    const QString contract = w.DBGrid1->currentValue("prot_no").toString();
    w.list_prot_no->append(contract);
    w.search();
    const int listed = w.DBGrid1->rowCount();
    ASSERT_GT(listed, 0);
    const std::optional<SheetTable> sheet = exported(w);
    ASSERT_TRUE(sheet);
    for (const QString &heading : sabt::jobExportHeadings())
        EXPECT_TRUE(sheet->columns.contains(heading)) << heading.toStdString();
    // The export carries zarib_k beside the 15 headings, and one row per listed job.
    EXPECT_TRUE(sheet->columns.contains("zarib_k"));
    EXPECT_EQ(int(sheet->rows.size()), listed);
    // The column under this heading must contain the filtered contract in every row.
    const int column = int(sheet->columns.indexOf(QStringLiteral("شماره قرارداد")));
    for (const QStringList &row : sheet->rows)
        EXPECT_TRUE(row[column].contains(contract));
}

TEST_P(RegistrationBrowserTest, ALongListShowsItsFirstScreenAndExportsEveryJob)
{
    // Adds firstScreenRows jobs in one transaction, so the list is longer than one screen. With
    // the 40 sample jobs, that gives total.
    db().transaction([&] {
        for (int i = 0; i < sabt_src::firstScreenRows; ++i)
            db().exec("INSERT INTO sabti (city, rosta, tamin_sal) VALUES (?, ?, '1402')",
                      {QStringLiteral("طبس"), QStringLiteral("روستا %1").arg(i)});
    });
    const int total = 40 + sabt_src::firstScreenRows;
    sabt_src &w = opened();
    // The rows come first, the count when the window is idle.
    EXPECT_TRUE(w.cnt->text().isEmpty());
    // finishCounts fills in the count that opening left empty.
    w.finishCounts();
    EXPECT_EQ(w.cnt->text().toInt(), total);
    EXPECT_EQ(w.DBGrid1->rowCount(), sabt_src::firstScreenRows);
    // Only the first screen is read into the grid. Exporting must read every job, after which the
    // grid holds them all.
    ASSERT_FALSE(w.DBGrid1->rowsComplete());
    const std::optional<SheetTable> sheet = exported(w);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(int(sheet->rows.size()), total);
    EXPECT_EQ(w.DBGrid1->rowCount(), total);
}

TEST_P(RegistrationBrowserTest, AttachmentsDocumentsAndPagesOpenFromTheMenu)
{
    sabt_src &w = opened();
    const qint64 job = w.DBGrid1->currentId().toLongLong();
    // Adds an attachment so the current job has at least one file to list.
    db().exec("INSERT INTO sabti_pic (sabti_id, cmt, pictyp, pic) VALUES (?, 'b', '.pdf', ?)", {job, QByteArray("x")});
    const int files = count("sabti_pic", "sabti_id = ?", {job});
    user().clear();
    int shown = -1;
    // The handler records how many files the attachment window lists before rejecting it.
    user().dialogs.push_back([&](QDialog &d) {
        shown = static_cast<AttachmentWindow &>(d).DBGrid1->rowCount();
        return QDialog::Rejected;
    });
    w.N4->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_pic"});
    EXPECT_EQ(shown, files);

    user().clear();
    w.N10->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_mostanadat"});

    // The letters of the current job, and the contractors.
    const qint64 writer = db().scalar("SELECT MIN(sabti_id) FROM sabti_mokatebat").toLongLong();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "id", writer));
    user().clear();
    QStringList letterJobs;
    // The letters window must list only the current job's letters: the right number of rows, each
    // with its sabti_id.
    user().dialogs.push_back([&](QDialog &d) {
        letterJobs = shownColumn(*static_cast<sabti_mokatebat &>(d).DBGrid1, "sabti_id");
        return QDialog::Rejected;
    });
    w.N9->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_mokatebat"});
    EXPECT_EQ(letterJobs.size(), count("sabti_mokatebat", "sabti_id = ?", {writer}));
    EXPECT_EQ(letterJobs.count(QString::number(writer)), letterJobs.size());
    user().clear();
    w.N8->trigger();
    EXPECT_EQ(user().shownDialogs, QStringList{"sabti_peyman"});

    std::map<QString, PageRights> rights;
    // After rights are saved with only the sabt entry, N4 is refused with noAccessMessage and
    // opens no window.
    rights["sabt"] = {true, true, true, true};
    saveRights(db(), admin, rights);
    user().clear();
    w.N4->trigger();
    EXPECT_TRUE(user().shownDialogs.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});

    user().clear();
    // Eleven agreement items, one per page; index 2 prints sabt_gh3, whose text includes the 1.40
    // coefficient.
    ASSERT_EQ(w.agreementItems.size(), 11);
    w.agreementItems[2]->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_EQ(user().documents.front().name, "sabt_gh3");
    EXPECT_TRUE(user().documents.front().text.contains("1.40"));
    // The page is titled for the job it was printed for.
    const QString key = report::recordKeyOf(w.DBGrid1->currentRow());
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(user().documents.front().title, report::Document::load("sabt_gh3").caption() + " - " + key);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegistrationBrowserTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
