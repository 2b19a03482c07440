/*
 * Data access for table baravord, with no widgets: stage rules from the two approval dates, list
 * SQL built from filter conditions, the insert, the two stage updates, reading one row and delete.
 * The stage rules are applied twice. The refusal functions apply them before a window opens or
 * writes, and the UPDATE WHERE clauses apply them again, so a change made meanwhile leaves the
 * update with no row and a false result. A date is blank only when it equals emptyDateMask.
 */
#include "darkhast_requests.h"

#include "dates.h"

namespace bv::survey {

namespace {
// Shared by the list SQL; this order is the column order searchRequests returns.
const QString columns = QStringLiteral(
    "id, dat_darkhast, city, bakhsh, dehestan, rosta, cod, dat_naghshe, masahat_por, masahat_khali, mablagh, cmt, "
    "dat_borvinat, cmt2");

bool blank(const QString &date)
{
    return date == emptyDateMask;
}
}  // namespace

RequestStage requestStage(const QString &dat_naghshe, const QString &dat_borvinat)
{
    // The studies date decides first. A blank surveying date with a studies date set still counts
    // as Approved.
    if (!blank(dat_borvinat))
        return RequestStage::Approved;
    return blank(dat_naghshe) ? RequestStage::Requested : RequestStage::Surveyed;
}

QStringList surveyingRefusals(const QString &, const QString &dat_borvinat)
{
    if (!blank(dat_borvinat))
        return {approvedByStudiesMessage};
    return {};
}

QStringList studiesRefusals(const QString &dat_naghshe, const QString &dat_borvinat)
{
    // Both checks run, so a row with a blank surveying date and a given studies date gets two
    // messages.
    QStringList refusals;
    if (blank(dat_naghshe))
        refusals << notSurveyedMessage;
    if (!blank(dat_borvinat))
        refusals << studiesDateGivenMessage;
    return refusals;
}

Conditions requestConditions(const Dialect &dialect, const RequestFilters &f)
{
    Conditions c(dialect);
    c.containsIfSet(QStringLiteral("city"), f.city);
    c.containsIfSet(QStringLiteral("rosta"), f.rosta);
    c.rangeIfSet(QStringLiteral("dat_darkhast"), f.dates);
    return c;
}

QString requestListSql(const Conditions &conditions)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM baravord WHERE ") + conditions.sql()
        + QStringLiteral(" ORDER BY id");
}

int countRequests(const Db &db, const Conditions &conditions)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM baravord WHERE ") + conditions.sql(), conditions.values())
        .toInt();
}

ListRows searchRequests(const Db &db, const Conditions &conditions, int limit)
{
    const QString sql = requestListSql(conditions);
    // A limit of 0 or less lists every row; otherwise the dialect's firstRows limits the same SQL.
    // Values are bound from the conditions either way.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, conditions.values());
}

qint64 addRequest(const Db &db, const NewRequest &r)
{
    // The areas and the amount are literal 0 and the comments are empty; only the two approval
    // dates are bound, both as emptyDateMask.
    return db.insert(QStringLiteral("INSERT INTO baravord (dat_darkhast, city, bakhsh, dehestan, rosta, cod, "
                                    "dat_naghshe, masahat_por, masahat_khali, mablagh, cmt, dat_borvinat, cmt2) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '', ?, '')"),
                     {r.dat_darkhast, r.city, r.bakhsh, r.dehestan, r.rosta, r.cod, emptyDateMask, emptyDateMask});
}

SurveyReading readSurveyApproval(const QString &dat_naghshe, const QString &por, const QString &khali, Money mablagh,
                                 const QString &cmt)
{
    SurveyReading out;
    out.approval.dat_naghshe = dat_naghshe;
    out.approval.mablagh = mablagh;
    out.approval.cmt = cmt;
    for (auto [text, field, target] :
         {std::tuple{&por, QStringLiteral("مساحت بافت پر"), &out.approval.masahat_por},
          {&khali, QStringLiteral("مساحت بافت خالي"), &out.approval.masahat_khali}}) {
        // Grouping::Refused means an area such as 1,250 is not read as a number.
        const NumberReading r = readNumber(*text, Grouping::Refused);
        if (r.fault == NumberReading::Fault::Empty) {
            *target = Decimal();
            continue;
        }
        if (!r.ok()) {
            // Returning at the first fault leaves the later area at its default, so a fault in the
            // full area hides one in the empty area.
            out.error = r.message(field);
            return out;
        }
        *target = r.value;
    }
    return out;
}

bool approveSurvey(const Db &db, qint64 id, const SurveyApproval &a)
{
    // The dat_borvinat condition refuses the write once the studies approval is given. A blank
    // dat_naghshe may still be written here.
    return db.exec(QStringLiteral("UPDATE baravord SET dat_naghshe = ?, masahat_por = ?, masahat_khali = ?, "
                                  "mablagh = ?, cmt = ? WHERE id = ? AND dat_borvinat = ?"),
                   {a.dat_naghshe, a.masahat_por.toSql(), a.masahat_khali.toSql(), a.mablagh.toSql(), a.cmt, id,
                    emptyDateMask})
               .numRowsAffected()
        > 0;
}

bool approveStudies(const Db &db, qint64 id, const QString &dat_borvinat, const QString &cmt2)
{
    // Requires a surveying date and no studies date yet, matching studiesRefusals.
    return db.exec(QStringLiteral("UPDATE baravord SET dat_borvinat = ?, cmt2 = ? WHERE id = ? AND dat_naghshe <> ? "
                                  "AND dat_borvinat = ?"),
                   {dat_borvinat, cmt2, id, emptyDateMask, emptyDateMask})
               .numRowsAffected()
        > 0;
}

Row requestRow(const Db &db, qint64 id)
{
    const std::vector<Row> rows = db.rows(QStringLiteral("SELECT * FROM baravord WHERE id = ?"), {id});
    // Takes the first row, or an empty Row when the id is gone.
    return rows.empty() ? Row() : rows.front();
}

bool deleteRequest(const Db &db, qint64 id)
{
    // True only when a row was actually removed.
    return db.exec(QStringLiteral("DELETE FROM baravord WHERE id = ?"), {id}).numRowsAffected() > 0;
}

}  // namespace bv::survey
