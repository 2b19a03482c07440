/*
 * Manages letters of registration jobs in sabti_mokatebat: adding them with duplicate checks,
 * listing them per job or by filters, counting attachments before deletion, deleting them, and
 * saving the attachments of listed letters to a folder. addLetter runs its checks inside
 * insertUnlessDuplicate and records which check refused in outcome. letterCount and letterList
 * share one where clause and one value list, so a count matches its list. saveListAttachments
 * locates the id and mozo columns in the result set it is given, so that set must contain both.
 */
#include "sabti_correspondence.h"

#include "filesafety.h"
#include "rowguard.h"

#include <QDir>

namespace bv::sabt {

namespace {
const QString letterColumns = QStringLiteral("id, sabti_id, paper_no, paper_dat, taraf, mozo, typ, post");
// Subjects are long Persian texts; the file name keeps their start.
constexpr int subjectInName = 60;
}  // namespace

LetterAdd addLetter(const Db &db, qint64 job, const LetterTexts &l, bool numberReuseAccepted, qint64 *id)
{
    // outcome stays Added unless the duplicate callback finds a reason to refuse; returning false
    // from that callback lets the insert callback run.
    LetterAdd outcome = LetterAdd::Added;
    insertUnlessDuplicate(
        db, QStringLiteral("sabti_mokatebat"), {l.paper_no},
        [&] {
            // The same job, party, subject and number is SameLetter, whatever numberReuseAccepted
            // says. Otherwise, a number used by any letter of any job gives NumberUsed, unless the
            // caller has accepted reuse.
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sabti_mokatebat WHERE sabti_id = ? AND taraf = ? "
                                         "AND mozo = ? AND paper_no = ?"),
                          {job, l.taraf, l.mozo, l.paper_no})
                    .toInt()
                > 0)
                outcome = LetterAdd::SameLetter;
            else if (!numberReuseAccepted
                     && db.scalar(QStringLiteral("SELECT COUNT(*) FROM sabti_mokatebat WHERE paper_no = ?"), {l.paper_no})
                             .toInt()
                         > 0)
                outcome = LetterAdd::NumberUsed;
            return outcome != LetterAdd::Added;
        },
        [&] {
            const qint64 added = db.insert(QStringLiteral("INSERT INTO sabti_mokatebat (sabti_id, paper_no, paper_dat, "
                                                          "taraf, mozo, typ, post) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                           {job, l.paper_no, l.paper_dat, l.taraf, l.mozo, l.typ, l.post});
            // id is optional; it is written only when the insert actually ran.
            if (id)
                *id = added;
        });
    return outcome;
}

ResultSet jobLetters(const Db &db, qint64 job)
{
    return db.select(QStringLiteral("SELECT ") + letterColumns
                         + QStringLiteral(" FROM sabti_mokatebat WHERE sabti_id = ? ORDER BY id"),
                     {job});
}

Conditions letterConditions(const Dialect &dialect, const LetterFilters &f)
{
    Conditions c(dialect);
    c.containsIfSet(QStringLiteral("paper_no"), f.paper_no);
    c.rangeIfSet(QStringLiteral("paper_dat"), f.dates);
    c.containsIfSet(QStringLiteral("taraf"), f.taraf);
    c.containsIfSet(QStringLiteral("typ"), f.typ);
    c.containsIfSet(QStringLiteral("post"), f.post);
    c.containsIfSet(QStringLiteral("mozo"), f.mozo);
    return c;
}

int letterCount(const Db &db, const Conditions &conditions)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sabti_mokatebat") + conditions.where(), conditions.values())
        .toInt();
}

ResultSet letterList(const Db &db, const Conditions &conditions)
{
    return db.select(QStringLiteral("SELECT ") + letterColumns + QStringLiteral(" FROM sabti_mokatebat")
                         + conditions.where() + QStringLiteral(" ORDER BY id"),
                     conditions.values());
}

const Headings &letterHeadings()
{
    static const Headings headings = {
        {"paper_no", QStringLiteral("شماره نامه")},
        {"paper_dat", QStringLiteral("تاريخ نامه")},
        {"taraf", QStringLiteral("طرف مکاتبه")},
        {"mozo", QStringLiteral("موضوع/چکيده")},
        {"typ", QStringLiteral("نوع نامه")},
        {"post", QStringLiteral("نام/پست")},
    };
    return headings;
}

int attachmentsOfLetter(const Db &db, qint64 letter)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sabti_mokatebat_pic WHERE mokatebat_id = ?"), {letter})
        .toInt();
}

QString attachmentsStayQuestion(int attachments)
{
    return QStringLiteral("%1 ضميمه اين نامه باقي مي ماند. آيا نامه حذف شود؟").arg(attachments);
}

bool deleteLetter(const Db &db, qint64 letter)
{
    // Returns true only when a row was removed. Only sabti_mokatebat is touched here, so the
    // letter's rows in sabti_mokatebat_pic stay, as attachmentsStayQuestion warns.
    return db.exec(QStringLiteral("DELETE FROM sabti_mokatebat WHERE id = ?"), {letter}).numRowsAffected() > 0;
}

SavedAttachments saveListAttachments(const Db &db, const ResultSet &letters, const QString &folder,
                                     const QString &prefix)
{
    SavedAttachments saved;
    const QDir dir(folder);
    // columnIndex finds id and mozo by name, so the letters passed in must include both;
    // letterColumns does.
    const int id = letters.columnIndex(QStringLiteral("id"));
    const int mozo = letters.columnIndex(QStringLiteral("mozo"));
    for (int n = 0; n < letters.size(); ++n) {
        const QVariantList &letter = letters.rows[size_t(n)];
        const ResultSet files = db.select(
            QStringLiteral("SELECT pictyp, pic FROM sabti_mokatebat_pic WHERE mokatebat_id = ? ORDER BY id"),
            {letter[id]});
        // A letter with no files is counted neither as saved nor as skipped.
        if (files.empty())
            continue;
        // Example: prefix "L", third letter, subject "abc" gives the stem "L3abc_"; its files
        // become safeFileName("L3abc_1") plus the safe extension of their pictyp, and so on. The
        // subject is cut to 60 characters first.
        const QString stem = prefix + QString::number(n + 1) + letter[mozo].toString().left(subjectInName)
            + QLatin1Char('_');
        // A letter counts as saved only if every one of its files was written; otherwise it counts
        // as skipped. Files that were written still add to saved.files either way.
        bool whole = true;
        for (int k = 0; k < files.size(); ++k) {
            const QString name = safeFileName(stem + QString::number(k + 1))
                + safeExtension(files.rows[size_t(k)][0].toString());
            if (writeFileAtomically(dir.filePath(name), files.rows[size_t(k)][1].toByteArray()))
                ++saved.files;
            else
                whole = false;
        }
        if (whole)
            ++saved.letters;
        else
            ++saved.skipped;
    }
    return saved;
}

QString savedMessage(const SavedAttachments &saved)
{
    // The second line is added only when some letter was skipped.
    QString text = QStringLiteral("ضمائم %1 نامه در %2 فايل ذخيره شد").arg(saved.letters).arg(saved.files);
    if (saved.skipped > 0)
        text += QStringLiteral("\nضمائم %1 نامه ذخيره نشد").arg(saved.skipped);
    return text;
}

}  // namespace bv::sabt
