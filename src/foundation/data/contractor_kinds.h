#pragma once
// What the contractor tables of every subsystem share: the two kinds, the name
// a record shows, the search of their lists and the row colour by attachments.
// The tables differ; each caller names its own. No widgets.
#include "conditions.h"
#include "db.h"
#include "listrows.h"

#include <functional>
#include <optional>

namespace bv {

inline const QString naturalPerson = QStringLiteral("حقيقي");
inline const QString legalPerson = QStringLiteral("حقوقي");

inline bool isNaturalPerson(const Row &contractor)
{
    return contractor.value(QStringLiteral("typ")).toString() == naturalPerson;
}

// The contractor a picker returns: its id, its display name (none for a
// contractor of neither kind) and every column it listed.
struct PickedContractor {
    qint64 id = 0;
    std::optional<QString> name;
    Row row;
};

// A contractor table and the table of its attachments (whose `peymankar_id`
// points to the contractor).
struct ContractorTables {
    QString contractors;
    QString attachments;
    QString company = QStringLiteral("comp_name");  // the company name's column
    // Listed by family name in Persian order with each one's attachment count;
    // otherwise in registration order without counts.
    bool byName = true;
};

// The name a record and the documents give a contractor: "fname lname" for a
// natural person, the company name for a legal one; nullopt for another kind.
std::optional<QString> contractorDisplayName(const Row &contractor,
                                             const QString &companyColumn = QStringLiteral("comp_name"));
// The same from the four fields, for lists that read them as columns.
std::optional<QString> contractorDisplayName(const QString &kind, const QString &fname, const QString &lname,
                                             const QString &company);

// The contractor a record names by `peymankar_id`: every column of its row;
// empty when the record names none or the row is gone.
Row contractorOf(const Db &db, const ContractorTables &tables, const Row &record);

struct ContractorFilter {
    QString kind;                     // "حقيقي", "حقوقي", or empty for both
    std::optional<QString> lname;     // family name contains
    std::optional<QString> compName;  // company name contains
};
Conditions contractorConditions(const Dialect &dialect, const ContractorTables &tables, const ContractorFilter &filter);
int countContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter);
// The statements of the two lists for the conditions' values.
QString browseContractorsSql(const Db &db, const ContractorTables &tables, const Conditions &where);
QString pickContractorsSql(const Db &db, const ContractorTables &tables, const Conditions &where);
// The browser's list, with the attachment count of each contractor when the
// tables count them; its first `limit` rows, every row when 0.
ListRows browseContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter, int limit = 0);
// The picker's list, or its first `limit` rows.
ListRows pickContractors(const Db &db, const ContractorTables &tables, const ContractorFilter &filter, int limit = 0);

// The browser's row colour: true (lime green) for a natural person with 3 or
// more attachments or a legal person with 5 or more.
bool contractorComplete(const QString &kind, int attachments);

}  // namespace bv
