/*
 * Tests the surveying contractor helpers and windows, once per database engine. Covered are the
 * display name by kind, duplicate detection, the browser's row colours and filters, deletion of a
 * contractor that is referenced, the picker, and date and digit handling in the entry window.
 * Local helpers build contractor texts with every column present and attach dummy files. The
 * fixture logs in as the admin user's real id, and each test saves rights only when it opens the
 * browser.
 */
#include "accounts.h"
#include "admin_fixture.h"
#include "browsergrid.h"
#include "contractor_filters.h"
#include "contractors.h"
#include "dateedit.h"
#include "peymankar_ins.h"
#include "peymankar_list.h"
#include "peymankar_src.h"
#include "windows.h"

#include "filters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {
// Every column starts empty. The company name is optional, and the birthday gets the blank date
// pattern.
survey::ContractorTexts contractor(const QString &kind, const QString &fname, const QString &lname,
                                   const QString &company = {})
{
    survey::ContractorTexts t;
    for (const QString &c : survey::contractorColumns())
        t[c] = QString();
    t["typ"] = kind;
    t["fname"] = fname;
    t["lname"] = lname;
    t["comp_name"] = company;
    t["birthday"] = "    /  /  ";
    return t;
}

// Adds n attachment rows of one byte each, so tests can give each contractor a different file
// count.
void addAttachments(const Db &db, qint64 owner, int n)
{
    for (int i = 0; i < n; ++i)
        db.exec("INSERT INTO peymankar_pic (peymankar_id, cmt, pictyp, pic) VALUES (?, ?, '.jpg', ?)",
                {owner, QString("doc %1").arg(i), QByteArray("x")});
}
}  // namespace

class ContractorTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        const qint64 admin = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        // The prs id comes from the users row, so saveRightsForAdmin writes rights for the
        // logged-in user.
        session() = Session{"admin", "ostan", admin, {}};
    }
    void saveRightsForAdmin() { saveRights(db(), session().prsId, {{"peymankar", {true, true, true, true}}}); }
};

TEST_P(ContractorTest, DisplayNameByKind)
{
    Row natural{{"typ", survey::naturalPerson}, {"fname", "Ali"}, {"lname", "Karimi"}, {"comp_name", "X"}};
    // A natural person shows first and last name and ignores the company.
    EXPECT_EQ(contractorDisplayName(natural), "Ali Karimi");
    Row legal{{"typ", survey::legalPerson}, {"fname", "Ali"}, {"lname", "Karimi"}, {"comp_name", "Pars"}};
    // A legal person shows only the company name.
    EXPECT_EQ(contractorDisplayName(legal), "Pars");
    // An empty kind gives no name at all.
    EXPECT_FALSE(contractorDisplayName(Row{{"typ", ""}}));
}

TEST_P(ContractorTest, DuplicatesCompareAllThreeNames)
{
    const QString company = QStringLiteral("پارس نقشه");
    survey::insertContractor(db(), contractor(survey::legalPerson, "Ali", "Karimi", company), "admin");
    const ContractorBook &book = survey::contractorBook();
    // contractorStored matches only when kind, first, last and company names all agree; a
    // different first name does not match.
    EXPECT_TRUE(contractorStored(db(), book, contractor(survey::legalPerson, "Ali", "Karimi", company)));
    EXPECT_FALSE(contractorStored(db(), book, contractor(survey::legalPerson, "Reza", "Karimi", company)));

    peymankar_ins &entry = windows::get<peymankar_ins>();
    entry.startNew();
    entry.hoghoghi->setChecked(true);
    entry.fname->setText("Reza");
    entry.lname->setText("Karimi");
    entry.comp_name->setText(company);
    EXPECT_TRUE(entry.insert());
    entry.startNew();
    entry.fname->setText("Reza");
    entry.lname->setText("Karimi");
    entry.comp_name->setText(company);
    // The same three names entered again, with the kind left as the window set it, are refused as
    // a duplicate.
    EXPECT_FALSE(entry.insert());
    EXPECT_EQ(user().messageTexts(), (QStringList{QStringLiteral("ثبت شد"), survey::duplicateContractorMessage}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM peymankar").toInt(), 2);
    // A birthday left untouched is stored as the blank date pattern.
    EXPECT_EQ(db().scalar("SELECT birthday FROM peymankar WHERE fname = 'Reza'").toString(), "    /  /  ");
    // One log row comes from the direct insertContractor call and one from the window's accepted
    // insert; the refused insert logs nothing.
    EXPECT_EQ(logRows(QStringLiteral("ثبت پيمانکار جديد")), 2);
}

TEST_P(ContractorTest, BrowserColoursAndFilters)
{
    const qint64 natural = survey::insertContractor(db(), contractor(survey::naturalPerson, "Ali", "Ahmadi"), "admin");
    const qint64 legal = survey::insertContractor(db(), contractor(survey::legalPerson, "Reza", "Bahrami", "Pars"), "admin");
    addAttachments(db(), natural, 3);
    addAttachments(db(), legal, 4);
    saveRightsForAdmin();
    peymankar_src &browser = windows::get<peymankar_src>();
    user().dialogs.push_back([](QDialog &) { return 0; });
    ASSERT_TRUE(browser.openChecked());
    EXPECT_EQ(browser.cnt->text(), "2");
    ASSERT_EQ(browser.DBGrid1->rowCount(), 2);
    // On opening, the current row is the natural person.
    EXPECT_EQ(browser.DBGrid1->currentValue("lname").toString(), "Ahmadi");
    EXPECT_EQ(browser.DBGrid1->rowColourAt(0), QColor(Qt::green));  // natural person, 3 files
    EXPECT_EQ(browser.DBGrid1->rowColourAt(1), QColor(Qt::white));  // legal person, 4 files

    // Filtering by the legal kind leaves one contractor.
    browser.filters->typ->setCurrentText(survey::legalPerson);
    browser.search();
    EXPECT_EQ(browser.cnt->text(), "1");
    browser.filters->typ->setCurrentIndex(2);
    browser.filters->CheckBox3->setChecked(true);
    // The last-name filter matches text inside the name, not only at its start.
    browser.filters->lname->setText("hmad");
    browser.search();
    EXPECT_EQ(browser.DBGrid1->rowCount(), 1);
    EXPECT_EQ(browser.DBGrid1->currentValue("fname").toString(), "Ali");
}

TEST_P(ContractorTest, DeletingAContractorInUseAsksFirst)
{
    const qint64 id = survey::insertContractor(db(), contractor(survey::naturalPerson, "Ali", "Ahmadi"), "admin");
    // A naghshe row refers to the contractor, so deleting it must ask first.
    db().exec("INSERT INTO naghshe (rosta, peymankar_id) VALUES ('r', ?)", {id});
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, '1234')", {QStringLiteral("رمز حذف")});
    saveRightsForAdmin();
    peymankar_src &browser = windows::get<peymankar_src>();
    user().dialogs.push_back([](QDialog &) { return 0; });
    browser.openChecked();
    // Both attempts give the correct password; the first answer is no and the second yes.
    user().inputs = {QString("1234"), QString("1234")};
    user().answers = {false, true};
    browser.deleteContractor();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM peymankar").toInt(), 1);
    ASSERT_EQ(user().questions.size(), 1);
    // The question begins with the number of referencing rows, here 1.
    EXPECT_TRUE(user().questions[0].startsWith("1 "));
    browser.deleteContractor();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM peymankar").toInt(), 0);
    EXPECT_EQ(user().lastMessage(), QStringLiteral("حذف شد"));
    EXPECT_EQ(logRows(QStringLiteral("حذف پيمانکار نقشه برداري")), 1);
}

TEST_P(ContractorTest, PickerReturnsNameAndId)
{
    survey::insertContractor(db(), contractor(survey::legalPerson, "Reza", "Bahrami", "Pars"), "admin");
    const qint64 ali = survey::insertContractor(db(), contractor(survey::naturalPerson, "Ali", "Ahmadi"), "admin");
    user().dialogs.push_back([](QDialog &d) {
        static_cast<peymankar_list &>(d).pickCurrent();
        return d.result();
    });
    // pick returns the id and display name of the row current when the picker opens.
    const auto picked = windows::get<peymankar_list>().pick();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, ali);
    EXPECT_EQ(picked->name, "Ali Ahmadi");
}

TEST_P(ContractorTest, AHalfTypedBirthdayIsRefused)
{
    peymankar_ins &entry = windows::get<peymankar_ins>();
    entry.startNew();
    entry.fname->setText("Ali");
    entry.lname->setText("Ahmadi");
    // A birthday of only a year is refused with the invalid-date message naming the birthday
    // field, and nothing is stored.
    entry.birthday->setText("1360");
    EXPECT_FALSE(entry.insert());
    EXPECT_EQ(user().messageTexts(), QStringList{invalidDateMessage(QStringLiteral("تاريخ تولد"))});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM peymankar").toInt(), 0);
    // The date is stored zero-padded as 1360/01/09, and the national code's Persian digits are
    // stored as ASCII 0012.
    entry.birthday->setDate(QStringLiteral("1360/1/9"));
    entry.nation->setText(QStringLiteral("۰۰۱۲"));
    EXPECT_TRUE(entry.insert());
    const Row c = db().rows("SELECT birthday, nation FROM peymankar").front();
    EXPECT_EQ(c["birthday"].toString(), "1360/01/09");
    EXPECT_EQ(c["nation"].toString(), "0012");
}

// Each test runs once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, ContractorTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
