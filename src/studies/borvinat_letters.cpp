/*
 * Fills the study letters and minutes from report templates, one function per document. Each
 * function loads a template with the study's columns already placed through studyDocument. It then
 * asks the user for dates, numbers and wording through report::ask, sets the remaining labels and
 * fills the signatory names from officialRoles. The plain rules at the top compute amounts,
 * percentages, committee dates and status text without touching any document. paymentStatement
 * also writes the study's status back to the borvinat table. Documents that name the consultant
 * read the contractor through study::studyContractor, and some letters change their wording by
 * whether that contractor is a natural person.
 */
#include "borvinat_letters.h"

#include "borvinat_record.h"
#include "contractor_kinds.h"
#include "dates.h"
#include "fillsteps.h"
#include "layout.h"
#include "money.h"
#include "text.h"

#include <QHash>

namespace bv::studies {

using report::Document;
using report::textOf;

namespace {

qint64 idOf(const Row &study)
{
    return study.value(QStringLiteral("id")).toLongLong();
}

bool isSetDate(const QString &date)
{
    // A date counts as set only when it is neither blank nor the empty date mask.
    return !date.trimmed().isEmpty() && date != emptyDateMask;
}

const QString technicalOfficer = QStringLiteral("کارشناس مسئول فني و مطالعات");

// The signatory labels and the lookup list each one shows.
const QHash<QString, QString> &officialRoles()
{
    // The table is built once, on first use. Numbered copies of a signatory label map to the same
    // lookup list as their base label.
    static const QHash<QString, QString> roles = [] {
        QHash<QString, QString> r;
        for (const char *l : {"karshenas_fani", "karshenas_fani2"})
            r.insert(QString::fromLatin1(l), technicalOfficer);
        for (const char *l : {"moaven_omran", "moaven_omran2"})
            r.insert(QString::fromLatin1(l), QStringLiteral("معاون عمران روستايي"));
        for (const char *l : {"moa_omran_post", "moa_omran_post2", "moa_omran_post3"})
            r.insert(QString::fromLatin1(l), QStringLiteral("عنوان پست معاون عمران روستايي"));
        r.insert(QStringLiteral("modirkol"), QStringLiteral("مدير کل زلمرکان استان"));
        return r;
    }();
    return roles;
}

void setOfficials(Document &doc, const Db &db, const QStringList &labels)
{
    // Only the labels passed here are filled, each from the list its role maps to.
    report::setRoleNames(doc, db, labels, officialRoles());
}

void setAll(Document &doc, const QStringList &labels, const QString &text)
{
    for (const QString &l : labels)
        doc.setLabel(l, text);
}

// Copies of a label: "rosta" with 3 gives rosta, rosta2, rosta3.
QStringList copies(const QString &name, int count)
{
    // A count of 1 or less gives just the name itself.
    QStringList names{name};
    for (int i = 2; i <= count; ++i)
        names << name + QString::number(i);
    return names;
}

// The county and village lists as shown, in as many labels as the letter has.
void setPlaces(Document &doc, const BorvinatFilters &filters, int counties = 1, int villages = 1)
{
    // The whole filter list is shown in every copy. Letters with several place labels pass their
    // counts explicitly.
    setAll(doc, copies(QStringLiteral("city"), counties), report::joinedList(filters.city));
    setAll(doc, copies(QStringLiteral("rosta"), villages), report::joinedList(filters.rosta));
}

void askPlacesFont(Document &doc, const QString &defaultText = QStringLiteral("12"))
{
    // The prompt offers 12 by default; contractNotification passes 14.
    report::askPlaceFont(doc, {QStringLiteral("places")}, defaultText, true);
}

void askVillageFont(Document &doc)
{
    report::askFontSize(doc, {QStringLiteral("rosta")}, QStringLiteral("Font Size Rosta"),
                        QStringLiteral("اندازه فونت نام روستا"));
}

// A fresh copy of the template, filled from the study's columns.
Document studyDocument(const QString &name, const Row &study)
{
    Document doc = Document::loadFilled(name, study);
    // Only templates that have a cod label get the shortened village code; templates without one
    // are left alone.
    if (doc.hasLabel(QStringLiteral("cod")))
        doc.setLabel(QStringLiteral("cod"), report::shortVillageCode(textOf(study, QStringLiteral("cod"))));
    return doc;
}

const QStringList planIndicators = {
    QStringLiteral("جمعيت (نفر)"), QStringLiteral("مساحت محدوده طرح(هكتار)"), QStringLiteral("تعداد شاغلين(نفر)"),
    QStringLiteral("سرانه کل کاربريها (متر مربع)"), QStringLiteral("سرانه مسکوني (متر مربع)"),
};

}  // namespace

// ---- Plain rules ----

QString studyContractorName(const Row &contractor)
{
    return report::contractorName(contractor);
}

QString offeredAmount(const QVariant &millionRials)
{
    // Example: 12.5 million rials becomes 12500000. The result is a whole number because of the
    // rounding to 0 decimals.
    return (Decimal::fromVariant(millionRials) * 1000000).rounded(0).plain();
}

QString amountDue(const QString &amount, const QString &percentage)
{
    // Either operand failing to read makes the amount "?" instead of a number.
    const std::optional<Decimal> a = report::operand(amount), p = report::operand(percentage);
    if (!a || !p)
        return QStringLiteral("?");
    // Example: amount 12500000 and percentage 40 give 500000000 / 100 = 5000000, with no decimals.
    return (*a * *p).dividedBy(100, 0).plain();
}

QString percentageShown(const QString &percentage, bool twoDecimals)
{
    const std::optional<Decimal> p = report::operand(percentage);
    // A percentage that does not read is shown just as it was typed.
    if (!p)
        return percentage;
    if (!twoDecimals)
        return p->plain();
    // Pads to exactly two decimals. Example: 12.5 becomes "12.50", point at 2 and justified to
    // width 5, and a whole value with no point gets ".00".
    QString text = p->rounded(2).plain();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QStringLiteral(".00");
    return text.leftJustified(point + 3, QLatin1Char('0'));
}

QString statusText(const QString &stage, const QString &percentage)
{
    // Example: stage "S" with percentage "100" gives "S 100", which is the text writeStatus
    // stores.
    return stage + QLatin1Char(' ') + percentage;
}

QString latestCommitteeDate(const Row &study)
{
    // Committee dates are tried from the fourth meeting back to the first, so the latest one held
    // wins.
    for (const char *column : {"komitefani_dat4", "komitefani_dat3", "tarh_tasvib_dat", "komitefani_dat1"}) {
        const QString date = textOf(study, QString::fromLatin1(column));
        if (isSetDate(date))
            return date;
    }
    // With no committee date set, the empty date mask is returned, so the label shows as blank.
    return emptyDateMask;
}

std::optional<QString> meetingDateColumn(int meeting)
{
    // Meetings 1 to 4 map to the same columns that latestCommitteeDate reads. Any other number has
    // no stored date.
    switch (meeting) {
    case 1: return QStringLiteral("komitefani_dat1");
    case 2: return QStringLiteral("tarh_tasvib_dat");
    case 3: return QStringLiteral("komitefani_dat3");
    case 4: return QStringLiteral("komitefani_dat4");
    default: return std::nullopt;
    }
}

QString statusTooLongMessage(const QString &status)
{
    return QStringLiteral("وضعيت «%1» بيش از %2 حرف است").arg(status).arg(statusColumnLength);
}

void writeStatus(const Db &db, qint64 id, const QString &status)
{
    // One engine would cut it, another refuse it: neither is what was typed.
    if (status.size() > statusColumnLength)
        throw report::FillError(statusTooLongMessage(status));
    // The status text is written with bound parameters; the template stays untouched.
    db.exec(QStringLiteral("UPDATE borvinat SET status = ? WHERE id = ?"), {status, id});
}

// ---- The documents ----

Document paymentStatement(const Db &db, const StudyLetterSource &source, bool finalStage)
{
    const Row &s = source.study;
    // The final-stage statement uses the second template and preselects the final stage as its
    // default answer.
    Document doc = studyDocument(finalStage ? QStringLiteral("m_frm_haghozahme2") : QStringLiteral("m_frm_haghozahme"), s);
    const QString name = studyContractorName(study::studyContractor(db, s));
    setAll(doc, {QStringLiteral("tarh_moshaver_name"), QStringLiteral("tarh_moshaver_name2")}, name);
    doc.setLabel(QStringLiteral("dat"), report::ask(QStringLiteral("Date"), QStringLiteral("تاريخ"), report::today()));
    askVillageFont(doc);
    // An answer of "2" picks the without-influence amount; any other answer takes the
    // with-influence one.
    const QString choice = normalizeInput(report::ask(
        QStringLiteral("Mablagh"), QStringLiteral("مبلغ باحوزه نفوذ=1 / مبلغ بدون حوزه نفوذ=2"), QStringLiteral("1")));
    const QString typed = normalizeInput(
        choice == QStringLiteral("2")
            ? report::ask(QStringLiteral("Mablagh Bi Nofoz"), QStringLiteral("مبلغ بدون حوزه نفوذ"),
                          offeredAmount(s.value(QStringLiteral("prot_mablagh_binofoz"))))
            : report::ask(QStringLiteral("Mablagh Ba Nofoz"), QStringLiteral("مبلغ با حوزه نفوذ"),
                          offeredAmount(s.value(QStringLiteral("prot_mablagh")))));
    // An amount that does not read leaves the label empty, and amountDue then works from that
    // label.
    const std::optional<Decimal> amount = report::operand(typed);
    doc.setLabel(QStringLiteral("prot_mablagh"), amount ? amount->plain() : QString());
    const QString stage =
        normalizeInput(report::ask(QStringLiteral("Marhale"), QStringLiteral("مرحله پرداخت"),
                                   finalStage ? QStringLiteral("قطعي") : QStringLiteral("مرحله اول/قطعي")));
    setAll(doc, copies(QStringLiteral("marhale"), 3), stage);
    // The percentage defaults to 100.
    const QString percentage =
        normalizeInput(report::ask(QStringLiteral("Darsad"), QStringLiteral("درصد پرداخت"), QStringLiteral("100")));
    // Written whether or not the statement is printed afterwards.
    writeStatus(db, idOf(s), statusText(stage, percentage));
    // The amount due is computed from the label just set. The percentage shows two decimals only
    // on a first-stage statement.
    setAll(doc, copies(QStringLiteral("haghozahme"), 2), amountDue(doc.label(QStringLiteral("prot_mablagh")), percentage));
    setAll(doc, copies(QStringLiteral("darsad"), 2), percentageShown(percentage, !finalStage));
    setOfficials(doc, db,
                 {QStringLiteral("karshenas_fani"), QStringLiteral("karshenas_fani2"), QStringLiteral("moaven_omran"),
                  QStringLiteral("moaven_omran2"), QStringLiteral("moa_omran_post"), QStringLiteral("moa_omran_post2"),
                  QStringLiteral("moa_omran_post3"), QStringLiteral("modirkol")});
    return doc;
}

Document depositRelease(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("m_frm_hosn"), s);
    askPlacesFont(doc);
    // The reviewing expert is asked before the places are set and defaults to the person listed
    // for the technical officer role.
    const QString expert =
        report::ask(QStringLiteral("Barrasi Tarh"), QStringLiteral("کارشناس بررسي طرح"), report::roleName(db, technicalOfficer));
    setPlaces(doc, source.filters);
    const QString extension = textOf(s, QStringLiteral("tamdid_dat"));
    // The extension date is shown when one is set; otherwise the approval meeting date stands in
    // its label.
    doc.setLabel(QStringLiteral("tamdid_dat"),
                 isSetDate(extension) ? extension : textOf(s, QStringLiteral("jalase_tasvib_dat")));
    setOfficials(doc, db,
                 {QStringLiteral("karshenas_fani"), QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post"),
                  QStringLiteral("moa_omran_post2"), QStringLiteral("modirkol")});
    doc.setLabel(QStringLiteral("karshenas_naghshe"), expert);
    return doc;
}

Document extensionLetter(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("m_frm_tamdid"), s);
    askVillageFont(doc);
    doc.setLabel(QStringLiteral("dat"), report::ask(QStringLiteral("Date"), QStringLiteral("تاريخ نامه"), report::today()));
    const Row contractor = study::studyContractor(db, s);
    doc.setLabel(QStringLiteral("tarh_moshaver_name"), studyContractorName(contractor));
    // A study with no contractor is treated like a natural person here: both social security
    // labels stay blank.
    const bool legal = !contractor.isEmpty() && !isNaturalPerson(contractor);
    doc.setLabel(QStringLiteral("tamin_caption"), legal ? QStringLiteral("شعبه تامين اجتماعي") : QString());
    doc.setLabel(QStringLiteral("taminejtemaei"), legal ? textOf(contractor, QStringLiteral("taminejtemaei")) : QString());
    setPlaces(doc, source.filters);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    return doc;
}

Document contractNotification(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("eblagh_moshaver_haghighi"), s);
    askPlacesFont(doc, QStringLiteral("14"));
    // This letter has two county labels and one village label.
    setPlaces(doc, source.filters, 2);
    const Row contractor = study::studyContractor(db, s);
    doc.setLabel(QStringLiteral("peymankar"), studyContractorName(contractor));
    const QStringList copyLines = {QStringLiteral("ronevesht1"), QStringLiteral("ronevesht2"), QStringLiteral("shobe_caption"),
                                   QStringLiteral("taminejtemaei"), QStringLiteral("city2")};
    // A study without a contractor takes neither wording.
    if (contractor.isEmpty()) {
        doc.setLabel(QStringLiteral("onvan"), QString());
        setAll(doc, copyLines, QString());
    } else if (isNaturalPerson(contractor)) {
        doc.setLabel(QStringLiteral("onvan"), QStringLiteral("سركار خانم/ جناب آقاي "));
        setAll(doc, copyLines, QString());
    } else {
        doc.setLabel(QStringLiteral("onvan"), QStringLiteral("مهندسين مشاور"));
        doc.setLabel(QStringLiteral("ronevesht1"), QStringLiteral("سازمان محترم تامين اجتماعي شهرستان"));
        doc.setLabel(QStringLiteral("ronevesht2"), QStringLiteral("به انضمام يک نسخه قرارداد به منظور استحضار"));
        doc.setLabel(QStringLiteral("shobe_caption"), QStringLiteral("شعبه"));
        doc.setLabel(QStringLiteral("taminejtemaei"), textOf(contractor, QStringLiteral("taminejtemaei")));
    }
    setOfficials(doc, db, {QStringLiteral("modirkol")});
    return doc;
}

Document agencyIntroduction(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("moarefi_edarat"), s);
    askPlacesFont(doc);
    doc.setLabel(QStringLiteral("peymankar"), studyContractorName(study::studyContractor(db, s)));
    // The introduction repeats the county list in four labels and the village list in three.
    setPlaces(doc, source.filters, 4, 3);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    return doc;
}

Document baseMapLetter(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("ersal_naghshe_moshaver"), s);
    askPlacesFont(doc);
    doc.setLabel(QStringLiteral("peymankar"), studyContractorName(study::studyContractor(db, s)));
    setPlaces(doc, source.filters);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    return doc;
}

Document threePartInquiry(const Db &db, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("estelam_sebakhshi"), s);
    askPlacesFont(doc);
    // The consultant name appears twice and today's date three times. The places fill two county
    // labels and four village labels.
    setAll(doc, copies(QStringLiteral("peymankar"), 2), studyContractorName(study::studyContractor(db, s)));
    setAll(doc, copies(QStringLiteral("dat"), 3), report::today());
    setPlaces(doc, source.filters, 2, 4);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    return doc;
}

Document libraryIntroduction(const Db &db, const StudyLetterSource &source)
{
    Document doc = studyDocument(QStringLiteral("m_frm_library"), source.study);
    setOfficials(doc, db, {QStringLiteral("karshenas_fani")});
    return doc;
}

Document technicalMinutes(const Db &, const StudyLetterSource &source, bool county)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("m_frm_soratjalase_fani"), s);
    // The meeting number chooses where the meeting date comes from. Meetings 1 to 4 take the
    // stored committee date, and any other number prompts for one, defaulting to today.
    const int meeting = report::askWholeNumber(QStringLiteral("Jalase Number"), QStringLiteral("شماره جلسه"), QStringLiteral("1"));
    doc.setLabel(QStringLiteral("jalase_no"), QString::number(meeting));
    const std::optional<QString> column = meetingDateColumn(meeting);
    doc.setLabel(QStringLiteral("jalase_dat"),
                 column ? textOf(s, *column)
                        : report::ask(QStringLiteral("Jalase Date"),
                                      QString::number(meeting) + QStringLiteral("تاريخ جلسه"), report::today()));
    doc.setLabel(QStringLiteral("paper_no"),
                 report::ask(QStringLiteral("Paper Number"), QStringLiteral("شماره نامه دعوت نامه"), QStringLiteral("?")));
    doc.setLabel(QStringLiteral("davat_dat"),
                 report::ask(QStringLiteral("Davat Date"), QStringLiteral("تاريخ نامه دعوتنامه"), report::today()));
    const QString office = QStringLiteral("زلمرکان استان");
    doc.setLabel(QStringLiteral("sazman"), office);
    // Only county minutes ask for the venue and the two other-agency signature lines. Otherwise
    // the venue is the provincial office and those lines are blank.
    if (county) {
        doc.setLabel(QStringLiteral("mahal"), report::ask(QStringLiteral("Location"), QStringLiteral("در محل"), office));
        doc.setLabel(QStringLiteral("emza6"), report::ask(QStringLiteral("Signature"), QStringLiteral("محل امضا اول ساير ادارات"),
                                                          QStringLiteral("نماينده محيط زيست")));
        doc.setLabel(QStringLiteral("emza7"),
                     report::ask(QStringLiteral("Signature"), QStringLiteral("محل امضا دوم ساير ادارات"),
                                 QStringLiteral("نماينده اداره کل راهداري و حمل و نقل جاده اي")));
    } else {
        doc.setLabel(QStringLiteral("mahal"), office);
        setAll(doc, {QStringLiteral("emza6"), QStringLiteral("emza7")}, QString());
    }
    // The five main signature lines are always left blank.
    setAll(doc, {QStringLiteral("emza1"), QStringLiteral("emza2"), QStringLiteral("emza3"), QStringLiteral("emza4"),
                 QStringLiteral("emza5")},
           QString());
    return doc;
}

Document approvalMinutes(const Db &, const StudyLetterSource &source)
{
    const Row &s = source.study;
    Document doc = studyDocument(QStringLiteral("m_frm_soratjalase_tasvib"), s);
    doc.setLabel(QStringLiteral("jalase_dat"), report::ask(QStringLiteral("Date"), QStringLiteral("تاريخ جلسه"),
                                                           textOf(s, QStringLiteral("jalase_tasvib_dat"))));
    doc.setLabel(QStringLiteral("paper_no"),
                 report::ask(QStringLiteral("Paper Number"), QStringLiteral("شماره نامه دعوتنامه"), QStringLiteral("?")));
    doc.setLabel(QStringLiteral("paper_dat"),
                 report::ask(QStringLiteral("Paper Date"), QStringLiteral("تاريخ دعوتنامه"), report::today()));
    // The approval date is the latest committee date held, and the empty mask when there is none.
    doc.setLabel(QStringLiteral("tasvib_dat"), latestCommitteeDate(s));
    // These labels are always blanked.
    setAll(doc, {QStringLiteral("tahvil_dat"), QStringLiteral("amel4_dat"), QStringLiteral("emza1"), QStringLiteral("emza2"),
                 QStringLiteral("emza3"), QStringLiteral("emza4")},
           QString());
    return doc;
}

Document approvedPlanNotice(const Db &db, const StudyLetterSource &source, const QString &templateName)
{
    const Row &s = source.study;
    const qint64 id = idOf(s);
    Document doc = studyDocument(templateName, s);
    // Every template other than m_frm_ostandari2 is treated as the governorate notice and gets the
    // addressee prompt; the other keeps its own heading.
    const bool governorate = templateName != QStringLiteral("m_frm_ostandari2");
    doc.setLabel(QStringLiteral("dat"), textOf(s, QStringLiteral("jalase_tasvib_dat")));
    doc.setLabel(QStringLiteral("paper_dat"),
                 report::ask(QStringLiteral("Paper Date"), QStringLiteral("تاريخ نامه"), report::today()));
    doc.setLabel(QStringLiteral("paper_no"),
                 report::ask(QStringLiteral("Paper Number"), QStringLiteral("شماره نامه"), QStringLiteral("18/")));
    if (governorate) {
        doc.setLabel(QStringLiteral("onvan"),
                     report::ask(QStringLiteral("Title"), QStringLiteral("عنوان مخاطب نامه"),
                                 QStringLiteral(" فرماندار محترم شهرستان ") + textOf(s, QStringLiteral("city"))));
        doc.setLabel(QStringLiteral("city2"), QString());
    }
    // The default copy recipients differ between the two forms, and the user may replace either
    // one at the prompt.
    const QString first = governorate ? QStringLiteral("مديرکل محترم دفتر امور فني و تهيه طرح ها زلمرکان")
                                      : QStringLiteral("رئيس محترم سازمان جهاد کشاورزي استان جهت استحضار");
    const QString second =
        governorate
            ? QStringLiteral("رئيس محترم زلمرکان شهرستان فوق بانضمام يک جلد(گزارش،آلبوم طرح هادي،آلبوم طرح تفصيلي)يک شيت "
                             "لمينت و يک حلقه cd جهت اطلاع و اقدام لازم در کنترل ساخت و سازها براساس ضوابط و مقررات و "
                             "پيگيري اعتبار مورد نياز اجرا درکميته برنامه ريزي شهرستان")
            : QStringLiteral("مدير کل محترم راه و شهرسازي استان جهت استحضار");
    doc.setLabel(QStringLiteral("ronevesht1"), report::ask(QStringLiteral("Ronevesht"), QStringLiteral("رونوشت اول"), first));
    doc.setLabel(QStringLiteral("ronevesht2"), report::ask(QStringLiteral("Ronevesht"), QStringLiteral("رونوشت دوم"), second));
    // Each of the five indicators is looked up by its exact text for this study, and the lowest id
    // wins. Numbered labels shakhes1 to shakhes5 get the name, and mojod and ofogh labels get the
    // values.
    for (int i = 0; i < planIndicators.size(); ++i) {
        const QString n = QString::number(i + 1);
        const std::vector<Row> rows =
            db.rows(QStringLiteral("SELECT mojod, ofogh FROM shakhes WHERE borvinat_id = ? AND cmt = ? ORDER BY id"),
                    {id, planIndicators[i]});
        // An indicator with no stored row gets an empty row, so its value labels come from null
        // values.
        const Row row = rows.empty() ? Row() : rows.front();
        doc.setLabel(QStringLiteral("shakhes") + n, planIndicators[i]);
        doc.setLabel(QStringLiteral("mojod") + n, report::valueText(row.value(QStringLiteral("mojod")), false));
        doc.setLabel(QStringLiteral("ofogh") + n, report::valueText(row.value(QStringLiteral("ofogh")), false));
    }
    // The study's programme rows are bound to the template's repeating section, in id order.
    report::bindRows(doc, db, QStringLiteral("SELECT cmt, org FROM barnameha WHERE borvinat_id = ? ORDER BY id"), {id});
    setOfficials(doc, db, {QStringLiteral("modirkol")});
    return doc;
}

Document cdHandover(const Db &db, const StudyLetterSource &source, bool newForm)
{
    const Row &s = source.study;
    Document doc = studyDocument(newForm ? QStringLiteral("m_frm_tahvil_cd2") : QStringLiteral("m_frm_tahvil_cd"), s);
    // The form's committee date is the latest one held, whatever meeting that was.
    doc.setLabel(QStringLiteral("komitefani_dat4"), latestCommitteeDate(s));
    doc.setLabel(QStringLiteral("dat"),
                 report::ask(QStringLiteral("Date"), QStringLiteral("تاريخ کنترل اسناد و تنظيم"), report::today()));
    const std::vector<std::pair<report::SignatureSlot, QString>> signatures = {
        {{QStringLiteral("emza_fani"), QStringLiteral("تصوير امضا کارشناس مسئول فني و مطالعات")},
         QStringLiteral("رمز امضا مسئول فني و مطالعات")},
        {{QStringLiteral("emza_amel4"), QStringLiteral("تصوير امضا عامل چهارم")}, QStringLiteral("رمز امضا عامل چهارم")},
        {{QStringLiteral("emza_moaven"), QStringLiteral("تصوير امضا معاون عمران روستايي")},
         QStringLiteral("رمز امضا معاون عمران روستايي")},
    };
    // Each signature slot is placed with its own password prompt.
    for (const auto &[slot, prompt] : signatures)
        report::placeSignature(doc, db, slot, prompt);
    // The new form asks 2 items plus the 12 numbered forms below, 14 in all. The old form asks 7
    // items.
    QStringList done =
        newForm ? QStringList{QStringLiteral("رعايت مفاد صورتجلسه کميته تصويب"), QStringLiteral("کنترل و تحويل کامل اسناد")}
                : QStringList{QStringLiteral("ارائه چک ليست نقطه نظرات مشاور"), QStringLiteral("صورتجلسه مشاور طرح بادهيار"),
                              QStringLiteral("تحليل مالکيتي اراضي کاربري"), QStringLiteral("اصلاح موارد نقص چک ليست اوليه"),
                              QStringLiteral("رعايت مفاد صورتجلسه کميته تصويب"), QStringLiteral("کنترل و تحويل کامل نسخ"),
                              QStringLiteral("کنترل ضمائم")};
    if (newForm)
        for (int form : {3, 4, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18})
            done << QStringLiteral("فرم شماره") + QString::number(form);
    for (int i = 0; i < done.size(); ++i) {
        const QString n = QString::number(i + 1);
        // Each item n ticks either donen or notdonen.
        report::askTick(doc, done[i], {QStringLiteral("done") + n, QStringLiteral("notdone") + n});
    }
    if (!newForm) {
        // The old form also rates three satisfaction questions from 1 to 4. Answer g ticks box
        // razin_g, and the default answer is 2.
        const report::TickRule grades{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}};
        const QStringList satisfaction = {QStringLiteral("رضايت استان از مشاور"), QStringLiteral("رضايت استان از عامل چهارم"),
                                          QStringLiteral("رضايت عامل چهارم از مشاور")};
        for (int i = 0; i < satisfaction.size(); ++i) {
            const QString n = QString::number(i + 1);
            QStringList boxes;
            for (int g = 1; g <= 4; ++g)
                boxes << QStringLiteral("razi%1_%2").arg(n).arg(g);
            report::askTick(doc, satisfaction[i], boxes, grades, QStringLiteral("خيلي خوب=1 و خوب=2 و متوسط=3 و کم=4"),
                            QStringLiteral("2"));
        }
    }
    return doc;
}

}  // namespace bv::studies
