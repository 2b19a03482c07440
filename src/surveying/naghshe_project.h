#pragma once
// Registering and editing survey projects: the columns a project stores, the
// reading of typed numbers, the checks and the statements. No widgets.
#include "db.h"
#include "typed_row.h"
#include "money.h"
#include "villages.h"

#include <optional>

namespace bv::survey {

// The columns a project's entry window writes, in statement order.
const QStringList &projectColumns();

// The values bound for `projectColumns()`: numbers read in the program (an
// empty number is 0), money as numbers, texts as typed. `error` names the field
// of the first unreadable number, and then nothing may be written.
RowValues readProject(const TypedTexts &typed);

// The delay penalty `jarime` is a percentage of the fee, from 0 to 100.
bool delayPercentValid(const Decimal &percent);
inline const QString delayPercentMessage = QStringLiteral("جريمه تاخير (درصد) بايد عددي از 0 تا 100 باشد");

// The text an input shows for a stored value of `column`: amounts and measures
// as plain exact decimals ("1250000.5", "16.27"), "/" of older measures read
// as the point; other values as stored.
QString storedText(const QString &column, const QVariant &value);

using bv::provinceKnown;
using bv::provinceMessage;

bool projectExists(const Db &db, const TypedTexts &typed);
inline const QString duplicateProjectMessage =
    QStringLiteral("خطا! شهرستان و روستا و نام پيمانکار و شماره قرارداد تکراري است");

// The study that matches a project: county, village, credit year, households and plan type.
bool studyExists(const Db &db, const TypedTexts &typed);
inline const QString duplicateStudyMessage = QStringLiteral("خطا! شهرستان و روستا و نام مشاور طرح و نقشه تکراري است");

// The first study that matches a project, with its village code.
struct MatchingStudy {
    qint64 id = 0;
    QString cod;
};
std::optional<MatchingStudy> matchingStudy(const Db &db, const TypedTexts &typed);

// Inserts the study row made from a project, and its log row; call it inside
// the action's transaction.
void insertStudy(const Db &db, const TypedTexts &typed, const QString &user);

// Inserts the project and its log row; with `withStudy`, also the matching study
// row and its log row, all in one transaction. Returns the project's id.
qint64 registerProject(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user,
                       bool withStudy);
// Registers a new project unless one with its keys exists, checked with the
// registrations held so that two clerks cannot both register it; with
// `wantsStudy`, its study too unless a matching one exists.
struct NewProject {
    bool duplicate = false;
    bool studyTaken = false;
    qint64 id = 0;
};
NewProject registerNewProject(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user,
                              bool wantsStudy);
// Updates project `id`, keeps the matching studies' area in step and logs it, in one transaction.
void editProject(const Db &db, qint64 id, const TypedTexts &typed, const RowValues &values, const QString &user);

// Rewrites the Arabic kaf of a village-name column as the Persian keheh, in
// the registry and, for districts and rural districts, in the projects.
void normaliseNames(const Db &db, const QString &column);

// The entry window's lists: map scales, contractor names ("lname fname" of a
// natural person, the company of a legal one) in registration order, and the
// contract numbers of the contracts register (none while it is not open).
QStringList scaleChoices(const Db &db);
QStringList contractorChoices(const Db &db);
QStringList registeredContractNumbers(const Db &contracts);
// The prices of a map scale, as plain amounts.
struct ScalePrices {
    QString por, khali;
};
std::optional<ScalePrices> scalePrices(const Db &db, qlonglong scale);
// The register's own spelling of a typed contract number among its `numbers`:
// digits, yeh and outer spaces read alike whichever way either was written.
// None when the register has no such number.
std::optional<QString> registeredNumber(const QStringList &numbers, const QString &typed);
// The contracts register's row of a contract number as the register spells it;
// none while the register is not open.
std::optional<Row> registeredContract(const Db &contracts, const QString &number);
inline const QString unregisteredContractMessage = QStringLiteral("شماره قرارداد در دفتر قراردادها يافت نشد");
// The display name of a surveying contractor; none when its row is gone or of neither kind.
std::optional<QString> contractorNameOf(const Db &db, qint64 id);

}  // namespace bv::survey
