/*
 * Holds the data side of the study evaluations: the per-kind table description, catalogue reads,
 * number reading, score steps and grades, and the insert, delete and sum queries used by the
 * windows. Each kind maps to one evaluation table and one catalogue table, and insertSql() and
 * rowValues() must list that table's columns in the same order. Registering one row checks the
 * item and the numbers, then inserts unless the study already has that item. Registering all
 * replaces the study's rows, inside one transaction, with one row per catalogue item. The GIS
 * percentage is the study's score sum divided by the catalogue's maximum sum, times 100.
 */
#include "borvinat_evaluation.h"

#include "rowguard.h"
#include "text.h"

namespace bv::studies {

namespace {

// Row m-1 holds the four scores for a whole maximum m, in qualityGrades() order; for example
// maximum 3 gives 1, 2, 2.5, 3.
const QStringList stepTable[5] = {
    {"0.4", "0.6", "0.8", "1"}, {"0.8", "1", "1.5", "2"}, {"1", "2", "2.5", "3"},
    {"1.5", "2.5", "3", "4"},   {"2", "3", "4", "5"},
};

// Returns nullopt when the text is not a number; otherwise returns the number's whole value.
std::optional<std::int64_t> wholeMaximum(const QString &maximum)
{
    const NumberReading r = evaluationNumber(maximum);
    if (!r.ok())
        return std::nullopt;
    return r.value.wholeValue();
}

// A typed number as bound: an empty box is 0.
std::optional<QVariant> numberValue(const QString &typed, const QString &field, QString &message)
{
    // Returns nullopt when the text cannot be read, with the field named in message.
    return evaluationNumber(typed).storedOrZero(field, message);
}

// An empty text is stored and compared as "", never as null.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Unset marks are stored as "0"; the set text is "1" for grade columns and "*" for the detailed
// plan's done columns.
QString mark(bool on, const QString &onText = QStringLiteral("1"))
{
    return on ? onText : QStringLiteral("0");
}

// The statement inserting one row of the kind, naming its columns.
QString insertSql(const EvaluationTable &t)
{
    // The column order here is the order rowValues() must follow.
    switch (t.kind) {
    case EvaluationKind::Gis:
        return QStringLiteral("INSERT INTO borvinat_arzyabi_gis (borvinat_id, cmt, emtiyaz_top, emtiyaz) "
                              "VALUES (?, ?, ?, ?)");
    case EvaluationKind::Tarh:
        return QStringLiteral("INSERT INTO borvinat_arzyabi_tarh (borvinat_id, kol, joz, emtiyaz_top, anjam, keifiyat, "
                              "emtiyaz, sayer, dat, karshenas, zaeif, motevaset, khob, ali) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    case EvaluationKind::Tafsili:
        return QStringLiteral("INSERT INTO borvinat_arzyabi_tafsili (borvinat_id, kol, joz, emtiyaz_top, anjam_shod, "
                              "anjam_nashod, emtiyaz, dat, karshenas, zaeif, motevaset, khob, ali) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    case EvaluationKind::Naghshe:
        return QStringLiteral("INSERT INTO borvinat_arzyabi_naghshe (borvinat_id, cmt, anjam, dat, sayer) "
                              "VALUES (?, ?, ?, ?, ?)");
    case EvaluationKind::Moshaver:
        return QStringLiteral("INSERT INTO borvinat_arzyabi_moshaver (borvinat_id, cmt, keifiyat) VALUES (?, ?, ?)");
    }
    return {};
}

// The values of one row in insertSql()'s order; the numbers already read.
QVariantList rowValues(const EvaluationTable &t, qint64 study, const EvaluationEntry &typed, const QVariant &top,
                       const QVariant &score)
{
    // One "1" at the grade's index and "0" elsewhere; a grade of -1 gives four zeros.
    QVariantList marks;
    for (int g = 0; g < 4; ++g)
        marks << mark(typed.grade == g);
    EvaluationEntry e = typed;
    // Every text goes through text(), so no text column receives a null.
    for (QString *s : {&e.cmt, &e.kol, &e.joz, &e.anjam, &e.keifiyat, &e.sayer, &e.dat, &e.karshenas})
        *s = text(*s);
    switch (t.kind) {
    case EvaluationKind::Gis:
        return {study, e.cmt, top, score};
    case EvaluationKind::Tarh:
        return QVariantList{study, e.kol, e.joz, top, e.anjam, e.keifiyat, score, e.sayer, e.dat, e.karshenas} + marks;
    case EvaluationKind::Tafsili:
        // The detailed plan stores done/not-done as two marked columns rather than as one text.
        return QVariantList{study, e.kol, e.joz, top, mark(e.anjam == done, QStringLiteral("*")),
                            mark(e.anjam == notDone, QStringLiteral("*")), score, e.dat, e.karshenas}
               + marks;
    case EvaluationKind::Naghshe:
        return {study, e.cmt, e.anjam, e.dat, e.sayer};
    case EvaluationKind::Moshaver:
        return {study, e.cmt, e.keifiyat};
    }
    return {};
}

// Each row's first value as text, in the order the query returns the rows.
QStringList firstColumn(const ResultSet &rows)
{
    QStringList items;
    for (const QVariantList &r : rows.rows)
        items << r[0].toString();
    return items;
}

}  // namespace

const EvaluationTable &evaluationTable(EvaluationKind kind)
{
    // The array is indexed by int(kind), so its order must follow the enum's order.
    static const EvaluationTable tables[] = {
        {EvaluationKind::Gis, QStringLiteral("borvinat_arzyabi_gis"), QStringLiteral("arzyabi_gis"), false, true, false},
        {EvaluationKind::Tarh, QStringLiteral("borvinat_arzyabi_tarh"), QStringLiteral("arzyabi_tarh"), true, true, true},
        {EvaluationKind::Tafsili, QStringLiteral("borvinat_arzyabi_tafsili"), QStringLiteral("arzyabi_item_tafsili"),
         true, true, true},
        {EvaluationKind::Naghshe, QStringLiteral("borvinat_arzyabi_naghshe"), QStringLiteral("arzyabi_naghshe"), false,
         false, false},
        {EvaluationKind::Moshaver, QStringLiteral("borvinat_arzyabi_moshaver"), QStringLiteral("arzyabi_moshaver"), false,
         false, false},
    };
    return tables[int(kind)];
}

const QStringList &qualityGrades()
{
    static const QStringList grades = {QStringLiteral("ضعيف"), QStringLiteral("متوسط"), QStringLiteral("خوب"),
                                       QStringLiteral("عالي")};
    return grades;
}

const QStringList &consultantAnswers()
{
    static const QStringList answers = {QStringLiteral("ضعيف"), QStringLiteral("متوسط"), QStringLiteral("خوب"),
                                        QStringLiteral("خيلي خوب"), QStringLiteral("عالي")};
    return answers;
}

// Returns nullopt for unreadable text and an empty list for a whole maximum outside 1 to 5, so the
// caller can tell "leave as is" from "clear".
std::optional<QStringList> scoreSteps(const QString &maximum)
{
    const std::optional<std::int64_t> m = wholeMaximum(maximum);
    if (!m)
        return std::nullopt;
    if (*m < 1 || *m > 5)
        return QStringList();
    return stepTable[*m - 1];
}

// An empty step list gives an empty grade, which clears the grade list. An unreadable score, or a
// score matching no step, gives nullopt. Steps are compared as numbers, so with maximum 5 a score
// of 4 matches step index 2 and gives the third grade.
std::optional<QString> gradeOfScore(const QString &score, const QString &maximum)
{
    const std::optional<QStringList> steps = scoreSteps(maximum);
    if (!steps)
        return std::nullopt;
    if (steps->isEmpty())
        return QString();
    const NumberReading s = evaluationNumber(score);
    if (!s.ok())
        return std::nullopt;
    for (int g = 0; g < steps->size(); ++g)
        if (readNumber((*steps)[g], Grouping::Refused).value == s.value)
            return qualityGrades()[g];
    return std::nullopt;
}

NumberReading evaluationNumber(const QString &typed)
{
    // Both '/' and the Arabic decimal separator U+066B are accepted as a decimal point, and digit
    // grouping is refused.
    QString text = normalizeInput(typed);
    text.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QChar(0x066B), QLatin1Char('.'));
    return readNumber(text, Grouping::Refused);
}

QString scoreText(const QVariant &stored)
{
    // An invalid or null value shows as empty text rather than "0".
    if (!stored.isValid() || stored.isNull())
        return {};
    return Decimal::fromVariant(stored).plain();
}

QStringList catalogueItems(const Db &db, EvaluationKind kind)
{
    const EvaluationTable &t = evaluationTable(kind);
    const QString column = t.twoLevel ? QStringLiteral("kol") : QStringLiteral("cmt");
    // Ordered by id to keep the catalogue's order; several sub-items share one general item, so
    // repeated names are removed.
    QStringList items = firstColumn(db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(column, t.catalogue)));
    items.removeDuplicates();  // keeps the first of each
    return items;
}

QStringList catalogueSubItems(const Db &db, EvaluationKind kind, const QString &kol)
{
    const EvaluationTable &t = evaluationTable(kind);
    return firstColumn(db.select(QStringLiteral("SELECT joz FROM %1 WHERE kol = ? ORDER BY id").arg(t.catalogue), {kol}));
}

QString catalogueMaximum(const Db &db, EvaluationKind kind, const QString &item, const QString &subItem)
{
    const EvaluationTable &t = evaluationTable(kind);
    // Unscored kinds have no maximum and give an empty text.
    if (!t.scored)
        return {};
    if (t.twoLevel)
        return scoreText(db.scalar(
            QStringLiteral("SELECT emtiyaz FROM %1 WHERE kol = ? AND joz = ? ORDER BY id").arg(t.catalogue),
            {item, subItem}));
    return scoreText(
        db.scalar(QStringLiteral("SELECT emtiyaz FROM %1 WHERE cmt = ? ORDER BY id").arg(t.catalogue), {item}));
}

EvaluationResult registerEvaluation(const Db &db, EvaluationKind kind, qint64 study, const EvaluationEntry &e)
{
    const EvaluationTable &t = evaluationTable(kind);
    EvaluationResult result;
    // After the last item the list offers none: Enter must not store a nameless row.
    if (t.twoLevel ? (e.kol.isEmpty() || e.joz.isEmpty()) : e.cmt.isEmpty())
        return {EvaluationOutcome::NoItem, missingFieldMessage(QStringLiteral("نام آيتم"))};
    QVariant top, score;
    if (t.scored) {
        // The score is read only when the maximum was read, so message names the first field that
        // failed.
        const std::optional<QVariant> readTop =
            numberValue(e.emtiyaz_top, QStringLiteral("حداکثر امتياز"), result.message);
        const std::optional<QVariant> readScore =
            readTop ? numberValue(e.emtiyaz, QStringLiteral("امتياز"), result.message) : std::nullopt;
        if (!readScore) {
            result.outcome = EvaluationOutcome::BadNumber;
            return result;
        }
        top = *readTop;
        score = *readScore;
    }
    // The duplicate key is the study plus the item, compared in the same text() form in which rows
    // are stored.
    const QVariantList key =
        t.twoLevel ? QVariantList{study, text(e.kol), text(e.joz)} : QVariantList{study, text(e.cmt)};
    const QString check = t.twoLevel ? QStringLiteral("SELECT COUNT(*) FROM %1 WHERE borvinat_id = ? AND kol = ? AND joz = ?")
                                     : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE borvinat_id = ? AND cmt = ?");
    // The study's own key, which registering all of its items holds too.
    if (!insertUnlessDuplicate(
            db, t.table, {study}, [&] { return db.scalar(check.arg(t.table), key).toInt() > 0; },
            [&] { db.exec(insertSql(t), rowValues(t, study, e, top, score)); }))
        result = {EvaluationOutcome::Duplicate, duplicateItemMessage};
    return result;
}

// The study's current rows are deleted and every catalogue item is written again, so running it
// twice leaves one set of rows.
EvaluationResult registerAllEvaluations(const Db &db, EvaluationKind kind, qint64 study, const EvaluationEntry &e,
                                        bool kolOnce)
{
    const EvaluationTable &t = evaluationTable(kind);
    EvaluationResult result;
    // The plans write the typed score on every row; GIS gives each its maximum.
    QVariant score;
    // A score that cannot be read stops the method before the transaction, so nothing is deleted.
    if (t.twoLevel) {
        const std::optional<QVariant> read = numberValue(e.emtiyaz, QStringLiteral("امتياز"), result.message);
        if (!read) {
            result.outcome = EvaluationOutcome::BadNumber;
            return result;
        }
        score = *read;
    }
    db.transaction([&] {
        // A second clerk registering the same study waits, then replaces this set rather than adding to it.
        lockKey(db, t.table, {study});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE borvinat_id = ?").arg(t.table), {study});
        Statement insert = db.statement(insertSql(t));
        if (t.twoLevel) {
            const ResultSet items =
                db.select(QStringLiteral("SELECT kol, joz, emtiyaz FROM %1 ORDER BY id").arg(t.catalogue));
            // Catalogue rows are grouped under each distinct general item in catalogue order. With
            // kolOnce and an item A holding x and y, the rows are (A, x) and ("", y).
            for (const QString &kol : catalogueItems(db, kind)) {
                bool first = true;
                for (const QVariantList &r : items.rows) {
                    if (r[0].toString() != kol)
                        continue;
                    EvaluationEntry row = e;
                    row.kol = (first || !kolOnce) ? kol : QString();
                    row.joz = r[1].toString();
                    // Each row's maximum comes from its own catalogue row, and the typed score is
                    // written on all of them.
                    insert.run(rowValues(t, study, row, Decimal::fromVariant(r[2]).toSql(), score));
                    first = false;
                }
            }
            return;
        }
        const ResultSet items = db.select(
            (t.scored ? QStringLiteral("SELECT cmt, emtiyaz FROM %1 ORDER BY id") : QStringLiteral("SELECT cmt FROM %1 ORDER BY id"))
                .arg(t.catalogue));
        for (const QVariantList &r : items.rows) {
            EvaluationEntry row = e;
            row.cmt = r[0].toString();
            // GIS scores each row at its full maximum; the unscored kinds get nulls, which
            // rowValues() does not use.
            const QVariant full = t.scored ? Decimal::fromVariant(r[1]).toSql() : QVariant();
            insert.run(rowValues(t, study, row, full, full));
        }
    });
    return result;
}

// Returns true only when a row with that id was actually removed.
bool deleteEvaluation(const Db &db, EvaluationKind kind, qint64 id)
{
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(evaluationTable(kind).table), {id})
               .numRowsAffected()
        > 0;
}

// Returns the number of rows removed, 0 when none were left.
int deleteAllEvaluations(const Db &db, EvaluationKind kind, qint64 study)
{
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE borvinat_id = ?").arg(evaluationTable(kind).table), {study})
        .numRowsAffected();
}

ResultSet evaluationRows(const Db &db, EvaluationKind kind, qint64 study)
{
    // radif numbers the study's rows from 1 in id order, matching the grid's first heading.
    return db.select(
        QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY id) AS radif, %1.* FROM %1 WHERE borvinat_id = ? ORDER BY id")
            .arg(evaluationTable(kind).table),
        {study});
}

// Columns the kind's table lacks read as empty text.
EvaluationEntry entryOfRow(EvaluationKind kind, const Row &row)
{
    auto text = [&](const char *column) { return row.value(QString::fromLatin1(column)).toString(); };
    EvaluationEntry e;
    e.cmt = text("cmt");
    e.kol = text("kol");
    e.joz = text("joz");
    e.emtiyaz_top = scoreText(row.value(QStringLiteral("emtiyaz_top")));
    e.emtiyaz = scoreText(row.value(QStringLiteral("emtiyaz")));
    e.keifiyat = text("keifiyat");
    e.sayer = text("sayer");
    e.dat = text("dat");
    e.karshenas = text("karshenas");
    if (kind == EvaluationKind::Tafsili)
        e.anjam = text("anjam_shod") == QStringLiteral("*") ? done
                  : text("anjam_nashod") == QStringLiteral("*") ? notDone
                                                                 : QString();
    else
        e.anjam = text("anjam");
    // The grade is the index of a mark column holding "1"; if several do, the last wins, and with
    // none e.grade is left as EvaluationEntry sets it.
    const char *marks[] = {"zaeif", "motevaset", "khob", "ali"};
    for (int g = 0; g < 4; ++g)
        if (text(marks[g]) == QStringLiteral("1"))
            e.grade = g;
    return e;
}

EvaluationSums evaluationSums(const Db &db, EvaluationKind kind, qint64 study)
{
    const EvaluationTable &t = evaluationTable(kind);
    EvaluationSums sums;
    if (!t.scored)
        return sums;
    // The GIS total is the maximum sum of the whole catalogue, not of the study's own rows.
    if (kind == EvaluationKind::Gis) {
        sums.emtiyaz = scoreText(
            db.scalar(QStringLiteral("SELECT SUM(emtiyaz) FROM borvinat_arzyabi_gis WHERE borvinat_id = ?"), {study}));
        sums.emtiyaz_top = scoreText(db.scalar(QStringLiteral("SELECT SUM(emtiyaz) FROM arzyabi_gis")));
        return sums;
    }
    const ResultSet r = db.select(
        QStringLiteral("SELECT SUM(emtiyaz) AS s, SUM(emtiyaz_top) AS t FROM %1 WHERE borvinat_id = ?").arg(t.table),
        {study});
    return {scoreText(r.value(0, QStringLiteral("s"))), scoreText(r.value(0, QStringLiteral("t")))};
}

std::optional<Decimal> gisPercentage(const QString &sum, const QString &total)
{
    const NumberReading s = evaluationNumber(sum), t = evaluationNumber(total);
    // A zero or unreadable total gives nullopt instead of dividing.
    if (!s.ok() || !t.ok() || t.value.isZero())
        return std::nullopt;
    // For example, sum 30 and total 40 give 3000 / 40 = 75, divided to 12 places.
    return (s.value * Decimal(100)).dividedBy(t.value, 12);
}

bool writeGisPercentage(const Db &db, qint64 study, const EvaluationSums &sums)
{
    const std::optional<Decimal> p = gisPercentage(sums.emtiyaz, sums.emtiyaz_top);
    // When there is no percentage, the study's stored value is left unchanged.
    if (!p)
        return false;
    db.exec(QStringLiteral("UPDATE borvinat SET gis_emtiyaz = ? WHERE id = ?"), {p->toSql(), study});
    return true;
}

}  // namespace bv::studies
