/*
 * Provides the database side of surveying instruments in table dorbin and their events in
 * dorbin_pic. Searches build Conditions scoped to the user's counties and turn them into count and
 * list statements. Writes run in a transaction together with their log row. Events link to their
 * instrument through dorbin_id holding the id as text, so each event query by instrument goes
 * through ownerText. Event texts pass through encodeMessageText and decodeMessageText, and
 * document files are read with their extension cut to the column width.
 */
#include "cameras.h"

#include "activitylog.h"
#include "messages.h"
#include "text.h"

#include <QFile>

namespace bv::survey {

namespace {
QVariantList valuesOf(const CameraEntry &e)
{
    // This order matches the column lists of the insert and update statements; updateCamera
    // appends the id for its WHERE.
    return {e.city, e.typ, e.cod, e.prs, e.cmt};
}

// Events name their instrument by its id as text.
QString ownerText(qint64 camera)
{
    // Example: instrument 42 is stored and searched as the text '42'.
    return QString::number(camera);
}

// The width of `pictyp`.
constexpr int extensionWidth = 10;
}  // namespace

Conditions cameraConditions(const Dialect &dialect, const CameraFilters &filters, const Session &user)
{
    Conditions c(dialect);
    // The county scope comes first; the city and typ conditions are added only when set.
    addCountyScope(c, user);
    c.containsIfSet(QStringLiteral("city"), filters.city);
    c.containsIfSet(QStringLiteral("typ"), filters.typ);
    return c;
}

QString cameraCountSql(const Conditions &conditions)
{
    return QStringLiteral("SELECT COUNT(*) FROM dorbin") + conditions.where();
}

QString cameraListSql(const Conditions &conditions)
{
    return QStringLiteral("SELECT id, city, typ, cod, prs, cmt FROM dorbin") + conditions.where()
        + QStringLiteral(" ORDER BY id");
}

int countCameras(const Db &db, const Conditions &conditions)
{
    return db.scalar(cameraCountSql(conditions), conditions.values()).toInt();
}

ListRows listCameras(const Db &db, const Conditions &conditions, int limit)
{
    const QString sql = cameraListSql(conditions);
    // A positive limit wraps the statement in the dialect's first-rows form; zero or less lists
    // everything.
    return db.list(limit > 0 ? db.dialect().firstRows(sql, limit) : sql, conditions.values());
}

bool cameraExists(const Db &db, const CameraEntry &e)
{
    // Duplicates are judged on county, model and property code only; prs and cmt are not compared.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM dorbin WHERE city = ? AND typ = ? AND cod = ?"),
                     {e.city, e.typ, e.cod})
               .toInt()
        > 0;
}

QString missingCameraField(const CameraEntry &e)
{
    // Checked in this order, so a missing county is reported before a missing model or code.
    return firstMissingField({{QStringLiteral("نام شهرستان"), e.city},
                              {QStringLiteral("نوع دوربين"), e.typ},
                              {QStringLiteral("کد اموال"), e.cod}});
}

qint64 insertCamera(const Db &db, const CameraEntry &e, const QString &user)
{
    qint64 id = 0;
    db.transaction([&] {
        id = db.insert(QStringLiteral("INSERT INTO dorbin (city, typ, cod, prs, cmt) VALUES (?, ?, ?, ?, ?)"),
                       valuesOf(e));
        writeLog(db, user, logLine(QStringLiteral(" ثبت دوربين جديد  "), e.cod, user));
    });
    return id;
}

void updateCamera(const Db &db, qint64 id, const CameraEntry &e, const QString &user)
{
    QVariantList values = valuesOf(e);
    values << id;
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE dorbin SET city = ?, typ = ?, cod = ?, prs = ?, cmt = ? WHERE id = ?"), values);
        writeLog(db, user, logLine(QStringLiteral(" ويرايش دوربين  "), e.cod, user));
    });
}

bool deleteCamera(const Db &db, qint64 id, const QString &cod, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        // When no row was deleted, the lambda returns early and leaves the events and the log
        // untouched.
        found = db.exec(QStringLiteral("DELETE FROM dorbin WHERE id = ?"), {id}).numRowsAffected() > 0;
        if (!found)
            return;
        // The events go by the text form of the id, in the same transaction as the instrument.
        db.exec(QStringLiteral("DELETE FROM dorbin_pic WHERE dorbin_id = ?"), {ownerText(id)});
        writeLog(db, user, logLine(QStringLiteral(" حذف دوربين "), cod, user));
    });
    return found;
}

int eventsOfCamera(const Db &db, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM dorbin_pic WHERE dorbin_id = ?"), {ownerText(id)}).toInt();
}

ResultSet cameraEvents(const Db &db, qint64 camera)
{
    return db.select(
        QStringLiteral("SELECT id, dorbin_id, dat, cmt, pictyp FROM dorbin_pic WHERE dorbin_id = ? ORDER BY id"),
        {ownerText(camera)});
}

QString eventText(const Db &db, qint64 event)
{
    return decodeMessageText(
        db.scalar(QStringLiteral("SELECT sharh FROM dorbin_pic WHERE id = ?"), {event}).toByteArray());
}

qint64 addEvent(const Db &db, qint64 camera, const CameraEvent &event)
{
    return db.insert(
        QStringLiteral("INSERT INTO dorbin_pic (dorbin_id, dat, cmt, sharh, pictyp, pic) VALUES (?, ?, ?, ?, ?, ?)"),
        {ownerText(camera), event.dat, event.cmt, encodeMessageText(event.sharh), event.pictyp,
         event.pic.isNull() ? QByteArray("") : event.pic});
}

bool deleteEvent(const Db &db, qint64 event, const QString &cod, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        found = db.exec(QStringLiteral("DELETE FROM dorbin_pic WHERE id = ?"), {event}).numRowsAffected() > 0;
        if (found)
            writeLog(db, user, logLine(QStringLiteral(" حذف سابقه دوربين "), cod, user));
    });
    return found;
}

std::optional<StoredAttachment> eventDocument(const Db &db, qint64 event)
{
    const ResultSet rows = db.select(QStringLiteral("SELECT cmt, pictyp, pic FROM dorbin_pic WHERE id = ?"), {event});
    if (rows.empty())
        return std::nullopt;
    const QVariantList &r = rows.rows.front();
    // The columns are cmt, pictyp and pic in that order; the remarks become the attachment's
    // description.
    StoredAttachment file{r[0].toString(), r[1].toString(), r[2].toByteArray()};
    // Empty content, including the empty array addEvent stores for no document, gives nullopt.
    if (file.content.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<StoredAttachment> readDocumentFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The description is left empty; only the cut extension and the content are filled.
    StoredAttachment read{{}, extensionOf(path, extensionWidth), file.readAll()};
    // A read error after a successful open is reported too, so a partly read file is never
    // returned.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return read;
}

QString unreadableFileMessage(const QString &error)
{
    return QStringLiteral("فايل انتخاب شده خوانده نشد و سابقه ثبت نشد") + QLatin1Char('\n') + error;
}

}  // namespace bv::survey
