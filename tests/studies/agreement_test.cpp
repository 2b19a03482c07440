/*
 * Tests the agreement fee helpers and every agreement page against a database. The fixture tests
 * run once on SQLite and once on PostgreSQL. Each test seeds borvinat studies, peymankaran
 * contractors and abadiha villages through the AdminTest database. It then builds a
 * StudyLetterSource from one study row plus the filters that pick its group, and checks the
 * labels, visibility flags and layout of the Document each page function returns. The scripted
 * user() records prompts, messages, previews and dialogs, and answers prompts from its inputs list
 * in order, with nullopt taking the offered default; tests clear it before the calls whose prompts
 * they count.
 */
#include "admin_fixture.h"
#include "amount_words.h"
#include "borvinat_agreement.h"
#include "borvinat_agreement_pages.h"
#include "borvinat_fee.h"
#include "borvinat_src.h"
#include "browsergrid.h"
#include "fillsteps.h"
#include "filters.h"
#include "helpers.h"
#include "sample.h"
#include "templatecheck.h"
#include "windows.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::studies;
using bv::report::Document;
using bv::test::AdminTest;
using bv::test::fullyFilled;
using bv::test::user;

namespace {
// Expected spelled-out form of 57,650,000 rials as feeText produces it. The leading space and the
// double space inside are part of the expected text, because the comparison is exact.
const QString fiftySevenMillionWords = QStringLiteral(" پنجاه و هفت ميليون و  ششصد و پنجاه هزار ريال");
}  // namespace

// Checks the chain from a fee in millions of rials, to whole rials, to grouped digits and words,
// including the bound where spelling stops.
TEST(AgreementFeeText, MillionRialsExactlyInDigitsAndWords)
{
    // 27.57 + 30.08 in binary floating point is 57.649999…; the sum here is exact.
    const Money sum = *Money::parse("27.57") + *Money::parse("30.08");
    // millionRials scales by one million, so 57.65 million rials becomes exactly 57,650,000 rials
    // with nothing lost to rounding.
    const Money rials = millionRials(sum);
    EXPECT_EQ(rials, Money::fromWhole(57650000));
    // feeText groups the digits in threes with commas, and sets spelled only when it could produce
    // the words itself.
    const FeeText t = feeText(rials);
    EXPECT_EQ(t.digits, "57,650,000");
    EXPECT_EQ(t.words, fiftySevenMillionWords);
    EXPECT_TRUE(t.spelled);
    // Ten thousandths of a million rials are whole rials.
    EXPECT_EQ(feeText(millionRials(*Money::parse("0.0001"))).digits, "100");
    // Past the 32-bit range still spelled; from a thousand billion on the words are the user's.
    EXPECT_TRUE(feeText(millionRials(Money::fromWhole(3000))).spelled);
    // 1,000,000 million rials is 10^12 rials, the first amount past the spelled range. Digits
    // still come out, but words are empty and spelled is false. The 3000 case above gives
    // 3,000,000,000, which is more than 2,147,483,647 and is still spelled.
    const FeeText huge = feeText(millionRials(Money::fromWhole(1000000)));
    EXPECT_EQ(huge.digits, "1,000,000,000,000");
    EXPECT_FALSE(huge.spelled);
    EXPECT_TRUE(huge.words.isEmpty());
}

// Fixture for the agreementFee query. It writes study and village rows with fixed text in every
// filterable column, so each filter can be shown to match or to miss.
class AgreementFeeDb : public AdminTest {
protected:
    // Inserts one study with province 'ostan', year '1402', protocol '77/12', consultant
    // 'moshaver' and plan type 'hadi'. ba goes to prot_mablagh, which the tests sum as
    // withInfluence; bi goes to prot_mablagh_binofoz, summed as withoutInfluence; amel4 is the
    // fourth-agent column.
    void addStudy(const QString &city, const QString &rosta, const QString &cod, const QString &ba, const QString &bi,
                  const QString &amel4 = QString())
    {
        db().exec("INSERT INTO borvinat (ostan, city, rosta, cod, etebar_sal, moshaver_prot_no, tarh_moshaver_name, tarh_typ, "
                  "amel4, prot_mablagh, prot_mablagh_binofoz) VALUES ('ostan', ?, ?, ?, '1402', '77/12', 'moshaver', "
                  "'hadi', ?, ?, ?)",
                  {city, rosta, cod, amel4, ba, bi});
    }
    // Inserts a village whose code may end in the same six characters as a study's code. This
    // tests that such villages do not make a study count more than once.
    void addVillage(const QString &rosta, const QString &cod)
    {
        db().exec("INSERT INTO abadiha (ostan, city, rosta, cod) VALUES ('ostan', 'c', ?, ?)", {rosta, cod});
    }
};

// County A's two studies give 27.57 + 30.08 = 57.65 with influence and 20.1 + 21.2 = 41.3 without.
// Three of the four villages share the studies' last six characters, and the expected sums show
// each study is still counted once.
TEST_P(AgreementFeeDb, SumsTheFilteredStudiesOnce)
{
    addStudy("county A", "village 1", "11123456", "27.57", "20.1", "agent 1");
    addStudy("county A", "village 2", "11654321", "30.08", "21.2", "agent 2");
    addStudy("county B", "village 3", "22999999", "99", "99");
    // Villages sharing the studies' last six code characters.
    for (const char *cod : {"11123456", "99123456", "88123456", "77654321"})
        addVillage("v", QString::fromLatin1(cod));

    // Only the county list is set. Every other filter member stays unset and does not restrict the
    // query.
    BorvinatFilters f;
    f.city = QStringList{"county A"};
    AgreementFee fee = agreementFee(db(), f);
    // ASSERT ends the test here if nothing matched, because the next lines dereference the
    // optional.
    ASSERT_TRUE(fee.withInfluence);
    EXPECT_EQ(*fee.withInfluence, *Money::parse("57.65"));
    EXPECT_EQ(*fee.withoutInfluence, *Money::parse("41.3"));
    EXPECT_EQ(feeText(millionRials(*fee.withInfluence)).words, fiftySevenMillionWords);

    // The fourth agent and the province are no part of a contract.
    f.amel4 = QStringLiteral("agent 1");
    f.ostan = QStringLiteral("nowhere");
    // Comparing against Money::parse keeps both sides optional, so a nullopt result fails the
    // check instead of being dereferenced.
    EXPECT_EQ(agreementFee(db(), f).withInfluence, Money::parse("57.65"));

    // Every other filter narrows it.
    f.rosta = QStringList{"village 2", "village 3"};
    // Both the county and the village list must match. Village 3 is in county B, so only village
    // 2's 30.08 remains.
    EXPECT_EQ(agreementFee(db(), f).withInfluence, Money::parse("30.08"));
    f.rosta.reset();
    // Each pointer-to-member names one text filter. A copy of the filters gets a value no row
    // holds, and a filter matching no study yields nullopt rather than a zero sum.
    for (auto field : {&BorvinatFilters::etebar_sal, &BorvinatFilters::moshaver_prot_no,
                       &BorvinatFilters::tarh_moshaver_name, &BorvinatFilters::tarh_typ}) {
        BorvinatFilters g = f;
        g.*field = QStringLiteral("no such text");
        EXPECT_EQ(agreementFee(db(), g).withInfluence, std::nullopt);
    }
    // Leading parts of the stored '1402', '77/12' and 'hadi' still match. These narrowed filters
    // keep both county A studies, and the sum stays 57.65.
    f.etebar_sal = QStringLiteral("140");
    f.moshaver_prot_no = QStringLiteral("77/");
    f.tarh_typ = QStringLiteral("had");
    EXPECT_EQ(agreementFee(db(), f).withInfluence, Money::parse("57.65"));

    // No filter at all sums every study; an empty county list matches none.
    EXPECT_EQ(agreementFee(db(), {}).withInfluence, Money::parse("156.65"));
    // The unfiltered total above is 27.57 + 30.08 + 99 = 156.65. Here city is an engaged empty
    // list rather than nullopt. Both sums are checked, since each is its own optional.
    BorvinatFilters none;
    none.city = QStringList{};
    EXPECT_EQ(agreementFee(db(), none).withInfluence, std::nullopt);
    EXPECT_EQ(agreementFee(db(), none).withoutInfluence, std::nullopt);
}

// Runs every AgreementFeeDb test once per engine, named by engineName so a failure shows which
// database it came from.
INSTANTIATE_TEST_SUITE_P(Engines, AgreementFeeDb, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

// Fixture for the page functions. It seeds contractors of either kind and studies with known fees,
// and builds the StudyLetterSource that every page takes.
class AgreementPagesTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // When the base SetUp has skipped the test, the session and the scripted user are left
        // alone and the test body does not run.
        if (IsSkipped())
            return;
        // Logs in as admin and empties the scripted user, so each test starts with no queued
        // answers and no recorded prompts or messages.
        session() = Session{"admin", "admin", 1, {}};
        user().clear();
    }
    // natural picks the person type string and leaves comp_name empty; a legal contractor gets the
    // company name. Both kinds share the person's name, address and phones. The new row id is
    // returned for peymankar_id.
    qint64 addContractor(bool natural)
    {
        return db().insert("INSERT INTO peymankaran (typ, fname, lname, comp_name, adr, phone, mobile) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {natural ? QStringLiteral("حقيقي") : QStringLiteral("حقوقي"), QStringLiteral("Sara"),
                            QStringLiteral("Karimi"), natural ? QString() : QStringLiteral("Mehr Consultants"),
                            QStringLiteral("Arak, Imam street"), QStringLiteral("08633334444"), QStringLiteral("09121234567")});
    }
    // Every study gets code '11123456', year '1402' and '1' as its fee without influence. The
    // tests pass contractor 0 for a study that has no contractor row.
    qint64 addStudy(const QString &city, const QString &rosta, const QString &ba, qint64 contractor,
                    const QString &taminLoc = QString(), const QString &plan = QStringLiteral("plan"))
    {
        return db().insert("INSERT INTO borvinat (ostan, city, rosta, cod, etebar_sal, tarh_typ, tamin_loc, prot_mablagh, "
                           "prot_mablagh_binofoz, peymankar_id) VALUES ('ostan', ?, ?, '11123456', '1402', ?, ?, ?, '1', ?)",
                           {city, rosta, plan, taminLoc, ba, contractor});
    }
    // Reads the whole study row by id and sets only the county filter. The other filters stay
    // unset, so the group is every study in those counties.
    StudyLetterSource sourceOf(qint64 id, const QStringList &counties)
    {
        StudyLetterSource s;
        s.study = db().rows("SELECT * FROM borvinat WHERE id = ?", {id}).front();
        s.filters.city = counties;
        return s;
    }
};

// The fee page is read from the county's sum. The contractor's kind picks the printed name and
// caption, and the credit location and plan type switch the optional clauses.
TEST_P(AgreementPagesTest, FeePageSumsTheSearchedStudiesAndSwitchesItsClauses)
{
    // The first study has the legal contractor, so the page names the company. The other studies'
    // natural contractor does not matter, because the page follows the chosen study.
    const qint64 legal = addContractor(false), natural = addContractor(true);
    const qint64 first = addStudy("county A", "village 1", "27.57", legal);
    addStudy("county A", "village 2", "30.08", natural);
    addStudy("county B", "village 3", "99", natural);

    // 27.57 + 30.08 = 57.65 million rials comes from county A. County B's 99 is outside the
    // filter, and since a sum exists no prompt is needed.
    Document doc = agreementFeePage(db(), sourceOf(first, {"county A"}), agreementKind("موافقتنامه"), false);
    EXPECT_TRUE(user().prompts.isEmpty()) << "the grouped fee is read, not asked";
    EXPECT_EQ(doc.label("mablagh"), "57,650,000");
    EXPECT_EQ(doc.label("mablagh_horofi"), QStringLiteral(" پنجاه و هفت ميليون و  ششصد و پنجاه هزار ريال"));
    EXPECT_EQ(doc.label("movafeg"), QStringLiteral("موافقتنامه"));
    EXPECT_EQ(doc.label("tarh_moshaver_name"), "Mehr Consultants");
    EXPECT_EQ(doc.label("moshaver_caption"), QStringLiteral("نماينده مهندس مشاور"));
    EXPECT_EQ(doc.label("mobile"), "09121234567");
    // tafahom_note stays hidden for an agreement and is shown for a memorandum below. mozeie is
    // hidden for plan type 'plan' and shown for the local revision. kosurat and zemanat follow the
    // credit location.
    EXPECT_FALSE(doc.isVisible("tafahom_note"));
    EXPECT_FALSE(doc.isVisible("mozeie"));
    EXPECT_TRUE(doc.isVisible("kosurat"));
    EXPECT_TRUE(doc.isVisible("zemanat"));
    EXPECT_TRUE(fullyFilled(doc));

    // Memorandum wording by either spelling; any other answer is an agreement.
    for (const QString &memo : {QStringLiteral("تفاهم نامه"), QStringLiteral("تفاهمنامه")}) {
        EXPECT_TRUE(agreementKind(memo).memorandum);
        EXPECT_TRUE(agreementFeePage(db(), sourceOf(first, {"county A"}), agreementKind(memo), false).isVisible("tafahom_note"));
    }
    EXPECT_FALSE(agreementKind(QStringLiteral("موافقتنامه/تفاهم نامه")).memorandum);

    // Provincial and national credit drop the deductions and the guarantee.
    for (const QString &loc : {QStringLiteral("استاني"), QStringLiteral("ملي")}) {
        const qint64 id = addStudy("county C", "village 4", "1", natural, loc, QStringLiteral("بازنگري-موضعي"));
        // This call passes true as the last argument. The county C study is alone in its county.
        // Its natural contractor gives the person's full name and the shorter caption.
        doc = agreementFeePage(db(), sourceOf(id, {"county C"}), agreementKind("x"), true);
        EXPECT_FALSE(doc.isVisible("kosurat"));
        EXPECT_FALSE(doc.isVisible("zemanat"));
        EXPECT_TRUE(doc.isVisible("mozeie")) << "local revision at half the fee";
        EXPECT_EQ(doc.label("moshaver_caption"), QStringLiteral("مهندس مشاور"));
        EXPECT_EQ(doc.label("tarh_moshaver_name"), "Sara Karimi");
    }
}

// A combined kind answer is printed as typed only in the title, while sentences fall back to the
// contract word. This is checked with both values of the boolean argument.
TEST_P(AgreementPagesTest, TheKindAnswerTitlesThePageAndSentencesNameTheDocument)
{
    const qint64 id = addStudy("county A", "village 1", "27.57", addContractor(false));
    const QString offered = QStringLiteral("موافقتنامه/تفاهم نامه");
    for (const bool withNames : {false, true}) {
        user().clear();
        const Document doc = agreementFeePage(db(), sourceOf(id, {"county A"}), agreementKind(offered), withNames);
        // movafeg repeats the answer as typed. The numbered labels get the contract word because
        // the combined answer is not a memorandum, so no sentence reads "this" followed by the
        // combined answer.
        EXPECT_EQ(doc.label("movafeg"), offered);
        EXPECT_EQ(doc.label("movafeg2"), QStringLiteral("قرارداد"));
        EXPECT_EQ(doc.label("movafeg3"), QStringLiteral("قرارداد"));
        EXPECT_FALSE(doc.text().contains(QStringLiteral("اين ") + offered));
    }
    // A memorandum answer spelled with a space keeps that spelling in the title, while movafeg2
    // uses the joined spelling.
    const Document memo = agreementFeePage(db(), sourceOf(id, {"county A"}), agreementKind(QStringLiteral("تفاهم نامه")), true);
    EXPECT_EQ(memo.label("movafeg"), QStringLiteral("تفاهم نامه"));
    EXPECT_EQ(memo.label("movafeg2"), QStringLiteral("تفاهمنامه"));
    for (const bool withFee : {true, false}) {
        user().clear();
        // The capacity pages put the contract word even in their title label and never print the
        // combined answer.
        const Document capacity = agreementCapacity(db(), sourceOf(id, {"county A"}), agreementKind(offered), withFee);
        EXPECT_EQ(capacity.label("movafeg"), QStringLiteral("قرارداد")) << capacity.name().toStdString();
        EXPECT_FALSE(capacity.text().contains(offered));
    }
}

TEST_P(AgreementPagesTest, NoMatchingStudyAsksTheFeeAndNoContractorLeavesItsFieldsEmpty)
{
    const qint64 id = addStudy("county A", "village 1", "27.57", 0);
    // Filtered on a county no study is in, the page has no group sum and prompts once for the
    // amount. The typed 12,500,000 is printed as given.
    user().inputs = {QStringLiteral("12,500,000")};
    Document doc = agreementFeePage(db(), sourceOf(id, {"nowhere"}), agreementKind("x"), false);
    EXPECT_EQ(user().prompts, QStringList{QStringLiteral("مبلغ قرارداد")});
    EXPECT_EQ(doc.label("mablagh"), "12,500,000");
    EXPECT_EQ(doc.label("tarh_moshaver_name"), QString());
    for (const char *label : {"adr", "phone", "mobile"})
        EXPECT_EQ(doc.label(label), QString()) << label;

    // Beyond what has group names: the words are asked, their default the digits.
    user().clear();
    // 10^12 rials is beyond spelling, so a second prompt asks for the words. The nullopt answer
    // takes the offered default, which is the digits.
    user().inputs = {QStringLiteral("1,000,000,000,000"), std::nullopt};
    doc = agreementFeePage(db(), sourceOf(id, {"nowhere"}), agreementKind("x"), false);
    EXPECT_EQ(user().prompts, (QStringList{QStringLiteral("مبلغ قرارداد"), QStringLiteral("مبلغ قرارداد بحروف")}));
    EXPECT_EQ(doc.label("mablagh_horofi"), "1,000,000,000,000");

    // An answer that is no amount stops the page with a message.
    user().clear();
    user().inputs = {QStringLiteral("abc")};
    // runFill returns false when the page is stopped. The single message names the amount prompt.
    EXPECT_FALSE(report::runFill([&] { agreementFeePage(db(), sourceOf(id, {"nowhere"}), agreementKind("x"), false); }));
    ASSERT_EQ(user().messages.size(), 1u);
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("مبلغ قرارداد")));
}

TEST_P(AgreementPagesTest, NoContractorNoListAndNoMatchingStudy)
{
    const qint64 nobody = addStudy("county A", "village 1", "27.57", 0);
    const AgreementKind kind = agreementKind(QStringLiteral("x"));
    // Without a contractor: an empty name, and neither kind's wording.
    const Document fee = agreementFeePage(db(), sourceOf(nobody, {"county A"}), kind, false);
    EXPECT_EQ(fee.label("tarh_moshaver_name"), QString());
    EXPECT_EQ(fee.label("moshaver_caption"), QString());
    // The notification page likewise leaves its peymankar, onvan and ronevesht1 labels empty
    // without a contractor.
    const Document notification = contractNotification(db(), sourceOf(nobody, {"county A"}));
    EXPECT_EQ(notification.label("peymankar"), QString());
    EXPECT_EQ(notification.label("onvan"), QString());
    EXPECT_EQ(notification.label("ronevesht1"), QString());

    // Page 2 names a place in the singular only for a list of exactly one.
    StudyLetterSource unfiltered = sourceOf(nobody, {});
    // Resetting city to nullopt removes the county list altogether. With neither list present,
    // both captions take the plural form.
    unfiltered.filters.city = std::nullopt;
    const Document parties = agreementParties(db(), unfiltered, kind);
    EXPECT_EQ(parties.label("city_caption"), QStringLiteral("شهرستان هاي"));
    EXPECT_EQ(parties.label("rosta_caption"), QStringLiteral("روستا هاي"));

    // Page 12 asks nothing when no study matches: amount and words stay empty.
    user().clear();
    // Unlike the fee page, the schedule page leaves amount and words empty instead of prompting
    // when no study matches.
    const Document schedule = agreementFeeSchedule(db(), sourceOf(nobody, {"nowhere"}), kind);
    EXPECT_TRUE(user().prompts.isEmpty());
    EXPECT_EQ(schedule.label("mablagh"), QString());
    EXPECT_EQ(schedule.label("mablagh_horofi"), QString());

    // The extension letter leaves its text on the clipboard, as the other letters do.
    borvinat_src &w = windows::get<borvinat_src>();
    w.prepare();
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 1));
    ASSERT_EQ(w.DBGrid1->currentId().toLongLong(), nobody);
    user().clear();
    w.N21->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_FALSE(user().clipboard.isEmpty());
}

// Fills the database with generated sample rows. It checks every agreement page for one study with
// a natural contractor and one with a legal contractor.
TEST_P(AgreementPagesTest, PagesFillFromSampleRows)
{
    // The sample is limited to counties, villages, contractors and studies. Projects,
    // registrations and contracts are zero.
    sample::Size size;
    size.counties = 2;
    size.villagesPerCounty = 3;
    size.contractors = 4;
    size.projects = 0;
    size.studies = 30;
    size.registrations = size.contracts = 0;
    sample::fill(db(), nullptr, size);
    user().clear();
    // '=' picks the lowest study id whose contractor has the person type, and '<>' the lowest with
    // any other type, so both contractor branches get filled.
    for (const char *kind : {"=", "<>"}) {
        SCOPED_TRACE(kind);
        const qint64 id = db().scalar(QStringLiteral("SELECT MIN(b.id) FROM borvinat b JOIN peymankaran p ON p.id = b.peymankar_id "
                                                     "WHERE p.typ %1 ?").arg(QString::fromLatin1(kind)),
                                      {QStringLiteral("حقيقي")}).toLongLong();
        ASSERT_GT(id, 0);
        // The filters are narrowed to the chosen study's own county and village.
        StudyLetterSource s = sourceOf(id, {});
        s.filters.city = QStringList{s.study.value("city").toString()};
        s.filters.rosta = QStringList{s.study.value("rosta").toString()};
        // Every kind-aware page must print the joined memorandum word somewhere in its text.
        const AgreementKind memo = agreementKind(QStringLiteral("تفاهمنامه"));
        std::vector<Document> docs = {agreementCover(db(), s, memo), agreementParties(db(), s, memo),
                                      agreementFeePage(db(), s, memo, false), agreementFeePage(db(), s, memo, true),
                                      agreementAnnex(db(), s, memo), agreementFeeSchedule(db(), s, memo),
                                      agreementCoefficients(db(), s, memo), agreementKeyPeople(db(), s, memo),
                                      agreementCapacity(db(), s, memo, true), agreementCapacity(db(), s, memo, false)};
        for (const Document &doc : docs)
            EXPECT_TRUE(doc.text().contains(QStringLiteral("تفاهمنامه"))) << doc.name().toStdString();
        // The other variant of page 12.
        s.study["tarh_typ"] = s.study.value("tarh_typ") == study::boundaryPlan ? QStringLiteral("plan") : study::boundaryPlan;
        // tarh_typ is flipped between the boundary plan and 'plan', so this schedule uses its
        // other template.
        docs.push_back(agreementFeeSchedule(db(), s, memo));
        for (const Document &doc : {agreementSelectionMinutes(db(), s), agreementConflictOfInterest(db(), s),
                                    agreementMoneyLaundering(db(), s), agreementBankAccount(db(), s),
                                    agreementUndertaking(db(), s), agreementSummary(db(), s)})
            docs.push_back(doc);
        // Ten kind-aware pages, the flipped schedule and six kind-free pages make 17.
        EXPECT_EQ(docs.size(), 17u);
        for (const Document &doc : docs) {
            SCOPED_TRACE(doc.name().toStdString());
            EXPECT_TRUE(fullyFilled(doc));
            const std::vector<report::Page> pages = doc.layout();
            // Each page must be one A4 sheet, and only m_movafeghatname37 is landscape.
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(pages.front().pageLayout.pageSize().id(), QPageSize::A4);
            EXPECT_EQ(pages.front().pageLayout.orientation(),
                      doc.name() == "m_movafeghatname37" ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        // docs[2] is the fee page built with false. docs[14] is the bank account page: it follows
        // the ten kind pages, the schedule variant and three kind-free pages. Both must take their
        // labels from the sample rows.
        EXPECT_FALSE(docs[2].label("modirkol").isEmpty());
        for (const char *bankField : {"hesab_no", "bank", "shobe"})
            EXPECT_FALSE(docs[14].label(bankField).isEmpty()) << bankField;
        EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
    }
    // The rest of the agreement and one selection-minutes picture are there to open.
    for (const QString &description : agreementDocuments)
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zamaem WHERE cmt = ?", {description}).toInt(), 1);
    // The sample fill also stores one row per agreement document, and a PNG under the second
    // selection-minutes description.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM borvinat_pic WHERE cmt = ? AND pictyp = '.png'",
                          {selectionMinutesPictures[1]}).toInt(), 1);
}

// Checks the 21 agreement menu items and their shortcuts, and that an item asks the kind before it
// previews.
TEST_P(AgreementPagesTest, BrowserItemsAskTheKindAndPreview)
{
    const qint64 id = addStudy("county A", "village 1", "27.57", addContractor(false));
    borvinat_src &w = windows::get<borvinat_src>();
    w.prepare();
    w.DBGrid1->completeRows();
    ASSERT_EQ(w.agreementItems.size(), 21);
    EXPECT_EQ(w.agreementItems[2]->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(w.agreementItems[20]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 1));
    ASSERT_EQ(w.DBGrid1->currentId().toLongLong(), id);
    user().clear();
    // The only queued answer is for the kind prompt. Item 3 yields the m_movafeghatname3_1
    // preview, whose title ends with the study's village.
    user().inputs = {QStringLiteral("تفاهم نامه")};
    w.agreementItems[3]->trigger();
    EXPECT_EQ(user().prompts, QStringList{QStringLiteral("موافقتنامه يا تفاهم نامه")});
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_EQ(user().documents.front().name, "m_movafeghatname3_1");
    EXPECT_TRUE(user().documents.front().text.contains(QStringLiteral("تفاهم نامه")));
    EXPECT_TRUE(user().documents.front().title.endsWith(QStringLiteral("village 1"))) << user().documents.front().title.toStdString();
    // A font size that is no whole number: its message, no document.
    user().clear();
    // nullopt accepts the default kind. 'x' for the font size is not a whole number, so a message
    // replaces the document.
    user().inputs = {std::nullopt, QStringLiteral("x")};
    w.agreementItems[0]->trigger();
    EXPECT_EQ(user().prompts, (QStringList{QStringLiteral("موافقتنامه يا تفاهم نامه"), QStringLiteral("اندازه فونت روستا و شهر")}));
    EXPECT_TRUE(user().documents.empty());
    EXPECT_EQ(user().messages.size(), 1u);
}

// Pages read the filter lists as currently shown, including villages added but not yet searched.
// The fee items then re-search with those lists.
TEST_P(AgreementPagesTest, PagesNameTheListsShownAndSumTheStudiesListedAsFiltered)
{
    const qint64 legal = addContractor(false);
    const QString arak = QStringLiteral("اراک"), sanjan = QStringLiteral("سنجان"), aveh = QStringLiteral("آوه");
    const qint64 first = addStudy(arak, sanjan, "27.57", legal);
    const qint64 second = addStudy(arak, aveh, "30.08", legal);
    for (int i = 1; i <= 3; ++i)
        addStudy(arak, QStringLiteral("روستا %1").arg(i), "10", legal);
    addStudy(QStringLiteral("ساوه"), QStringLiteral("نوبران"), "99", legal);
    borvinat_src &w = windows::get<borvinat_src>();
    // Every filter check is cleared first, so only the county filter set below applies.
    for (FilterCheck *check : w.findChildren<FilterCheck *>())
        check->setChecked(false);
    w.prepare();
    w.CheckBox1->check->setChecked(true);
    w.CheckBox1->append(arak);
    w.search();
    // Five rows: first, second and the three numbered villages. The study in the other county is
    // left out.
    ASSERT_EQ(w.DBGrid1->rowCount(), 5);

    // The village filter ticked and two villages double-clicked into it, not searched yet.
    w.CheckBox2->check->setChecked(true);
    for (const qint64 id : {first, second}) {
        // makeCurrent followed by a double-click on the row appends that row's village to the
        // village list; no search runs.
        ASSERT_TRUE(w.DBGrid1->makeCurrent(id));
        emit w.DBGrid1->doubleClicked(w.DBGrid1->currentIndex());
    }
    ASSERT_EQ(w.CheckBox2->shown(), (QStringList{sanjan, aveh}));
    const QString villages = sanjan + QStringLiteral("-") + aveh;

    // A letter names the villages as the list shows them.
    user().clear();
    w.N21->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_TRUE(user().documents[0].text.contains(villages)) << user().documents[0].text.toStdString();
    // The letter does not search, so the grid still shows five rows.
    EXPECT_EQ(w.DBGrid1->rowCount(), 5);

    // The fee pages list the studies as filtered first and sum those two alone;
    // the page is still the chosen study's.
    user().clear();
    // After items 2, 10 and 0 run, the grid holds only the two listed villages' studies. The
    // current row stays on second, the last one double-clicked.
    w.agreementItems[2]->trigger();
    w.agreementItems[10]->trigger();
    w.agreementItems[0]->trigger();
    ASSERT_EQ(user().documents.size(), 3u) << user().lastMessage().toStdString();
    EXPECT_EQ(w.DBGrid1->rowCount(), 2);
    EXPECT_EQ(w.DBGrid1->currentId().toLongLong(), second);
    for (int page : {0, 1}) {
        // Both fee documents show 27.57 + 30.08 = 57.65 million rials, not the five-study total of
        // 87.65.
        EXPECT_TRUE(user().documents[page].text.contains(QStringLiteral("57,650,000"))) << page;
        EXPECT_TRUE(user().documents[page].title.endsWith(aveh)) << user().documents[page].title.toStdString();
    }
    EXPECT_TRUE(user().documents[2].text.contains(villages));

    // From an overview selection, no filter ticked: the fee is the selection's.
    StudySelection saveh;
    saveh.caption = QStringLiteral("ساوه");
    saveh.city = QStringList{QStringLiteral("ساوه")};
    w.showSelection(saveh);
    ASSERT_EQ(w.DBGrid1->rowCount(), 1);
    user().clear();
    w.agreementItems[2]->trigger();
    ASSERT_EQ(user().documents.size(), 1u);
    EXPECT_TRUE(user().documents[0].text.contains(QStringLiteral("99,000,000"))) << user().documents[0].text.toStdString();
}

// The print-all item asks the kind once, fills every page and prints them as one PDF set, in the
// same order and with the same texts as the individual page functions.
TEST_P(AgreementPagesTest, PrintAllFillsEveryPageThenPrintsOneSet)
{
    const qint64 legal = addContractor(false);
    const qint64 id = addStudy("county A", "village 1", "27.57", legal, QString(), study::boundaryPlan);
    addStudy("county A", "village 2", "30.08", legal, QString(), study::boundaryPlan);
    borvinat_src &w = windows::get<borvinat_src>();
    w.prepare();
    w.DBGrid1->completeRows();
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 1));
    ASSERT_EQ(w.DBGrid1->currentId().toLongLong(), id);
    const QString kindQuestion = QStringLiteral("موافقتنامه يا تفاهم نامه");

    // A font size that is no whole number: its message, nothing printed.
    user().clear();
    // The kind is answered, then 'x' for the font size. The run stops with one message before any
    // print dialog is shown.
    user().inputs = {QStringLiteral("تفاهمنامه"), QStringLiteral("x")};
    w.agreementItems[20]->trigger();
    EXPECT_EQ(user().prompts, (QStringList{kindQuestion, QStringLiteral("اندازه فونت روستا و شهر")}));
    EXPECT_EQ(user().messages.size(), 1u);
    EXPECT_TRUE(user().shownDialogs.isEmpty());
    EXPECT_TRUE(user().documents.empty());

    // The kind asked once, then one print dialog and no preview.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.pdf"));
    user().clear();
    user().inputs = {QStringLiteral("تفاهمنامه")};
    // The queued dialog answer prints to a PDF in the temporary directory.
    user().dialogs.push_back(bv::test::printToFile(path));
    w.agreementItems[20]->trigger();
    EXPECT_EQ(user().prompts.count(kindQuestion), 1);
    EXPECT_TRUE(user().messages.empty()) << user().lastMessage().toStdString();
    EXPECT_TRUE(user().documents.empty());
    EXPECT_EQ(user().shownDialogs.size(), 1);
    const QList<QSizeF> sizes = bv::test::pdfPageSizes(path);
    // 16 pages, one for each entry in the expected list below.
    ASSERT_EQ(sizes.size(), 16);
    for (int i = 0; i < sizes.size(); ++i) {
        // Index 13 is the summary, the only landscape page. A4 is 595 by 842 points, so its short
        // side rounds to 595 in either orientation.
        const bool landscape = i == 13;
        EXPECT_EQ(std::round(std::min(sizes[i].width(), sizes[i].height())), 595) << i;
        EXPECT_EQ(sizes[i].width() > sizes[i].height(), landscape) << i;
    }

    // The pages in print order, each as its own item fills it; page 12 in its
    // general layout even for a boundary plan, and the summary one row per study.
    user().clear();
    StudyLetterSource s = sourceOf(id, {"county A"});
    const AgreementKind kind = agreementKind(QStringLiteral("تفاهمنامه"));
    // The bundle is compared page by page with each page function's own output, using the text
    // items of each page.
    const report::Bundle bundle = agreementBundle(db(), s, kind);
    StudyLetterSource general = s;
    // The bundle's page 12 must match the 'plan' layout. The last check confirms this differs from
    // the boundary-plan layout the study would get on its own.
    general.study["tarh_typ"] = QStringLiteral("plan");
    const std::vector<Document> expected = {
        agreementCover(db(), s, kind), agreementParties(db(), s, kind), agreementFeePage(db(), s, kind, false),
        agreementFeePage(db(), s, kind, true), agreementAnnex(db(), s, kind), agreementFeeSchedule(db(), general, kind),
        agreementCoefficients(db(), s, kind), agreementSelectionMinutes(db(), s), agreementKeyPeople(db(), s, kind),
        agreementConflictOfInterest(db(), s), agreementCapacity(db(), s, kind, true), agreementCapacity(db(), s, kind, false),
        agreementMoneyLaundering(db(), s), agreementSummary(db(), s), agreementUndertaking(db(), s),
        agreementBankAccount(db(), s)};
    EXPECT_EQ(expected[5].name(), "m_movafeghatname12");
    EXPECT_EQ(expected[14].name(), "m_movafeghatname38");
    EXPECT_EQ(expected[15].name(), "m_movafeghatname39");
    const std::vector<report::Page> pages = bundle.layout();
    ASSERT_EQ(pages.size(), expected.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(bv::test::textsNamed(pages[i], {}), bv::test::textsNamed(expected[i].layout().front(), {}))
            << expected[i].name().toStdString();
    // The summary page must list both county A studies, one row each.
    const QString summary = bv::test::textsNamed(pages[13], {}).join(' ');
    EXPECT_TRUE(summary.contains(QStringLiteral("village 1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("village 2")));
    EXPECT_NE(bv::test::textsNamed(pages[5], {}),
              bv::test::textsNamed(agreementFeeSchedule(db(), s, kind).layout().front(), {}));
}

// Cover captions depend on the contractor's kind. A company gets the plural wording and a person
// the singular wording, whatever the list lengths. With no contractor, the captions follow the
// lists.
TEST_P(AgreementPagesTest, CoverNamesByContractorKindAndDocumentKind)
{
    const qint64 legal = addContractor(false), natural = addContractor(true);
    const qint64 company = addStudy("county A", "village 1", "1", legal);
    const qint64 person = addStudy("county A", "village 2", "1", natural);
    const qint64 nobody = addStudy("county A", "village 3", "1", 0);
    StudyLetterSource s = sourceOf(company, {"county A"});
    s.filters.rosta = QStringList{"village 1"};
    // The cover asks one question, answered here with '16'. At the end of the test the answer 'x'
    // stops it with a message.
    user().inputs = {QStringLiteral("16")};
    Document doc = agreementCover(db(), s, agreementKind(QStringLiteral("تفاهمنامه")));
    EXPECT_EQ(doc.label("mozo_caption"), QStringLiteral("موضوع:"));
    // A company's cover is plural even for one village.
    EXPECT_EQ(doc.label("tarh_caption"), QStringLiteral("تهيه طرح هادي روستاهاي:"));
    EXPECT_EQ(doc.label("city_caption"), QStringLiteral("از توابع شهرستان هاي:"));
    EXPECT_EQ(doc.label("moshaver_caption"), QStringLiteral("مهندسين مشاور:"));
    EXPECT_EQ(doc.label("tarh_moshaver_name"), "Mehr Consultants");
    EXPECT_EQ(doc.label("rosta"), "village 1");
    EXPECT_EQ(doc.label("movafeg"), QStringLiteral("تفاهمنامه"));
    EXPECT_TRUE(fullyFilled(doc));

    // Two counties and two villages, yet the person's cover uses the singular captions. The lists
    // are still printed joined by '-'.
    s = sourceOf(person, {"county A", "county B"});
    s.filters.rosta = QStringList{"village 2", "village 9"};
    doc = agreementCover(db(), s, agreementKind(QStringLiteral("موافقتنامه/تفاهم نامه")));
    EXPECT_EQ(doc.label("mozo_caption"), QStringLiteral("موضوع قرارداد:"));
    EXPECT_EQ(doc.label("tarh_caption"), QStringLiteral("تهيه طرح هادي روستاي:"));
    EXPECT_EQ(doc.label("city_caption"), QStringLiteral("از توابع شهرستان:"));
    EXPECT_EQ(doc.label("moshaver_caption"), QStringLiteral("مهندس مشاور:"));
    EXPECT_EQ(doc.label("tarh_moshaver_name"), "Sara Karimi");
    EXPECT_EQ(doc.label("rosta"), "village 2-village 9");
    EXPECT_EQ(doc.label("city"), "county A-county B");

    // Without a contractor the cover names none and takes neither kind's wording:
    // its places are named by the lists, as on page 2.
    s = sourceOf(nobody, {"county A"});
    s.filters.rosta = QStringList{"village 2", "village 9"};
    doc = agreementCover(db(), s, agreementKind("x"));
    EXPECT_EQ(doc.label("tarh_moshaver_name"), QString());
    EXPECT_EQ(doc.label("moshaver_caption"), QString());
    // With no contractor, two villages make the village caption plural and one county keeps the
    // county caption singular.
    EXPECT_EQ(doc.label("tarh_caption"), QStringLiteral("تهيه طرح هادي روستاهاي:"));
    EXPECT_EQ(doc.label("city_caption"), QStringLiteral("از توابع شهرستان:"));

    user().clear();
    user().inputs = {QStringLiteral("x")};
    EXPECT_FALSE(report::runFill([&] { agreementCover(db(), sourceOf(company, {"county A"}), agreementKind("x")); }));
    EXPECT_EQ(user().messages.size(), 1u);
}

TEST_P(AgreementPagesTest, FeeSchedulePageNumberVariantAndUnspelledWords)
{
    // A local revision moves pages 12 to 16 back by five (12→7, 14→9, 16→11) and pages 32 to 35
    // back by eight. A boundary plan keeps the number it is given.
    EXPECT_EQ(middlePageNumber(QStringLiteral("بازنگري-موضعي"), 12), 7);
    EXPECT_EQ(middlePageNumber(QStringLiteral("بازنگري-موضعي"), 14), 9);
    EXPECT_EQ(middlePageNumber(QStringLiteral("بازنگري-موضعي"), 16), 11);
    for (int page : {32, 33, 34, 35})
        EXPECT_EQ(middlePageNumber(QStringLiteral("بازنگري-موضعي"), page), page - 8);
    for (int page : {12, 14, 16, 32, 35})
        EXPECT_EQ(middlePageNumber(study::boundaryPlan, page), page);

    // Local revision: template m_movafeghatname12, page 12 − 5 = 7, and a fee of 27.57 million =
    // 27,570,000 rials.
    const qint64 local = addStudy("county A", "village 1", "27.57", 0, QString(), QStringLiteral("بازنگري-موضعي"));
    Document doc = agreementFeeSchedule(db(), sourceOf(local, {"county A"}), agreementKind("x"));
    EXPECT_EQ(doc.name(), "m_movafeghatname12");
    EXPECT_EQ(doc.label("page_no"), "7");
    EXPECT_EQ(doc.label("mablagh"), "27,570,000");
    EXPECT_TRUE(fullyFilled(doc));

    // Boundary plan: the _1 template, page 12 unchanged, and 1,000,000 million = 10^12 rials. That
    // is beyond spelling, so the words stay empty rather than being asked.
    const qint64 boundary = addStudy("county B", "village 2", "1000000", 0, QString(), study::boundaryPlan);
    doc = agreementFeeSchedule(db(), sourceOf(boundary, {"county B"}), agreementKind("x"));
    EXPECT_EQ(doc.name(), "m_movafeghatname12_1");
    EXPECT_EQ(doc.label("page_no"), "12");
    EXPECT_EQ(doc.label("mablagh"), "1,000,000,000,000");
    EXPECT_EQ(doc.label("mablagh_horofi"), QString());
    EXPECT_TRUE(user().prompts.isEmpty()) << "page 12 never asks for the words";
}

TEST_P(AgreementPagesTest, PartiesNameSingularOrPluralAndTheContractorKind)
{
    const qint64 legal = addContractor(false), natural = addContractor(true);
    // Fills national id, company id, economic code and postal code on every contractor, so each
    // branch has a value to show.
    db().exec("UPDATE peymankaran SET nation = '0012345678', comp_shenase = '10101', comp_eghtesadi_cod = '4114', zipcode = '3813'");
    const qint64 company = addStudy("county A", "village 1", "1", legal);
    StudyLetterSource s = sourceOf(company, {"county A"});
    s.filters.rosta = QStringList{"village 1", "village 2"};
    Document doc = agreementParties(db(), s, agreementKind(QStringLiteral("تفاهم نامه")));
    // Captions follow the list lengths: one county is singular, two villages are plural.
    EXPECT_EQ(doc.label("city_caption"), QStringLiteral("شهرستان"));
    EXPECT_EQ(doc.label("rosta_caption"), QStringLiteral("روستا هاي"));
    EXPECT_EQ(doc.label("rosta"), "village 1-village 2");
    EXPECT_EQ(doc.label("party_caption"), QStringLiteral("مهندسين مشاور"));
    EXPECT_EQ(doc.label("id_caption"), QStringLiteral("با شناسه"));
    EXPECT_EQ(doc.label("id_no"), "10101");
    EXPECT_EQ(doc.label("eghtesadi_cod"), "4114");
    EXPECT_EQ(doc.label("zipcode"), "3813");
    // roz is expected as '120'. Each of kind_word1 to kind_word9 is expected to carry the
    // memorandum word for this answer.
    EXPECT_EQ(doc.label("roz"), "120");
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(doc.label(QStringLiteral("kind_word%1").arg(i)), QStringLiteral("تفاهمنامه")) << i;

    s = sourceOf(addStudy("county A", "village 1", "1", natural), {"county A", "county B"});
    s.filters.rosta = QStringList{"village 1"};
    user().clear();
    doc = agreementParties(db(), s, agreementKind(QStringLiteral("موافقتنامه/تفاهم نامه")));
    // Counts reversed: two counties give the plural, one village the singular. The person shows
    // the national code and no economic code.
    EXPECT_EQ(doc.label("city_caption"), QStringLiteral("شهرستان هاي"));
    EXPECT_EQ(doc.label("rosta_caption"), QStringLiteral("روستا"));
    EXPECT_EQ(doc.label("party_caption"), QStringLiteral("سرکار خانم/آقاي"));
    EXPECT_EQ(doc.label("id_caption"), QStringLiteral("با کد ملي"));
    EXPECT_EQ(doc.label("id_no"), "0012345678");
    EXPECT_EQ(doc.label("eghtesadi_cod"), QString());
    EXPECT_EQ(doc.label("kind_word9"), QStringLiteral("قرارداد"));
    EXPECT_TRUE(fullyFilled(doc));

    // Without a contractor the parties name none: neither a company's nor a person's wording.
    s = sourceOf(addStudy("county A", "village 3", "1", 0), {"county A"});
    user().clear();
    doc = agreementParties(db(), s, agreementKind(QStringLiteral("x")));
    for (const char *label : {"party_caption", "tarh_moshaver_name", "id_caption", "id_no", "eghtesadi_cod"})
        EXPECT_EQ(doc.label(label), QString()) << label;
}

TEST_P(AgreementPagesTest, ClosingPagesNumberByContractorAndShowItsOwnDetails)
{
    const qint64 legal = addContractor(false), natural = addContractor(true);
    // Account number, bank, father's name and company number go onto every contractor.
    db().exec("UPDATE peymankaran SET hesab_no = '0101-22', bank = 'Melli', father = 'Ali', comp_no = '5566'");
    const qint64 company = addStudy("county A", "village 1", "1", legal, QStringLiteral("استاني"));
    const qint64 person = addStudy("county A", "village 2", "1", natural);
    const qint64 nobody = addStudy("county A", "village 3", "1", 0);

    Document doc = agreementMoneyLaundering(db(), sourceOf(company, {"county A"}));
    // The money-laundering page is numbered 36 for the company study and for no contractor, and 34
    // for the person. hoghoghi is shown only with the company and haghighi only with the person.
    EXPECT_EQ(doc.label("page_no"), "36");
    EXPECT_TRUE(doc.isVisible("hoghoghi"));
    EXPECT_FALSE(doc.isVisible("haghighi"));
    EXPECT_EQ(doc.label("comp_no"), "5566");
    EXPECT_TRUE(fullyFilled(doc));
    doc = agreementMoneyLaundering(db(), sourceOf(person, {"county A"}));
    EXPECT_EQ(doc.label("page_no"), "34");
    EXPECT_FALSE(doc.isVisible("hoghoghi"));
    EXPECT_TRUE(doc.isVisible("haghighi"));
    EXPECT_EQ(doc.label("person_name"), "Sara Karimi");
    // Without a contractor neither kind's declaration is printed.
    doc = agreementMoneyLaundering(db(), sourceOf(nobody, {"county A"}));
    EXPECT_EQ(doc.label("page_no"), "36");
    EXPECT_FALSE(doc.isVisible("hoghoghi"));
    EXPECT_FALSE(doc.isVisible("haghighi"));

    // The bank page is numbered 38 for the company and 36 for the person, with a different moaven
    // label for each of these two studies.
    doc = agreementBankAccount(db(), sourceOf(company, {"county A"}));
    EXPECT_EQ(doc.label("page_no"), "38");
    EXPECT_EQ(doc.label("hesab_no"), "0101-22");
    EXPECT_EQ(doc.label("moaven"), QStringLiteral("معاون پشتيباني"));
    doc = agreementBankAccount(db(), sourceOf(person, {"county A"}));
    EXPECT_EQ(doc.label("page_no"), "36");
    EXPECT_EQ(doc.label("moaven"), QStringLiteral("معاون ذيحسابي"));
    doc = agreementUndertaking(db(), sourceOf(person, {"county A"}));
    EXPECT_EQ(doc.label("page_no"), "37");
    EXPECT_EQ(doc.label("father"), "Ali");
    EXPECT_TRUE(user().prompts.isEmpty());

    // A local revision asks, offering the computed number.
    const qint64 local = addStudy("county A", "village 4", "1", natural, QString(), QStringLiteral("بازنگري-موضعي"));
    // For a local revision the page number is asked, with the computed one offered. nullopt keeps
    // 34, and '22' replaces the undertaking's number.
    user().inputs = {std::nullopt, QStringLiteral("22")};
    EXPECT_EQ(agreementMoneyLaundering(db(), sourceOf(local, {"county A"})).label("page_no"), "34");
    EXPECT_EQ(agreementUndertaking(db(), sourceOf(local, {"county A"})).label("page_no"), "22");
    EXPECT_EQ(user().prompts, (QStringList{QStringLiteral("شماره صفحه"), QStringLiteral("شماره صفحه")}));
    EXPECT_EQ(agreementConflictOfInterest(db(), sourceOf(local, {"county A"})).label("page_no"), "25");
    user().clear();
    // The coefficients page prompts once. '1.08' is printed as typed in zarib_tadil, and the page
    // is numbered 9.
    user().inputs = {QStringLiteral("1.08")};
    doc = agreementCoefficients(db(), sourceOf(local, {"county A"}), agreementKind("x"));
    EXPECT_EQ(doc.label("page_no"), "9");
    EXPECT_EQ(doc.label("zarib_tadil"), "1.08");
    EXPECT_EQ(user().prompts, QStringList{QStringLiteral("ضريب تعديل")});
}

// Prompts come in a fixed order. The key-people page asks a font size, then five people. The
// capacity page asks field, capacity and a font size.
TEST_P(AgreementPagesTest, KeyPeopleAndCapacityPagesAskInTurn)
{
    const qint64 legal = addContractor(false);
    addStudy("county A", "village 2", "30.08", legal);
    const qint64 id = addStudy("county A", "village 1", "27.57", legal, QString(), QStringLiteral("بازنگري-موضعي"));
    // '13' answers the font prompt, and P1 to P5 fill the five role labels in prompt order.
    user().inputs = {QStringLiteral("13"), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
                     QStringLiteral("P5")};
    Document doc = agreementKeyPeople(db(), sourceOf(id, {"county A"}), agreementKind("x"));
    EXPECT_EQ(user().prompts, (QStringList{"اندازه فونت نام روستا", "مدير پروژه", "کارشناس مطالعات و برنامه ريزي", "کارشناس طراحي", "کارشناس طرح تفصيلي", "کارشناس جي آي اس"}));
    EXPECT_EQ((QStringList{doc.label("modir_project"), doc.label("karshenas_barname"), doc.label("karshenas_tarahi"),
                           doc.label("karshenas_tafsili"), doc.label("karshenas_gis")}),
              (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(doc.label("page_no"), "24");
    EXPECT_EQ(doc.label("tarh_moshaver_name"), "Mehr Consultants");

    user().clear();
    // nullopt accepts the default field text, and '3' is the capacity printed as scale.
    user().inputs = {std::nullopt, QStringLiteral("3")};
    doc = agreementCapacity(db(), sourceOf(id, {"county A"}), agreementKind("x"), true);
    EXPECT_EQ(user().prompts, (QStringList{"گرايش مشاور", "ظرفيت", "اندازه فونت نام روستا"}));
    EXPECT_EQ(doc.label("field"), QStringLiteral("مطالعات جغرافيايي و برنامه ريزي فضايي"));
    EXPECT_EQ(doc.label("scale"), "3");
    EXPECT_EQ(doc.label("page_no"), "26");
    // The fee sums both county A studies, 57.65 million rials, although the chosen study alone is
    // 27.57.
    EXPECT_EQ(doc.label("mablagh"), "57,650,000");
    EXPECT_EQ(doc.label("mablagh_horofi"), QStringLiteral(" پنجاه و هفت ميليون و  ششصد و پنجاه هزار ريال"));
    EXPECT_TRUE(fullyFilled(doc));
    // false selects m_movafeghatname35, numbered 27, which has no fee label at all.
    doc = agreementCapacity(db(), sourceOf(id, {"county A"}), agreementKind("x"), false);
    EXPECT_EQ(doc.name(), "m_movafeghatname35");
    EXPECT_EQ(doc.label("page_no"), "27");
    EXPECT_FALSE(doc.hasLabel("mablagh"));
}

TEST_P(AgreementPagesTest, RestOfTheAgreementOpensItsProgramDocument)
{
    borvinat_src &w = windows::get<borvinat_src>();
    w.prepare();
    // Only agreementDocuments[1] gets a stored row, as a .docx holding known bytes.
    db().exec("INSERT INTO zamaem (cmt, ramz, pictype, pic) VALUES (?, '', '.docx', ?)",
              {agreementDocuments[1], QByteArray("revision pages")});
    for (int i = 0; i < agreementDocuments.size(); ++i) {
        SCOPED_TRACE(i);
        user().clear();
        // Item 16 + i opens agreementDocuments[i]. When the document is stored, its bytes are
        // written to a .docx file that is opened; otherwise only noAgreementDocumentMessage is
        // shown.
        w.agreementItems[16 + i]->trigger();
        if (i == 1) {
            ASSERT_EQ(user().opened.size(), 1);
            EXPECT_TRUE(user().opened.front().endsWith(".docx"));
            QFile copy(user().opened.front());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), "revision pages");
            EXPECT_TRUE(user().messages.empty());
        } else {
            EXPECT_TRUE(user().opened.isEmpty());
            EXPECT_EQ(user().messageTexts(), QStringList{noAgreementDocumentMessage});
        }
    }
}

TEST_P(AgreementPagesTest, SelectionMinutesTakeTheFirstPictureFoundByDescription)
{
    const qint64 id = addStudy("county A", "village 1", "1", addContractor(false), QString(), QStringLiteral("بازنگري-موضعي"));
    // Builds a PNG of the given width, so the test can tell by width which picture the page took.
    auto png = [](int width) {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    auto attach = [&](const QString &description, const QByteArray &content) {
        db().exec("INSERT INTO borvinat_pic (borvinat_id, cmt, pictyp, pic) VALUES (?, ?, '.png', ?)", {id, description, content});
    };
    Document doc = agreementSelectionMinutes(db(), sourceOf(id, {"county A"}));
    // With no picture the image is null, but the page still fills. It is numbered 11 for a local
    // revision.
    EXPECT_TRUE(doc.image("pic").isNull());
    EXPECT_EQ(doc.label("page_no"), "11");
    EXPECT_EQ(doc.label("tarh_moshaver_name"), "Mehr Consultants");

    // Adding a picture under an earlier description in selectionMinutesPictures replaces the
    // current one: [2] gives width 30, then [1] gives 20, and a valid [0] gives 10. Bytes that are
    // no picture under [0] are skipped in favour of [1].
    attach(selectionMinutesPictures[2], png(30));
    EXPECT_EQ(agreementSelectionMinutes(db(), sourceOf(id, {"county A"})).image("pic").width(), 30);
    attach(selectionMinutesPictures[1], png(20));
    EXPECT_EQ(agreementSelectionMinutes(db(), sourceOf(id, {"county A"})).image("pic").width(), 20);
    // A file that is no picture is passed over.
    attach(selectionMinutesPictures[0], QByteArray("not a picture"));
    EXPECT_EQ(agreementSelectionMinutes(db(), sourceOf(id, {"county A"})).image("pic").width(), 20);
    attach(selectionMinutesPictures[0], png(10));
    doc = agreementSelectionMinutes(db(), sourceOf(id, {"county A"}));
    EXPECT_EQ(doc.image("pic").width(), 10);
    EXPECT_TRUE(fullyFilled(doc));
}

TEST_P(AgreementPagesTest, SummaryListsEachStudyOnceWithItsCoefficients)
{
    const qint64 legal = addContractor(false), natural = addContractor(true);
    const qint64 first = addStudy("county A", "village 1", "27.57", legal);
    const qint64 second = addStudy("county A", "village 2", "30.08", natural);
    addStudy("county B", "village 3", "99", natural);
    // The second study gets its own code ending in 654321, area 45 and population 200. The first
    // gets area 0 and population 1000.
    db().exec("UPDATE borvinat SET cod = '22654321', masahat = '45', jamiyat = '200' WHERE id = ?", {second});
    db().exec("UPDATE borvinat SET masahat = '0', jamiyat = '1000' WHERE id = ?", {first});
    // Villages sharing the studies' last six code characters; the exact code wins.
    const QString insert = "INSERT INTO abadiha (ostan, city, rosta, cod, zaribDori, zaribMantaghe) VALUES ('o', 'c', 'v', ?, ?, ?)";
    // 99123456 is inserted before 11123456, yet the first study's exact code 11123456 is chosen,
    // giving 1.2 and 1.1.
    db().exec(insert, {"99123456", 1.5, 1.5});
    db().exec(insert, {"11123456", 1.2, 1.1});
    // No village has code 22654321. Of the two ending in 654321, the one inserted first, 88654321,
    // supplies 1.3.
    db().exec(insert, {"88654321", 1.3, 0.9});
    db().exec(insert, {"77654321", 1.7, 0.7});

    const ResultSet rows = agreementSummaryRows(db(), sourceOf(first, {"county A"}).filters);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, "zarib_dori").toString(), "1.2");
    EXPECT_EQ(rows.value(0, "zarib_mantaghe").toString(), "1.1");
    EXPECT_EQ(rows.value(1, "zarib_dori").toString(), "1.3");  // the first by id of the pattern
    // Area 0 falls in no size band, so zaribbozorgi is empty. Area 45 gives 1.1.
    EXPECT_EQ(rows.value(0, "zaribbozorgi").toString(), QString());  // an area in no band
    EXPECT_EQ(rows.value(1, "zaribbozorgi").toString(), "1.1");
    // The second study's derived fees are 23.972 with influence and 20.299 without. The first
    // study's x_ba must equal study::baseFee for 'plan' with influence at population 1000.
    EXPECT_EQ(rows.value(1, "x_ba").toString(), "23.972");
    EXPECT_EQ(rows.value(1, "x_bi").toString(), "20.299");
    EXPECT_EQ(rows.value(0, "x_ba").toString(),
              study::baseFee(QStringLiteral("plan"), study::FeeKind::WithInfluence, 1000).plain());
    EXPECT_EQ(rows.value(0, "tarh_moshaver_name2").toString(), "Mehr Consultants");
    EXPECT_EQ(rows.value(1, "tarh_moshaver_name2").toString(), "Sara Karimi");

    const Document doc = agreementSummary(db(), sourceOf(first, {"county A"}));
    EXPECT_EQ(doc.rows().size(), 2);
    // Totals: ba is 27.57 + 30.08 = 57.65, and bi is 1 + 1 = 2, since addStudy stores '1' without
    // influence.
    EXPECT_EQ(doc.label("ba"), "57.65");
    EXPECT_EQ(doc.label("bi"), "2");
    EXPECT_EQ(doc.label("page_no"), "37");
    EXPECT_TRUE(fullyFilled(doc));
    EXPECT_EQ(doc.layout().front().pageLayout.orientation(), QPageLayout::Landscape);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgreementPagesTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });

// Renders each template with the BV_RENDER_TEMPLATE program to PNG at 20 dpi and checks that it is
// a single A4 page.
TEST(AgreementTemplates, RenderOnTheirPaper)
{
    QTemporaryDir dir;
    for (const char *name : {"m_movafeghatname1", "m_movafeghatname3", "m_movafeghatname3_1", "m_movafeghatname12",
                             "m_movafeghatname12_1", "m_movafeghatname2", "m_movafeghatname4", "m_movafeghatname14",
                             "m_frm_moshaver_tehran", "m_movafeghatname32", "m_movafeghatname33", "m_movafeghatname34", "m_movafeghatname35", "m_movafeghatname36", "m_movafeghatname37", "m_movafeghatname38", "m_movafeghatname39"}) {
        SCOPED_TRACE(name);
        const QString prefix = dir.filePath(QString::fromLatin1(name));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // Child output is forwarded to the test's own channels. The template name, output prefix
        // and resolution are passed as arguments.
        p.start(QStringLiteral(BV_RENDER_TEMPLATE), {QString::fromLatin1(name), "--png", prefix, "--dpi", "20"});
        // Waits at most 60 seconds. A timeout or a nonzero exit code aborts the whole test.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0);
        // A4 is about 8.27 by 11.69 inches, so at 20 dpi it comes to 165 by 234 pixels.
        // m_movafeghatname37 is the landscape one.
        EXPECT_EQ(QImage(prefix + "-1.png").size(),
                  std::string(name) == "m_movafeghatname37" ? QSize(234, 165) : QSize(165, 234));
        // A second page file would mean the template spilled onto two pages.
        EXPECT_FALSE(QFile::exists(prefix + "-2.png"));
    }
}
