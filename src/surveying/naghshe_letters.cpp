/*
 * Builds the printed letters and statements of a survey project. Each public builder loads a named
 * form, usually prefilled from the project row, then sets labels from that row, from the
 * contractor row, from answers the user is asked for, and from the official role names, and
 * returns the Document. Statement arithmetic works on label texts through report::guarded:
 * statementLines derives the three priced lines, and setPayment derives the contract change and
 * the delay penalty from the paid amount. Three letters register an after-print action that writes
 * to the naghshe table, so those changes happen only after the letter is printed. The statements
 * refuse to build at all when the stored delay penalty is not a percentage.
 */
#include "naghshe_letters.h"

#include "contractors.h"
#include "dates.h"
#include "fillsteps.h"
#include "interaction.h"
#include "layout.h"
#include "money.h"
#include "naghshe_project.h"
#include "text.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <array>

namespace bv::survey {

using report::Document;
using report::textOf;

namespace {

// A stored value as a label shows it: amounts plain, null empty.
QString shown(const Row &row, const QString &column, bool amount = false)
{
    // The flag goes straight to report::valueText, so amount columns such as jarime and pardakhti
    // are asked for with `true` wherever a figure is printed.
    return report::valueText(row.value(column), amount);
}

// Builds a Row keyed by column name from one positional row of the result. The caller must pass an
// index below the result's row count; goodPerformanceLetter passes only the last index of a
// non-empty result.
Row rowAt(const ResultSet &rows, int index)
{
    Row row;
    for (int c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns[c], rows.rows[size_t(index)][c]);
    return row;
}

// QVariant::toLongLong yields 0 when the id is missing or not numeric, so a row without an id
// gives 0 here.
qint64 idOf(const Row &project)
{
    return project.value(QStringLiteral("id")).toLongLong();
}

// The signatory labels and the lookup list each one shows.
const QHash<QString, QString> &officialRoles()
{
    // Built once, on the first call, and shared afterwards. Keys are the form's label names;
    // karshenas_fani and karshenas_fani2 share a caption, as do moa_omran_post and
    // moa_omran_post2, so both labels of a pair come from the same list.
    static const QHash<QString, QString> roles = {
        {"karshenas_naghshe", QStringLiteral("کارشناس نقشه برداري")},
        {"karshenas_arshive", QStringLiteral("کارشناس آرشيو فني")},
        {"karshenas_fani", QStringLiteral("کارشناس مسئول فني و مطالعات")},
        {"karshenas_fani2", QStringLiteral("کارشناس مسئول فني و مطالعات")},
        {"amel4", QStringLiteral("کارشناس عامل چهارم")},
        {"moaven_omran", QStringLiteral("معاون عمران روستايي")},
        {"moa_omran_post", QStringLiteral("عنوان پست معاون عمران روستايي")},
        {"moa_omran_post2", QStringLiteral("عنوان پست معاون عمران روستايي")},
        {"modirkol", QStringLiteral("مدير کل زلمرکان استان")},
    };
    return roles;
}

// Each builder passes only the role labels its form carries, and the same table serves every form.
void setOfficials(Document &doc, const Db &db, const QStringList &labels)
{
    report::setRoleNames(doc, db, labels, officialRoles());
}

// Most letters keep the "-" defaults; goodPerformanceLetter passes " * " between counties and "*"
// between villages.
void setPlaces(Document &doc, const LetterSource &source, const QString &countySeparator = QStringLiteral("-"),
               const QString &villageSeparator = QStringLiteral("-"))
{
    doc.setLabel(QStringLiteral("city"), letterCounties(source, countySeparator));
    doc.setLabel(QStringLiteral("rosta"), letterVillages(source, villageSeparator));
}

// With villages {"A", "B"} and separator "-" this gives "A-B". With an empty list it falls back to
// the project's own column, so a single project still names its place.
QString listedOrOwn(const QStringList &list, const Row &project, const QString &column, const QString &separator)
{
    return list.isEmpty() ? textOf(project, column) : list.join(separator);
}

// The party word is either the natural-person word or the legal word chosen in contractorParty.
void setParty(Document &doc, const Party &party)
{
    doc.setLabel(QStringLiteral("peyman"), party.word);
    doc.setLabel(QStringLiteral("peymankar"), party.name);
}

void setShortCode(Document &doc, const Row &project)
{
    doc.setLabel(QStringLiteral("cod"), report::shortVillageCode(textOf(project, QStringLiteral("cod"))));
}

// The user confirms the number; "1" is offered as the default.
void askStatusNumber(Document &doc)
{
    doc.setLabel(QStringLiteral("status_no"),
                 report::ask(QStringLiteral("Status Number"), QStringLiteral("شماره وضعيت"), QStringLiteral("1")));
}

// The project's stored status type is offered as the default, so the user can keep it or change it
// on each print.
QString askStatusType(const Row &project)
{
    return report::ask(QStringLiteral("Status Type"), QStringLiteral("نوع وضعيت"),
                       textOf(project, QStringLiteral("status_typ")));
}

// The three computed lines from the figures the statement prints.
void setStatementLines(Document &doc)
{
    // Reads the figures back from labels the form already holds, so any label a builder overrides
    // (initial areas, confirmed figures) must be set before this call. The braces fill
    // StatementFigures in the order it takes them.
    const StatementLines lines = statementLines(
        {doc.label(QStringLiteral("masahat_por")), doc.label(QStringLiteral("por_price")),
         doc.label(QStringLiteral("zarib_kochaki")), doc.label(QStringLiteral("masahat_khali")),
         doc.label(QStringLiteral("khali_price")), doc.label(QStringLiteral("zarib_mantaghe")),
         doc.label(QStringLiteral("zarib_sobat"))});
    doc.setLabel(QStringLiteral("por_pardakhti"), lines.por_pardakhti);
    doc.setLabel(QStringLiteral("khali_pardakhti"), lines.khali_pardakhti);
    doc.setLabel(QStringLiteral("por_khali"), lines.por_khali);
}

// A statement takes the delay penalty as a percentage of the fee; a stored
// value outside 0-100 (an amount typed before the box was captioned) stops it.
void refuseDelayPenaltyNotAPercentage(const Row &project)
{
    // Called before any form is loaded, so a refused statement leaves no partial document. The
    // FillError carries the stored value, printed as an amount, so the user sees what must be
    // retyped.
    if (!delayPercentValid(Decimal::fromVariant(project.value(QStringLiteral("jarime")))))
        throw report::FillError(QStringLiteral("صورت وضعيت صادر نشد: جريمه تاخير ثبت شده اين طرح ")
                                + shown(project, QStringLiteral("jarime"), true) + QStringLiteral(" است. ")
                                + delayPercentMessage);
}

// The amount paid, the change of the contract and the delay penalty on it.
void setPayment(Document &doc, const Row &project, const QString &amount, bool change)
{
    // pardakht_kol2 is set only on forms that carry that second total.
    doc.setLabel(QStringLiteral("pardakht_kol"), amount);
    if (doc.hasLabel(QStringLiteral("pardakht_kol2")))
        doc.setLabel(QStringLiteral("pardakht_kol2"), amount);
    // Only when asked does prot_mablagh2 get the percent change of the paid amount against the
    // contract amount the form already shows. temporaryStatement passes false, so its form keeps
    // whatever prot_mablagh2 held.
    if (change)
        doc.setLabel(QStringLiteral("prot_mablagh2"), contractChange(amount, doc.label(QStringLiteral("prot_mablagh"))));
    // The penalty always comes from this same amount and the project's stored jarime percentage.
    doc.setLabel(QStringLiteral("jarime"), delayPenalty(amount, shown(project, QStringLiteral("jarime"), true)));
}

// The officials every full statement prints. The temporary statement uses its own shorter list,
// which adds moa_omran_post2 and leaves out the archive and second technical experts.
const QStringList statementOfficials = {
    QStringLiteral("karshenas_naghshe"), QStringLiteral("karshenas_arshive"), QStringLiteral("karshenas_fani"),
    QStringLiteral("karshenas_fani2"),   QStringLiteral("moaven_omran"),      QStringLiteral("moa_omran_post"),
    QStringLiteral("modirkol"),
};

// Statement signatures: slot and the attachment title of its image.
const std::vector<report::SignatureSlot> statementSignatures = {
    {"emza_naghshe", QStringLiteral("تصوير امضا نقشه بردار")},
    {"emza_fani", QStringLiteral("تصوير امضا کارشناس مسئول فني و مطالعات")},
    {"emza_fani2", QStringLiteral("تصوير امضا کارشناس مسئول فني و مطالعات")},
    {"emza_arshive", QStringLiteral("تصوير امضا آرشيو فني")},
    {"emza_moaven", QStringLiteral("تصوير امضا معاون عمران روستايي")},
    {"emza_modirkol", QStringLiteral("تصوير امضا مديرکل")},
};

// The cover sheet's boxes and the attachment each one stands for.
const std::vector<std::pair<QString, QString>> coverBoxes = {
    {"zamime_pdf", QStringLiteral("فايل pdf")},
    {"tahvil_avaliye", QStringLiteral("تحويل اوليه")},
    {"tahvil_ghati", QStringLiteral("تحويل قطعي")},
    {"prot", QStringLiteral("تصوير قرارداد")},
    {"checklist", QStringLiteral("چک ليست نهايي")},
    {"cad_map", QStringLiteral("نقشه اتوکد")},
    {"dehyari", QStringLiteral("تصوير تسويه حساب با دهياري")},
    {"vaziyat", QStringLiteral("تصوير صورت وضعيت")},
    {"bakhshi", QStringLiteral("تصوير فرم سه بخشي")},
    {"entekhab", QStringLiteral("صورتجلسه انتخاب مشاور")},
    {"arzyabi1", QStringLiteral("چک ليست ارزيابي")},
    {"map_tasvir", QStringLiteral("تصوير نقشه")},
};
// The same caption as the map_tasvir cover box, so the picture coverSheet draws is also what ticks
// that box.
const QString mapPicture = QStringLiteral("تصوير نقشه");

// The increase of the last search asked for; empty when it cannot be told.
QString askIncrease(const NaghsheTotals &totals)
{
    // An empty result means the contract sum was zero. The form then gets an empty percent, and no
    // dialog is shown.
    const std::optional<QString> offer = increaseOffer(totals);
    if (!offer)
        return {};
    // The computed offer is only a default; the user's answer is normalized before it is printed.
    return normalizeInput(report::ask(QStringLiteral("Increase Darsad"), QStringLiteral("درصد افزايش"), *offer));
}

Decimal asMoney(const Decimal &value)
{
    // Passes the product through Money so that each statement line carries money's precision, not
    // the full precision of the decimal product.
    return Decimal(value.toMoney());
}

}  // namespace

Row contractorRow(const Db &db, const Row &project)
{
    // The contractor of the project is looked up across the contractor tables.
    return contractorOf(db, contractorTables(), project);
}

Party contractorParty(const Row &contractor, const QString &legalWord)
{
    // natural comes from the contractor row and picks the word. A company gets `legalWord` in
    // place of the contractor word.
    Party p;
    p.natural = isNaturalPerson(contractor);
    p.word = p.natural ? QStringLiteral("پيمانکار") : legalWord;
    p.name = report::contractorName(contractor);
    return p;
}

StatementLines statementLines(const StatementFigures &f)
{
    StatementLines l;
    // Only the full area takes the smallness factor. For example, 1000 full × 50,000 price × 1.1
    // gives 55,000,000.
    l.por_pardakhti = report::guarded({f.masahat_por, f.por_price, f.zarib_kochaki},
                                      [](const std::vector<Decimal> &v) { return asMoney(v[0] * v[1] * v[2]); });
    // For example, 500 empty × 20,000 price gives 10,000,000.
    l.khali_pardakhti = report::guarded({f.masahat_khali, f.khali_price},
                                        [](const std::vector<Decimal> &v) { return asMoney(v[0] * v[1]); });
    // Depends on the two lines just computed, so it must stay after them. Continuing the example,
    // (55,000,000 + 10,000,000) × 1.2 region factor × 1.05 difficulty factor gives 81,900,000.
    l.por_khali = report::guarded({l.por_pardakhti, l.khali_pardakhti, f.zarib_mantaghe, f.zarib_sobat},
                                  [](const std::vector<Decimal> &v) { return asMoney((v[0] + v[1]) * v[2] * v[3]); });
    return l;
}

QString letterCounties(const LetterSource &source, const QString &separator)
{
    return listedOrOwn(source.counties, source.project, QStringLiteral("city"), separator);
}

QString letterVillages(const LetterSource &source, const QString &separator)
{
    return listedOrOwn(source.villages, source.project, QStringLiteral("rosta"), separator);
}

QString contractChange(const QString &fee, const QString &contract)
{
    // The fee is taken as a percentage of the contract, less 100. A fee of 1,100,000 on a contract
    // of 1,000,000 gives 110 − 100 = 10, rounded to two places; a fee below the contract gives a
    // negative change.
    return report::guarded({fee, contract}, [](const std::vector<Decimal> &v) {
        return (ratio(v[0] * 100, v[1], 4) - 100).rounded(2);
    });
}

QString delayPenalty(const QString &fee, const QString &percent)
{
    return report::guarded({fee, percent}, [](const std::vector<Decimal> &v) {
        // The penalty is the fee less `percent(100 - p)` of it. If percent(n) gives n hundredths,
        // a fee of 1,000,000 at p = 5 leaves 1,000,000 − 950,000 = 50,000.
        const Money amount = v[0].toMoney();
        return Decimal(amount - amount.percent(100 - v[1]));
    });
}

QString temporaryAmount(const QString &percent, const QString &contract)
{
    // A 30 percent statement on a contract of 2,000,000 gives 60,000,000 divided by 100 with a
    // scale of 0, that is 600,000.
    return report::guarded({percent, contract},
                           [](const std::vector<Decimal> &v) { return (v[0] * v[1]).dividedBy(100, 0); });
}

QString absorptionAmount(const QString &porKhali, const QString &equipment)
{
    // The absorption statement's total is the combined area line plus the equipment amount.
    return report::guarded({porKhali, equipment}, [](const std::vector<Decimal> &v) { return v[0] + v[1]; });
}

std::optional<QString> increaseOffer(const NaghsheTotals &totals)
{
    // A zero contract sum would make the ratio undefined, so there is no offer at all.
    if (totals.contractSum.isZero())
        return std::nullopt;
    // With a fee sum of 1,125,000 and a contract sum of 1,000,000 the increase is (1.125 − 1) ×
    // 100 = 12.5.
    const Decimal increase = (ratio(Decimal(totals.feeSum), Decimal(totals.contractSum), 12) - 1) * 100;
    // An increase of 1 percent or less, or a decrease, offers the noIncrease text and not a
    // number.
    if (increase <= Decimal(1))
        return noIncrease;
    // Truncated, not rounded, to four characters: 12.98 gives "12.9", and 112.34 gives "112.",
    // which loses its dot below.
    QString offer = increase.plain().left(4);
    if (offer.endsWith(QLatin1Char('.')))
        offer.chop(1);
    return offer;
}

std::optional<QString> accountingOffice(const QString &source)
{
    // Exact matches only; a source text with anything else in it gives nothing, and each caller
    // picks its own fallback.
    if (source == QStringLiteral("استاني") || source == QStringLiteral("ملي"))
        return QStringLiteral("ذيحسابي");
    if (source == QStringLiteral("دهياري") || source == QStringLiteral("ماده11"))
        return QStringLiteral("حسابداري");
    return std::nullopt;
}

QString copyRecipient(const QString &source)
{
    // Substring matches, with the village-council and article parts checked first, so a source
    // containing both groups of parts goes to the accounting office. The short "مل" part matches
    // any text that contains it. A source matching neither group leaves the copy line empty.
    for (const QString &part : {QStringLiteral("دهيار"), QStringLiteral("ماده")})
        if (source.contains(part))
            return QStringLiteral("حسابداري");
    for (const QString &part : {QStringLiteral("استان"), QStringLiteral("مل"), QStringLiteral("عمران")})
        if (source.contains(part))
            return QStringLiteral("ذيحسابي");
    return {};
}

std::optional<OvertimeOffice> overtimeOffice(const QString &source)
{
    // Matches the same exact source texts as accountingOffice and gives the deputy title together
    // with the kind of credit.
    if (source == QStringLiteral("استاني") || source == QStringLiteral("ملي"))
        return OvertimeOffice{QStringLiteral("معاون ذيحسابي زلمرکان ورکندان"), QStringLiteral("اعتبارات عمراني")};
    if (source == QStringLiteral("دهياري") || source == QStringLiteral("ماده11"))
        return OvertimeOffice{QStringLiteral("معاون پشتيباني زلمرکان ورکندان"), QStringLiteral("اعتبارات غيرعمراني")};
    return std::nullopt;
}

QString changeMessage(const QString &percent)
{
    return QStringLiteral("    درصد افزايش صورت وضعيت   ") + percent;
}

// The end of a statement with its change: the payment of `paid`, the
// officials, and the change in percent said.
Document finishStatement(Document &doc, const Db &db, const Row &project, const QString &paid)
{
    // The payment must be set first, because the message below reads the prot_mablagh2 label that
    // setPayment has just filled.
    setPayment(doc, project, paid, true);
    setOfficials(doc, db, statementOfficials);
    ui().message(changeMessage(doc.label(QStringLiteral("prot_mablagh2"))));
    // The caller's document is left moved-from. Each caller returns this result at once and does
    // not touch its own doc again.
    return std::move(doc);
}

Document temporaryStatement(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    // Refusing here, before the contractor lookup and the questions, means the user answers
    // nothing for a statement that cannot be issued.
    refuseDelayPenaltyNotAPercentage(p);
    Document doc = Document::loadFilled(QStringLiteral("frm_soratvaziat2"), p);
    const QString name = report::contractorName(contractorRow(db, p));
    doc.setLabel(QStringLiteral("peymankar"), name);
    doc.setLabel(QStringLiteral("peymankar1"), name);
    doc.setLabel(QStringLiteral("dat"),
                 report::ask(QStringLiteral("Vaziat Date"), QStringLiteral("تاريخ وضعيت"), report::today()));
    // Asked once and copied into all three status-type labels, so they cannot disagree.
    const QString type = askStatusType(p);
    for (const char *label : {"status_typ", "status_typ2", "status_typ3"})
        doc.setLabel(QString::fromLatin1(label), type);
    askStatusNumber(doc);
    setShortCode(doc, p);
    // The statement of the work so far: the initial figures.
    doc.setLabel(QStringLiteral("masahat_por"), shown(p, QStringLiteral("masahat_por1")));
    doc.setLabel(QStringLiteral("masahat_khali"), shown(p, QStringLiteral("masahat_khali1")));
    doc.setLabel(QStringLiteral("zarib_kochaki"), shown(p, QStringLiteral("zarib_kochaki1")));
    // This statement prints no priced lines: setStatementLines is never called, and these values
    // and their captions are blanked.
    for (const char *label : {"por_pardakhti", "khali_pardakhti", "por_khali", "por_pardakhti_caption",
                              "khali_pardakhti_caption", "por_khali_caption"})
        doc.setLabel(QString::fromLatin1(label), QString());
    // The default "%" is not a number, so the user has to type the percentage.
    const QString percent =
        normalizeInput(report::ask(QStringLiteral("Darsad"), QStringLiteral("درصد صورت وضعيت"), QStringLiteral("%")));
    doc.setLabel(QStringLiteral("darsad"), percent);
    // The paid amount is the asked percent of the contract shown on the form. With `false`, no
    // contract change is computed.
    setPayment(doc, p, temporaryAmount(percent, doc.label(QStringLiteral("prot_mablagh"))), false);
    setOfficials(doc, db,
                 {QStringLiteral("karshenas_naghshe"), QStringLiteral("karshenas_fani"), QStringLiteral("moaven_omran"),
                  QStringLiteral("moa_omran_post"), QStringLiteral("moa_omran_post2"), QStringLiteral("modirkol")});
    return doc;
}

Document finalStatement(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    refuseDelayPenaltyNotAPercentage(p);
    Document doc = Document::loadFilled(QStringLiteral("frm_soratvaziat"), p);
    // The surveying fee, the confirmation number and the confirmation date are asked each time.
    // Only the defaults shown here are offered; nothing is stored.
    doc.setLabel(QStringLiteral("naghshebardari_m"),
                 report::ask(QStringLiteral("Naghshebardari Mablagh"), QStringLiteral("مبلغ حق الزحمه نقشه برداري"),
                             QStringLiteral("?")));
    doc.setLabel(QStringLiteral("naghshebardari_n"),
                 report::ask(QStringLiteral("Naghshebardari Number"), QStringLiteral("شماره تاييديه نقشه برداري"),
                             QStringLiteral("300382")));
    doc.setLabel(QStringLiteral("naghshebardari_d"),
                 report::ask(QStringLiteral("Naghshebardari Date"), QStringLiteral("تاريخ تاييديه نقشه برداري"),
                             QStringLiteral("1402/06/13")));
    const QString name = report::contractorName(contractorRow(db, p));
    doc.setLabel(QStringLiteral("peymankar"), name);
    doc.setLabel(QStringLiteral("peymankar1"), name);
    // Signature images are placed by slot from the attachments titled in statementSignatures.
    report::placeSignatures(doc, db, statementSignatures);
    doc.setLabel(QStringLiteral("status_typ"), askStatusType(p));
    askStatusNumber(doc);
    setShortCode(doc, p);
    setStatementLines(doc);
    // The paid amount is the project's stored pardakhti, printed as an amount.
    return finishStatement(doc, db, p, shown(p, QStringLiteral("pardakhti"), true));
}

Document absorptionStatement(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    refuseDelayPenaltyNotAPercentage(p);
    Document doc = Document::load(QStringLiteral("frm_soratvaziat_jazbi"));
    // The contractor as the project names it.
    doc.fillFromRow(p);
    // This statement is always issued as final; the user is not asked for the type.
    doc.setLabel(QStringLiteral("status_typ"), QStringLiteral("قطعي"));
    askStatusNumber(doc);
    setShortCode(doc, p);
    setStatementLines(doc);
    // The total reads por_khali only after setStatementLines has filled it, so these two steps
    // cannot swap.
    return finishStatement(
        doc, db, p,
        absorptionAmount(doc.label(QStringLiteral("por_khali")), doc.label(QStringLiteral("tajhiz_mablagh"))));
}

Document freeStatement(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    refuseDelayPenaltyNotAPercentage(p);
    Document doc = Document::loadFilled(QStringLiteral("frm_soratvaziat_jazbi"), p);
    doc.setLabel(QStringLiteral("status_dat"),
                 report::ask(QStringLiteral("Status Date"), QStringLiteral("تاريخ وضعيت"), report::today()));
    doc.setLabel(QStringLiteral("status_typ"), askStatusType(p));
    askStatusNumber(doc);
    // Every figure confirmed, the project's value offered.
    const std::vector<std::array<QString, 3>> figures = {
        {"zarib_sobat", QStringLiteral("Zarib Sobat"), QStringLiteral("ضريب صعوبت")},
        {"por_price", QStringLiteral("Por Price"), QStringLiteral("قيمت بافت پر")},
        {"masahat_por", QStringLiteral("Masahat Por"), QStringLiteral("مساحت پر")},
        {"khali_price", QStringLiteral("Khali Price"), QStringLiteral("قيمت بافت خالي")},
        {"masahat_khali", QStringLiteral("Masahat Khali"), QStringLiteral("مساحت خالي")},
        {"tajhiz_mablagh", QStringLiteral("Tajhiz Mablagh"), QStringLiteral("مبلغ تجهيز")},
    };
    // Each figure is offered with what the form already shows and is replaced by the user's
    // normalized answer. The lines below are then computed from the confirmed values.
    for (const auto &[label, caption, prompt] : figures)
        doc.setLabel(label, normalizeInput(report::ask(caption, prompt, doc.label(label))));
    setShortCode(doc, p);
    setStatementLines(doc);
    const QString total =
        absorptionAmount(doc.label(QStringLiteral("por_khali")), doc.label(QStringLiteral("tajhiz_mablagh")));
    // The computed total is only offered; the user's answer becomes the paid amount, and that
    // answer drives the change and the penalty.
    const QString paid =
        normalizeInput(report::ask(QStringLiteral("Mablagh Pardakhti"), QStringLiteral("مبلغ پرداختي"), total));
    return finishStatement(doc, db, p, paid);
}

Document coverSheet(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    const qint64 id = idOf(p);
    Document doc = Document::load(QStringLiteral("rokesh"));
    setOfficials(doc, db,
                 {QStringLiteral("karshenas_naghshe"), QStringLiteral("karshenas_arshive"), QStringLiteral("karshenas_fani"),
                  QStringLiteral("amel4")});
    // The current project, when the search's filters still select it.
    Conditions c(db.dialect());
    // The id condition and the search's filters are combined, so a project that the current
    // filters exclude yields no rows on the sheet.
    c.compare(QStringLiteral("id"), Conditions::Op::Equal, id);
    const Conditions filters = coverSheetConditions(db.dialect(), source.search.filters);
    c.fixed(filters.sql(), filters.values());
    doc.setRows(db.select(QStringLiteral("SELECT * FROM naghshe") + c.where(), c.values()));
    setShortCode(doc, p);
    // The first map picture by id is used when more than one has been filed.
    const ResultSet picture = db.select(
        QStringLiteral("SELECT pic FROM naghshe_pic WHERE naghshe_id = ? AND cmt = ? ORDER BY id"), {id, mapPicture});
    // A map filed as something other than a picture leaves the area empty.
    doc.setImage(QStringLiteral("map"), picture.empty() ? QImage() : QImage::fromData(picture.value(0, QStringLiteral("pic")).toByteArray()));
    QSet<QString> filed;
    // The distinct captions filed for this project decide which cover boxes are marked.
    for (const QVariantList &r :
         db.select(QStringLiteral("SELECT DISTINCT cmt FROM naghshe_pic WHERE naghshe_id = ?"), {id}).rows)
        filed.insert(r[0].toString());
    // A box whose attachment is filed is crossed and filled black; every other box is cleared to
    // white, so a reused form shows no stale marks.
    for (const auto &[box, description] : coverBoxes) {
        const bool present = filed.contains(description);
        doc.setCrossed(box, present);
        doc.setFill(box, present ? QColor(Qt::black) : QColor(Qt::white));
    }
    return doc;
}

Document goodPerformanceLetter(const Db &db, const LetterSource &source)
{
    const ResultSet &listed = source.listed;
    QList<qint64> blank;
    // Rows whose performance date is still the empty mask are collected for stamping after print.
    // Every other row only raises a warning and is still listed.
    for (int r = 0; r < listed.size(); ++r) {
        if (listed.value(r, QStringLiteral("hosn_paper_dat")).toString() == emptyDateMask) {
            blank << listed.value(r, QStringLiteral("id")).toLongLong();
            continue;
        }
        // An empty date counts as set: only the blank mask is stamped.
        ui().message(QStringLiteral("تذکر! اين رکورد داراي تاريخ حسن انجام کار مي باشد * ")
                         + listed.value(r, QStringLiteral("rosta")).toString() + QStringLiteral(" * ")
                         + listed.value(r, QStringLiteral("city")).toString(),
                     MessageKind::Warning);
    }
    // The letter names the last listed project.
    const Row p = listed.empty() ? source.project : rowAt(listed, listed.size() - 1);
    // With nothing listed, the letter names the current project, and no row is stamped.
    Document doc = Document::loadFilled(QStringLiteral("frm_hosn"), p);
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    doc.setLabel(QStringLiteral("TAMIN_LOC"), textOf(p, QStringLiteral("tamin_loc")));
    doc.setLabel(QStringLiteral("prot_dat2"), textOf(p, QStringLiteral("prot_dat1")));
    // The contract's end date is asked, with the project's stored end date offered.
    doc.setLabel(QStringLiteral("prot_dat2_2"),
                 report::ask(QStringLiteral("khateme Gharardad"), QStringLiteral("تاريخ خاتمه قرارداد"),
                             textOf(p, QStringLiteral("prot_dat2"))));
    report::askPlaceFont(doc);
    // Empty lists give the place of the project the letter names.
    LetterSource named = source;
    named.project = p;
    setPlaces(doc, named, QStringLiteral(" * "), QStringLiteral("*"));
    doc.setLabel(QStringLiteral("prot_dat"), textOf(p, QStringLiteral("prot_dat1")));
    setOfficials(doc, db,
                 {QStringLiteral("karshenas_naghshe"), QStringLiteral("karshenas_arshive"), QStringLiteral("karshenas_fani"),
                  QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post"), QStringLiteral("modirkol")});
    const QString date = report::today();
    doc.setLabel(QStringLiteral("dat"), date);
    // The Db is captured by reference, so it must outlive the document until printing. The ids and
    // the date are captured by value as they were when the letter was built.
    doc.setAfterPrint([&db, blank, date] { stampGoodPerformance(db, blank, date); });
    return doc;
}

Document settlementLetter(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("taviye_frm"), p);
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    doc.setLabel(QStringLiteral("emza_dat"), report::today());
    doc.setLabel(QStringLiteral("prot_dat"), textOf(p, QStringLiteral("prot_dat1")));
    report::askPlaceFont(doc);
    setPlaces(doc, source);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    // The copy line follows the credit source by substring match and is empty when no part
    // matches.
    doc.setLabel(QStringLiteral("ronevesht"), copyRecipient(textOf(p, QStringLiteral("tamin_loc"))));
    return doc;
}

Document councilSettlement(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("naghshe_tasviyehesab"), p);
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    report::askPlaceFont(doc);
    setPlaces(doc, source);
    // Both copies are read after setPlaces, so they show the joined villages or the project's own
    // village.
    doc.setLabel(QStringLiteral("rosta2"), doc.label(QStringLiteral("rosta")));
    doc.setLabel(QStringLiteral("rosta3"), doc.label(QStringLiteral("rosta")));
    return doc;
}

Document handoverLetter(const Db &db, const LetterSource &source, bool initial)
{
    const Row &p = source.project;
    // `initial` chooses between the first and the second handover form. Both list the rows the
    // search listed.
    Document doc = Document::loadFilled(initial ? QStringLiteral("frm_tahvil1") : QStringLiteral("frm_tahvil2"), p);
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    setOfficials(doc, db, {QStringLiteral("karshenas_naghshe")});
    doc.setRows(source.listed);
    return doc;
}

Document extensionLetter(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("tamdid_frm"), p);
    const QString date = report::today();
    doc.setLabel(QStringLiteral("dat"), date);
    const QString office = QStringLiteral("tamin_loc");
    // An unknown credit source leaves the form's own placeholder text for that label, where
    // contractAffairsLetter would print the source itself.
    doc.setLabel(office, accountingOffice(textOf(p, office)).value_or(doc.placeholder(office)));
    const Row contractor = contractorRow(db, p);
    const Party party = contractorParty(contractor);
    setParty(doc, party);
    doc.setLabel(QStringLiteral("peyman2"), party.word);
    doc.setLabel(QStringLiteral("peymankar2"), party.name);
    // The social-insurance copy goes to companies only.
    doc.setLabel(QStringLiteral("QRLabel14"), party.natural ? QString() : QStringLiteral("سازمان تامين اجتماعي شعبه"));
    doc.setLabel(QStringLiteral("tamin_shobe"), party.natural ? QString() : textOf(contractor, QStringLiteral("tamin_shobe")));
    doc.setLabel(QStringLiteral("QRLabel16"), party.natural ? QString() : QStringLiteral("شهرستان"));
    doc.setLabel(QStringLiteral("tamin_shahr"), party.natural ? QString() : textOf(contractor, QStringLiteral("tamin_shahr")));
    doc.setLabel(QStringLiteral("prot_dat"), textOf(p, QStringLiteral("prot_dat1")));
    report::askPlaceFont(doc);
    setPlaces(doc, source);
    doc.setLabel(QStringLiteral("status_dat"), report::ask(QStringLiteral("Status Date"), QStringLiteral("تاريخ وضعيت"),
                                                           textOf(p, QStringLiteral("status_dat"))));
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    const qint64 id = idOf(p);
    // After printing, the project's extension date becomes today's date, overwriting any earlier
    // one.
    doc.setAfterPrint([&db, id, date] { recordExtension(db, id, date); });
    return doc;
}

Document contractAffairsLetter(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("afzayesh_frm"), p);
    const QString date = report::today();
    doc.setLabel(QStringLiteral("dat"), date);
    const QString credit = textOf(p, QStringLiteral("tamin_loc"));
    // An unknown credit source is printed as it is stored.
    doc.setLabel(QStringLiteral("tamin_loc"), accountingOffice(credit).value_or(credit));
    report::askPlaceFont(doc);
    const Row contractor = contractorRow(db, p);
    doc.setLabel(QStringLiteral("tamin_shahr"), textOf(contractor, QStringLiteral("tamin_shahr")));
    doc.setLabel(QStringLiteral("tamin_shobe"), textOf(contractor, QStringLiteral("tamin_shobe")));
    setParty(doc, contractorParty(contractor));
    setPlaces(doc, source);
    doc.setLabel(QStringLiteral("prot_dat"), textOf(p, QStringLiteral("prot_dat1")));
    // Empty when the search's contract sum is zero. The empty percent is still printed, and still
    // recorded after print.
    const QString percent = askIncrease(source.search.totals);
    doc.setLabel(QStringLiteral("darsad"), percent);
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    const qint64 id = idOf(p);
    doc.setAfterPrint([&db, id, percent, date] {
        // The record is refused when the percent, a "*" and the date together exceed the column
        // length; the user is then told, and nothing is written.
        if (!recordIncrease(db, id, percent, date))
            ui().message(increaseTooLongMessage(percent + QLatin1Char('*') + date), MessageKind::Error);
    });
    return doc;
}

Document overtimeNotice(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("afzayesh_ezafekari"), p);
    // With an unknown credit source, the deputy and credit labels keep whatever the form was
    // loaded with.
    if (const std::optional<OvertimeOffice> office = overtimeOffice(textOf(p, QStringLiteral("tamin_loc")))) {
        for (const char *label : {"moaven1", "moaven2", "moaven3"})
            doc.setLabel(QString::fromLatin1(label), office->deputy);
        doc.setLabel(QStringLiteral("mahal"), office->mahal);
    }
    report::askPlaceFont(doc);
    setParty(doc, contractorParty(contractorRow(db, p)));
    setPlaces(doc, source);
    // The amount after the increase is the project's fee.
    doc.setLabel(QStringLiteral("prot_mablagh2"), shown(p, QStringLiteral("pardakhti"), true));
    setOfficials(doc, db, {QStringLiteral("moa_omran_post")});
    return doc;
}

Document operationsDescription(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("afzayesh_cmt"), p);
    report::askPlaceFont(doc);
    setParty(doc, contractorParty(contractorRow(db, p)));
    setPlaces(doc, source);
    doc.setLabel(QStringLiteral("darsad"), askIncrease(source.search.totals));
    // The operations text is asked, with a default description offered.
    doc.setLabel(QStringLiteral("cmt"), report::ask(QStringLiteral("comment"), QStringLiteral("شرح عمليات"),
                                                    QStringLiteral("افزايش ضريب سطح")));
    setOfficials(doc, db, {QStringLiteral("moa_omran_post")});
    return doc;
}

Document terminationLetter(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = Document::loadFilled(QStringLiteral("khateme_frm"), p);
    doc.setLabel(QStringLiteral("dat"), report::today());
    report::askPlaceFont(doc);
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    setPlaces(doc, source);
    doc.setLabel(QStringLiteral("prot_dat"), textOf(p, QStringLiteral("prot_dat1")));
    setOfficials(doc, db, {QStringLiteral("moaven_omran"), QStringLiteral("moa_omran_post")});
    return doc;
}

void stampGoodPerformance(const Db &db, const QList<qint64> &ids, const QString &date)
{
    // All stamps go in one transaction. The statement is prepared once and run for each id; an
    // empty list runs nothing.
    db.transaction([&] {
        // A date written meanwhile by someone else stays.
        Statement stamp =
            db.statement(QStringLiteral("UPDATE naghshe SET hosn_paper_dat = ? WHERE id = ? AND hosn_paper_dat = ?"));
        for (const qint64 id : ids)
            stamp.run({date, id, emptyDateMask});
    });
}

void recordExtension(const Db &db, qint64 id, const QString &date)
{
    // Unconditional: the extension date is replaced even when it was already set.
    db.transaction([&] { db.exec(QStringLiteral("UPDATE naghshe SET tamdid_dat = ? WHERE id = ?"), {date, id}); });
}

bool recordIncrease(const Db &db, qint64 id, const QString &percent, const QString &date)
{
    const QString text = percent + QLatin1Char('*') + date;
    // Checked before the transaction opens, so an overlong text writes nothing and returns false.
    if (text.size() > increaseColumnLength)
        return false;
    db.transaction([&] { db.exec(QStringLiteral("UPDATE naghshe SET darsad_inc = ? WHERE id = ?"), {text, id}); });
    return true;
}

QString increaseTooLongMessage(const QString &text)
{
    // %1 is the rejected text and %2 the column's limit.
    return QStringLiteral("درصد افزايش «%1» بيش از %2 نويسه است و در پرونده ثبت نشد")
        .arg(text)
        .arg(increaseColumnLength);
}

}  // namespace bv::survey
