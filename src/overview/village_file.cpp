/*
 * Reads a village's file from the database: the registry row, one Section per record kind the user
 * may view, the events of all sections in one timeline, the map scales used by survey records, and
 * totals per kind. Each kind has a Reader giving its extra columns, its dated events in workflow
 * order and a fill function that turns a row into a Record. readSection selects candidate rows
 * with SQL conditions, keeps those whose place belongs to the village, fills the records, then
 * adds dated events and side events from attachment, meeting and letter tables. readFile ties
 * these together, then sorts the timeline newest first and sums the totals.
 */
#include "village_file.h"

#include "borvinat_agreement.h"
#include "dates.h"
#include "moshaveran_job.h"
#include "moshaveran_search.h"
#include "overview_data.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace bv::villagefile {

namespace {
// A date column of a record and the event it marks.
struct Dated {
    // The column holding the date, and the event caption put on the timeline.
    QString column;
    QString what;
};

// How a kind of record is read: the columns beside its id and place, its
// dated events in workflow order, and how a row becomes a record.
struct Reader {
    QStringList columns;
    // The index of each event in this list becomes its step, which orders one record's same-day
    // events.
    std::vector<Dated> events;
    std::function<void(Record &, const Row &, const QString &today)> fill;
};

QString text(const Row &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

Money money(const Row &row, const char *column)
{
    return Money::fromVariant(row.value(QString::fromLatin1(column)));
}

bool handedOver(const Row &row, const char *column)
{
    // Any date entry that is not blank counts as done, even an invalid one.
    return dateEntry(text(row, column)) != DateEntry::Blank;
}

QStringList columnsOf(const std::vector<Dated> &events, QStringList others)
{
    // Date columns are appended after the others unless already listed, so each column is selected
    // only once.
    for (const Dated &d : events)
        if (!others.contains(d.column))
            others << d.column;
    return others;
}

Reader surveyReader()
{
    Reader r;
    r.events = {{"jalase_dat", QStringLiteral("جلسه انتخاب مشاور")},
                {"prot_dat1", QStringLiteral("قرارداد")},
                {"paper_dat", QStringLiteral("نامه ابلاغ")},
                {"tahvil_dat1", QStringLiteral("تحويل اوليه")},
                {"checklist_dat", QStringLiteral("تهيه چک ليست")},
                {"tahvil_dat2", QStringLiteral("تحويل قطعي")},
                {"status_dat", QStringLiteral("صورت وضعيت")},
                {"tamdid_dat", QStringLiteral("نامه تمديد")},
                {"hosn_paper_dat", QStringLiteral("نامه حسن انجام کار")},
                {"hosn_dat", QStringLiteral("استرداد حسن انجام کار")}};
    r.columns = columnsOf(r.events, {"prot_no", "prot_dat2", "peymankar", "prot_mablagh", "pardakhti", "status", "scale"});
    r.fill = [](Record &rec, const Row &row, const QString &today) {
        rec.number = text(row, "prot_no");
        rec.date = text(row, "prot_dat1");
        rec.contractor = text(row, "peymankar");
        rec.amount = money(row, "prot_mablagh");
        rec.paid = Decimal(money(row, "pardakhti"));
        rec.status = text(row, "status");
        // Overdue runs from the deadline in prot_dat2 until the first delivery in tahvil_dat1 is
        // entered.
        rec.overdueDays = daysOverdue(text(row, "prot_dat2"), handedOver(row, "tahvil_dat1"), today);
    };
    return r;
}

Reader studiesReader()
{
    Reader r;
    r.events = {{"movafeghat_dat", QStringLiteral("مبادله موافقت نامه")},
                {"naghshe_tahvil_dat2", QStringLiteral("تحويل نهايي نقشه پايه از مشاور")},
                {"taeid_dat", QStringLiteral("تاييديه مشاور از دفترمرکزي")},
                {"tarh_prot_dat", QStringLiteral("عقد قرارداد با مشاور تهيه طرح")},
                {"tarh_tahvil_dat1", QStringLiteral("تحويل اوليه طرح از مشاور(قبل از گروه کارشناسي فني)")},
                {"check_list_dat2", QStringLiteral("تکميل چک ليست شماره 2")},
                {"arzyabi_dat", QStringLiteral("تکميل چک ليست ارزيابي شکلي و محتوايي طرح")},
                {"jalase_city_dat", QStringLiteral("جلسه هماهنگي با زلمرکان شهرستان")},
                {"gis_dat", QStringLiteral("تکميل چک ليست GIS طرح")},
                {"komitefani_dat1", QStringLiteral("کميته فني شماره1")},
                {"tarh_tasvib_dat", QStringLiteral("کميته فني شماره2")},
                {"komitefani_dat3", QStringLiteral("کميته فني شماره3")},
                {"komitefani_dat4", QStringLiteral("کميته فني شماره4")},
                {"jalase_tasvib_dat", QStringLiteral("جلسه کميته تصويب(کارگروه مسکن و شهرسازي سابق)")},
                {"checklist_nahaei_dat", QStringLiteral("چک ليست شکلي محتوايي (نهايي)")},
                {"ejra_checklist_dat", QStringLiteral("تکميل چک ليست اجرايي")},
                {"asnad_tahvil_dat", QStringLiteral("تحويل اسناد و مدارک کامل طرح مصوب از مشاور")},
                {"farmandari_dat", QStringLiteral("ابلاغ طرح مصوب به فرمانداري")},
                {"tehran_ersal_dat", QStringLiteral("ارسال طرح مصوب به دفتر مرکزي")},
                {"tamdid_dat", QStringLiteral("تمديد")}};
    r.columns = columnsOf(r.events, {"moshaver_prot_no", "tarh_moshaver_name", "prot_mablagh", "status"});
    r.fill = [](Record &rec, const Row &row, const QString &) {
        rec.number = text(row, "moshaver_prot_no");
        rec.date = text(row, "tarh_prot_dat");
        rec.contractor = text(row, "tarh_moshaver_name");
        // Study fees are kept in million rials; the file shows every amount in rials.
        rec.amount = studies::millionRials(money(row, "prot_mablagh"));
        rec.status = text(row, "status");
        // The share of the fee its last payment stage names, as the overview counts it.
        rec.paid = Decimal(*rec.amount) * overview::stagePercent(rec.status) * Decimal::fromScaled(1, 2);
    };
    return r;
}

Reader registrationReader()
{
    Reader r;
    r.events = {{"prot_dat1", QStringLiteral("قرارداد")},
                {"paper_dat", QStringLiteral("نامه ابلاغ")},
                {"tahvil_dat", QStringLiteral("تحويل")},
                {"status_dat_gh", QStringLiteral("صورت وضعيت قطعه اي")},
                {"status_dat_h", QStringLiteral("صورت وضعيت هکتاري")},
                {"hosn_dat", QStringLiteral("نامه حسن انجام کار")},
                {"esterdad", QStringLiteral("استرداد حسن انجام کار")}};
    r.columns = columnsOf(r.events, {"prot_no", "prot_dat2", "peymankar", "mablagh_gh_1", "mablagh_m_1", "hazine_map",
                                     "map_hazine", "status"});
    r.fill = [](Record &rec, const Row &row, const QString &today) {
        rec.number = text(row, "prot_no");
        rec.date = text(row, "prot_dat1");
        rec.contractor = text(row, "peymankar");
        // A job priced per parcel, per hectare or both: its two estimates and statements.
        rec.amount = money(row, "mablagh_gh_1") + money(row, "mablagh_m_1");
        rec.paid = Decimal(money(row, "hazine_map") + money(row, "map_hazine"));
        rec.status = text(row, "status");
        rec.overdueDays = daysOverdue(text(row, "prot_dat2"), handedOver(row, "tahvil_dat"), today);
    };
    return r;
}

Reader consultantsReader()
{
    Reader r;
    // Dates of eight digits, made Jalali texts before they are used.
    r.events = {{"moshaver_dat1", QStringLiteral("قرارداد مشاور")}, {"amel4_dat", QStringLiteral("قرارداد عامل چهارم")}};
    for (const consultants::Step &step : consultants::steps())
        if (step.hasDate)
            r.events.push_back({step.dateColumn(), step.caption});
    QStringList columns = {"moshaver", "moshaver_dat2"};
    for (const consultants::Step &step : consultants::steps())
        columns << step.column;
    r.columns = columnsOf(r.events, columns);
    r.fill = [](Record &rec, const Row &row, const QString &today) {
        rec.date = slashedDate(text(row, "moshaver_dat1"));
        rec.contractor = text(row, "moshaver");
        // The stage: the last step done.
        for (const consultants::Step &step : consultants::steps())
            if (row.value(step.column).toString() == consultants::yes)
                rec.status = step.caption;
        // The notification flag takes the place of a delivery date when overdue days are counted.
        const bool notified = row.value(QStringLiteral("eblagh")).toString() == consultants::yes;
        rec.overdueDays = daysOverdue(slashedDate(text(row, "moshaver_dat2")), notified, today);
    };
    return r;
}

Reader requestsReader()
{
    Reader r;
    r.events = {{"dat_darkhast", QStringLiteral("درخواست برآورد")},
                {"dat_naghshe", QStringLiteral("تاييد نقشه بردار")},
                {"dat_borvinat", QStringLiteral("تاييد مطالعات")}};
    r.columns = columnsOf(r.events, {"mablagh"});
    r.fill = [](Record &rec, const Row &row, const QString &) {
        rec.date = text(row, "dat_darkhast");
        rec.amount = money(row, "mablagh");
        // The furthest approval reached wins: a studies approval overrides a surveyor approval.
        if (handedOver(row, "dat_borvinat"))
            rec.status = QStringLiteral("تاييد مطالعات");
        else if (handedOver(row, "dat_naghshe"))
            rec.status = QStringLiteral("تاييد نقشه بردار");
        else
            rec.status = QStringLiteral("در انتظار تاييد");
    };
    return r;
}

const Reader &readerOf(Subsystem id)
{
    // Built once; at() throws for a kind without a reader, and each of the five kinds here has
    // one.
    static const std::map<Subsystem, Reader> readers = {
        {Subsystem::Survey, surveyReader()},           {Subsystem::Studies, studiesReader()},
        {Subsystem::Registration, registrationReader()}, {Subsystem::Consultants, consultantsReader()},
        {Subsystem::Requests, requestsReader()},
    };
    return readers.at(id);
}

// The rows of `table` of the village within the user's scope: those of its
// code, and those without a code of its county and name (the code through
// the expression the tables' code index holds).
Conditions candidates(const Dialect &dialect, const QString &table, const Place &village, const Session &user,
                      bool ownJobsOnly)
{
    // Consultant jobs start from the user's own-job conditions; the other kinds start with none.
    Conditions c = ownJobsOnly ? consultants::jobConditions(dialect, {}, user) : Conditions(dialect);
    const QString code = QStringLiteral("TRIM(COALESCE(%1.cod, ''))").arg(table);
    c.fixed(code + QStringLiteral(" IN ('', ?)"), {codeOf(village.cod)});
    QVariantList values;
    // nameKeySql appends its own values before each comparison value is added, so the values
    // follow the placeholder order.
    const QString county = nameKeySql(table + QStringLiteral(".city"), values);
    values << nameKey(village.city);
    const QString name = nameKeySql(table + QStringLiteral(".rosta"), values);
    values << nameKey(village.rosta);
    // Together with the IN condition above, a row passes if its code equals the village's, or if
    // it has no code and matches the village by county key and name key.
    c.fixed(QStringLiteral("%1 <> '' OR (%2 = ? AND %3 = ?)").arg(code, county, name), values);
    // Rows are further limited to the counties the user may see.
    addCountyScope(c, user, table + QStringLiteral(".city"));
    return c;
}

Place placeOf(const Row &row)
{
    return {text(row, "city"), text(row, "bakhsh"), text(row, "dehestan"), text(row, "rosta"), text(row, "cod")};
}

std::vector<Row> belonging(const Db &db, const QString &sql, const Conditions &c, const PlaceKey &village)
{
    std::vector<Row> out;
    // The SQL is broad; belongsTo keeps only rows whose place really belongs to the village.
    for (Row &row : db.rows(sql, c.values()))
        if (belongsTo(village, PlaceKey(placeOf(row))))
            out.push_back(std::move(row));
    return out;
}

// Side events come after a record's own on the same day.
constexpr int sideStep = 1000;

bool isDate(const QString &date)
{
    return dateEntry(date) == DateEntry::Valid;
}

// Events of side tables (attachments, meetings, letters) of the section's
// records, from their rows of (owner, date, text).
void addSideEvents(const ResultSet &rows, const QString &prefix, Subsystem id,
                   const std::map<qint64, const Record *> &records, std::vector<Event> &events)
{
    for (const QVariantList &r : rows.rows) {
        const auto it = records.find(r[0].toLongLong());
        // A side row needs an owner among this section's records and a valid date; other rows are
        // skipped.
        if (it != records.end() && isDate(r[1].toString()))
            events.push_back({r[1].toString(), prefix + r[2].toString(), id, it->first, it->second->title(), sideStep});
    }
}

Section readSection(const Db &db, Subsystem id, const PageRights &rights, const Place &village, const Session &user,
                    const QString &today, std::vector<Event> &events, QStringList *scales)
{
    const Source &source = sourceOf(id);
    const Reader &reader = readerOf(id);
    const QString &t = source.table;
    // Only consultant records are limited to the user's own jobs.
    const Conditions c = candidates(db.dialect(), t, village, user, id == Subsystem::Consultants);
    QStringList columns = {"id", "city", "bakhsh", "dehestan", "rosta", "cod"};
    columns << reader.columns;
    // Every column is prefixed with the table: for table naghshe, id and city become "naghshe.id,
    // naghshe.city".
    const QString select = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %2.id")
                               .arg(t + QLatin1Char('.') + columns.join(QStringLiteral(", ") + t + QLatin1Char('.')), t,
                                    c.where());
    Section section{id, rights, {}};
    const std::vector<Row> rows = belonging(db, select, c, PlaceKey(village));
    for (const Row &row : rows) {
        Record rec;
        rec.subsystem = id;
        rec.id = row.value(QStringLiteral("id")).toLongLong();
        reader.fill(rec, row, today);
        // Kinds with an attachment table start at zero, and real counts are set below; other kinds
        // leave the field as the Record default.
        if (!source.attachmentTable.isEmpty())
            rec.attachments = 0;
        section.records.push_back(rec);
        // Only survey reads pass scales; each distinct, non-blank trimmed scale is kept once, in
        // order of first use.
        if (scales && !text(row, "scale").trimmed().isEmpty() && !scales->contains(text(row, "scale").trimmed()))
            *scales << text(row, "scale").trimmed();
    }
    // One record was pushed per row, in the same order, so index i matches in rows and
    // section.records.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record &rec = section.records[i];
        int step = 0;
        for (const Dated &d : reader.events) {
            QString date = rows[i].value(d.column).toString();
            if (id == Subsystem::Consultants)
                date = slashedDate(date);
            if (isDate(date))
                events.push_back({date, d.what, id, rec.id, rec.title(), step});
            ++step;
        }
    }

    // Without records there is nothing to own side rows, and an empty IN list is never built.
    if (section.records.empty())
        return section;
    std::map<qint64, const Record *> byId;
    QVariantList ids;
    QStringList marks;
    for (const Record &rec : section.records) {
        // byId points into section.records, so that vector must not grow while byId is in use.
        byId[rec.id] = &rec;
        ids << rec.id;
        marks << QStringLiteral("?");
    }
    // Three records give "(?,?,?)", bound to the ids in the same order.
    const QString owners = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!source.attachmentTable.isEmpty()) {
        const ResultSet files = db.select(QStringLiteral("SELECT %1, dat, cmt FROM %2 WHERE %1 IN %3")
                                              .arg(source.attachmentOwner, source.attachmentTable, owners),
                                          ids);
        std::map<qint64, int> counts;
        for (const QVariantList &r : files.rows)
            ++counts[r[0].toLongLong()];
        // Records with no attachment rows get 0 from the map.
        for (Record &rec : section.records)
            rec.attachments = counts[rec.id];
        addSideEvents(files, QStringLiteral("ضميمه: "), id, byId, events);
    }
    if (id == Subsystem::Studies)
        addSideEvents(db.select(QStringLiteral("SELECT borvinat_id, dat, title FROM jalasat WHERE borvinat_id IN %1 "
                                               "GROUP BY borvinat_id, dat, title")
                                    .arg(owners),
                                ids),
                      QStringLiteral("جلسه: "), id, byId, events);
    if (id == Subsystem::Registration)
        addSideEvents(db.select(QStringLiteral("SELECT sabti_id, paper_dat, mozo FROM sabti_mokatebat WHERE sabti_id IN %1")
                                    .arg(owners),
                                ids),
                      QStringLiteral("نامه: "), id, byId, events);
    return section;
}

std::optional<Row> registryRow(const Db &db, const Place &village, const Session &user)
{
    // The registry uses the same candidate rule as the records; when several rows belong, the
    // lowest id is used.
    const Conditions c = candidates(db.dialect(), registryTable, village, user, false);
    const std::vector<Row> rows =
        belonging(db, QStringLiteral("SELECT * FROM abadiha%1 ORDER BY abadiha.id").arg(c.where()), c, PlaceKey(village));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<MapScale> scalesOf(const Db &db, const QStringList &used)
{
    std::vector<MapScale> out;
    if (used.isEmpty())
        return out;
    // The price table is read whole. Each used scale takes the first row with its name in id
    // order; an unpriced scale is still listed, without prices.
    const ResultSet priced = db.select(QStringLiteral("SELECT scale, por_price, khali_price FROM naghshe_meghyas ORDER BY id"));
    for (const QString &scale : used) {
        MapScale s{scale, {}, {}};
        for (const QVariantList &r : priced.rows)
            if (r[0].toString() == scale) {
                s.por = Money::fromVariant(r[1]);
                s.khali = Money::fromVariant(r[2]);
                break;
            }
        out.push_back(s);
    }
    return out;
}
}  // namespace

QString Record::title() const
{
    // Number, then contractor, then date is used; a blank value or a date equal to emptyDateMask
    // is skipped, and the fallback for id 42 is "#42".
    for (const QString &name : {number, contractor, date})
        if (!name.trimmed().isEmpty() && name != emptyDateMask)
            return name.trimmed();
    return QStringLiteral("#%1").arg(id);
}

const Section *VillageFile::section(Subsystem id) const
{
    for (const Section &s : sections)
        if (s.subsystem == id)
            return &s;
    return nullptr;
}

void sortNewestFirst(std::vector<Event> &events)
{
    // Dates are compared as text, newest first; ties fall to kind, then record id, then step, so
    // one record's same-day events keep workflow order with side events last.
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        if (a.date != b.date)
            return a.date > b.date;
        if (a.subsystem != b.subsystem)
            return a.subsystem < b.subsystem;
        if (a.id != b.id)
            return a.id < b.id;
        return a.step < b.step;
    });
}

std::vector<Total> totalsOf(const std::vector<Section> &sections)
{
    std::vector<Total> totals;
    for (const Section &s : sections) {
        const Source &source = sourceOf(s.subsystem);
        Total t{s.subsystem, int(s.records.size()), {}, {}};
        // A paid total exists only for kinds whose source has a paid caption; for others it stays
        // unset.
        if (!source.paidCaption.isEmpty())
            t.paid = Decimal();
        for (const Record &r : s.records) {
            if (r.amount)
                t.contracted = t.contracted + Decimal(*r.amount);
            // Records without a paid value add nothing to the paid total.
            if (t.paid && r.paid)
                *t.paid = *t.paid + *r.paid;
        }
        totals.push_back(t);
    }
    return totals;
}

std::map<Subsystem, PageRights> viewableSources(const Db &db, const Session &user)
{
    std::map<Subsystem, PageRights> out;
    for (const Source &s : sources()) {
        // A kind without rights, or without the view right, gets no section; the map orders
        // sections by kind.
        const std::optional<PageRights> rights = pageRights(db, user.prsId, s.pageKey);
        if (rights && rights->view)
            out[s.id] = *rights;
    }
    return out;
}

VillageFile readFile(const Db &db, const Place &village, const Session &user, const QString &today)
{
    VillageFile file;
    file.village = village;
    file.registry = registryRow(db, village, user);
    QStringList scales;
    for (const auto &[id, rights] : viewableSources(db, user))
        file.sections.push_back(readSection(db, id, rights, village, user, today, file.timeline,
                                            id == Subsystem::Survey ? &scales : nullptr));
    file.scales = scalesOf(db, scales);
    sortNewestFirst(file.timeline);
    file.totals = totalsOf(file.sections);
    return file;
}

int daysOverdue(const QString &end, bool handedOver, const QString &today)
{
    // No overdue days once handed over, for an invalid date, or when the deadline is today or
    // later: end 1402/03/10 with today 1402/03/15 gives 5.
    if (handedOver || !isJalaliDate(end) || !isJalaliDate(today) || end >= today)
        return 0;
    return int(gregorianOf(end).daysTo(gregorianOf(today)));
}

QString slashedDate(const QString &compact)
{
    if (compactDateEntry(compact) != DateEntry::Valid)
        return {};
    // "14020310" becomes "1402/03/10"; input that is not a valid compact date gives an empty
    // string.
    return compact.left(4) + QLatin1Char('/') + compact.mid(4, 2) + QLatin1Char('/') + compact.mid(6, 2);
}

}  // namespace bv::villagefile
