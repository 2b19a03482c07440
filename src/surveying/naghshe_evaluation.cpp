/*
 * Keeps the data for a project's evaluation. Item names and maxima come from arzyabi, while scored
 * rows live in naghshe_arzyabi under naghshe_id, where they are stored, listed, summed and
 * deleted. A quality grade is derived from a score and its maximum. It also fills report
 * documents: two evaluation checklists share evaluationChecklist and differ in how they find the
 * contractor and which score they print, and a credit checklist lists the naghshe_cheklist rows of
 * one kind. Typed scores are stored as numbers with an empty box stored as 0, and scoreText turns
 * stored values back into plain text.
 */
#include "naghshe_evaluation.h"

#include "fillsteps.h"
#include "money.h"
#include "rowguard.h"
#include "text.h"

namespace bv::survey {

using report::Document;

namespace {

// A whole number as typed: digits with an optional sign, nothing else.
std::optional<Decimal> wholeNumber(const QString &typed)
{
    const QString text = normalizeInput(typed);
    // A point rejects even "5.0", so only whole numbers take part in grading.
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    return readDecimal(text, Grouping::Refused);
}

// A typed score as bound: an empty box is 0.
std::optional<QVariant> scoreValue(const QString &typed, const QString &field, QString &message)
{
    return readNumber(typed, Grouping::Refused).storedOrZero(field, message);
}

QString textOf(const Row &row, const QString &column)
{
    return row.value(column).toString();
}

qint64 idOf(const Row &project)
{
    return project.value(QStringLiteral("id")).toLongLong();
}

// What both evaluation checklists share: the place, the signatories, the rows.
Document evaluationChecklist(const Db &db, const Row &p, const QString &name, const QString &signature)
{
    Document doc = Document::load(name);
    report::placeSignature(doc, db, {QStringLiteral("QRImage1"), signature});
    // These five labels are copied straight from the project columns of the same names.
    for (const char *column : {"rosta", "dehestan", "bakhsh", "city", "checklist_dat"})
        doc.setLabel(QString::fromLatin1(column), textOf(p, QString::fromLatin1(column)));
    doc.setLabel(QStringLiteral("ostan"), provinceName);
    doc.setLabel(QStringLiteral("cod"), report::shortVillageCode(textOf(p, QStringLiteral("cod"))));
    // Rows are bound in id order, the same order and numbering the window's grid shows.
    report::bindRows(doc, db, QStringLiteral("SELECT * FROM naghshe_arzyabi WHERE naghshe_id = ? ORDER BY id"),
                     {idOf(p)});
    doc.setLabel(QStringLiteral("karshenas_naghshe"), report::roleName(db, QStringLiteral("کارشناس نقشه برداري")));
    doc.setLabel(QStringLiteral("karshenas_fani"), report::roleName(db, QStringLiteral("کارشناس مسئول فني و مطالعات")));
    return doc;
}

}  // namespace

const QStringList &qualityGrades()
{
    // The order is fixed from lowest to highest, because qualityGrade returns these by index 0 to
    // 3.
    static const QStringList grades = {QStringLiteral("ضعيف"), QStringLiteral("متوسط"), QStringLiteral("خوب"),
                                       veryGood};
    return grades;
}

std::optional<QString> qualityGrade(const QString &score, const QString &maximum)
{
    const std::optional<Decimal> s = wholeNumber(score), m = wholeNumber(maximum);
    // nullopt when either number is unreadable or has a point; the window then keeps the grade it
    // has.
    if (!s || !m)
        return std::nullopt;
    // Example: maximum 20 gives half 10 and three quarters 15. A score of 9 gives grade 0, exactly
    // 10 gives grade 1, 11 to 15 give grade 2, and 16 or more give grade 3; only exactly half gets
    // grade 1.
    const Decimal half = *m * Decimal::fromScaled(5, 1);
    const Decimal threeQuarters = *m * Decimal::fromScaled(75, 2);
    if (*s < half)
        return qualityGrades()[0];
    if (*s == half)
        return qualityGrades()[1];
    if (*s <= threeQuarters)
        return qualityGrades()[2];
    return qualityGrades()[3];
}

QStringList evaluationItems(const Db &db)
{
    QStringList items;
    // Ordering by id fixes the chooser's item order and so the item that registering moves on to.
    for (const QVariantList &r : db.select(QStringLiteral("SELECT cmt FROM arzyabi ORDER BY id")).rows)
        items << r[0].toString();
    return items;
}

QString itemMaximum(const Db &db, const QString &item)
{
    // If the catalogue holds the same name twice, the lowest id's maximum is used.
    return scoreText(db.scalar(QStringLiteral("SELECT emtiyaz FROM arzyabi WHERE cmt = ? ORDER BY id"), {item}));
}

EvaluationResult registerEvaluation(const Db &db, qint64 project, const EvaluationEntry &e)
{
    EvaluationResult result;
    // After the last item the list offers none: Enter must not store a nameless row.
    if (e.cmt.isEmpty())
        return {EvaluationOutcome::NoItem, missingFieldMessage(QStringLiteral("نام آيتم"))};
    // The score is parsed only when the maximum read, so message describes the first field that
    // failed.
    const std::optional<QVariant> top = scoreValue(e.emtiyaz_top, QStringLiteral("حداکثر امتياز"), result.message);
    const std::optional<QVariant> score =
        top ? scoreValue(e.emtiyaz, QStringLiteral("امتياز"), result.message) : std::nullopt;
    if (!top || !score) {
        result.outcome = EvaluationOutcome::BadNumber;
        return result;
    }
    // Project and item form the key: a project holds at most one row per item.
    const QVariantList key = {project, e.cmt};
    // insertUnlessDuplicate gets the existence count and the insert as callbacks; false from it
    // means a row with this key already exists.
    if (!insertUnlessDuplicate(
            db, QStringLiteral("naghshe_arzyabi"), key,
            [&] {
                return db.scalar(QStringLiteral("SELECT COUNT(*) FROM naghshe_arzyabi WHERE naghshe_id = ? AND cmt = ?"),
                                 key)
                           .toInt()
                    > 0;
            },
            [&] {
                db.exec(QStringLiteral("INSERT INTO naghshe_arzyabi (naghshe_id, cmt, emtiyaz_top, anjam, keifiyat, "
                                       "emtiyaz, sayer) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {project, e.cmt, *top, e.anjam, e.keifiyat, *score, e.sayer});
            }))
        result = {EvaluationOutcome::Duplicate, duplicateItemMessage};
    return result;
}

bool deleteEvaluation(const Db &db, qint64 id)
{
    // False when no row had that id.
    return db.exec(QStringLiteral("DELETE FROM naghshe_arzyabi WHERE id = ?"), {id}).numRowsAffected() > 0;
}

ResultSet evaluationRows(const Db &db, qint64 project)
{
    // radif numbers the project's rows 1, 2, 3… in id order; it is not the stored id.
    return db.select(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY id) AS radif, id, naghshe_id, cmt, emtiyaz_top, "
                                    "anjam, keifiyat, emtiyaz, sayer FROM naghshe_arzyabi WHERE naghshe_id = ? "
                                    "ORDER BY id"),
                     {project});
}

EvaluationSums evaluationSums(const Db &db, qint64 project)
{
    // Over a project with no rows both sums are null, which scoreText turns into empty text.
    const ResultSet sums = db.select(
        QStringLiteral("SELECT SUM(emtiyaz) AS s, SUM(emtiyaz_top) AS t FROM naghshe_arzyabi WHERE naghshe_id = ?"),
        {project});
    return {scoreText(sums.value(0, QStringLiteral("s"))), scoreText(sums.value(0, QStringLiteral("t")))};
}

QString scoreText(const QVariant &stored)
{
    // Invalid and SQL null both give empty text rather than "0".
    if (!stored.isValid() || stored.isNull())
        return {};
    return Decimal::fromVariant(stored).plain();
}

Document initialChecklist(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    // The initial checklist prints the stored contractor text and both sums as stored.
    Document doc = evaluationChecklist(db, p, QStringLiteral("frm_checklist"), initialSignature);
    doc.setLabel(QStringLiteral("peymankar"), textOf(p, QStringLiteral("peymankar")));
    const EvaluationSums sums = evaluationSums(db, idOf(p));
    doc.setLabel(QStringLiteral("emtiyaz_sum"), sums.emtiyaz);
    doc.setLabel(QStringLiteral("emtiyaz_top_sum"), sums.emtiyaz_top);
    return doc;
}

Document finalChecklist(const Db &db, const LetterSource &source)
{
    const Row &p = source.project;
    Document doc = evaluationChecklist(db, p, QStringLiteral("frm_checklist2"), finalSignature);
    // The final checklist takes the contractor's name from the contractor's row, not from the
    // project's text.
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, p)));
    // Full marks: the score printed is the maximum.
    const QString top = evaluationSums(db, idOf(p)).emtiyaz_top;
    doc.setLabel(QStringLiteral("emtiyaz_top_sum"), top);
    doc.setLabel(QStringLiteral("emtiyaz_sum"), top);
    return doc;
}

Document creditChecklist(const Db &db, const LetterSource &source, const QString &kind)
{
    // The credit checklist is not tied to the project's evaluation rows: it lists the rows of
    // naghshe_cheklist whose typ equals kind.
    Document doc = Document::load(QStringLiteral("naghshe_checklist_h"));
    doc.setLabel(QStringLiteral("city"), letterCounties(source));
    doc.setLabel(QStringLiteral("rosta"), letterVillages(source));
    doc.setLabel(QStringLiteral("peymankar"), report::contractorName(contractorRow(db, source.project)));
    doc.setLabel(QStringLiteral("ostan"), provinceName);
    doc.setLabel(QStringLiteral("typ"), kind);
    report::bindRows(doc, db, QStringLiteral("SELECT * FROM naghshe_cheklist WHERE typ = ? ORDER BY id"), {kind});
    return doc;
}

}  // namespace bv::survey
