/*
 * Fills the agreement's pages, one Document each, from a template loaded with the chosen study's
 * row and then labelled from its contractor, the browser's filters, sums over the filtered
 * studies, and answers asked of the user. Most builders start from pageDocument, which also writes
 * the agreement kind's title and sentence words. The selection minutes, conflict-of-interest,
 * summary and closing pages load their templates without those kind labels. Middle pages take
 * their number from middlePageNumber, by plan type. Closing pages take theirs from
 * closingPageNumber, by contractor kind and plan type. agreementBundle calls the builders in print
 * order, so every question reaches the user in that order.
 */
#include "borvinat_agreement_pages.h"

#include "borvinat_agreement.h"
#include "borvinat_fee.h"
#include "borvinat_record.h"
#include "contractor_kinds.h"
#include "fillsteps.h"
#include "text.h"

#include <QHash>
#include <QImage>

namespace bv::studies {

using report::Document;
using report::textOf;

namespace {

// A label the template lacks is skipped, so one call can serve templates that carry only some of
// the labels; the direct setLabel calls elsewhere do not check hasLabel first.
void setEach(Document &doc, const QStringList &labels, const QString &text)
{
    for (const QString &l : labels)
        if (doc.hasLabel(l))
            doc.setLabel(l, text);
}

// The answer as the title `movafeg`; the sentences `movafeg2` and `movafeg3`
// name the document by its word.
void setKind(Document &doc, const AgreementKind &kind)
{
    // The title prints the answer exactly as the user typed it, while the two sentence labels get
    // one of word()'s two fixed words, chosen by the memorandum flag alone.
    setEach(doc, {QStringLiteral("movafeg")}, kind.answer);
    setEach(doc, {QStringLiteral("movafeg2"), QStringLiteral("movafeg3")}, kind.word());
}

// The lookup list naming each official a page shows.
QString officialList(const QString &label)
{
    // A function-local static, built once on the first call; each page label maps to the text
    // roleName resolves to the person currently holding that role.
    static const QHash<QString, QString> lists = {
        {"modirkol", QStringLiteral("مدير کل زلمرکان استان")},
        {"karshenas_fani", QStringLiteral("کارشناس مسئول فني و مطالعات")},
        {"moaven_omran", QStringLiteral("معاون عمران روستايي")},
        {"moa_omran_post", QStringLiteral("عنوان پست معاون عمران روستايي")},
        {"karshenas_peyman", QStringLiteral("کارشناس مسئول امور پيمان ها")},
        {"raees_mali", QStringLiteral("رپيس امور مالي")},
        {"raees_hoghoghi", QStringLiteral("رپيس امور حقوقي")},
        {"moaven_zihesabi", QStringLiteral("معاون ذيحسابي")},
        {"karshenas_naghshe", QStringLiteral("کارشناس نقشه برداري")},
        {"karshenas_archive", QStringLiteral("کارشناس آرشيو فني")},
    };
    // A label missing from the table yields an empty QString, which is then passed to roleName as
    // is.
    return lists.value(label);
}

// Provincial and national credit carry no deductions or guarantee clauses.
bool isAllocatedCredit(const Row &study)
{
    // Trimmed so that padding in the stored column cannot hide a match; any other source, an empty
    // one included, counts as not allocated and keeps the deduction and guarantee clauses visible.
    const QString source = textOf(study, QStringLiteral("tamin_loc")).trimmed();
    return source == QStringLiteral("استاني") || source == QStringLiteral("ملي");
}

Document pageDocument(const QString &name, const Row &study, const AgreementKind &kind)
{
    // setKind runs after the template is filled from the study, so its texts replace anything the
    // fill put on the same labels.
    Document doc = Document::loadFilled(name, study);
    setKind(doc, kind);
    return doc;
}

void askPlacesFont(Document &doc)
{
    // The places label's size is asked with 14 offered as the default answer; the village question
    // below offers no default.
    report::askFontSize(doc, {QStringLiteral("places")}, QStringLiteral("Font Size"), QStringLiteral("اندازه فونت روستا و شهر"),
                        QStringLiteral("14"));
}

void askVillageFont(Document &doc)
{
    report::askFontSize(doc, {QStringLiteral("rosta")}, QStringLiteral("Font Size Rosta"), QStringLiteral("اندازه فونت نام روستا"));
}

// The fee in words: spelled, or asked when beyond the spelled range.
QString feeWords(const FeeText &fee)
{
    // When the amount is beyond what GetNum spells, the user is asked for the words, with the
    // grouped digits offered as the default answer.
    return fee.spelled ? fee.words : report::ask(QStringLiteral("Mablagh Horofi"), QStringLiteral("مبلغ قرارداد بحروف"), fee.digits);
}

// Each column name serves both as the page label and as the contractor field read into it.
void setContractorColumns(Document &doc, const Row &contractor, std::initializer_list<const char *> columns)
{
    for (const char *column : columns)
        doc.setLabel(QString::fromLatin1(column), textOf(contractor, QString::fromLatin1(column)));
}

// A list's entries joined, and whether it names more than one.
// A list of one entry is named in the singular; no list, or several entries, in the plural.
bool oneEntry(const std::optional<QStringList> &entries)
{
    // Example: a list holding one village gives true, so the caption is singular; two villages, an
    // empty list, or no list at all (nullopt) all give false, and the caption is plural.
    return entries && entries->size() == 1;
}

}  // namespace

// Example: legal page 36 prints as 34 for a natural person and as 36 for a company. Only for a
// local revision is the user asked, with that computed number offered as the default.
QString closingPageNumber(const Row &study, const Row &contractor, int legalPage)
{
    const QString computed = QString::number(isNaturalPerson(contractor) ? legalPage - 2 : legalPage);
    if (textOf(study, QStringLiteral("tarh_typ")).trimmed() != study::localRevision)
        return computed;
    return report::ask(QStringLiteral("Page Number"), QStringLiteral("شماره صفحه"), computed);
}

// Only a local revision renumbers, and only the pages listed; every other page and plan type keeps
// the number it was given, so a local revision's page 14 prints as 9 while its page 20 stays 20.
int middlePageNumber(const QString &planType, int page)
{
    if (planType.trimmed() != study::localRevision)
        return page;
    switch (page) {
    case 12: return 7;
    case 14: return 9;
    case 16: return 11;
    // Pages 32 to 35 move back by eight, so page 33 prints as 25.
    case 32: case 33: case 34: case 35: return page - 8;
    default: return page;
    }
}

namespace {
// A page after the annexes: its template filled from the study, and its number.
Document closingPage(const QString &templateName, const Row &study, const Row &contractor, int legalPage)
{
    // Loaded without pageDocument, so closing pages carry no kind labels; only the page number is
    // added here.
    Document doc = Document::loadFilled(templateName, study);
    doc.setLabel(QStringLiteral("page_no"), closingPageNumber(study, contractor, legalPage));
    return doc;
}
}  // namespace

AgreementKind agreementKind(const QString &answer)
{
    // The answer is normalized only for the comparison, and both accepted spellings, with and
    // without the space, set memorandum; any other answer yields an agreement, while the raw
    // answer is kept for printing.
    const QString kind = normalizeInput(answer);
    return {answer, kind == QStringLiteral("تفاهم نامه") || kind == QStringLiteral("تفاهمنامه")};
}

AgreementKind askAgreementKind()
{
    // The default answer names both choices, for the user to keep one of them.
    return agreementKind(report::ask(QStringLiteral("Movafeghat Or Tafahom"), QStringLiteral("موافقتنامه يا تفاهم نامه"),
                                     QStringLiteral("موافقتنامه/تفاهم نامه")));
}

Money agreementRials(const Db &db, const StudyLetterSource &source)
{
    // withInfluence is nullopt when no study matches, or when every matching fee is NULL; only
    // then is the user asked.
    if (const std::optional<Money> sum = agreementFee(db, source.filters).withInfluence)
        return millionRials(*sum);
    const NumberReading typed =
        readNumber(report::ask(QStringLiteral("Mablagh"), QStringLiteral("مبلغ قرارداد"), QStringLiteral("0")),
                   Grouping::Allowed);
    // An unreadable answer throws, which stops this page and, inside agreementBundle, every page
    // before anything is printed.
    if (!typed.ok())
        throw report::FillError(typed.message(QStringLiteral("مبلغ قرارداد")));
    // A typed amount is taken as rials already and is not passed through millionRials, unlike the
    // summed fee.
    return typed.value.toMoney();
}

Document agreementFeePage(const Db &db, const StudyLetterSource &source, const AgreementKind &kind, bool withNames)
{
    const Row &s = source.study;
    // The withNames template is the one whose officials' labels the longer role list below fills.
    Document doc = pageDocument(withNames ? QStringLiteral("m_movafeghatname3_1") : QStringLiteral("m_movafeghatname3"), s, kind);
    const Row contractor = study::studyContractor(db, s);
    // With no contractor the captions are left empty; a natural person is captioned as the
    // consultant engineer, a company by its representative.
    setEach(doc, {QStringLiteral("moshaver_caption"), QStringLiteral("moshaver_caption2")},
            contractor.isEmpty()          ? QString()
            : isNaturalPerson(contractor) ? QStringLiteral("مهندس مشاور")
                                          : QStringLiteral("نماينده مهندس مشاور"));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    for (const char *column : {"adr", "phone", "mobile"})
        doc.setLabel(QString::fromLatin1(column), textOf(contractor, QString::fromLatin1(column)));

    // agreementRials can ask a question. The bundle calls it for both fee pages and for the
    // capacity page with fee, so with no matching study the amount may be asked up to three times.
    const FeeText fee = feeText(agreementRials(db, source));
    doc.setLabel(QStringLiteral("mablagh"), fee.digits);
    doc.setLabel(QStringLiteral("mablagh_horofi"),
                 fee.spelled ? fee.words
                             : report::ask(QStringLiteral("Mablagh Horofi"), QStringLiteral("مبلغ قرارداد بحروف"), fee.digits));

    // Deductions and the guarantee clause are hidden for provincial or national credit. The
    // memorandum note shows only for a memorandum, and the mozeie block shows only for a local
    // revision.
    const bool allocated = isAllocatedCredit(s);
    doc.setVisible(QStringLiteral("kosurat"), !allocated);
    doc.setVisible(QStringLiteral("zemanat"), !allocated);
    doc.setVisible(QStringLiteral("tafahom_note"), kind.memorandum);
    doc.setVisible(QStringLiteral("mozeie"), textOf(s, QStringLiteral("tarh_typ")).trimmed() == study::localRevision);

    // The director-general is named on both variants; the seven other officials appear only on the
    // withNames page, each resolved through officialList and roleName.
    QStringList roles = {QStringLiteral("modirkol")};
    if (withNames)
        roles << QStringLiteral("karshenas_fani") << QStringLiteral("moaven_omran") << QStringLiteral("moa_omran_post")
              << QStringLiteral("karshenas_peyman") << QStringLiteral("raees_mali") << QStringLiteral("raees_hoghoghi")
              << QStringLiteral("moaven_zihesabi");
    for (const QString &label : roles)
        doc.setLabel(label, report::roleName(db, officialList(label)));
    return doc;
}

Document agreementCover(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    const Row &s = source.study;
    Document doc = pageDocument(QStringLiteral("m_movafeghatname1"), s, kind);
    // Asked first, so on the cover the font question comes before any other.
    askPlacesFont(doc);
    doc.setLabel(QStringLiteral("mozo_caption"), kind.memorandum ? QStringLiteral("موضوع:") : QStringLiteral("موضوع قرارداد:"));
    // A company's cover names villages and counties in the plural, however many;
    // a person's in the singular. Without a contractor the lists decide, as on page 2.
    const Row contractor = study::studyContractor(db, s);
    const bool natural = isNaturalPerson(contractor);
    const BorvinatFilters &f = source.filters;
    const bool oneVillage = contractor.isEmpty() ? oneEntry(f.rosta) : natural;
    const bool oneCounty = contractor.isEmpty() ? oneEntry(f.city) : natural;
    doc.setLabel(QStringLiteral("tarh_caption"), oneVillage ? QStringLiteral("تهيه طرح هادي روستاي:") : QStringLiteral("تهيه طرح هادي روستاهاي:"));
    doc.setLabel(QStringLiteral("city_caption"), oneCounty ? QStringLiteral("از توابع شهرستان:") : QStringLiteral("از توابع شهرستان هاي:"));
    // Without a contractor, the consultant caption is left empty, matching the empty name that
    // studyContractorName is then given.
    doc.setLabel(QStringLiteral("moshaver_caption"), contractor.isEmpty() ? QString()
                                                     : natural            ? QStringLiteral("مهندس مشاور:")
                                                                          : QStringLiteral("مهندسين مشاور:"));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    // Both lists are printed joined whatever their length, and the singular or plural captions
    // above decide how they read.
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(f.rosta));
    doc.setLabel(QStringLiteral("city"), report::joinedList(f.city));
    return doc;
}

Document agreementParties(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    const Row &s = source.study;
    Document doc = pageDocument(QStringLiteral("m_movafeghatname2"), s, kind);
    askPlacesFont(doc);
    // Nine numbered labels, kind_word1 to kind_word9, each take the document's word; the
    // template's sentences use these instead of the movafeg labels.
    for (int i = 1; i <= 9; ++i)
        doc.setLabel(QStringLiteral("kind_word%1").arg(i), kind.word());
    const Row contractor = study::studyContractor(db, s);
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    // Every caption and identifier is cleared without a contractor, so no template text is left
    // beside an empty name.
    if (contractor.isEmpty()) {
        for (const char *label : {"party_caption", "id_caption", "id_no", "eghtesadi_cod"})
            doc.setLabel(QString::fromLatin1(label), QString());
    } else if (isNaturalPerson(contractor)) {
        doc.setLabel(QStringLiteral("party_caption"), QStringLiteral("سرکار خانم/آقاي"));
        doc.setLabel(QStringLiteral("id_caption"), QStringLiteral("با کد ملي"));
        doc.setLabel(QStringLiteral("id_no"), textOf(contractor, QStringLiteral("nation")));
        doc.setLabel(QStringLiteral("eghtesadi_cod"), QString());
    } else {
        doc.setLabel(QStringLiteral("party_caption"), QStringLiteral("مهندسين مشاور"));
        doc.setLabel(QStringLiteral("id_caption"), QStringLiteral("با شناسه"));
        doc.setLabel(QStringLiteral("id_no"), textOf(contractor, QStringLiteral("comp_shenase")));
        doc.setLabel(QStringLiteral("eghtesadi_cod"), textOf(contractor, QStringLiteral("comp_eghtesadi_cod")));
    }
    setContractorColumns(doc, contractor, {"zipcode"});
    const BorvinatFilters &f = source.filters;
    // Unlike the cover, this page always decides singular or plural by the filter lists, whatever
    // the contractor kind.
    doc.setLabel(QStringLiteral("city_caption"), oneEntry(f.city) ? QStringLiteral("شهرستان") : QStringLiteral("شهرستان هاي"));
    doc.setLabel(QStringLiteral("rosta_caption"), oneEntry(f.rosta) ? QStringLiteral("روستا") : QStringLiteral("روستا هاي"));
    doc.setLabel(QStringLiteral("city"), report::joinedList(f.city));
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(f.rosta));
    doc.setLabel(QStringLiteral("roz"), QStringLiteral("120"));
    // Only the director-general is named on this page, looked up the same way as on the fee page.
    doc.setLabel(QStringLiteral("modirkol"), report::roleName(db, officialList(QStringLiteral("modirkol"))));
    return doc;
}

Document agreementAnnex(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    Document doc = pageDocument(QStringLiteral("m_movafeghatname4"), source.study, kind);
    askPlacesFont(doc);
    // The contractor is looked up once here, and the name is written to both labels the annex
    // prints it under.
    const QString name = studyContractorName(study::studyContractor(db, source.study));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), name);
    doc.setLabel(QStringLiteral("tarh_moshaver_name2"), name);
    doc.setLabel(QStringLiteral("city"), report::joinedList(source.filters.city));
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(source.filters.rosta));
    return doc;
}

Document agreementCoefficients(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    const Row &s = source.study;
    Document doc = pageDocument(QStringLiteral("m_movafeghatname14"), s, kind);
    // For a local revision, page 14 prints as 9.
    doc.setLabel(QStringLiteral("page_no"), QString::number(middlePageNumber(textOf(s, QStringLiteral("tarh_typ")), 14)));
    // The user is asked for the coefficient, with the database's current value offered as the
    // default answer.
    doc.setLabel(QStringLiteral("zarib_tadil"),
                 report::ask(QStringLiteral("Zarib Tadil"), QStringLiteral("ضريب تعديل"), study::adjustmentCoefficient(db)));
    return doc;
}

Document agreementSelectionMinutes(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    // Loaded without pageDocument, so this page carries no kind labels.
    Document doc = Document::loadFilled(QStringLiteral("m_frm_moshaver_tehran"), s);
    doc.setLabel(QStringLiteral("page_no"), QString::number(middlePageNumber(textOf(s, QStringLiteral("tarh_typ")), 16)));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(study::studyContractor(db, s)));
    // The descriptions are tried in list order, and each description's attachments by id. The
    // first attachment that decodes to an image is placed, and the page returns at once. Rows
    // whose bytes do not decode are skipped, and if none decodes, the page is left without a
    // picture.
    for (const QString &description : selectionMinutesPictures)
        for (const Row &r : db.rows(QStringLiteral("SELECT pic FROM borvinat_pic WHERE borvinat_id = ? AND cmt = ? ORDER BY id"),
                                    {s.value(QStringLiteral("id")), description})) {
            const QImage image = QImage::fromData(r.value(QStringLiteral("pic")).toByteArray());
            if (!image.isNull()) {
                doc.setImage(QStringLiteral("pic"), image);
                return doc;
            }
        }
    return doc;
}

Document agreementKeyPeople(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    const Row &s = source.study;
    Document doc = pageDocument(QStringLiteral("m_movafeghatname32"), s, kind);
    askVillageFont(doc);
    // Each entry pairs a page label with the question's English key and its Persian prompt.
    const std::pair<const char *, std::pair<QString, QString>> people[] = {
        {"modir_project", {QStringLiteral("Project Modir"), QStringLiteral("مدير پروژه")}},
        {"karshenas_barname", {QStringLiteral("Borvinat Karshenas"), QStringLiteral("کارشناس مطالعات و برنامه ريزي")}},
        {"karshenas_tarahi", {QStringLiteral("Tarahi Karshenas"), QStringLiteral("کارشناس طراحي")}},
        {"karshenas_tafsili", {QStringLiteral("Tafsili Karshenas"), QStringLiteral("کارشناس طرح تفصيلي")}},
        {"karshenas_gis", {QStringLiteral("GIS Karshenas"), QStringLiteral("کارشناس جي آي اس")}},
    };
    // Asked in the array's order, after the village font question, each offering "?" so that a
    // skipped answer prints a visible placeholder.
    for (const auto &[label, question] : people)
        doc.setLabel(QString::fromLatin1(label), report::ask(question.first, question.second, QStringLiteral("?")));
    doc.setLabel(QStringLiteral("page_no"), QString::number(middlePageNumber(textOf(s, QStringLiteral("tarh_typ")), 32)));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(study::studyContractor(db, s)));
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(source.filters.rosta));
    return doc;
}

Document agreementCapacity(const Db &db, const StudyLetterSource &source, const AgreementKind &kind, bool withFee)
{
    const Row &s = source.study;
    Document doc = pageDocument(withFee ? QStringLiteral("m_movafeghatname34") : QStringLiteral("m_movafeghatname35"), s, kind);
    // These pages have no title: `movafeg` stands in a sentence.
    doc.setLabel(QStringLiteral("movafeg"), kind.word());
    // Questions come in this order: field, capacity, village font size, and then, for the fee
    // variant only, possibly the amount and its words.
    doc.setLabel(QStringLiteral("field"), report::ask(QStringLiteral("Field"), QStringLiteral("گرايش مشاور"), QStringLiteral("مطالعات جغرافيايي و برنامه ريزي فضايي")));
    doc.setLabel(QStringLiteral("scale"), report::ask(QStringLiteral("scale"), QStringLiteral("ظرفيت"), QStringLiteral("1")));
    askVillageFont(doc);
    doc.setLabel(QStringLiteral("page_no"),
                 QString::number(middlePageNumber(textOf(s, QStringLiteral("tarh_typ")), withFee ? 34 : 35)));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(study::studyContractor(db, s)));
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(source.filters.rosta));
    // Only the fee variant reads the amount, so the page without fee never asks for it.
    if (withFee) {
        const FeeText fee = feeText(agreementRials(db, source));
        doc.setLabel(QStringLiteral("mablagh"), fee.digits);
        doc.setLabel(QStringLiteral("mablagh_horofi"), feeWords(fee));
    }
    return doc;
}

Document agreementConflictOfInterest(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = Document::loadFilled(QStringLiteral("m_movafeghatname33"), s);
    report::askFontSize(doc, {QStringLiteral("rosta")}, QStringLiteral("Font Size Rosta"), QStringLiteral("اندازه فونت نام روستا"));
    doc.setLabel(QStringLiteral("page_no"), QString::number(middlePageNumber(textOf(s, QStringLiteral("tarh_typ")), 33)));
    doc.setLabel(QStringLiteral("city"), report::joinedList(source.filters.city));
    doc.setLabel(QStringLiteral("rosta"), report::joinedList(source.filters.rosta));
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(study::studyContractor(db, s)));
    return doc;
}

Document agreementMoneyLaundering(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    const Row contractor = study::studyContractor(db, s);
    // Legal page 36 is passed in, which prints as 34 for a natural person.
    Document doc = closingPage(QStringLiteral("m_movafeghatname36"), s, contractor, 36);
    // Without a contractor neither kind's declaration.
    const bool natural = isNaturalPerson(contractor);
    // The company declaration needs a non-empty contractor row that is not a natural person; the
    // natural person's block follows isNaturalPerson alone.
    doc.setVisible(QStringLiteral("hoghoghi"), !contractor.isEmpty() && !natural);
    doc.setVisible(QStringLiteral("haghighi"), natural);
    // Every column is written whatever the contractor kind; the visibility set above decides which
    // block's fields are seen.
    setContractorColumns(doc, contractor, {"comp_name", "comp_no", "comp_dat", "comp_loc", "comp_shenase", "adr", "father",
                                           "birthday", "sh_no", "sodor", "nation", "zipcode", "mobile"});
    // Only a natural person's name goes on person_name; a company's stays empty here.
    doc.setLabel(QStringLiteral("person_name"), natural ? report::contractorName(contractor) : QString());
    return doc;
}

ResultSet agreementSummaryRows(const Db &db, const BorvinatFilters &filters)
{
    // The LEFT JOIN keeps studies without a contractor, with NULL contractor columns, and ordering
    // by id keeps the rows in a stable order.
    const Conditions c = agreementConditions(db.dialect(), filters);
    const ResultSet studies = db.select(
        QStringLiteral("SELECT borvinat.id, city, rosta, cod, jamiyat, masahat, tarh_typ, prot_mablagh, prot_mablagh_binofoz, "
                       "peymankaran.typ, peymankaran.fname, peymankaran.lname, peymankaran.comp_name FROM borvinat "
                       "LEFT JOIN peymankaran ON borvinat.peymankar_id = peymankaran.id WHERE ")
            + c.sql() + QStringLiteral(" ORDER BY borvinat.id"),
        c.values());
    ResultSet out;
    // The fourteen column names must stay in the same order as the fourteen values pushed for each
    // row below.
    out.columns = QStringList{"id", "city", "rosta", "cod", "jamiyat", "masahat", "zaribbozorgi", "x_ba", "x_bi",
                              "zarib_dori", "zarib_mantaghe", "tarh_moshaver_name2", "ba", "bi"};
    // One village per study, looked up once per code.
    QHash<QString, study::VillageCoefficients> villages;
    // A value yields nullopt when its text does not read as a number without grouping separators,
    // or when wholeValue gives none.
    auto wholeOf = [](const QVariant &v) -> std::optional<std::int64_t> {
        const NumberReading r = readNumber(v.toString(), Grouping::Refused);
        return r.ok() ? r.value.wholeValue() : std::nullopt;
    };
    for (int r = 0; r < studies.size(); ++r) {
        auto at = [&](const char *column) { return studies.value(r, QString::fromLatin1(column)); };
        const QString cod = at("cod").toString();
        // Studies that share a village code reuse the first lookup instead of querying again.
        if (!villages.contains(cod))
            villages.insert(cod, study::villageCoefficients(db, cod));
        const study::VillageCoefficients v = villages.value(cod);
        // The area coefficient of the other plan types, for every study.
        const std::optional<std::int64_t> area = wholeOf(at("masahat"));
        // The area coefficient is asked for an empty plan type, so each study gets the other plan
        // types' value whatever its own plan. A missing or unreadable area gives zero, which
        // prints as an empty cell.
        const Decimal a = area ? study::areaCoefficient(QString(), *area) : Decimal(0);
        const QString plan = at("tarh_typ").toString().trimmed();
        const std::optional<std::int64_t> population = wholeOf(at("jamiyat"));
        // A contractor row is rebuilt from the joined columns under the names contractorName
        // reads, so summary names match the other pages.
        Row contractor;
        for (const char *column : {"typ", "fname", "lname", "comp_name"})
            contractor.insert(QString::fromLatin1(column), at(column));
        out.rows.push_back({at("id"), at("city"), at("rosta"), cod, at("jamiyat"), at("masahat"),
                            a.isZero() ? QString() : a.plain(),
                            study::baseFee(plan, study::FeeKind::WithInfluence, population).plain(),
                            study::baseFee(plan, study::FeeKind::WithoutInfluence, population).plain(),
                            v.remoteness.plain(), v.province.plain(), report::contractorName(contractor),
                            Money::fromVariant(at("prot_mablagh")).plain(),
                            Money::fromVariant(at("prot_mablagh_binofoz")).plain()});
    }
    return out;
}

Document agreementSummary(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = Document::loadFilled(QStringLiteral("m_movafeghatname37"), s);
    doc.setLabel(QStringLiteral("zarib_tadil"),
                 report::ask(QStringLiteral("Zarib Tadil"), QStringLiteral("ضريب تعديل"), study::adjustmentCoefficient(db)));
    doc.setLabel(QStringLiteral("page_no"), closingPageNumber(s, study::studyContractor(db, s), 37));
    ResultSet rows = agreementSummaryRows(db, source.filters);
    // Both totals are summed from the rows before they are moved into the page, since rows is not
    // usable after the move.
    Money ba, bi;
    for (int r = 0; r < rows.size(); ++r) {
        ba = ba + Money::fromVariant(rows.value(r, QStringLiteral("ba")));
        bi = bi + Money::fromVariant(rows.value(r, QStringLiteral("bi")));
    }
    doc.setLabel(QStringLiteral("ba"), ba.grouped());
    doc.setLabel(QStringLiteral("bi"), bi.grouped());
    doc.setRows(std::move(rows));
    // This page names five officials, three of whom only the summary page asks officialList for.
    for (const char *label : {"karshenas_naghshe", "karshenas_archive", "karshenas_fani", "moaven_omran", "moa_omran_post"})
        doc.setLabel(QString::fromLatin1(label), report::roleName(db, officialList(QString::fromLatin1(label))));
    return doc;
}

Document agreementBankAccount(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    const Row contractor = study::studyContractor(db, s);
    Document doc = closingPage(QStringLiteral("m_movafeghatname39"), s, contractor, 38);
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    setContractorColumns(doc, contractor, {"hesab_no", "bank", "shobe"});
    // Only provincial credit names the support deputy; national credit and every other source name
    // the accounting deputy.
    doc.setLabel(QStringLiteral("moaven"), textOf(s, QStringLiteral("tamin_loc")).trimmed() == QStringLiteral("استاني")
                                               ? QStringLiteral("معاون پشتيباني")
                                               : QStringLiteral("معاون ذيحسابي"));
    return doc;
}

Document agreementUndertaking(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    const Row contractor = study::studyContractor(db, s);
    Document doc = closingPage(QStringLiteral("m_movafeghatname38"), s, contractor, 39);
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    setContractorColumns(doc, contractor, {"nation", "father"});
    return doc;
}

namespace {

// `boundaryVariant`: the boundary plan's own layout for that plan type.
Document feeSchedule(const Db &db, const StudyLetterSource &source, const AgreementKind &kind, bool boundaryVariant)
{
    const Row &s = source.study;
    const QString plan = textOf(s, QStringLiteral("tarh_typ"));
    // The boundary layout is used only when the caller allows it and the trimmed plan type is the
    // boundary plan; otherwise the general template is loaded.
    Document doc = pageDocument(boundaryVariant && plan.trimmed() == study::boundaryPlan
                                    ? QStringLiteral("m_movafeghatname12_1")
                                    : QStringLiteral("m_movafeghatname12"),
                                s, kind);
    // For a local revision, page 12 prints as 7.
    doc.setLabel(QStringLiteral("page_no"), QString::number(middlePageNumber(plan, 12)));
    // This page asks nothing: words it cannot spell, and the amount when no
    // study matches, stay empty for the fee page's own.
    const std::optional<Money> sum = agreementFee(db, source.filters).withInfluence;
    // Example: a sum of 57.65 prints as "57,650,000" with its words; with no matching study, both
    // labels get FeeText{}'s empty strings.
    const FeeText fee = sum ? feeText(millionRials(*sum)) : FeeText{};
    doc.setLabel(QStringLiteral("mablagh"), fee.digits);
    doc.setLabel(QStringLiteral("mablagh_horofi"), fee.words);
    return doc;
}

}  // namespace

Document agreementFeeSchedule(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    // The single page allows the boundary layout; the bundle calls feeSchedule directly with it
    // turned off.
    return feeSchedule(db, source, kind, true);
}

report::Bundle agreementBundle(const Db &db, const StudyLetterSource &source, const AgreementKind &kind)
{
    // Filled in print order, so the questions come in that order too; a page
    // that stops throws before anything reaches the printer.
    report::Bundle bundle;
    // The fee page comes twice, without and then with officials' names, and the capacity page
    // twice, with and then without the fee. The closing pages follow in the order money
    // laundering, summary, undertaking, then bank account.
    bundle.add(agreementCover(db, source, kind));
    bundle.add(agreementParties(db, source, kind));
    bundle.add(agreementFeePage(db, source, kind, false));
    bundle.add(agreementFeePage(db, source, kind, true));
    bundle.add(agreementAnnex(db, source, kind));
    bundle.add(feeSchedule(db, source, kind, false));
    bundle.add(agreementCoefficients(db, source, kind));
    bundle.add(agreementSelectionMinutes(db, source));
    bundle.add(agreementKeyPeople(db, source, kind));
    bundle.add(agreementConflictOfInterest(db, source));
    bundle.add(agreementCapacity(db, source, kind, true));
    bundle.add(agreementCapacity(db, source, kind, false));
    bundle.add(agreementMoneyLaundering(db, source));
    bundle.add(agreementSummary(db, source));
    bundle.add(agreementUndertaking(db, source));
    bundle.add(agreementBankAccount(db, source));
    return bundle;
}

}  // namespace bv::studies
