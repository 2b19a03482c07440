/*
 * Stores and reads the rows of the jalasat table, which are tied to a study through borvinat_id.
 * Adding a guest first takes a lock on the key (study, office, expert) and then checks for a
 * duplicate under that lock. A single guest goes through insertUnlessDuplicate, and a run of
 * offices shares one transaction. The search over all studies builds its Conditions once, so the
 * list statement and the count statement use the same WHERE clause and values. The attendance
 * sheet takes its place headings from whichever row it is given.
 */
#include "jalasat_guests.h"

#include "rowguard.h"

namespace bv::studies {

namespace {

// The LEFT JOIN keeps guests whose study row is gone; their place columns come back null.
const QString listColumns =
    QStringLiteral("jalasat.id, jalasat.borvinat_id, jalasat.jalase_no, jalasat.title, jalasat.dat, jalasat.org, "
                   "jalasat.shakhs, jalasat.hozor, borvinat.city, borvinat.bakhsh, borvinat.dehestan, borvinat.rosta, "
                   "borvinat.khanevar, borvinat.jamiyat");
const QString listFrom = QStringLiteral(" FROM jalasat LEFT JOIN borvinat ON jalasat.borvinat_id = borvinat.id");

// An empty text is stored and compared as "", never as null.
QString text(const QString &s)
{
    // SQL treats NULL = NULL as not true, so storing "" for a null string lets repeated match what
    // insertGuest stored.
    return s.isNull() ? QStringLiteral("") : s;
}

bool repeated(const Db &db, qint64 study, const QString &org, const QString &shakhs)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM jalasat WHERE borvinat_id = ? AND org = ? AND shakhs = ?"),
                     {study, text(org), text(shakhs)})
               .toInt()
           > 0;
}

void insertGuest(const Db &db, qint64 study, const Guest &g)
{
    // hozor is 1 when an expert is named and 0 otherwise, so SUM(hozor) counts named guests. For
    // example, three rows of which two have an expert give "2".
    db.exec(QStringLiteral("INSERT INTO jalasat (borvinat_id, dat, org, shakhs, hozor, jalase_no, title) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {study, text(g.dat), text(g.org), text(g.shakhs), g.shakhs.isEmpty() ? 0 : 1, text(g.jalase_no),
             text(g.title)});
}

// The key two clerks adding the same guest at once both lock.
QVariantList guestKey(qint64 study, const QString &org, const QString &shakhs)
{
    // The key lists study, office and expert in the same order as the columns repeated checks.
    return {study, text(org), text(shakhs)};
}

}  // namespace

Row studyRow(const Db &db, qint64 study)
{
    const std::vector<Row> rows = db.rows(QStringLiteral("SELECT * FROM borvinat WHERE id = ?"), {study});
    // When no row matches, an empty Row is returned.
    return rows.empty() ? Row() : rows.front();
}

ResultSet guests(const Db &db, qint64 study)
{
    return db.select(QStringLiteral("SELECT id, borvinat_id, jalase_no, title, dat, org, shakhs, hozor FROM jalasat "
                                    "WHERE borvinat_id = ? ORDER BY id"),
                     {study});
}

QString attendance(const Db &db, qint64 study)
{
    const QVariant sum = db.scalar(QStringLiteral("SELECT SUM(hozor) FROM jalasat WHERE borvinat_id = ?"), {study});
    // SUM over no rows is NULL, which gives empty text rather than "0".
    return sum.isNull() ? QString() : QString::number(sum.toLongLong());
}

bool addGuest(const Db &db, qint64 study, const Guest &guest)
{
    return insertUnlessDuplicate(
        db, QStringLiteral("jalasat"), guestKey(study, guest.org, guest.shakhs),
        [&] { return repeated(db, study, guest.org, guest.shakhs); }, [&] { insertGuest(db, study, guest); });
}

int addEveryOffice(const Db &db, qint64 study, const QStringList &offices, const Guest &guest)
{
    int added = 0;
    // For each office the lock is taken before the duplicate check. Offices already holding the
    // expert are skipped and not counted: for offices A, B and C with the expert already at B, the
    // result is 2.
    db.transaction([&] {
        for (const QString &office : offices) {
            Guest g = guest;
            g.org = office;
            lockKey(db, QStringLiteral("jalasat"), guestKey(study, office, guest.shakhs));
            if (repeated(db, study, office, guest.shakhs))
                continue;
            insertGuest(db, study, g);
            ++added;
        }
    });
    return added;
}

bool deleteGuest(const Db &db, qint64 id)
{
    return db.exec(QStringLiteral("DELETE FROM jalasat WHERE id = ?"), {id}).numRowsAffected() > 0;
}

int deleteAllGuests(const Db &db, qint64 study)
{
    // Returns the number of rows deleted, so deleteAll can tell whether anything was removed.
    return db.exec(QStringLiteral("DELETE FROM jalasat WHERE borvinat_id = ?"), {study}).numRowsAffected();
}

int nextEntry(int index, int count)
{
    const int next = index + 1;
    // With index -1 and count 3 the result is 0; with index 2 and count 3 it is -1.
    return next < count ? next : -1;
}

Conditions meetingConditions(const Dialect &dialect, const MeetingFilters &f)
{
    Conditions c(dialect);
    c.rangeIfSet(QStringLiteral("jalasat.dat"), f.dates);
    c.containsIfSet(QStringLiteral("jalasat.org"), f.org);
    c.containsIfSet(QStringLiteral("jalasat.shakhs"), f.shakhs);
    c.containsIfSet(QStringLiteral("borvinat.city"), f.city);
    c.containsIfSet(QStringLiteral("borvinat.rosta"), f.rosta);
    return c;
}

QString meetingListSql(const Conditions &c)
{
    // Meetings on the same date are ordered by id, newest first.
    return QStringLiteral("SELECT ") + listColumns + listFrom + c.where()
           + QStringLiteral(" ORDER BY jalasat.dat DESC, jalasat.id DESC");
}

QString meetingCountSql(const Conditions &c)
{
    // The count uses the same FROM and WHERE as the list, so the total matches the rows listed
    // without a limit.
    return QStringLiteral("SELECT COUNT(*)") + listFrom + c.where();
}

ListRows meetingList(const Db &db, const MeetingFilters &filters, int limit)
{
    const Conditions c = meetingConditions(db.dialect(), filters);
    const QString sql = meetingListSql(c);
    // For a positive limit the dialect wraps the statement to return the first rows; the bound
    // values are the same either way.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, c.values());
}

int meetingCount(const Db &db, const MeetingFilters &filters)
{
    const Conditions c = meetingConditions(db.dialect(), filters);
    return db.scalar(meetingCountSql(c), c.values()).toInt();
}

report::Document attendanceSheet(const ResultSet &rows, const Row &place, const QString &jalase_no, const QString &dat)
{
    report::Document doc = report::Document::load(QStringLiteral("jalasat_frm"));
    for (const char *column : {"city", "bakhsh", "dehestan", "rosta", "khanevar", "jamiyat"})
        doc.setLabel(QString::fromLatin1(column), place.value(QString::fromLatin1(column)).toString());
    doc.setLabel(QStringLiteral("jalase_no"), jalase_no);
    doc.setLabel(QStringLiteral("dat"), dat);
    // The record key is the meeting number and the village name joined by a space.
    doc.setRecordKey(jalase_no + QLatin1Char(' ') + place.value(QStringLiteral("rosta")).toString());
    doc.setRows(rows);
    return doc;
}

}  // namespace bv::studies
