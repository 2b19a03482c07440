#pragma once
// Registration contractors: the search of their window, the display name a job
// keeps, registering, editing and deleting. No widgets.
#include "contractor_book.h"

namespace bv::sabt {

using bv::legalPerson;
using bv::naturalPerson;

// The registration contractors: their company name is `company`, their list
// is in registration order, and the portal password is kept as typed.
const ContractorBook &contractorBook();
// The 33 columns of `sabti_peyman` after `id`, in table order.
inline const QStringList &contractorColumns() { return contractorBook().columns; }

// "fname lname" for a natural person, the company for a legal one; nullopt for
// another kind, whose choice leaves the job's contractor text as it was.
inline std::optional<QString> contractorDisplayName(const Row &contractor)
{
    return bv::contractorDisplayName(contractor, QStringLiteral("company"));
}

// Texts by column, normalised by the boxes that typed them.
using ContractorTexts = TypedTexts;

inline const QString duplicateContractorMessage =
    QStringLiteral("خطا! شهرستان و روستا و نام پيمانکار و شماره قرارداد تکراري است");

// Writes its log row for `user` in the same transaction. Throws DbError.
inline qint64 insertContractor(const Db &db, const ContractorTexts &texts, const QString &user)
{
    return bv::insertContractor(db, contractorBook(), texts, readContractor(contractorBook(), texts), user);
}

}  // namespace bv::sabt
