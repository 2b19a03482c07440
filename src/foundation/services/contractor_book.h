#pragma once
// Registering, editing and deleting the contractors of any subsystem, each
// subsystem described once by its book. No widgets.
#include "contractor_kinds.h"
#include "typed_row.h"

namespace bv {

// How one subsystem keeps its contractors: its tables, the columns its entry
// window writes (after `id`, in table order), the table whose rows name a
// contractor by `peymankar_id`, the duplicate rule and the activity-log texts.
struct ContractorBook {
    ContractorTables tables;
    QStringList columns;
    QString dependents;
    QStringList keptAsTyped;  // stored exactly as typed, never normalised
    QMap<QString, QString> labels;  // field names of numbers, for the refusal of one that is none
    // The columns whose typed values, all equal to a stored contractor's, make
    // a duplicate, by kind; "" stands for the kinds not named. No key: no check.
    QHash<QString, QStringList> duplicateKeys;
    QString duplicateMessage;
    QString insertLog, updateLog, deleteLog;  // each followed by the family name and the user
};

// The values bound for the book's columns; `error` names the first field that
// cannot be stored (a number that is none), and then nothing may be written.
RowValues readContractor(const ContractorBook &book, const TypedTexts &typed);
// Whether a stored contractor has the typed values of the book's duplicate key.
bool contractorStored(const Db &db, const ContractorBook &book, const TypedTexts &typed);
// Each writes its log row for `user` in the same transaction. Throws DbError.
qint64 insertContractor(const Db &db, const ContractorBook &book, const TypedTexts &typed, const RowValues &values,
                        const QString &user);
void updateContractor(const Db &db, const ContractorBook &book, qint64 id, const TypedTexts &typed,
                      const RowValues &values, const QString &user);
// False, with nothing written, when the row was already gone.
bool deleteContractor(const Db &db, const ContractorBook &book, qint64 id, const QString &lname, const QString &user);
// The rows of the book's dependent table that name the contractor.
int dependentsOfContractor(const Db &db, const ContractorBook &book, qint64 id);

}  // namespace bv
