/*
 * Tests the credit-entry window etebarat and the survey and studies credit reports, on both SQLite
 * and PostgreSQL. The first test checks the pure rules: the studies share, the tax and moving to
 * the next county. Every other test uses a fixture that seeds three counties in abadiha and an
 * admin session. Window tests drive widgets the way a user would, then check the messages
 * collected by user(), the etebarat table and the grid. Report tests insert contractors, naghshe
 * projects and credits directly, then compare creditsFigures and the report::Document labels,
 * rows, laid-out pages and PDF.
 */
#include "admin_fixture.h"
#include "browsergrid.h"
#include "credits.h"
#include "creditsreport.h"
#include "etebarat.h"
#include "grid_rows.h"
#include "helpers.h"
#include "monedit.h"
#include "rowguard.h"
#include "templatecheck.h"
#include "widgets.h"
#include "windows.h"
#include "sheet_rows.h"
#include "typing.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QFocusEvent>
#include <QTest>

using namespace bv;
using namespace bv::reporting;
using bv::test::AdminTest;
using bv::test::user;

namespace {
// Contractor kinds as stored in the typ column. withTax adds 21% only for legal (100 becomes 121);
// natural and an empty kind pass through unchanged.
const QString legal = QStringLiteral("حقوقي");
const QString natural = QStringLiteral("حقيقي");
// Two of the three counties seeded in SetUp. The register test shows the combo reaching
// babolCounty right after amolCounty.
const QString amolCounty = QStringLiteral("آمل");
const QString babolCounty = QStringLiteral("بابل");

// Builds Money from a whole number so expected amounts compare as Money values rather than as
// formatted text.
Money whole(qint64 n)
{
    return Money::fromWhole(n);
}
}  // namespace

TEST(CreditRules, StudiesShareTaxAndNextCounty)
{
    // The studies share is the allocation minus surveying: 1,000,000,000 − 400,000,000 =
    // 600,000,000. Equal parts give zero, and surveying above the allocation gives nullopt rather
    // than a negative share.
    EXPECT_EQ(studiesShare(whole(1000000000), whole(400000000)), whole(600000000));
    EXPECT_EQ(studiesShare(whole(400), whole(400)), whole(0));
    EXPECT_EQ(studiesShare(whole(400), whole(500)), std::nullopt);

    EXPECT_EQ(withTax(whole(100), legal), whole(121));
    // Fractions survive the tax: 0.01 × 1.21 = 0.0121.
    EXPECT_EQ(withTax(Money::parse("0.01").value(), legal), Money::parse("0.0121").value());
    EXPECT_EQ(withTax(whole(50), natural), whole(50));
    EXPECT_EQ(withTax(whole(50), QString()), whole(50));

    const QStringList counties{"a", "b", "c"};
    // nextItem wraps from the last item to the first, falls back to the first for an unknown item,
    // and gives an empty string for an empty list.
    EXPECT_EQ(nextItem(counties, "a"), "b");
    EXPECT_EQ(nextItem(counties, "c"), "a");
    EXPECT_EQ(nextItem(counties, "x"), "a");
    EXPECT_EQ(nextItem({}, "x"), QString());
}

// Fixture for the window and report tests. Each one starts from the seeded counties and an admin
// session, then inserts only the rows it checks.
class CreditsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // A skipped base setup, for example an engine that is not available, must not go on to
        // write rows.
        if (IsSkipped())
            return;
        // Three counties in one province give the city combo exactly three entries, which the
        // register test asserts. Each village is the county name plus a suffix, so no two rows are
        // equal.
        for (const QString &county : {amolCounty, babolCounty, QStringLiteral("ساري")})
            db().exec("INSERT INTO abadiha (ostan, city, bakhsh, dehestan, rosta, cod) VALUES (?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("مازندران"), county, "b", "d", county + QStringLiteral(" ده"), "1"});
        // An admin session, so reports are not narrowed to the user's counties. The scoped report
        // test builds its own clerk session instead.
        session() = Session{"admin", "admin", adminId(), {}};
    }
    qint64 adminId() { return db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong(); }

    // windows::get returns a shared instance, so prepare is what clears whatever an earlier test
    // left in the window.
    etebarat &window()
    {
        etebarat &w = windows::get<etebarat>();
        w.prepare();
        return w;
    }
    void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // Only writes the inputs, in the order year, code, county and amounts. The studies share is
    // triggered separately, by enter() or a focus change.
    void fill(etebarat &w, const QString &code, const QString &year, const QString &county, const QString &allocated,
              const QString &surveying)
    {
        w.tamin_sal->setText(year);
        w.tarh_cod->setText(code);
        showStoredValue(w.city, county);
        w.mablagh->setText(allocated);
        w.mablagh_naghshe->setText(surveying);
    }
    int credits() { return db().scalar("SELECT COUNT(*) FROM etebarat").toInt(); }

    // Inserts into the named contractor table, either peymankar or peymankaran. The company name
    // is the last name plus a suffix; the report shows it for legal persons and shows first plus
    // last name for natural persons.
    qint64 contractor(const QString &table, const QString &kind, const QString &name)
    {
        return db().insert(QStringLiteral("INSERT INTO %1 (typ, fname, lname, comp_name) VALUES (?, ?, ?, ?)").arg(table),
                           {kind, QStringLiteral("علي"), name, name + QStringLiteral(" سازه")});
    }
    // Writes one naghshe row whose contract amount is twice the paid amount and whose protocol
    // number is "N-" plus the village. A contractorId of 0 names no contractor row.
    void project(const QString &county, const QString &village, qint64 contractorId, qint64 paid,
                 const QString &year = QStringLiteral("1401"))
    {
        db().exec("INSERT INTO naghshe (city, bakhsh, dehestan, rosta, tamin_sal, tamin_loc, prot_no, prot_dat1, "
                  "prot_mablagh, pardakhti, peymankar_id) VALUES (?, 'b', 'd', ?, ?, ?, ?, '1401/02/03', ?, ?, ?)",
                  {county, village, year, QStringLiteral("ملي"), "N-" + village, paid * 2, paid, contractorId});
    }
    // Writes one 1401 credit whose allocation is surveying plus studies, with plan code "T-" plus
    // the county. For example, credit(amol, 1250000, 500) stores an allocation of 1,250,500.
    void credit(const QString &county, qint64 surveying, qint64 studies)
    {
        db().exec("INSERT INTO etebarat (tamin_sal, tamin_loc, tarh_cod, city, mablagh, mablagh_naghshe, mablagh_fani) "
                  "VALUES ('1401', ?, ?, ?, ?, ?, ?)",
                  {QStringLiteral("ملي"), "T-" + county, county, surveying + studies, surveying, studies});
    }
    // Assigning a list to city ticks the county filter. An empty list is still a ticked filter,
    // which the balance test relies on.
    survey::NaghsheFilters oneCounty(const QString &county)
    {
        survey::NaghsheFilters f;
        f.city = QStringList{county};
        f.tamin_sal = QStringLiteral("1401");
        return f;
    }
    // The survey report's figures for the projects of one county.
    CreditsFigures surveyFiguresOf(const QString &county)
    {
        // Limits the projects to the county, alongside the survey credit source filtered the same
        // way.
        Conditions projects(db().dialect());
        projects.contains("city", county);
        return creditsFigures(db(), surveyCredits(oneCounty(county)), projects, session());
    }
};

TEST_P(CreditsTest, RegisterComputesRefusesDuplicatesAndMovesToTheNextCounty)
{
    etebarat &w = window();
    // The three seeded counties, with no blank entry.
    ASSERT_EQ(w.city->count(), 3);
    fill(w, "77", "1401", amolCounty, "1000000000", "400000000");
    // Enter in the surveying part computes 1,000,000,000 − 400,000,000 and shows it grouped.
    enter(w.mablagh_naghshe);
    EXPECT_EQ(w.mablagh_fani->text(), "600,000,000");

    user().clear();
    // Enter in the studies part registers the entry and moves the county on to the next one, so
    // the next entry can be typed for it.
    enter(w.mablagh_fani);
    EXPECT_EQ(user().messageTexts(), QStringList{registeredMessage});
    EXPECT_EQ(w.city->currentText(), babolCounty);
    EXPECT_TRUE(w.DBGrid1->rowCount() == 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT mablagh_fani FROM etebarat")), whole(600000000));

    // The same plan code and year for the county just registered is refused; the next county is taken.
    showStoredValue(w.city, amolCounty);
    user().clear();
    w.ins_btn->click();
    EXPECT_EQ(user().lastMessage(), duplicateMessage);
    EXPECT_EQ(credits(), 1);
    // The same code and year are accepted for another county, so duplicates are judged per county.
    showStoredValue(w.city, babolCounty);
    w.ins_btn->click();
    EXPECT_EQ(user().lastMessage(), registeredMessage);
    EXPECT_EQ(credits(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM etebarat WHERE city = ? AND tarh_cod = '77'", {babolCounty}).toInt(), 1);

    // Surveying above the allocation: a message, and nothing is written.
    fill(w, "78", "1402", amolCounty, "400", "500");
    user().clear();
    enter(w.mablagh_naghshe);
    EXPECT_EQ(user().messageTexts(), QStringList{surveyingAboveAllocationMessage});
    user().clear();
    w.ins_btn->click();
    EXPECT_EQ(user().messageTexts(), QStringList{surveyingAboveAllocationMessage});
    EXPECT_EQ(credits(), 2);

    // The studies' part follows a real entry only: the focus coming back to the
    // window leaves a typed part as it is.
    fill(w, "79", "1403", amolCounty, "1000", "400");
    w.mablagh_fani->setText("100");
    // Focus regained by window activation keeps the hand-typed 100. Tab focus recomputes 1000 −
    // 400 = 600.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(w.mablagh_fani, &back);
    EXPECT_EQ(w.mablagh_fani->text(), "100");
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w.mablagh_fani, &tab);
    EXPECT_EQ(w.mablagh_fani->text(), "600");
}

TEST_P(CreditsTest, RegisterStoresASplitThatAddsUpAndRefusesIncompleteEntries)
{
    etebarat &w = window();
    // The allocation changed after the share was computed, and a share typed by hand.
    fill(w, "77", "1401", amolCounty, "1000000000", "400000000");
    enter(w.mablagh_naghshe);
    w.mablagh->setText("900000000");
    w.mablagh_fani->setText("800000000");
    user().clear();
    w.ins_btn->click();
    EXPECT_EQ(user().messageTexts(), QStringList{registeredMessage});
    // Insert replaces the typed share with 900,000,000 − 400,000,000 = 500,000,000, so the stored
    // split always adds up to the allocation.
    EXPECT_EQ(w.mablagh_fani->text(), "500,000,000");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT mablagh_fani FROM etebarat")), whole(500000000));

    // Each refusal names what is wrong, and nothing is written.
    const std::vector<std::pair<std::function<void()>, QString>> wrong = {
        {[&] { w.tamin_sal->clear(); }, emptyInputMessage(QStringLiteral("سال اعتبار"))},
        {[&] { w.tarh_cod->setText("  "); }, emptyInputMessage(QStringLiteral("کد طرح"))},
        {[&] { w.city->setCurrentIndex(-1); }, emptyInputMessage(QStringLiteral("شهرستان"))},
        {[&] { w.tamin_sal->setText("140"); }, yearNotFourDigitsMessage},
        {[&] { w.mablagh_naghshe->setText("950000000"); }, surveyingAboveAllocationMessage},
    };
    for (const auto &[spoil, message] : wrong) {
        // Refilling before every spoil leaves exactly one fault per click, so each message can be
        // matched alone.
        fill(w, "78", "1402", babolCounty, "900000000", "400000000");
        spoil();
        user().clear();
        w.ins_btn->click();
        EXPECT_EQ(user().messageTexts(), QStringList{message});
    }
    // Only the first registered row exists after all five refusals.
    EXPECT_EQ(credits(), 1);

    // Written past the window, parts above the allocation are refused too.
    CreditEntry parts{"1402", QString(), "78", babolCounty, whole(1000), whole(400), whole(700)};
    EXPECT_EQ(creditEntryRefusal(parts), splitAboveAllocationMessage);
    EXPECT_EQ(registerCredit(db(), parts), CreditOutcome::Refused);
    parts.mablagh_fani = whole(600);
    EXPECT_EQ(registerCredit(db(), parts), CreditOutcome::Registered);
    EXPECT_EQ(credits(), 2);
}

// Each opening starts a new entry: nothing of the last one stays, the amounts
// read "0", the cursor waits in the year, and the register lists by year and county.
TEST_P(CreditsTest, OpeningStartsAnEmptyEntryOverTheRegisterByYearAndCounty)
{
    // Rows are inserted out of order. The grid must show them by year, then county: 1401 amol,
    // 1401 the third county, 1402 babol.
    for (const auto &[year, county] : {std::pair{"1401", QStringLiteral("ساري")}, std::pair{"1402", babolCounty},
                                       std::pair{"1401", amolCounty}})
        db().exec("INSERT INTO etebarat (tamin_sal, tamin_loc, tarh_cod, city, mablagh, mablagh_naghshe, mablagh_fani) "
                  "VALUES (?, '', '5', ?, 0, 0, 0)",
                  {QString::fromLatin1(year), county});
    // One setting row gives the credit-source combo its single entry, checked below.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("محل تامين اعتبار"), QStringLiteral("ملي")});
    etebarat &w = window();
    fill(w, "77", "1401", amolCounty, "1000", "400");
    showStoredValue(w.tamin_loc, QStringLiteral("ملي"));
    w.mablagh_fani->setText("600");
    // A second prepare must clear everything filled above.
    w.prepare();
    for (QWidget *text : std::initializer_list<QWidget *>{w.tamin_sal, w.tarh_cod, w.tamin_loc, w.city})
        EXPECT_EQ(typedText(text), QString()) << text->objectName().toStdString();
    EXPECT_EQ(w.tamin_loc->count(), 1);
    EXPECT_EQ(w.city->count(), 3);
    for (MonEdit *amount : {w.mablagh, w.mablagh_naghshe, w.mablagh_fani})
        EXPECT_EQ(amount->text(), "0");
    // Focus can only be checked while the window is shown and active, so it is hidden again before
    // the grid checks.
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.tamin_sal);
    w.hide();
    EXPECT_EQ(test::shownColumn(*w.DBGrid1, "tamin_sal"), (QStringList{"1401", "1401", "1402"}));
    EXPECT_EQ(test::shownColumn(*w.DBGrid1, "city"), (QStringList{amolCounty, QStringLiteral("ساري"), babolCounty}));
}

TEST_P(CreditsTest, EnterWalksTheInputsAndLeavingTheSurveyingPartComputesTheShare)
{
    etebarat &w = window();
    w.show();
    QApplication::setActiveWindow(&w);
    w.tamin_sal->setFocus();
    // Enter moves focus along this order. The credit source comes before the plan code here,
    // unlike fill's order.
    const QList<QWidget *> chain{w.tamin_sal, w.tamin_loc, w.tarh_cod, w.city, w.mablagh, w.mablagh_naghshe};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        enter(chain[i]);
        EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
    }
    w.mablagh->setText("900");
    w.mablagh_naghshe->setText("250");
    // Leaving the surveying part for any other input computes 900 − 250 = 650.
    w.tarh_cod->setFocus();
    EXPECT_EQ(w.mablagh_fani->text(), "650");
    w.mablagh_naghshe->setText("300");
    // Entering the studies part recomputes with the new surveying value: 900 − 300 = 600.
    w.mablagh_fani->setFocus();
    EXPECT_EQ(w.mablagh_fani->text(), "600");
    // Focus moves never write a row.
    EXPECT_EQ(credits(), 0);
    w.hide();

    // Without the insert right Enter in the studies part writes nothing.
    w.applyRights({false, false, false, true});
    enter(w.mablagh_fani);
    EXPECT_EQ(credits(), 0);
    EXPECT_FALSE(w.N2->isEnabled());
    // Restores full rights, because the window instance is shared with later tests.
    w.applyRights({true, true, true, true});
}

TEST_P(CreditsTest, CreditYearTakesDigitsOnlyAndEmptyAmountsAreZero)
{
    etebarat &w = window();
    w.tamin_sal->clear();
    // Latin letters are dropped and Persian digits are kept as typed. typedText reads the same
    // year back in ASCII digits.
    test::typeText(w.tamin_sal, QStringLiteral("a۱۴x01"));
    EXPECT_EQ(w.tamin_sal->text(), QStringLiteral("۱۴01"));
    EXPECT_EQ(typedText(w.tamin_sal), "1401");
    w.tarh_cod->setText("5");
    showStoredValue(w.city, amolCounty);
    w.mablagh->clear();
    w.mablagh_naghshe->clear();
    w.mablagh_fani->clear();
    // All three amounts are empty; they are stored as zero instead of refusing the entry.
    w.ins_btn->click();
    EXPECT_EQ(user().lastMessage(), registeredMessage);
    const ResultSet r = db().select("SELECT tamin_sal, mablagh, mablagh_fani FROM etebarat");
    EXPECT_EQ(r.value(0, "tamin_sal").toString(), "1401");
    EXPECT_TRUE(Money::fromVariant(r.value(0, "mablagh")).isZero());
}

TEST_P(CreditsTest, DeleteGivesTheRowBackToTheInputsAndExportReadsBack)
{
    // Allocation 1,250,000 + 500 = 1,250,500.
    credit(amolCounty, 1250000, 500);
    etebarat &w = window();
    // Cleared first, so the values checked below can only come from the deleted row being given
    // back to the inputs.
    w.mablagh->clear();
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "city", amolCounty));
    user().clear();
    w.N2->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{deletedMessage});
    EXPECT_EQ(credits(), 0);
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    EXPECT_EQ(w.mablagh_naghshe->text(), "1,250,000");
    EXPECT_EQ(w.mablagh->text(), "1,250,500");
    EXPECT_EQ(w.city->currentText(), amolCounty);
    EXPECT_EQ(w.tarh_cod->text(), "T-" + amolCounty);
    EXPECT_EQ(w.mablagh_naghshe->money(), whole(1250000));
    // A row another clerk deleted after it was listed is reported as such.
    credit(amolCounty, 1000, 0);
    w.prepare();
    ASSERT_TRUE(test::selectRow(*w.DBGrid1, "city", amolCounty));
    // The row disappears from the table while it is still listed and selected.
    db().exec("DELETE FROM etebarat");
    user().clear();
    w.N2->trigger();
    EXPECT_EQ(user().lastMessage(), alreadyDeletedMessage);

    credit(babolCounty, 300, 200);
    w.prepare();
    user().clear();
    // Export writes a spreadsheet. user().opened records the file the desktop was asked to open.
    w.N1->trigger();
    ASSERT_EQ(user().opened.size(), 1u);
    const test::XlsxSheet sheet = test::readXlsx(user().opened.front());
    // A heading row plus the single credit. Its allocation is 300 + 200 = 500.
    ASSERT_EQ(sheet.rows.size(), 2);
    const QStringList headings = test::sheetRow(sheet, 1).values();
    EXPECT_EQ(headings.size(), 8);
    for (const char *heading : {"شناسه", "شهرستان", "سال تامين", "محل تامين", "کد طرح", "مبلغ تخصيصي", "مبلغ نقشه برداري",
                                "مبلغ مطالعات"})
        EXPECT_TRUE(headings.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(test::sheetColumn(sheet, QStringLiteral("شهرستان")), QStringList{babolCounty});
    EXPECT_EQ(test::sheetColumn(sheet, QStringLiteral("مبلغ تخصيصي")), QStringList{"500"});
}

TEST_P(CreditsTest, SurveyReportTaxesLegalPersonsOnceAndBalancesOneCounty)
{
    const qint64 company = contractor("peymankar", legal, QStringLiteral("البرز"));
    const qint64 person = contractor("peymankar", natural, QStringLiteral("رضايي"));
    project(amolCounty, QStringLiteral("کلاته"), company, 100);
    project(amolCounty, QStringLiteral("پاشا"), person, 50);
    project(babolCounty, QStringLiteral("زرگر"), person, 70);
    credit(amolCounty, 1000, 9);
    credit(babolCounty, 400, 9);

    const CreditsFigures f = surveyFiguresOf(amolCounty);
    // Only amolCounty's projects count: 100 + 50 = 150. The babol project is excluded.
    EXPECT_EQ(f.statementSum, whole(150));
    // Only the legal contractor is taxed: 121 + 50 = 171.
    EXPECT_EQ(f.taxSum, whole(171));
    // The survey report takes the credit's surveying part, 1000, not the stored allocation of
    // 1009.
    EXPECT_EQ(f.allocated, whole(1000));
    // 1000 − 171 = 829.
    EXPECT_EQ(f.balance, whole(829));
    EXPECT_EQ(f.planCode, "T-" + amolCounty);

    report::Document doc = surveyCreditsReport(db(), oneCounty(amolCounty), session());
    EXPECT_TRUE(test::fullyFilled(doc));
    EXPECT_EQ(doc.label("rep_typ"), QStringLiteral("نقشه برداري"));
    EXPECT_EQ(doc.label("mablagh_sum"), "150");
    EXPECT_EQ(doc.label("mablagh2_sum"), "171");
    EXPECT_EQ(doc.label("sorat_kol"), "171");
    EXPECT_EQ(doc.label("takhsisi_sum"), "1,000");
    EXPECT_EQ(doc.label("mande"), "829");
    EXPECT_EQ(doc.label("tamin_sal"), "1401");
    // Legal persons first, each column as its total adds up.
    ASSERT_EQ(doc.rows().size(), 2);
    EXPECT_EQ(doc.rows().value(0, "peymankar2").toString(), QStringLiteral("البرز سازه"));
    // The legal row shows 121 in one paid column and the untaxed 100 in the other. prot_mablagh is
    // 2 × 100.
    EXPECT_EQ(doc.rows().value(0, "pardakhti_hoghoghi").toString(), "121");
    EXPECT_EQ(doc.rows().value(0, "pardakhti_haghighi").toString(), "100");
    EXPECT_EQ(doc.rows().value(1, "peymankar2").toString(), QStringLiteral("علي رضايي"));
    EXPECT_EQ(doc.rows().value(1, "pardakhti_hoghoghi").toString(), "50");
    EXPECT_EQ(doc.rows().value(0, "prot_mablagh").toString(), "200");

    // On the laid-out pages: A4 landscape, the tax rows and the totals.
    const std::vector<report::Page> pages = doc.layout();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(pages[0].pageLayout.pageSize().id(), QPageSize::A4);
    const QStringList texts = test::textsNamed(pages[0], {});
    for (const char *shown : {"121", "50", "150", "171", "829", "1,000"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown;
    // 271 would be the taxed 121 added onto the untaxed 150, which must not appear anywhere.
    EXPECT_FALSE(texts.contains("271"));
    // Each row's name and place are made as the row is laid out.
    for (const QString &shown : {QStringLiteral("البرز سازه"), QStringLiteral("علي رضايي"), QStringLiteral("کلاته")})
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etebarat_rep.pdf");
    ASSERT_TRUE(doc.writePdf(pdf));
    const QList<QSizeF> sizes = test::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1);
    // A4 landscape in PDF points, about 841.9 × 595.3.
    EXPECT_NEAR(sizes[0].width(), 841.9, 1.0);
    EXPECT_NEAR(sizes[0].height(), 595.3, 1.0);
}

TEST_P(CreditsTest, ReportRowsComeByKindThenInPersianOrderWithTheirTexts)
{
    const qint64 company = contractor("peymankar", legal, QStringLiteral("البرز"));
    const qint64 person = contractor("peymankar", natural, QStringLiteral("رضايي"));
    project(amolCounty, QStringLiteral("تپه"), person, 10);
    project(amolCounty, QStringLiteral("پاشا"), person, 20);
    project(amolCounty, QStringLiteral("حسن آباد"), company, 30);
    project(amolCounty, QStringLiteral("چشمه"), company, 40);
    // A contractor id of 0 matches no contractor row.
    project(amolCounty, QStringLiteral("باغ"), 0, 50);  // names no contractor

    const CreditsFigures f = surveyFiguresOf(amolCounty);
    QStringList villages;
    for (int r = 0; r < f.rows.size(); ++r)
        villages << f.rows.value(r, "rosta").toString();
    // Legal persons, natural persons, then rows without a contractor; villages
    // in Persian order (پ before ت, چ before ح) within each.
    EXPECT_EQ(villages, (QStringList{QStringLiteral("چشمه"), QStringLiteral("حسن آباد"), QStringLiteral("پاشا"),
                                     QStringLiteral("تپه"), QStringLiteral("باغ")}));
    EXPECT_EQ(f.rows.value(0, "peymankar2").toString(), QStringLiteral("البرز سازه"));
    EXPECT_EQ(f.rows.value(2, "peymankar2").toString(), QStringLiteral("علي رضايي"));
    EXPECT_EQ(f.rows.value(4, "peymankar2").toString(), QString());
    EXPECT_EQ(f.rows.value(4, "prot_no").toString(), QStringLiteral("N-باغ"));
    EXPECT_EQ(f.rows.value(2, "prot_dat1").toString(), "1401/02/03");
    EXPECT_EQ(f.rows.value(2, "prot_mablagh").toString(), "40");
    // 40 × 1.21 = 48.4 for the first legal row. The row without a contractor stays at 50.
    EXPECT_EQ(f.rows.value(0, "pardakhti_hoghoghi").toString(), "48.4");
    EXPECT_EQ(f.rows.value(4, "pardakhti_hoghoghi").toString(), "50");
    EXPECT_EQ(f.statementSum, whole(150));
    // 48.4 + 36.3 + 20 + 10 + 50 = 164.7. Only the two legal rows, 40 and 30, are taxed.
    EXPECT_EQ(f.taxSum.grouped(), "164.7");
}

TEST_P(CreditsTest, SurveyReportShowsNoBalanceUnlessOneCountyIsChosen)
{
    const qint64 person = contractor("peymankar", natural, QStringLiteral("رضايي"));
    project(amolCounty, QStringLiteral("پاشا"), person, 50);
    project(babolCounty, QStringLiteral("زرگر"), person, 70);
    credit(amolCounty, 1000, 9);

    survey::NaghsheFilters two = oneCounty(amolCounty);
    two.city = QStringList{amolCounty, babolCounty};
    report::Document doc = surveyCreditsReport(db(), two, session());
    // With two counties there is no single credit to balance against. The total still adds both:
    // 50 + 70 = 120.
    EXPECT_EQ(doc.label("takhsisi_sum"), notOneCountyText);
    EXPECT_EQ(doc.label("mande"), notOneCountyText);
    EXPECT_EQ(doc.label("sorat_kol"), "120");

    survey::NaghsheFilters none;
    // No county filter at all: every project, still with no balance.
    doc = surveyCreditsReport(db(), none, session());
    EXPECT_EQ(doc.label("mande"), notOneCountyText);
    EXPECT_EQ(doc.rows().size(), 2);

    // Ticked with an empty list: nothing matches, and the figures are computed.
    survey::NaghsheFilters empty;
    empty.city = QStringList{};
    // A ticked, empty county list matches no project, and the figures come out as zero rather than
    // the no-county text.
    doc = surveyCreditsReport(db(), empty, session());
    EXPECT_EQ(doc.rows().size(), 0);
    EXPECT_EQ(doc.label("takhsisi_sum"), "0");
    EXPECT_EQ(doc.label("mande"), "0");
}

TEST_P(CreditsTest, ReportStaysWithinTheUsersCounties)
{
    const qint64 person = contractor("peymankar", natural, QStringLiteral("رضايي"));
    project(amolCounty, QStringLiteral("پاشا"), person, 50);
    project(babolCounty, QStringLiteral("زرگر"), person, 70);
    credit(babolCounty, 400, 9);
    const qint64 clerk = addUser("clerk", "x");
    // The clerk's county scope comes from a dastrasi2 row naming amolCounty.
    db().exec("INSERT INTO dastrasi2 (user_id, cmt) VALUES (?, ?)", {clerk, amolCounty});
    const Session scoped{"clerk", "ostan", clerk, {}};

    // Without filters the clerk still gets only amolCounty's project, so the total is 50 rather
    // than 120.
    report::Document doc = surveyCreditsReport(db(), {}, scoped);
    ASSERT_EQ(doc.rows().size(), 1);
    EXPECT_EQ(doc.rows().value(0, "city").toString(), amolCounty);
    EXPECT_EQ(doc.label("sorat_kol"), "50");
    // Another county's credit is not reached through the county filter either.
    doc = surveyCreditsReport(db(), oneCounty(babolCounty), scoped);
    EXPECT_EQ(doc.rows().size(), 0);
    // The babol credit is not read either: the allocation is 0 and the plan code is empty.
    EXPECT_EQ(doc.label("takhsisi_sum"), "0");
    EXPECT_EQ(doc.label("tarh_cod"), QString());
}

TEST_P(CreditsTest, StudiesReportShowsStudyFeesInRialsAgainstItsCredit)
{
    // Study fees are stored in million rials, credits in rials.
    const qint64 person = contractor("peymankaran", natural, QStringLiteral("رضايي"));
    for (const auto &[county, year, amount] : {std::tuple{amolCounty, "1401", "27.57"}, std::tuple{amolCounty, "1399", "3"},
                                               std::tuple{babolCounty, "1401", "4"}})
        db().exec("INSERT INTO borvinat (city, bakhsh, dehestan, rosta, etebar_sal, moshaver_prot_no, tarh_prot_dat, "
                  "prot_mablagh, peymankar_id, tarh_moshaver_name) VALUES (?, 'b', 'd', ?, ?, ?, '1401/05/06', ?, ?, 'm')",
                  {county, county + QStringLiteral(" ده"), QString::fromLatin1(year), QStringLiteral("م-٩") + year,
                   QString::fromLatin1(amount), person});
    // Only the studies part, 600,000,000, counts for this report.
    credit(amolCounty, 9, 600000000);

    studies::BorvinatFilters f;
    f.city = QStringList{amolCounty};
    f.etebar_sal = QStringLiteral("1401");
    f.tarh_moshaver_name = QStringLiteral("nobody");  // not a filter of the report
    // Only the 1401 amolCounty study matches. The name filter set above is ignored.
    report::Document doc = studiesCreditsReport(db(), f, session());
    EXPECT_TRUE(test::fullyFilled(doc));
    EXPECT_EQ(doc.label("rep_typ"), QStringLiteral("مطالعات"));
    ASSERT_EQ(doc.rows().size(), 1);
    EXPECT_EQ(doc.rows().value(0, "prot_no").toString(), QStringLiteral("م-٩1401"));
    EXPECT_EQ(doc.rows().value(0, "prot_dat1").toString(), "1401/05/06");
    // 27.57 million rials becomes 27,570,000 rials.
    EXPECT_EQ(doc.rows().value(0, "prot_mablagh").toString(), "27,570,000");
    EXPECT_EQ(doc.rows().value(0, "pardakhti_haghighi").toString(), "27,570,000");
    EXPECT_EQ(doc.label("mablagh_sum"), "27,570,000");
    EXPECT_EQ(doc.label("sorat_kol"), "27,570,000");
    EXPECT_EQ(doc.label("takhsisi_sum"), "600,000,000");
    // 600,000,000 − 27,570,000 = 572,430,000.
    EXPECT_EQ(doc.label("mande"), "572,430,000");

    // The contract number stands under its column's title; the amounts are captioned in rials.
    const std::vector<report::Page> pages = doc.layout();
    ASSERT_FALSE(pages.empty());
    const auto title = test::findText(pages[0], QStringLiteral("شماره قرارداد"));
    const auto number = test::findText(pages[0], QStringLiteral("م-٩1401"));
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(number.size(), 1u);
    // Centres within one point mean the number sits in its title's column.
    EXPECT_NEAR(title[0]->rect.center().x(), number[0]->rect.center().x(), 1.0);
    EXPECT_EQ(test::findText(pages[0], QStringLiteral("(ريال)")).size(), 1u);
    EXPECT_TRUE(test::findText(pages[0], QStringLiteral("(ميليون ريال)")).empty());
    EXPECT_EQ(test::findText(pages[0], QStringLiteral("27,570,000")).size(), 6u);  // three cells, three totals
}

// Every CreditsTest runs once per engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, CreditsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return test::engineName(info.param); });
