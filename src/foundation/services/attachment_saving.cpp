/*
 * Writes every file of an attachment list to disk, each named by the prefix, its position in the
 * list and a body given by the caller. For each row it fetches the file, asks for the name body,
 * then writes the file atomically. One failed row is counted and the rest go on. The progress
 * callback can stop the run between files.
 */
#include "attachment_saving.h"

#include "filesafety.h"

#include <QDir>
#include <QFileInfo>

namespace bv {

QString numberedSavePath(const QString &prefix, int number, const QString &body, const QString &extension)
{
    const QFileInfo chosen(prefix);
    // For example, prefix "/out/pic", number 3 and body "_a" make "pic3_a" before safeFileName.
    // Only the folder of the prefix is kept for the path.
    const QString name = safeFileName(chosen.fileName() + QString::number(number) + body);
    return QDir(chosen.path()).filePath(name + safeExtension(extension));
}

SaveAllReport saveListedAttachments(const Db &db, const AttachmentTable &table, const ResultSet &rows,
                                    const QString &prefix, const SaveAllBody &body, const RowProgress &progress)
{
    SaveAllReport report;
    // Only the first non-empty error is kept. A missing file counts as a failure but records no
    // text, so a later error can still become the first one.
    auto fail = [&](const QString &error) {
        ++report.failed;
        if (report.firstError.isEmpty())
            report.firstError = error;
    };
    for (int i = 0; i < rows.size(); ++i) {
        // Progress is asked before each row with the number of rows done so far. A false answer
        // returns with `stopped` set, and nothing is written for that row.
        if (progress && !progress(i, rows.size())) {
            report.stopped = true;
            return report;
        }
        std::optional<StoredAttachment> file;
        QString name;
        try {
            file = fetchAttachment(db, table, rows.value(i, QStringLiteral("id")).toLongLong());
            if (file)
                name = body(i, *file);
        } catch (const DbError &e) {
            fail(e.text());
            continue;
        }
        if (!file) {
            fail({});
            continue;
        }
        QString error;
        // Numbers follow list position, so a failed row leaves a gap in the numbering rather than
        // shifting the names after it.
        if (writeFileAtomically(numberedSavePath(prefix, i + 1, name, file->extension), file->content, &error))
            ++report.saved;
        else
            fail(error);
    }
    if (progress)
        report.stopped = !progress(rows.size(), rows.size());
    return report;
}

QString saveAllMessage(const SaveAllReport &report)
{
    QString text = QStringLiteral("تعداد فايل هاي ذخيره شده: %1").arg(report.saved);
    if (report.failed > 0) {
        text += QStringLiteral("\nتعداد فايل هاي ذخيره نشده: %1").arg(report.failed);
        // The first error is shown only alongside a count of failures.
        if (!report.firstError.isEmpty())
            text += QLatin1Char('\n') + report.firstError;
    }
    return text;
}

}  // namespace bv
