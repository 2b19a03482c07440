/*
 * Turns a VillageFile into report output. workbookOf builds spreadsheet sheets for the registry,
 * each section, the timeline and the totals, and documentOf fills the labels and rows of the
 * "parvande_rosta" document template. A section's columns depend on its subsystem: numbers,
 * contractors and end dates follow fixed subsystem lists, while amount, paid and attachment
 * columns follow whether its Source names a caption or an attachment table. Both outputs fall back
 * to the place the records store when the registry lacks the village, and show "-" for empty
 * registry values.
 */
#include "village_report.h"

#include "dates.h"
#include "fillsteps.h"

namespace bv::villagefile {

namespace {
// Subsystems whose sections get a prot_no column: survey, studies and registration.
bool hasNumbers(Subsystem id)
{
    return id == Subsystem::Survey || id == Subsystem::Studies || id == Subsystem::Registration;
}

// Every subsystem but requests gets a peymankar column; sectionHeadings renames it for studies and
// consultants.
bool hasContractors(Subsystem id)
{
    return id != Subsystem::Requests;
}

// Only these subsystems get a takhir column, so overdue days are listed only for them.
bool hasEndDates(Subsystem id)
{
    return id == Subsystem::Survey || id == Subsystem::Registration || id == Subsystem::Consultants;
}

// An absent amount becomes a null QVariant, so the cell stays empty instead of showing zero.
QVariant amountValue(const std::optional<Decimal> &amount)
{
    return amount ? amount->toSql() : QVariant();
}

// Appends the currency unit in parentheses: a caption C becomes "C (unit)", with amountUnit as the
// unit.
QString inRials(const QString &caption)
{
    return caption + QStringLiteral(" (") + amountUnit + QLatin1Char(')');
}

// A registry value as the lists show it; "-" when the registry holds none.
QString shown(const QVariant &value)
{
    const QString text = cellText(value);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString scaleText(const MapScale &scale)
{
    // The stored scale is used as the denominator, so a stored 2000 reads "1:2000"; prices are
    // added only when both are known, and one price alone is not shown.
    QString text = QStringLiteral("1:") + scale.scale;
    if (scale.por && scale.khali)
        text += QStringLiteral(" (بافت پر %1 ريال، بافت خالي %2 ريال در هکتار)").arg(scale.por->grouped(), scale.khali->grouped());
    return text;
}

// Used as a row of the registry sheet and as the document's sabt label, which stays hidden unless
// the registry row is missing.
const QString notRegistered = QStringLiteral("اين روستا در فهرست آبادي ها ثبت نشده است");

// The registry's columns the file shows, in their order.
const QStringList registryColumns = {"ostan", "city",  "bakhsh",        "dehestan",  "rosta", "cod", "khanevar",
                                     "jamiyat", "zarib", "zaribmantaghe", "zaribdori", "x",     "y"};

// The registry row; without one, the place as the records store it.
Row registryOrPlace(const VillageFile &file)
{
    // The fallback holds only the five place columns, so every other registry column reads as null
    // and shows "-".
    return file.registry.value_or(Row{{"city", file.village.city},
                                      {"bakhsh", file.village.bakhsh},
                                      {"dehestan", file.village.dehestan},
                                      {"rosta", file.village.rosta},
                                      {"cod", file.village.cod}});
}

QString shortCode(const Row &registry)
{
    // The short code is derived from the cod column; an empty result shows "-".
    return shown(report::shortVillageCode(registry.value(QStringLiteral("cod")).toString()));
}
}  // namespace

// Decides the columns in two passes, once for the names and once per record, so each row's values
// line up with the columns; a change to one pass must be mirrored in the other.
ResultSet sectionRows(const Section &section)
{
    const Subsystem id = section.subsystem;
    const Source &source = sourceOf(id);
    ResultSet out;
    out.columns << QStringLiteral("id");
    if (hasNumbers(id))
        out.columns << QStringLiteral("prot_no");
    out.columns << QStringLiteral("prot_dat");
    if (hasContractors(id))
        out.columns << QStringLiteral("peymankar");
    if (!source.amountCaption.isEmpty())
        out.columns << QStringLiteral("mablagh");
    if (!source.paidCaption.isEmpty())
        out.columns << QStringLiteral("pardakhti");
    out.columns << QStringLiteral("vaziyat");
    if (hasEndDates(id))
        out.columns << QStringLiteral("takhir");
    if (!source.attachmentTable.isEmpty())
        out.columns << QStringLiteral("zamaem");
    for (const Record &r : section.records) {
        QVariantList row{r.id};
        if (hasNumbers(id))
            row << r.number;
        row << r.date;
        if (hasContractors(id))
            row << r.contractor;
        if (!source.amountCaption.isEmpty())
            row << amountValue(r.amount ? std::optional<Decimal>(Decimal(*r.amount)) : std::nullopt);
        if (!source.paidCaption.isEmpty())
            row << amountValue(r.paid);
        row << r.status;
        if (hasEndDates(id))
            row << (r.overdueDays > 0 ? QVariant(r.overdueDays) : QVariant());
        if (!source.attachmentTable.isEmpty())
            row << r.attachments.value_or(0);
        out.rows.push_back(row);
    }
    return out;
}

// Starts from the default captions and overrides some per subsystem; amount and paid captions are
// added only when the source names them, each followed by the unit.
Headings sectionHeadings(Subsystem id)
{
    const Source &source = sourceOf(id);
    Headings h = {{"prot_no", QStringLiteral("شماره قرارداد")},
                  {"prot_dat", QStringLiteral("تاريخ قرارداد")},
                  {"peymankar", QStringLiteral("پيمانکار")},
                  {"vaziyat", QStringLiteral("وضعيت")},
                  {"takhir", QStringLiteral("روز تاخير")},
                  {"zamaem", QStringLiteral("ضمائم")}};
    // The date column holds a request date for requests and a consultant contract date for
    // consultants.
    if (id == Subsystem::Requests)
        h[QStringLiteral("prot_dat")] = QStringLiteral("تاريخ درخواست");
    if (id == Subsystem::Studies || id == Subsystem::Consultants)
        h[QStringLiteral("peymankar")] = QStringLiteral("مشاور");
    if (id == Subsystem::Consultants)
        h[QStringLiteral("prot_dat")] = QStringLiteral("تاريخ قرارداد مشاور");
    if (!source.amountCaption.isEmpty())
        h[QStringLiteral("mablagh")] = inRials(source.amountCaption);
    if (!source.paidCaption.isEmpty())
        h[QStringLiteral("pardakhti")] = inRials(source.paidCaption);
    return h;
}

const QSet<QString> &amountColumns()
{
    static const QSet<QString> columns = {QStringLiteral("mablagh"), QStringLiteral("pardakhti")};
    return columns;
}

ResultSet timelineRows(const std::vector<Event> &events)
{
    ResultSet out;
    // The source column carries the subsystem as an integer and id carries the record id; together
    // they identify the record each event comes from.
    out.columns = {QStringLiteral("dat"), QStringLiteral("ruydad"), QStringLiteral("nou"), QStringLiteral("parvande"),
                   QStringLiteral("source"), QStringLiteral("id")};
    for (const Event &e : events)
        out.rows.push_back({e.date, e.what, sourceOf(e.subsystem).caption, e.record, int(e.subsystem), e.id});
    return out;
}

const Headings &timelineHeadings()
{
    static const Headings h = {{"dat", QStringLiteral("تاريخ")},
                               {"ruydad", QStringLiteral("رويداد")},
                               {"nou", QStringLiteral("نوع پرونده")},
                               {"parvande", QStringLiteral("پرونده")},
                               {"source", QStringLiteral("کد نوع")},
                               {"id", QStringLiteral("شناسه")}};
    return h;
}

ResultSet totalsRows(const std::vector<Total> &totals)
{
    ResultSet out;
    out.columns = {QStringLiteral("nou"),     QStringLiteral("tedad"),           QStringLiteral("onvan_mablagh"),
                   QStringLiteral("mablagh"), QStringLiteral("onvan_pardakhti"), QStringLiteral("pardakhti")};
    for (const Total &t : totals) {
        const Source &s = sourceOf(t.subsystem);
        const bool amounts = !s.amountCaption.isEmpty();
        // A section without an amount caption gets a null total rather than zero; the paid total
        // is null when t.paid is absent.
        out.rows.push_back({s.caption, t.records, s.amountCaption, amounts ? t.contracted.toSql() : QVariant(),
                            s.paidCaption, amountValue(t.paid)});
    }
    return out;
}

const Headings &totalsHeadings()
{
    static const Headings h = {{"nou", QStringLiteral("نوع پرونده")},
                               {"tedad", QStringLiteral("تعداد")},
                               {"onvan_mablagh", QStringLiteral("مبلغ")},
                               {"mablagh", inRials(QStringLiteral("جمع مبلغ"))},
                               {"onvan_pardakhti", QStringLiteral("پرداخت")},
                               {"pardakhti", inRials(QStringLiteral("جمع پرداختي"))}};
    return h;
}

ResultSet registryRows(const VillageFile &file)
{
    // Built once on the first call; place columns take their captions from withPlaceHeadings, and
    // the coefficient and coordinate columns take the ones given here.
    static const Headings captions =
        withPlaceHeadings({"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"},
                          {{"zarib", QStringLiteral("ضريب منطقه")},
                           {"zaribmantaghe", QStringLiteral("ضريب استان")},
                           {"zaribdori", QStringLiteral("ضريب دوري")},
                           {"x", QStringLiteral("طول جغرافيايي (X)")},
                           {"y", QStringLiteral("عرض جغرافيايي (Y)")}});
    ResultSet out;
    out.columns = {QStringLiteral("onvan"), QStringLiteral("meghdar")};
    const Row row = registryOrPlace(file);
    for (const QString &column : registryColumns) {
        out.rows.push_back({captions.value(column), shown(row.value(column))});
        // The short code row goes directly after the full code.
        if (column == QLatin1String("cod"))
            out.rows.push_back({QStringLiteral("کد کوتاه"), shortCode(row)});
    }
    // Without a registry row, the sheet still lists the place values the records store and then
    // states that the village is unregistered.
    if (!file.registry)
        out.rows.push_back({QStringLiteral("آبادي ها"), notRegistered});
    for (const MapScale &s : file.scales)
        out.rows.push_back({QStringLiteral("مقياس نقشه"), scaleText(s)});
    return out;
}

const Headings &registryHeadings()
{
    static const Headings h = {{"onvan", QStringLiteral("عنوان")}, {"meghdar", QStringLiteral("مقدار")}};
    return h;
}

QString villageTitle(const Place &village)
{
    // A village V in county C gives "V (C)", which serves as both the document's title and its
    // record key.
    return village.rosta + QStringLiteral(" (") + village.city + QLatin1Char(')');
}

std::vector<SheetContent> workbookOf(const VillageFile &file)
{
    // Sheet order is the registry, then the sections in file order, then the timeline and the
    // totals; only the section and totals sheets mark amount columns.
    std::vector<SheetContent> sheets = {{QStringLiteral("آبادي"), registryRows(file), registryHeadings(), {}}};
    for (const Section &s : file.sections)
        sheets.push_back({sourceOf(s.subsystem).caption, sectionRows(s), sectionHeadings(s.subsystem), amountColumns()});
    sheets.push_back({QStringLiteral("رويدادها"), timelineRows(file.timeline), timelineHeadings(), {}});
    sheets.push_back({QStringLiteral("جمع مبالغ"), totalsRows(file.totals), totalsHeadings(), amountColumns()});
    return sheets;
}

report::Document documentOf(const VillageFile &file, const QString &today)
{
    report::Document doc = report::Document::load(QStringLiteral("parvande_rosta"));
    // Titled and saved under the village's name, as other documents under their record's.
    doc.setRecordKey(villageTitle(file.village));
    doc.setLabel(QStringLiteral("onvan"), villageTitle(file.village));
    doc.setLabel(QStringLiteral("dat"), today);
    // Uses the same fallback as the registry sheet, so columns absent from it read "-".
    const Row registry = registryOrPlace(file);
    for (const QString &column : registryColumns)
        doc.setLabel(column, shown(registry.value(column)));
    doc.setLabel(QStringLiteral("cod_short"), shortCode(registry));
    // The sabt label is always set, and only its visibility depends on whether the registry row
    // exists.
    doc.setLabel(QStringLiteral("sabt"), notRegistered);
    doc.setVisible(QStringLiteral("sabt"), !file.registry.has_value());

    QStringList scales;
    for (const MapScale &s : file.scales)
        scales << scaleText(s);
    doc.setLabel(QStringLiteral("meghyas_onvan"), QStringLiteral("مقياس هاي نقشه:"));
    // Scales are joined with the Persian comma; when there are none, the label shows "-".
    doc.setLabel(QStringLiteral("meghyas"), scales.isEmpty() ? QStringLiteral("-") : scales.join(QStringLiteral("، ")));

    ResultSet rows;
    // Unlike the sheets, the document uses one fixed column set for every section; a column a
    // subsystem lacks gets an empty string, amounts are grouped text, and a record that is not
    // late shows no takhir value.
    rows.columns = {QStringLiteral("nou"),     QStringLiteral("prot_no"),   QStringLiteral("prot_dat"),
                    QStringLiteral("peymankar"), QStringLiteral("mablagh"), QStringLiteral("pardakhti"),
                    QStringLiteral("vaziyat"), QStringLiteral("takhir"),    QStringLiteral("zamaem")};
    for (const Section &s : file.sections) {
        const Source &source = sourceOf(s.subsystem);
        for (const Record &r : s.records)
            rows.rows.push_back({source.caption, r.number, r.date, r.contractor,
                                 r.amount ? r.amount->grouped() : QString(),
                                 r.paid ? r.paid->grouped() : QString(), r.status,
                                 r.overdueDays > 0 ? QString::number(r.overdueDays) : QString(),
                                 r.attachments ? QString::number(*r.attachments) : QString()});
    }
    doc.setRows(rows);

    QStringList totals;
    for (const Total &t : file.totals) {
        const Source &s = sourceOf(t.subsystem);
        // Each total becomes one line: the caption and record count, then the contracted sum when
        // the source has an amount caption, and the paid sum when one exists.
        QString line = s.caption + QStringLiteral(": %1 پرونده").arg(t.records);
        if (!s.amountCaption.isEmpty())
            line += QStringLiteral("، %1 %2 %3").arg(s.amountCaption, t.contracted.grouped(), amountUnit);
        if (t.paid)
            line += QStringLiteral("، %1 %2 %3").arg(s.paidCaption, t.paid->grouped(), amountUnit);
        totals << line;
    }
    doc.setLabel(QStringLiteral("jam"), totals.isEmpty() ? QStringLiteral("-") : totals.join(QLatin1Char('\n')));

    QStringList events;
    for (const Event &e : file.timeline)
        events << QStringLiteral("%1  %2 %3: %4").arg(e.date, sourceOf(e.subsystem).caption, e.record, e.what);
    // An empty timeline yields a fixed message instead of a blank label.
    doc.setLabel(QStringLiteral("ruydadha"),
                 events.isEmpty() ? QStringLiteral("رويداد تاريخ داري ثبت نشده است") : events.join(QLatin1Char('\n')));
    return doc;
}

}  // namespace bv::villagefile
