#pragma once
// Surveying contractors: their book (table, columns, duplicate rule, log
// texts) for the shared register. No widgets.
#include "contractor_book.h"

namespace bv::survey {

using bv::legalPerson;
using bv::naturalPerson;

const ContractorBook &contractorBook();
inline const ContractorTables &contractorTables() { return contractorBook().tables; }
inline const QStringList &contractorColumns() { return contractorBook().columns; }

// Typed texts by column.
using ContractorTexts = TypedTexts;
inline const QString duplicateContractorMessage = QStringLiteral("خطا! نام و نام خانوادگي و نام شرکت تکراريست");
qint64 insertContractor(const Db &db, const ContractorTexts &texts, const QString &user);

}  // namespace bv::survey
