/*
 * Helpers that a fill routine calls to put answers and database values into a Document: prompts,
 * whole-number checks, font sizes, role names, signatures from the zamaem table, tick boxes,
 * agreement words and guarded arithmetic. runFill wraps a whole fill and turns FillError,
 * TemplateError and NumberError into an error message and a false result, so a helper meeting bad
 * input throws rather than returning a code. ask gives the default text on a cancelled prompt, so
 * the steps after it get a string.
 */
#include "fillsteps.h"

#include "dates.h"
#include "interaction.h"
#include "lookuplists.h"
#include "money.h"
#include "text.h"
#include "widgets.h"

#include <QHash>
#include <QRegularExpression>
#include <climits>

namespace bv::report {

// Returns showingDbErrors' result on success; any of the three caught error kinds ends the fill
// with a message and false, and other exceptions pass through.
bool runFill(const std::function<void()> &fill)
{
    try {
        return showingDbErrors(fill);
    } catch (const FillError &e) {
        ui().message(e.text(), MessageKind::Error);
    } catch (const TemplateError &e) {
        ui().message(e.text(), MessageKind::Error);
    } catch (const NumberError &e) {
        ui().message(e.text(), MessageKind::Error);
    }
    return false;
}

// A cancelled prompt gives defaultText, so a cancel looks the same as accepting the default.
QString ask(const QString &caption, const QString &prompt, const QString &defaultText)
{
    const std::optional<QString> answer = ui().input(caption, prompt, defaultText);
    return answer ? *answer : defaultText;
}

QString notWholeNumberMessage(const QString &text, const QString &question)
{
    const QString message = QStringLiteral("«%1» عدد صحيح نيست").arg(text);
    return question.isEmpty() ? message : question + QStringLiteral(": ") + message;
}

namespace {
// Grouping is refused, so a grouped answer is not whole; a non-whole value or one outside int
// range gives nullopt rather than wrapping.
std::optional<int> wholeAnswer(const QString &answer)
{
    const NumberReading r = readNumber(answer, Grouping::Refused);
    const std::optional<std::int64_t> n = r.ok() ? r.value.wholeValue() : std::nullopt;
    if (!n || *n < INT_MIN || *n > INT_MAX)
        return std::nullopt;
    return int(*n);
}
}  // namespace

int askWholeNumber(const QString &caption, const QString &prompt, const QString &defaultText)
{
    const QString answer = ask(caption, prompt, defaultText);
    const std::optional<int> n = wholeAnswer(answer);
    if (!n)
        throw FillError(notWholeNumberMessage(answer, prompt));
    return *n;
}

QString joinedList(const std::optional<QStringList> &entries, const QString &separator)
{
    return entries ? entries->join(separator) : QString();
}

QString today()
{
    return jalaliToday();
}

QString roleName(const Db &db, const QString &role)
{
    return lookupFirst(db, role);
}

// Each role is looked up once per call even when several labels share it; setLabel throws for a
// label the document lacks.
void setRoleNames(Document &doc, const Db &db, const QList<std::pair<QString, QString>> &labelRoles)
{
    QHash<QString, QString> names;
    for (const auto &[label, role] : labelRoles) {
        if (!names.contains(role))
            names.insert(role, roleName(db, role));
        doc.setLabel(label, names.value(role));
    }
}

void setRoleNames(Document &doc, const Db &db, const QStringList &labels, const QHash<QString, QString> &roleOfLabel)
{
    QList<std::pair<QString, QString>> labelRoles;
    for (const QString &label : labels)
        labelRoles.append({label, roleOfLabel.value(label)});
    setRoleNames(doc, db, labelRoles);
}

// When the type column equals naturalType the name is the natural columns joined by single spaces
// in rule order; any other type uses the company column.
QString contractorName(const Row &contractor, const ContractorNameRule &rule)
{
    if (contractor.value(rule.typeColumn).toString() == rule.naturalType) {
        QStringList parts;
        for (const QString &c : rule.naturalColumns)
            parts << contractor.value(c).toString();
        return parts.join(QLatin1Char(' '));
    }
    return contractor.value(rule.companyColumn).toString();
}

// Keeps the last six characters after trimming: " 12345678 " gives "345678"; six or fewer come
// back trimmed.
QString shortVillageCode(const QString &cod)
{
    const QString trimmed = cod.trimmed();
    return trimmed.size() <= 6 ? trimmed : trimmed.right(6);
}

void askPlaceFont(Document &doc, const QStringList &targets, const QString &defaultText, bool strict,
                  std::optional<int> fallback)
{
    askFontSize(doc, targets, QStringLiteral("Font Size"), QStringLiteral("اندازه فونت روستا و شهر"), defaultText, strict,
                fallback);
}

// In strict mode a non-whole answer throws FillError. Otherwise an answer that is not whole, not
// positive or above 1000 falls back to `fallback`, and with no fallback the fonts stay unchanged:
// answer "abc" with fallback 12 sets size 12.
void askFontSize(Document &doc, const QStringList &targets, const QString &caption, const QString &prompt,
                 const QString &defaultText, bool strict, std::optional<int> fallback)
{
    int size = 0;
    if (strict) {
        size = askWholeNumber(caption, prompt, defaultText);
    } else {
        std::optional<int> n = wholeAnswer(ask(caption, prompt, defaultText));
        if (!n || *n <= 0 || *n > 1000)
            n = fallback;
        if (!n)
            return;
        size = *n;
    }
    // Reached in strict mode with 0 or less, or when the fallback itself is not positive.
    if (size <= 0)
        throw FillError(notWholeNumberMessage(QString::number(size), prompt));
    for (const QString &t : targets)
        doc.setFontSize(t, size);
}

QString signatureMissingMessage()
{
    return QStringLiteral("تصوير امضاء در بخش ضمائم اطلاعات پايه موجود نيست و يا رمز امضاء را اشتباه وارد نموديد");
}

bool signSlot(Document &doc, const Db &db, const SignatureSlot &slot, const QString &password)
{
    // Decided anew on every fill: nothing of an earlier document stays.
    doc.setImage(slot.slot, QImage());
    // Both passwords as typed text, so the yeh or digits they were typed with do not matter.
    const QString typed = normalizeInput(password);
    const ResultSet rows =
        db.select(QStringLiteral("SELECT ramz, pic FROM zamaem WHERE cmt = ? ORDER BY pk"), {slot.title});
    // The first row by pk whose ramz matches supplies the picture; no match or an empty picture
    // returns false with the slot left empty, while bytes that are not an image throw FillError.
    int match = -1;
    for (int r = 0; r < rows.size() && match < 0; ++r)
        if (normalizeInput(rows.value(r, QStringLiteral("ramz")).toString()) == typed)
            match = r;
    if (match < 0)
        return false;
    const QByteArray bytes = rows.value(match, QStringLiteral("pic")).toByteArray();
    if (bytes.isEmpty())
        return false;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        throw FillError(QStringLiteral("تصوير امضاء «%1» يک تصوير معتبر نيست").arg(slot.title));
    doc.setImage(slot.slot, image);
    // Raised so the signature is drawn above the other elements.
    doc.bringToFront(slot.slot);
    return true;
}

void placeSignatures(Document &doc, const Db &db, const std::vector<SignatureSlot> &signatureSlots)
{
    // One password prompt serves every slot; slots it does not match stay empty with no warning.
    const QString password = ask(QStringLiteral("Signature Password"), QStringLiteral("رمز امضاء"), QStringLiteral("1"));
    for (const SignatureSlot &slot : signatureSlots)
        signSlot(doc, db, slot, password);
}

// Unlike placeSignatures, a failed match shows a warning and returns false.
bool placeSignature(Document &doc, const Db &db, const SignatureSlot &slot, const QString &prompt)
{
    const QString password = ask(QStringLiteral("Signature"), prompt, QStringLiteral("?"));
    if (signSlot(doc, db, slot, password))
        return true;
    ui().message(signatureMissingMessage(), MessageKind::Warning);
    return false;
}

// Answer "1" is at index 0 and picks the first box; any other answer picks the second box
// (otherwise = 1).
TickRule doneRule()
{
    return TickRule{{QStringLiteral("1")}, 1};
}

// The trimmed answer's position in rule.answers picks the box, an unlisted answer picks
// rule.otherwise, and an index outside the boxes leaves every box off. Cross boxes are crossed or
// cleared; other boxes get rule.on or rule.off as their fill.
void tick(Document &doc, const QStringList &boxes, const QString &answer, const TickRule &rule)
{
    int chosen = int(rule.answers.indexOf(answer.trimmed()));
    if (chosen < 0)
        chosen = rule.otherwise;
    for (int i = 0; i < boxes.size(); ++i) {
        if (doc.isCrossBox(boxes[i]))
            doc.setCrossed(boxes[i], i == chosen);
        else
            doc.setFill(boxes[i], i == chosen ? rule.on : rule.off);
    }
}

QString askTick(Document &doc, const QString &item, const QStringList &boxes, const TickRule &rule,
                const QString &prompt, const QString &defaultText)
{
    const QString answer = ask(item, prompt, defaultText);
    tick(doc, boxes, answer, rule);
    return answer;
}

// Only a protTyp equal to the memorandum word replaces the word; other types keep the layout's own
// word.
QString agreementWord(const QString &protTyp, const QString &layoutWord)
{
    const QString memorandum = QStringLiteral("تفاهمنامه");
    return protTyp == memorandum ? memorandum : layoutWord;
}

// Labels named movafeg, movafeg2 and so on are set; the layout word comes from placeholder(), the
// template's original text, so repeated fills do not build on an earlier one.
void setAgreementWords(Document &doc, const QString &protTyp)
{
    for (const QString &name : doc.labelNames()) {
        static const QRegularExpression agreement(QStringLiteral("^movafeg\\d*$"));
        if (agreement.match(name).hasMatch())
            doc.setLabel(name, agreementWord(protTyp, doc.placeholder(name)));
    }
}

std::optional<Decimal> operand(const QString &text)
{
    return readDecimal(text, Grouping::Allowed);
}

// An operand that does not read as a number makes the result "0" without calling compute, so
// "1,200" with "x" gives "0". Division by zero also gives "0"; other number errors rethrow, for
// runFill to report.
QString guarded(const QStringList &operands, const std::function<Decimal(const std::vector<Decimal> &)> &compute)
{
    std::vector<Decimal> values;
    for (const QString &o : operands) {
        const std::optional<Decimal> v = operand(o);
        if (!v)
            return QStringLiteral("0");
        values.push_back(*v);
    }
    try {
        return compute(values).plain();
    } catch (const NumberError &e) {
        if (e.kind() == NumberError::Kind::DivisionByZero)
            return QStringLiteral("0");
        throw;
    }
}

void bindRows(Document &doc, const Db &db, const QString &sql, const QVariantList &params, int currentRow)
{
    doc.setRows(db.select(sql, params), currentRow);
}

}  // namespace bv::report
