#pragma once
// A village whose file is full: a survey project, a study with its meeting,
// a registration job past its end with its letter, a consultant job and
// estimate requests (one stored without the village code, the name
// typed with the Persian yeh), all with dated attachments; and a village
// that only the contracts know. The database of `./dev run` opens with them.
#include "db.h"

namespace bv::sample {

// The sample village with records of every kind, in the county of the staff
// account "arak".
inline const QString fileVillage = QStringLiteral("کلاته ميرزا");
inline const QString fileCounty = QStringLiteral("اراک");
// A village with a registration job but no registry row.
inline const QString contractsOnlyVillage = QStringLiteral("ده سرخ قديم");

// Adds them to a database `fill` has filled; the county must have villages.
void fillVillageFile(const Db &db);

}  // namespace bv::sample
