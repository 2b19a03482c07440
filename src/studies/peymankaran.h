#pragma once
// Studies contractors (table `peymankaran`): reading what the entry window
// typed, the duplicate check by kind, registering, editing and deleting with
// their log rows, and the login accounts made for them. Their search, display
// name and row colour are the shared ones of contractor_kinds.h. No widgets.
#include "contractor_book.h"
#include "session.h"

namespace bv::study {

const ContractorBook &contractorBook();
inline const ContractorTables &contractorTables() { return contractorBook().tables; }
// The 27 columns after `id`, in table order.
inline const QStringList &contractorColumns() { return contractorBook().columns; }
// The values bound for contractorColumns(); `error` names the first field
// that cannot be stored (a grade that is not a whole number).
inline RowValues readContractor(const TypedTexts &typed) { return bv::readContractor(contractorBook(), typed); }

inline const QString duplicateContractorMessage = QStringLiteral("خطا! نام تکراريست");

// Writes its log row for `user` in the same transaction. Throws DbError.
inline qint64 insertContractor(const Db &db, const TypedTexts &typed, const RowValues &values, const QString &user)
{
    return bv::insertContractor(db, contractorBook(), typed, values, user);
}

// The login account name of a contractor: "lname fname" (family name first)
// for a natural person, the company name for a legal one; nullopt for another
// kind or a blank name.
std::optional<QString> accountName(const Row &contractor);
// Only administrators make contractor accounts.
bool mayCreateAccounts(const Session &user);
// Makes an account for every contractor whose account name is not taken:
// password the hash of the national code, level "city", and rights to insert
// and view on "zamaem_m" and "moshaveran" replacing any rows of those pages;
// each account with its rights in one transaction. Returns the accounts made.
int createContractorAccounts(const Db &db);

}  // namespace bv::study
