/*
 * Describes each database table that stores files as rows of description, extension and content,
 * and lists, adds, fetches, deletes, saves and opens files over any of them. Each table function
 * builds its AttachmentTable once from the owned or document helper and then adjusts a few fields.
 * Every query takes its table name, key column and extension column from that description, so
 * Program tables use pk and pictype where the others use id and pictyp. Files leave the database
 * through saveAttachmentAs or writeViewingCopy, and openAttachmentFile asks before opening an
 * executable type.
 */
#include "attachments.h"

#include "activitylog.h"
#include "conditions.h"
#include "dates.h"
#include "filesafety.h"
#include "interaction.h"
#include "rowguard.h"
#include "schema_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace bv {

namespace {

const QString wrongPassword = QStringLiteral("رمز حذف اشتباه بود");
const QString registered = QStringLiteral("ثبت شد");
const QString attachmentLabel = QStringLiteral("شرح ضميمه");

// Joins `what` and the quoted `description` into one sentence that also names the bmp format;
// naghshe_pic and borvinat_pic pass their bitmapDescription as `description`, so the note quotes
// the exact description the file must carry.
QString bitmapNote(const QString &what, const QString &description)
{
    return QStringLiteral("لطفا ") + what + QStringLiteral(" را با شرح \"") + description
        + QStringLiteral("\" و با فرمت bmp ذخيره نماييد");
}

// An attachment table of the rows of `ownerTable`, which its `ownerColumn` names.
AttachmentTable owned(const char *name, const QString &caption, const char *ownerTable, const char *ownerColumn,
                      const QString &list, const char *pageKey)
{
    // The braces fill AttachmentTable by position, so this list must follow the struct's field
    // order exactly: the four empty entries are fixedDescriptions, bitmapDescription, note and
    // addedMessage, and the later one is deleteLog. Reordering or adding a field in the header
    // silently shifts every value. Owned tables start with a lookup list, ask-and-open-if-ticked
    // saving, a delete password with its refusal message, and the owner table whose rows
    // addAttachment locks.
    return AttachmentTable{name,       AttachmentKind::Owned,      caption,
                           ownerColumn, attachmentLabel,           list,
                           {},          {},                        {},
                           {},          SaveMode::AskOpenIfTicked, true,
                           wrongPassword, {},                      pageKey,
                           ownerTable};
}

AttachmentTable document(const char *name, const QString &caption, SaveMode save, const char *pageKey)
{
    // Same positional order as owned, stopping at pageKey so ownerTable keeps its nullptr default.
    // The owner column is an empty string and there is no lookup list, so descriptionChoices falls
    // back to fixedDescriptions.
    return AttachmentTable{name, AttachmentKind::Document, caption, "", attachmentLabel, {}, {}, {}, {}, {},
                           save, true,                     wrongPassword, {},            pageKey};
}

int columnWidth(const char *table, const char *column)
{
    // Gives zero when the schema has no such column; extensionOf then rejects every non-empty
    // extension, since none fits a width of 0.
    const schema::Column *c = schema::findColumn(table, column);
    return c ? c->width : 0;
}

// The first of rows of description, extension and content; nullopt when none.
std::optional<StoredAttachment> firstStored(const ResultSet &rows)
{
    // Callers must select description, extension and content in that order, as fetchAttachment and
    // findProgramDocument do. Only the first row is read, so when descriptions repeat, the query's
    // ORDER BY decides which file wins.
    if (rows.empty())
        return std::nullopt;
    const QVariantList &r = rows.rows.front();
    return StoredAttachment{r[0].toString(), r[1].toString(), r[2].toByteArray()};
}

}  // namespace

QString AttachmentTable::keyColumn() const
{
    // fetchAttachment and deleteAttachment build their WHERE clause from this column.
    return kind == AttachmentKind::Program ? QStringLiteral("pk") : QStringLiteral("id");
}

QString AttachmentTable::extensionColumn() const
{
    return kind == AttachmentKind::Program ? QStringLiteral("pictype") : QStringLiteral("pictyp");
}

int AttachmentTable::descriptionWidth() const
{
    return columnWidth(name, "cmt");
}

int AttachmentTable::extensionWidth() const
{
    // Must name the same column as extensionColumn, so the two spellings have to change together.
    return columnWidth(name, kind == AttachmentKind::Program ? "pictype" : "pictyp");
}

namespace attachment {

const AttachmentTable &naghshe_pic()
{
    // Built on the first call and kept for the program's life, so the address stays valid for
    // all(). The lambda lets the owned defaults be adjusted after construction.
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("naghshe_pic", QStringLiteral("ضمائم نقشه"), "naghshe", "naghshe_id",
                                  QStringLiteral("شرح ضمائم نقشه برداري"), "zamaem_n");
        a.bitmapDescription = QStringLiteral("تصوير نقشه");
        a.note = bitmapNote(QStringLiteral("تصوير نقشه روکش صورت وضعيت"), a.bitmapDescription);
        return a;
    }();
    return t;
}

const AttachmentTable &peymankar_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("peymankar_pic", QStringLiteral("ضمائم پيمانکار"), "peymankar", "peymankar_id",
                                  QStringLiteral("شرح ضمائم پيمانکاران"), "peymankar_pic");
        a.bitmapDescription = QStringLiteral("تصوير نقشه");
        a.addedMessage = registered;
        return a;
    }();
    return t;
}

const AttachmentTable &peymankaran_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("peymankaran_pic", QStringLiteral("ضمائم پيمانکاران"), "peymankaran", "peymankar_id",
                                  QStringLiteral("شرح ضمائم پيمانکاران"), "peymankaran_pic");
        a.descriptionLabel = QStringLiteral("شرح مستند");
        a.bitmapDescription = QStringLiteral("تصوير نقشه");
        a.addedMessage = registered;
        return a;
    }();
    return t;
}

const AttachmentTable &borvinat_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("borvinat_pic", QStringLiteral("ضمائم مطالعات"), "borvinat", "borvinat_id",
                                  QStringLiteral("شرح ضمائم مطالعات"), "zamaem_m");
        a.bitmapDescription = QStringLiteral("تصوير صورتجلسه کميته تصويب انتخاب مشاور دفتر مرکزي");
        a.note = bitmapNote(QStringLiteral("صورتجلسه کميته تصويب انتخاب مشاور دفتر مرکزي"), a.bitmapDescription);
        a.addedMessage = registered;
        return a;
    }();
    return t;
}

const AttachmentTable &moshaveran_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("moshaveran_pic", QStringLiteral("ضمائم مشاوران"), "moshaveran", "moshaveran_id",
                                  QStringLiteral("شرح ضمائم مشاوران"), "zamaem_m");
        a.bitmapDescription = QStringLiteral("تصوير نقشه");
        // Overrides the owned default, so a click opens a private copy instead of asking where to
        // save.
        a.save = SaveMode::ViewAtOnce;
        return a;
    }();
    return t;
}

const AttachmentTable &sabti_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("sabti_pic", QStringLiteral("ضمائم ثبتي"), "sabti", "sabti_id",
                                  QStringLiteral("شرح ضمائم ثبتي"), "zamaem_n");
        // The delete password is still asked, but a wrong one is refused without a message.
        // deleteLog supplies the activity-log text for this table's deletes.
        a.wrongPasswordMessage.clear();
        a.deleteLog = QStringLiteral(" حذف ضمائم ثبتي ");
        return a;
    }();
    return t;
}

const AttachmentTable &sabti_peyman_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("sabti_peyman_pic", QStringLiteral("ضمائم پيمانکاران ثبتي"), "sabti_peyman",
                                  "peyman_id", {}, "zamaem_n");
        a.wrongPasswordMessage.clear();
        a.deleteLog = QStringLiteral(" حذف ضمائم  پيمانکاران ثبتي ");
        return a;
    }();
    return t;
}

const AttachmentTable &sabti_mokatebat_pic()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = owned("sabti_mokatebat_pic", QStringLiteral("ضمائم مکاتبات ثبتي"), "sabti_mokatebat",
                                  "mokatebat_id", {}, "zamaem_n");
        a.wrongPasswordMessage.clear();
        a.deleteLog = QStringLiteral(" حذف ضمائم مکاتبات  ثبتي ");
        return a;
    }();
    return t;
}

const AttachmentTable &mostanadat()
{
    static const AttachmentTable t =
        document("mostanadat", QStringLiteral("مستندات"), SaveMode::ViewAtOnce, "zamaem_n");
    return t;
}

const AttachmentTable &naghshe_mostanadat()
{
    static const AttachmentTable t =
        document("naghshe_mostanadat", QStringLiteral("مستندات نقشه برداري"), SaveMode::ViewAtOnce, "zamaem_n");
    return t;
}

const AttachmentTable &borvinat_mostanadat()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = document("borvinat_mostanadat", QStringLiteral("مستندات مطالعات"),
                                     SaveMode::AskOpenIfTicked, "zamaem_m");
        // These fixed items are the only choices offered, because this document table has no
        // lookup list.
        a.fixedDescriptions = {QStringLiteral("استانداري"), QStringLiteral("برنامه و بودجه"),
                               QStringLiteral("دفتر مرکزي"), QStringLiteral("ساير ادارات")};
        return a;
    }();
    return t;
}

const AttachmentTable &sabti_mostanadat()
{
    static const AttachmentTable t = [] {
        AttachmentTable a =
            document("sabti_mostanadat", QStringLiteral("مستندات ثبتي"), SaveMode::AskThenOpen, "zamaem_n");
        a.wrongPasswordMessage.clear();
        a.deleteLog = QStringLiteral(" حذف مستندات ثبتي ");
        return a;
    }();
    return t;
}

const AttachmentTable &zamaem()
{
    static const AttachmentTable t = [] {
        AttachmentTable a = document("zamaem", QStringLiteral("ضمائم برنامه"), SaveMode::AskThenOpen, "zamaem");
        // Overriding the kind after document() switches this table to the pk key and pictype
        // extension columns. It also gives the masked-password listing, and an insert that carries
        // a password and has no duplicate-description check.
        a.kind = AttachmentKind::Program;
        a.fixedDescriptions = {
            QStringLiteral("آخرين نسخه نرم افزار"),
            QStringLiteral("تصوير امضا آرشيو فني"),
            QStringLiteral("تصوير امضا چک ليست ارزيابي اوليه"),
            QStringLiteral("تصوير امضا چک ليست ارزيابي نهايي"),
            QStringLiteral("تصوير امضا عامل چهارم"),
            QStringLiteral("تصوير امضا کارشناس جي آي اس"),
            QStringLiteral("تصوير امضا کارشناس مسئول فني و مطالعات"),
            QStringLiteral("تصوير امضا مديرکل"),
            QStringLiteral("تصوير امضا معاون ذيحساب"),
            QStringLiteral("تصوير امضا معاون عمران روستايي"),
            QStringLiteral("تصوير امضا نقشه بردار"),
            QStringLiteral("راهنمايي حل مشکل نمايش فونت ها"),
            QStringLiteral("فايل تفاهمنامه مطالعات"),
            QStringLiteral("فايل موافقت نامه مطالعات-بازنگري"),
            QStringLiteral("فايل موافقت نامه مطالعات-تعيين محدوده"),
            QStringLiteral("فايل موافقت نامه مطالعات-هادي"),
            QStringLiteral("فايل موافقت نامه نقشه برداري"),
            QStringLiteral("فايل موافقت نامه نقشه برداري - بند1"),
            QStringLiteral("فايل موافقت نامه نقشه برداري - پيوست2 - مقياس200"),
            QStringLiteral("فايل موافقت نامه نقشه برداري - پيوست2 - مقياس500"),
            QStringLiteral("فايل موافقت نامه نقشه برداري - پيوست5 - مقياس200"),
            QStringLiteral("فايل موافقت نامه نقشه برداري - پيوست5 - مقياس500"),
            QStringLiteral("مدارک اوراق نقشه برداري"),
        };
        a.note = QStringLiteral("*جهت حذف هر مورد بر روي آن کليک راست نماييد.");
        a.addedMessage = registered;
        // No delete password is asked for this table at all.
        a.askDeletePassword = false;
        a.wrongPasswordMessage.clear();
        return a;
    }();
    return t;
}

const std::vector<const AttachmentTable *> &all()
{
    // Holds the address of each table function's static in a fixed order. Building this list
    // constructs all thirteen tables on its first call.
    static const std::vector<const AttachmentTable *> tables = {
        &naghshe_pic(),      &peymankar_pic(),      &peymankaran_pic(),      &borvinat_pic(),
        &moshaveran_pic(),   &sabti_pic(),          &sabti_peyman_pic(),     &sabti_mokatebat_pic(),
        &mostanadat(),       &naghshe_mostanadat(), &borvinat_mostanadat(), &sabti_mostanadat(),
        &zamaem(),
    };
    return tables;
}

}  // namespace attachment

QStringList descriptionChoices(const Db &db, const AttachmentTable &table)
{
    // With no lookup list, the fixed items are returned as they are, possibly empty. Otherwise the
    // fixed items are ignored, and the setting rows whose component equals the list name are read,
    // sorted by the dialect's persianOrder expression on cmt.
    if (table.descriptionList.isEmpty())
        return table.fixedDescriptions;
    QStringList items;
    QSqlQuery q = db.exec(QStringLiteral("SELECT cmt FROM setting WHERE component = ? ORDER BY ")
                              + db.dialect().persianOrder(QStringLiteral("cmt")),
                          {table.descriptionList});
    while (q.next())
        items << q.value(0).toString();
    return items;
}

QString extensionOf(const QString &path, int width)
{
    // QFileInfo::suffix takes the text after the last dot, so "plan.v2.dwg" gives "dwg". A name
    // with no dot gives an empty suffix and stops here.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return {};
    const QString extension = safeExtension(QLatin1Char('.') + suffix);
    // A result longer than the column is dropped, not cut. If safeExtension yields ".jpeg" (five
    // characters) and the width is 4, the result is empty, while ".pdf" would be kept.
    return extension.size() <= width ? extension : QString();
}

ResultSet listAttachments(const Db &db, const AttachmentTable &table, qint64 owner, const QString &search)
{
    // One ordering expression serves both the radif numbering and the Program sort, so row numbers
    // follow description order, not key order.
    const QString byDescription = db.dialect().persianOrder(QStringLiteral("cmt"));
    Conditions where(db.dialect());
    QString columns;
    QString order = QStringLiteral(" ORDER BY radif");
    switch (table.kind) {
    case AttachmentKind::Owned:
        // The window function runs after the WHERE, so radif numbers 1, 2, 3 and so on within this
        // owner's rows only; the owner column is listed as well.
        columns = QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1) AS radif, id, %2, cmt, pictyp")
                      .arg(byDescription, table.owner());
        where.compare(table.owner(), Conditions::Op::Equal, owner);
        break;
    case AttachmentKind::Document:
        columns = QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1) AS radif, id, cmt, pictyp").arg(byDescription);
        break;
    case AttachmentKind::Program:
        // The signature passwords stay out of the list.
        columns = QStringLiteral("pk, CASE WHEN ramz IS NULL OR ramz = '' THEN '' ELSE '*****' END AS ramz, "
                                 "cmt, pictype");
        // Program rows have no radif. They are sorted by description, and pk settles ties between
        // equal descriptions.
        order = QStringLiteral(" ORDER BY ") + byDescription + QStringLiteral(", pk");
        break;
    }
    // Owned lists ignore `search` and the other kinds ignore `owner`; an empty search lists every
    // row.
    if (table.kind != AttachmentKind::Owned && !search.isEmpty())
        where.contains(QStringLiteral("cmt"), search);
    // Only the values are bound. The table and column names come from the AttachmentTable
    // constants.
    return db.select(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table.table() + where.where()
                         + order,
                     where.values());
}

AddResult addAttachment(const Db &db, const AttachmentTable &table, const QList<qint64> &owners,
                        const NewAttachment &file)
{
    AddResult result;
    const QString into = QStringLiteral("INSERT INTO ") + table.table();
    // Read once, so every owner's row from a single add carries the same date.
    const QString today = jalaliToday();
    db.transaction([&] {
        switch (table.kind) {
        case AttachmentKind::Owned:
            // An empty owner list stores nothing and still returns Stored with zero skipped.
            // Tables without ownerTable skip the lock and store a row for every owner. Example:
            // owners {5, 8, 9}, with 8 already deleted, give two rows and skippedOwners 1.
            for (const qint64 owner : owners) {
                // Locked, so the owner cannot be deleted before the file is stored.
                if (table.ownerTable && !lockRow(db, QString::fromLatin1(table.ownerTable), owner)) {
                    ++result.skippedOwners;
                    continue;
                }
                // Dated, so that a record's history shows when its files came.
                db.exec(into + QStringLiteral(" (%1, cmt, pictyp, pic, dat) VALUES (?, ?, ?, ?, ?)").arg(table.owner()),
                        {owner, file.description, file.extension, file.content, today});
            }
            break;
        case AttachmentKind::Document:
            // Any stored row with the same description, found by a one-row query, refuses the
            // file. The return only leaves the lambda, before any insert, and the caller gets
            // DuplicateDescription.
            if (db.scalar(db.dialect().firstRows(
                              QStringLiteral("SELECT cmt FROM ") + table.table() + QStringLiteral(" WHERE cmt = ?"), 1),
                          {file.description})
                    .isValid()) {
                result.outcome = AddOutcome::DuplicateDescription;
                return;
            }
            db.exec(into + QStringLiteral(" (cmt, pictyp, pic) VALUES (?, ?, ?)"),
                    {file.description, file.extension, file.content});
            break;
        case AttachmentKind::Program:
            // Program files get no duplicate check, so one description can hold several rows;
            // findProgramDocument then takes the one with the lowest pk.
            db.exec(into + QStringLiteral(" (cmt, ramz, pictype, pic) VALUES (?, ?, ?, ?)"),
                    {file.description, file.password, file.extension, file.content});
            break;
        }
    });
    return result;
}

std::optional<StoredAttachment> fetchAttachment(const Db &db, const AttachmentTable &table, qint64 key)
{
    // Gives nullopt when no row has the key; the key column follows the table kind.
    return firstStored(db.select(QStringLiteral("SELECT cmt, %1, pic FROM %2 WHERE %3 = ?")
                                     .arg(table.extensionColumn(), table.table(), table.keyColumn()),
                                 {key}));
}

bool deleteAttachment(const Db &db, const AttachmentTable &table, qint64 key, const QString &user,
                      const QString &logText)
{
    bool found = false;
    db.transaction([&] {
        // Success is judged by the rows affected, so a key that is already gone gives false and
        // writes no log. An empty logText also writes none.
        found = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.table(), table.keyColumn()), {key})
                    .numRowsAffected()
            > 0;
        if (found && !logText.isEmpty())
            writeLog(db, user, logText);
    });
    return found;
}

QString saveAttachmentAs(const StoredAttachment &file, const QString &suggestedName)
{
    // The suggestion passes through safeFileName, and an empty suggestion falls back to the stored
    // description. A cancelled dialog gives an empty path.
    const QString chosen = ui().saveFileName(QStringLiteral("ذخيره فايل"),
                                             safeFileName(suggestedName.isEmpty() ? file.description : suggestedName));
    if (chosen.isEmpty())
        return {};
    // The stored extension only ever adds a plain suffix to the chosen name.
    const QString extension = safeExtension(file.extension);
    // The check ignores case, so "report.PDF" with a stored ".pdf" is kept as it is, while
    // "report" becomes "report.pdf".
    const QString path = chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
    QString error;
    // The error is shown here and an empty path is returned, so callers only need to test for
    // empty.
    if (!writeFileAtomically(path, file.content, &error)) {
        ui().message(error, MessageKind::Error);
        return {};
    }
    return path;
}

QString writeViewingCopy(const StoredAttachment &file)
{
    // One folder for the run, readable by this user only, removed at exit.
    static std::unique_ptr<QTemporaryDir> folder;
    // Being static, the folder is shared by every viewing copy in the run. A folder that could not
    // be created is tried again on the next call instead of being kept invalid.
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/borvinat-XXXXXX"));
    // The folder's error is taken first, so that a folder that stays invalid still reports why.
    QString error = folder->errorString();
    if (folder->isValid()) {
        // The description is made file-safe and cut to 60 characters. QTemporaryFile replaces
        // XXXXXX with unique characters, so repeated views of one file never collide. The stored
        // extension stays at the end, so the desktop can pick a program for the file.
        QTemporaryFile copy(folder->filePath(safeFileName(file.description).left(60) + QStringLiteral("-XXXXXX")
                                             + safeExtension(file.extension)));
        // Without this, the file would be deleted when `copy` leaves scope, before the desktop
        // program opens it; it goes with the folder instead.
        copy.setAutoRemove(false);
        // A short write or a failed flush counts as failure, and the partial file is removed
        // below.
        if (copy.open() && copy.write(file.content) == file.content.size() && copy.flush()) {
            copy.close();
            return copy.fileName();
        }
        error = copy.errorString();
        copy.remove();
    }
    ui().message(error, MessageKind::Error);
    return {};
}

bool isExecutableExtension(const QString &extension)
{
    static const QSet<QString> executable = {
        QStringLiteral("exe"),  QStringLiteral("com"),      QStringLiteral("bat"),     QStringLiteral("cmd"),
        QStringLiteral("msi"),  QStringLiteral("msp"),      QStringLiteral("scr"),     QStringLiteral("pif"),
        QStringLiteral("cpl"),  QStringLiteral("hta"),      QStringLiteral("jar"),     QStringLiteral("js"),
        QStringLiteral("jse"),  QStringLiteral("vbs"),      QStringLiteral("vbe"),     QStringLiteral("wsf"),
        QStringLiteral("wsh"),  QStringLiteral("ps1"),      QStringLiteral("psm1"),    QStringLiteral("reg"),
        QStringLiteral("lnk"),  QStringLiteral("scf"),      QStringLiteral("sh"),      QStringLiteral("bash"),
        QStringLiteral("run"),  QStringLiteral("bin"),      QStringLiteral("appimage"), QStringLiteral("desktop"),
        QStringLiteral("py"),   QStringLiteral("pl"),       QStringLiteral("rb"),      QStringLiteral("apk"),
    };
    // Trimming, lower-casing and stripping leading dots make ".EXE ", "exe" and "..Js" all match
    // entries of the set.
    QString bare = extension.trimmed().toLower();
    while (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    return executable.contains(bare);
}

bool openAttachmentFile(const QString &path)
{
    // Only the last suffix of the path is checked. Declining the question returns false without
    // opening anything.
    if (isExecutableExtension(QFileInfo(path).suffix()) && !ui().question(executableQuestion))
        return false;
    return ui().openWithDesktop(path);
}

std::optional<StoredAttachment> findProgramDocument(const Db &db, const QString &description)
{
    return firstStored(
        db.select(QStringLiteral("SELECT cmt, pictype, pic FROM zamaem WHERE cmt = ? ORDER BY pk"), {description}));
}

ProgramDocumentOutcome openProgramDocument(const Db &db, const QString &description, ProgramDocumentCopy copy,
                                           const QString &suggestedName)
{
    const std::optional<StoredAttachment> file = findProgramDocument(db, description);
    if (!file)
        return ProgramDocumentOutcome::Missing;
    // An empty stored file is neither written nor opened.
    if (file->content.isEmpty())
        return ProgramDocumentOutcome::NotOpened;
    const QString path =
        copy == ProgramDocumentCopy::SavedAs ? saveAttachmentAs(*file, suggestedName) : writeViewingCopy(*file);
    return !path.isEmpty() && openAttachmentFile(path) ? ProgramDocumentOutcome::Opened
                                                       : ProgramDocumentOutcome::NotOpened;
}

}  // namespace bv
