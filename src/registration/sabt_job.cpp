/*
 * Turns the entry window's typed texts into the bound values of one `sabti` row, then registers or
 * edits that row with a log line. readJob walks jobColumns() in table order and asks the schema
 * for each column's type. It reads numeric texts with readNumber, under the grouping that figureOf
 * picks, and stops at the first unreadable one, whose refusal fieldName labels with caption and
 * group. registerJob and editJob take readJob's values together with the typed texts, whose
 * village goes into the log line. Lookups of a stored job, a contractor label and a surveying
 * price list sit beside them.
 */
#include "sabt_job.h"

#include "activitylog.h"
#include "money.h"
#include "sabt_calc.h"
#include "schema_tables.h"

#include <cstdint>

namespace bv::sabt {

namespace {
// Group captions shared by several fieldName entries, so that the same caption in two groups (for
// example the parcel count in the estimate and in the statement) yields two different names.
const QString parcelEstimate = QStringLiteral("مشخصات قرارداد - برآورد قطعه اي");
const QString hectareEstimate = QStringLiteral("مشخصات قرارداد - برآورد هکتاري");
const QString parcelStatement = QStringLiteral("صورت وضعيت - قطعه اي");
const QString hectareStatement = QStringLiteral("صورت وضعيت - هکتاري");

// The caption and group of each numeric field, so that a refusal names the box
// among several of the same caption.
QString fieldName(const QString &column)
{
    static const QMap<QString, std::pair<QString, QString>> names = {
        {"peymankar_id", {QStringLiteral("انتخاب پيمانکار"), QStringLiteral("مشخصات روستا")}},
        {"tedad", {QStringLiteral("تعداد قطعه"), parcelEstimate}},
        {"mablagh_gh", {QStringLiteral("مبلغ هر قطعه (ريال)"), parcelEstimate}},
        {"zarib_gh_s", {QStringLiteral("ضريب صعوبت قطعه"), parcelEstimate}},
        {"mablagh_gh_1", {QStringLiteral("برآورد اوليه"), parcelEstimate}},
        {"tedad_gh", {QStringLiteral("تعداد قطعه"), hectareEstimate}},
        {"masahat", {QStringLiteral("مساحت (هکتار)"), hectareEstimate}},
        {"zarib_p", {QStringLiteral("مبلغ پايه (هکتار) ريال"), hectareEstimate}},
        {"zarib_t", {QStringLiteral("ضريب تراکم"), hectareEstimate}},
        {"zarib_m", {QStringLiteral("ضريب صعوبت"), hectareEstimate}},
        {"tajhiz", {QStringLiteral("تجهيز کارگاه"), hectareEstimate}},
        {"zarib_k", {QStringLiteral("ضريب کوچکي"), hectareEstimate}},
        {"zarib_man", {QStringLiteral("ضريب منطقه"), hectareEstimate}},
        {"mablagh_m_1", {QStringLiteral("برآورد اوليه"), hectareEstimate}},
        {"tedad_s", {QStringLiteral("تعداد قطعه"), parcelStatement}},
        {"mablagh_gh_s", {QStringLiteral("مبلغ هر قطعه (ريال)"), parcelStatement}},
        {"zarib_s_s", {QStringLiteral("ضريب صعوبت قطعه"), parcelStatement}},
        {"hazine_map", {QStringLiteral("هزينه نقشه برداري"), parcelStatement}},
        {"masahat_s", {QStringLiteral("مساحت (هکتار)"), hectareStatement}},
        {"zarib_p_s", {QStringLiteral("مبلغ پايه (هکتار) ريال"), hectareStatement}},
        {"zarib_t_s", {QStringLiteral("ضريب تراکم"), hectareStatement}},
        {"zarib_m_s", {QStringLiteral("ضريب صعوبت"), hectareStatement}},
        {"zarib_k_s", {QStringLiteral("ضريب کوچکي"), hectareStatement}},
        {"map_hazine", {QStringLiteral("هزينه نقشه برداري"), hectareStatement}},
        {"jarime", {QStringLiteral("جريمه تاخير"), hectareStatement}},
        {"tedad_gh_h", {QStringLiteral("تعداد قطعه"), hectareStatement}},
        {"zarib_man_h", {QStringLiteral("ضريب منطقه"), hectareStatement}},
    };
    // A column missing from the map is named by its own column text. Otherwise the name is
    // "caption (group)": "tedad_s" gives the parcel count caption followed by the parcel statement
    // group in parentheses.
    const auto it = names.find(column);
    if (it == names.end())
        return column;
    return QStringLiteral("%1 (%2)").arg(it->first, it->second);
}

// Rial prices stored in float columns.
const QSet<QString> &hectarePrices()
{
    // Listing these two columns here makes figureOf read their text as prices rather than as
    // measures, even though their schema type is not Money.
    static const QSet<QString> prices = {QStringLiteral("zarib_p"), QStringLiteral("zarib_p_s")};
    return prices;
}

// A column the schema does not list under "sabti" counts as NVarChar, so readJob passes its text
// through unread.
schema::ColType columnType(const QString &column)
{
    const schema::Column *c = schema::findColumn("sabti", column.toLatin1().constData());
    return c ? c->type : schema::ColType::NVarChar;
}

// How a numeric column's text reads, as the computations read it.
Figure figureOf(const QString &column, schema::ColType type)
{
    // Int columns read as counts. Money columns and the two hectare prices read as prices. Every
    // other numeric column reads as a measure. The Figure chosen here decides which digit grouping
    // readNumber accepts.
    if (type == schema::ColType::Int)
        return Figure::Count;
    if (type == schema::ColType::Money || hectarePrices().contains(column))
        return Figure::Price;
    return Figure::Measure;
}
}  // namespace

const QStringList &jobColumns()
{
    // readJob appends exactly one value per entry in this order, so values.values lines up with
    // these names when registerJob and editJob hand both to insertLogged or updateLogged.
    // Reordering or adding a name shifts every value after it.
    static const QStringList columns = {
        "city",       "bakhsh",   "dehestan",  "rosta",     "cod",          "tamin_sal",   "peymankar",
        "peymankar_id", "prot_no", "prot_dat1", "prot_dat2", "tarh",        "ravesh",      "tedad",
        "mablagh_gh", "zarib_gh_s", "mablagh_gh_1", "tedad_gh", "masahat",  "zarib_p",     "zarib_t",
        "zarib_m",    "tajhiz",   "zarib_k",   "zarib_man", "mablagh_m_1",  "paper_no",    "paper_dat",
        "tahvil_dat", "hosn_dat", "ravesh_s",  "status",    "tedad_s",      "mablagh_gh_s", "zarib_s_s",
        "masahat_s",  "zarib_p_s", "zarib_t_s", "zarib_m_s", "zarib_k_s",   "map_hazine",  "jarime",
        "esterdad",   "ravesh2",  "hazine_map", "ravesh_s_h", "tedad_gh_h", "zarib_man_h", "status_dat_gh",
        "status_dat_h"};
    return columns;
}

RowValues readJob(const TypedTexts &typed)
{
    RowValues out;
    for (const QString &column : jobColumns()) {
        const QString text = typed.value(column);
        const schema::ColType type = columnType(column);
        // Only Int, Float and Money columns are read as numbers. Every other type, including an
        // unknown column, stores the text exactly as typed, even when it is empty.
        if (type != schema::ColType::Int && type != schema::ColType::Float && type != schema::ColType::Money) {
            out.values << QVariant(text);
            continue;
        }
        const NumberReading r = readNumber(text, groupingOf(figureOf(column, type)));
        // An empty numeric box stores 0 instead of being refused; any other fault from readNumber
        // refuses the whole row below.
        if (r.fault == NumberReading::Fault::Empty) {
            out.values << QVariant(0);
            continue;
        }
        // On refusal, out.values holds only the columns before this one; the caller must check
        // error and write nothing.
        if (!r.ok()) {
            out.error = r.message(fieldName(column));
            return out;
        }
        if (type == schema::ColType::Int) {
            const std::optional<std::int64_t> n = r.value.wholeValue();
            // An Int column needs a value that wholeValue can return and that fits 32 bits. For
            // example, 3000000000 is read but refused here, with a message naming the field.
            if (!n || *n < INT32_MIN || *n > INT32_MAX) {
                out.error = QStringLiteral("مقدار «%1» عدد صحيح نيست").arg(fieldName(column));
                return out;
            }
            out.values << QVariant(qlonglong(*n));
        } else if (type == schema::ColType::Money) {
            // toMoney throws NumberError when the read value cannot become money. That failure is
            // reported with the same out-of-range message that readNumber's own faults use.
            try {
                out.values << r.value.toMoney().toSql();
            } catch (const NumberError &) {
                out.error = NumberReading{Decimal(), NumberReading::Fault::OutOfRange}.message(fieldName(column));
                return out;
            }
        } else {
            // Float columns bind the Decimal's SQL form directly, with no money conversion.
            out.values << r.value.toSql();
        }
    }
    return out;
}

bool jobExists(const Db &db, const TypedTexts &typed)
{
    // The duplicate key is these four `sabti` columns, compared by typedKeyStored with the texts
    // of the same names in typed.
    return typedKeyStored(db, QStringLiteral("sabti"),
                          {QStringLiteral("city"), QStringLiteral("rosta"), QStringLiteral("prot_no"),
                           QStringLiteral("peymankar")},
                          typed);
}

qint64 registerJob(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user)
{
    // The log text is logLine of the register caption, the typed village and the user. The row and
    // its log line are written by insertLogged, whose returned id is passed back.
    return insertLogged(db, QStringLiteral("sabti"), jobColumns(), values.values, user,
                        logLine(QStringLiteral(" ثبت ثبتي جديد  "), typed.value(QStringLiteral("rosta")), user));
}

void editJob(const Db &db, qint64 id, const TypedTexts &typed, const RowValues &values, const QString &user)
{
    // Same shape as registerJob, but the row chosen by id is updated, and the log line carries the
    // edit caption.
    updateLogged(db, QStringLiteral("sabti"), jobColumns(), id, values.values, user,
                 logLine(QStringLiteral(" ويرايش ثبتي  "), typed.value(QStringLiteral("rosta")), user));
}

// Only RTK and PPK have price lists. Any other method, including empty text, yields an empty name.
// For example, PPK per hectare gives the per-hectare caption with "PPK" appended directly, without
// a space.
QString priceList(const QString &method, PriceUnit unit)
{
    if (method != QLatin1String("RTK") && method != QLatin1String("PPK"))
        return {};
    return (unit == PriceUnit::Parcel ? QStringLiteral("مبلغ هر قطعه نقشه برداري")
                                      : QStringLiteral("مبلغ هر هکتار نقشه برداري"))
        + method;
}

Row jobRow(const Db &db, qint64 id)
{
    // With no row for this id, the caller gets a default-constructed Row rather than an error.
    const std::vector<Row> rows = db.rows(QStringLiteral("SELECT * FROM sabti WHERE id = ?"), {id});
    return rows.empty() ? Row() : rows.front();
}

// Builds the label as lname + " * " + company from the contractor's row. When contractorId matches
// no row, the text already stored on the job is returned unchanged.
QString contractorLabel(const Db &db, qint64 contractorId, const QString &stored)
{
    const std::vector<Row> rows =
        db.rows(QStringLiteral("SELECT lname, company FROM sabti_peyman WHERE id = ?"), {contractorId});
    if (rows.empty())
        return stored;
    return rows.front().value(QStringLiteral("lname")).toString() + QStringLiteral(" * ")
        + rows.front().value(QStringLiteral("company")).toString();
}

}  // namespace bv::sabt
