/*
 * Tests the study contractors' entry form, browser and picker against a real database, once for
 * each engine. A fixture logs in as the administrator and grants full rights on the contractors
 * page. Two helpers seed contractor rows and attachments directly. Each test then drives the
 * windows through their public slots and checks the stored rows, the log and the messages, replies
 * and dialogs recorded by the scripted user. The browser and picker tests also check row order,
 * the two-stage loading of long lists and the spreadsheet export.
 */
#include "admin_fixture.h"
#include "browsergrid.h"
#include "contractor_filters.h"
#include "dateedit.h"
#include "filters.h"
#include "grid_rows.h"
#include "peymankaran.h"
#include "peymankaran_ins.h"
#include "peymankaran_list.h"
#include "peymankaran_src.h"
#include "windows.h"
#include "xlsxreader.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {
// Inserts one contractor through the same store path the entry form uses, logged as the
// administrator, and returns its new id; the company and nation fields default to empty.
qint64 addContractor(const Db &db, const QString &kind, const QString &fname, const QString &lname,
                     const QString &company = {}, const QString &nation = {})
{
    TypedTexts t;
    t["typ"] = kind;
    t["fname"] = fname;
    t["lname"] = lname;
    t["comp_name"] = company;
    t["nation"] = nation;
    return study::insertContractor(db, t, study::readContractor(t), "admin");
}

// Adds n attachment rows for the owner, each with a distinct comment "doc i" and a one-byte
// picture, so that list tests can tell contractors apart by attachment count.
void addAttachments(const Db &db, qint64 owner, int n)
{
    for (int i = 0; i < n; ++i)
        db.exec("INSERT INTO peymankaran_pic (peymankar_id, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)",
                {owner, QString("doc %1").arg(i), QByteArray("x")});
}
}  // namespace

class StudyContractorTest : public AdminTest {
protected:
    // Sets the admin session and gives it insert, edit, delete and view rights on the contractors
    // page, which every test here needs.
    void SetUp() override
    {
        AdminTest::SetUp();
        // A skipped base setup has no usable database, so nothing more may be inserted.
        if (IsSkipped())
            return;
        const qint64 admin = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        session() = Session{"admin", "admin", admin, {}};
        db().exec("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) VALUES (?, 'peymankaran', 1, 1, 1, 1)",
                  {admin});
    }
    // Opens the contractors browser with a reply of 0 already queued for the dialog it shows on
    // opening.
    peymankaran_src &openBrowser()
    {
        peymankaran_src &browser = windows::get<peymankaran_src>();
        // Without this queued reply the scripted user would have no answer for that dialog.
        user().dialogs.push_back([](QDialog &) { return 0; });
        EXPECT_TRUE(browser.openChecked());
        return browser;
    }
    // Counts all rows of a table; the name is put straight into the SQL, so only fixed table names
    // are passed.
    int count(const QString &table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

TEST_P(StudyContractorTest, RegisterRefusesDuplicateNamesByKind)
{
    // The stored names use the Arabic yeh, while the form below gets the Persian yeh; the refusal
    // shows the check treats both forms as the same.
    addContractor(db(), legalPerson, QStringLiteral("علي"), QStringLiteral("احمدي"), QStringLiteral("پارس طرح"));
    peymankaran_ins &entry = windows::get<peymankaran_ins>();
    entry.startNew();
    EXPECT_TRUE(entry.haghighi->isChecked());
    // The company's representative has these names: a natural person with them is refused.
    entry.fname->setText(QStringLiteral("علی"));
    entry.lname->setText(QStringLiteral("احمدی"));
    // The refused insert leaves a single row and shows the duplicate message.
    EXPECT_FALSE(entry.insert());
    EXPECT_EQ(user().lastMessage(), study::duplicateContractorMessage);
    EXPECT_EQ(count("peymankaran"), 1);
    // A contractor of neither kind has no duplicates.
    const TypedTexts kindless{{"typ", ""}, {"fname", QStringLiteral("علي")}, {"lname", QStringLiteral("احمدي")}};
    EXPECT_FALSE(contractorStored(db(), study::contractorBook(), kindless));
    // A company is compared by its name only.
    entry.hoghoghi->setChecked(true);
    entry.comp_name->setText(QStringLiteral("پارس طرح"));
    // Same company name as the seeded legal person, so this is refused even though the person
    // names differ.
    EXPECT_FALSE(entry.insert());
    entry.comp_name->setText(QStringLiteral("نقش جهان"));
    entry.comp_dat->setDate("1390/02/03");
    entry.comp_rotbe->setText(QStringLiteral("۲"));
    EXPECT_TRUE(entry.insert());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ثبت شد"));
    const Row c = db().rows("SELECT * FROM peymankaran WHERE comp_name = ?", {QStringLiteral("نقش جهان")}).front();
    EXPECT_EQ(c["typ"].toString(), legalPerson);
    EXPECT_EQ(c["comp_rotbe"].toInt(), 2);
    EXPECT_EQ(c["comp_dat"].toString(), "1390/02/03");
    // A date not entered is stored as the empty date mask, not as null.
    EXPECT_EQ(c["birthday"].toString(), emptyDateMask);
    // The first contractor's row and the company's, whose family name was typed with the Persian yeh.
    EXPECT_EQ(logRows(QStringLiteral(" ثبت پيمانکار جديد مطالعات ") + QStringLiteral("احمدي admin")), 2);
}

// A company grade of "A" fails the whole insert before anything reaches the table or the log.
TEST_P(StudyContractorTest, AGradeThatIsNoNumberStoresNothing)
{
    peymankaran_ins &entry = windows::get<peymankaran_ins>();
    entry.startNew();
    entry.lname->setText("Ahmadi");
    entry.comp_rotbe->setText("A");
    EXPECT_FALSE(entry.insert());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("مقدار «رتبه مشاور» عدد صحيح نيست"));
    EXPECT_EQ(count("peymankaran"), 0);
    EXPECT_EQ(logRows(QStringLiteral("پيمانکار")), 0);
}

TEST_P(StudyContractorTest, EditKeepsAnotherKindAndNewEmptiesEveryInput)
{
    // A kind that is neither natural nor legal person, to check that editing does not overwrite
    // it.
    const qint64 odd = addContractor(db(), QStringLiteral("نامعلوم"), "Ali", "Ahmadi", "Pars");
    db().exec("UPDATE peymankaran SET comp_dat = '1399/01/05' WHERE id = ?", {odd});
    peymankaran_src &browser = openBrowser();
    // Reply for the entry dialog that editContractor opens.
    user().dialogs.push_back([](QDialog &) { return 0; });
    browser.editContractor();
    peymankaran_ins &entry = windows::get<peymankaran_ins>();
    // Neither kind button is checked for such a row, and the stored kind must survive the edit
    // unchanged.
    EXPECT_FALSE(entry.haghighi->isChecked() || entry.hoghoghi->isChecked());
    EXPECT_EQ(entry.comp_dat->date(), "1399/01/05");
    // In edit mode the insert button is hidden; newContractor must show it again.
    EXPECT_FALSE(entry.ins_btn->isVisibleTo(&entry));
    entry.father->setText("Hasan");
    EXPECT_TRUE(entry.edit());
    EXPECT_EQ(user().lastMessage(), QStringLiteral("ويرايش انجام شد"));
    EXPECT_EQ(db().scalar("SELECT typ FROM peymankaran WHERE id = ?", {odd}).toString(), QStringLiteral("نامعلوم"));
    EXPECT_EQ(db().scalar("SELECT father FROM peymankaran WHERE id = ?", {odd}).toString(), "Hasan");
    EXPECT_EQ(logRows(QStringLiteral(" ويرايش پيمانکار  Ahmadi admin")), 1);

    // Reply for the entry dialog that newContractor opens on the same window.
    user().dialogs.push_back([](QDialog &) { return 0; });
    browser.newContractor();
    EXPECT_TRUE(entry.haghighi->isChecked());
    EXPECT_EQ(entry.comp_dat->date(), emptyDateMask);
    EXPECT_EQ(entry.father->text(), "");
    EXPECT_EQ(entry.comp_name->text(), "");
    EXPECT_TRUE(entry.ins_btn->isVisibleTo(&entry));
}

TEST_P(StudyContractorTest, BrowserColoursFiltersAndExport)
{
    // Four contractors with 2, 3, 4 and 5 attachments and one with none, listed by family name.
    const qint64 two = addContractor(db(), naturalPerson, "Ali", "Ahmadi");
    const qint64 three = addContractor(db(), naturalPerson, "Reza", "Bahrami");
    const qint64 four = addContractor(db(), legalPerson, "Hadi", "Cheraghi", "Pars");
    const qint64 five = addContractor(db(), legalPerson, "Taha", "Daneshi", "Tarh");
    addContractor(db(), QStringLiteral("نامعلوم"), "Omid", "Emami");
    addAttachments(db(), two, 2);
    addAttachments(db(), three, 3);
    addAttachments(db(), four, 4);
    addAttachments(db(), five, 5);
    peymankaran_src &browser = openBrowser();
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("پيمانکاران مطالعات"));
    EXPECT_EQ(browser.cnt->text(), "5");
    ASSERT_EQ(browser.DBGrid1->rowCount(), 5);
    EXPECT_EQ(bv::test::shownColumn(*browser.DBGrid1, "lname"),
              (QStringList{"Ahmadi", "Bahrami", "Cheraghi", "Daneshi", "Emami"}));
    // The expected colours follow those counts, white, green, white, green, and the row with no
    // attachments gets no colour at all.
    EXPECT_EQ(browser.DBGrid1->rowColourAt(0), QColor(Qt::white));
    EXPECT_EQ(browser.DBGrid1->rowColourAt(1), QColor(Qt::green));
    EXPECT_EQ(browser.DBGrid1->rowColourAt(2), QColor(Qt::white));
    EXPECT_EQ(browser.DBGrid1->rowColourAt(3), QColor(Qt::green));
    EXPECT_FALSE(browser.DBGrid1->rowColourAt(4).isValid());

    // A click on a kind searches at once.
    browser.filters->typ->setCurrentIndex(1);
    // Activating the kind box searches without a call to search(): two of the five rows remain.
    emit browser.filters->typ->activated(1);
    EXPECT_EQ(browser.cnt->text(), "2");
    browser.filters->CheckBox1->setChecked(true);
    // Company-name filter is a substring match: "Pa" keeps only the legal person whose company
    // contains it.
    browser.filters->comp_name->setText("Pa");
    browser.search();
    EXPECT_EQ(browser.cnt->text(), "1");
    EXPECT_EQ(browser.DBGrid1->currentValue("comp_name").toString(), "Pars");

    // Reset clears the kind filter; the family-name filter "m" then matches three family names.
    browser.filters->reset();
    browser.filters->CheckBox1->setChecked(false);
    browser.filters->CheckBox3->setChecked(true);
    browser.filters->lname->setText("m");
    browser.search();
    ASSERT_EQ(browser.DBGrid1->rowCount(), 3);
    // Export writes a sheet that the scripted user opens: a header in row 1, the three rows in
    // rows 2 to 4 with thin borders, and nothing in row 5.
    browser.exportList();
    ASSERT_EQ(user().opened.size(), 1);
    const bv::test::XlsxSheet sheet = bv::test::readXlsx(user().opened.front());
    EXPECT_EQ(sheet.text("A1"), QStringLiteral("شناسه"));
    EXPECT_EQ(sheet.text("C1"), QStringLiteral("فاميل"));
    EXPECT_TRUE(sheet.rightToLeft);
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(sheet.cells.value("A" + QString::number(r)).border, "thin") << r;
    EXPECT_FALSE(sheet.has("A5"));
    // Columns without a heading of their own are headed by their names.
    QStringList headings;
    // Keeps the header-row cells, whose keys end in "1".
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
        if (it.key().endsWith(QLatin1Char('1')) && !it.key().endsWith(QLatin1String("11")))
            headings << it.value().text;
    EXPECT_TRUE(headings.contains("comp_rotbe"));
    EXPECT_TRUE(headings.contains("pic_count"));
}

TEST_P(StudyContractorTest, DeleteAsksThePasswordAndWarnsOfStudies)
{
    const qint64 id = addContractor(db(), naturalPerson, "Ali", "Ahmadi");
    db().exec("INSERT INTO borvinat (rosta, peymankar_id) VALUES ('r1', ?)", {id});
    db().exec("INSERT INTO borvinat (rosta, peymankar_id) VALUES ('r2', ?)", {id});
    addAttachments(db(), id, 1);
    // The delete password is read from the setting table.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, '1234')", {QStringLiteral("رمز حذف")});
    peymankaran_src &browser = openBrowser();
    // A wrong password, and the built-in one of old, delete nothing and say nothing.
    user().inputs = {QString("9999"), QString("5917")};
    browser.deleteContractor();
    browser.deleteContractor();
    EXPECT_EQ(count("peymankaran"), 1);
    EXPECT_TRUE(user().messages.empty());
    EXPECT_TRUE(user().questions.isEmpty());
    // The right one warns with the count of studies; "خير" keeps it.
    user().inputs = {QString("1234"), QString("1234")};
    // The right password twice: the first warning is answered no, the second yes.
    user().answers = {false, true};
    browser.deleteContractor();
    ASSERT_EQ(user().questions.size(), 1);
    // The warning starts with the number of linked studies, here the two borvinat rows.
    EXPECT_TRUE(user().questions[0].startsWith("2 "));
    EXPECT_EQ(count("peymankaran"), 1);
    browser.deleteContractor();
    EXPECT_EQ(count("peymankaran"), 0);
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_EQ(logRows(QStringLiteral(" حذف پيمانکار مطالعات Ahmadi admin")), 1);
    // Studies and attachments stay.
    EXPECT_EQ(count("borvinat"), 2);
    EXPECT_EQ(count("peymankaran_pic"), 1);
    EXPECT_EQ(browser.cnt->text(), "0");
}

TEST_P(StudyContractorTest, PickerKindClickWaitsAndDoubleClickPicks)
{
    // Two contractors, so the picker's first list shows both.
    addContractor(db(), legalPerson, "Reza", "Bahrami", "Pars");
    const qint64 ali = addContractor(db(), naturalPerson, "Ali", "Ahmadi");
    peymankaran_list &picker = windows::get<peymankaran_list>();
    picker.filters->typ->setCurrentIndex(2);
    // The picker runs as a dialog; this reply runs inside it, checks its state and then picks.
    user().dialogs.push_back([](QDialog &d) {
        auto &p = static_cast<peymankaran_list &>(d);
        EXPECT_EQ(p.cnt->text(), "2");
        p.filters->typ->setCurrentIndex(1);
        emit p.filters->typ->activated(1);
        // Unlike the browser, activating the kind box in the picker does not search, so the count
        // stays at 2.
        EXPECT_EQ(p.cnt->text(), "2");
        EXPECT_TRUE(p.DBGrid1->isColumnHidden(p.DBGrid1->shownRows().columnIndex("degree_dat")));
        // The current row is the first by family name, the natural person inserted second.
        p.pickCurrent();
        return d.result();
    });
    const auto picked = picker.pick();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, ali);
    EXPECT_EQ(picked->name, "Ali Ahmadi");
    EXPECT_EQ(picked->row.value("lname").toString(), "Ahmadi");
}

TEST_P(StudyContractorTest, BrowserAndPickerShowAFirstScreenThenTheRestInPersianOrder)
{
    // Namesakes inserted out of order; in code-point order ج would come before پ.
    const QStringList families = {"آرش", "بهرام", "پژمان", "جواد", "چمران", "زهره", "ژاله", "گلرخ"};
    const int total = BrowserFrame::firstScreenRows + 40;
    std::vector<std::pair<int, qint64>> expected;  // (family, id)
    db().transaction([&] {
        for (int n = 0; n < total; ++n) {
            // Since 5 and 8 share no factor, this visits every family out of order: n = 0, 1, 2
            // give families 3, 0, 5.
            const int family = (n * 5 + 3) % int(families.size());
            const qint64 id = db().insert("INSERT INTO peymankaran (typ, fname, lname) VALUES (?, ?, ?)",
                                          {naturalPerson, QString::number(n), families[family]});
            expected.emplace_back(family, id);
        }
    });
    // Sorting by (family index, id) gives the expected list order: Persian order, then insertion
    // order among namesakes.
    std::sort(expected.begin(), expected.end());
    QList<qint64> ids;
    for (const auto &[family, id] : expected)
        ids << id;

    peymankaran_src &browser = openBrowser();
    peymankaran_list &picker = windows::get<peymankaran_list>();
    picker.filters->reset();
    picker.search();
    // The same checks run on both lists, which share the BrowserFrame behaviour.
    for (BrowserFrame *list : {static_cast<BrowserFrame *>(&browser), static_cast<BrowserFrame *>(&picker)}) {
        // Only the first screen of rows is loaded at first, 40 fewer than the total.
        EXPECT_EQ(list->DBGrid1->rowCount(), BrowserFrame::firstScreenRows);
        const ResultSet shown = list->DBGrid1->shownRows();
        QList<qint64> firstScreen;
        for (int r = 0; r < shown.size(); ++r)
            firstScreen << shown.value(r, "id").toLongLong();
        EXPECT_EQ(firstScreen, ids.mid(0, BrowserFrame::firstScreenRows)) << list->objectName().toStdString();
        // Loading the rest must give the full count and every id in the same order.
        list->finishCounts();
        EXPECT_EQ(list->cnt->text().toInt(), total);
        EXPECT_EQ(list->DBGrid1->listedIds(), ids) << list->objectName().toStdString();
    }
}

TEST_P(StudyContractorTest, AccountsForEveryContractorOnceAndForAdministratorsOnly)
{
    addContractor(db(), naturalPerson, QStringLiteral("علي"), QStringLiteral("احمدي"), {}, "0012345678");
    addContractor(db(), legalPerson, "Reza", "Bahrami", "Pars", "1111");
    addContractor(db(), QStringLiteral("نامعلوم"), "Omid", "Emami", {}, "2222");
    // The natural person without names and the contractor of neither kind get no account.
    addContractor(db(), naturalPerson, "", "", {}, "3333");
    peymankaran_src &browser = openBrowser();
    const int before = count("users");
    // A non-administrator level is refused with the no-access message and creates no user.
    session().level = "ostan";
    browser.createAccounts();
    EXPECT_EQ(user().lastMessage(), noAccessMessage);
    EXPECT_EQ(count("users"), before);

    session().level = "admin";
    user().clear();
    browser.createAccounts();
    // The second call finds the accounts already made, adds none and shows no message.
    browser.createAccounts();
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(count("users"), before + 2);
    const std::vector<Row> made = db().rows("SELECT id, us, ps, ver, lev FROM users WHERE us IN (?, ?) ORDER BY id",
                                            {QStringLiteral("احمدي علي"), "Pars"});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(isPasswordHash(made[0]["ps"].toString()));
    // The password is stored hashed, and the nation field given at insert is what it hashes.
    EXPECT_TRUE(verifyPassword("0012345678", made[0]["ps"].toString()));
    EXPECT_EQ(made[0]["lev"].toString(), "city");
    EXPECT_EQ(made[0]["ver"].toString(), "");
    for (const Row &account : made) {
        const std::optional<PageRights> r = pageRights(db(), account["id"].toLongLong(), "zamaem_m");
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->insert && r->view && !r->edit && !r->remove);
        EXPECT_TRUE(pageRights(db(), account["id"].toLongLong(), "moshaveran"));
        // Each new account gets exactly two page rights, on the zamaem_m and moshaveran pages, and
        // no dastrasi2 rows.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM dastrasi WHERE prs_id = ?", {account["id"]}).toInt(), 2);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM dastrasi2 WHERE user_id = ?", {account["id"]}).toInt(), 0);
    }
    EXPECT_EQ(logRows(QStringLiteral("احمدي علي")), 0);
}

// Every test runs once on SQLite and once on PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, StudyContractorTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
