#pragma once
// How long work tells its progress and is stopped: the clerk's cancel reaches
// plain code as a false answer, and a writer stopped so says so.
#include <QString>
#include <functional>

namespace bv {

// Told `done` steps (rows, pages, files) of `total` every so often; false
// stops the work (the clerk cancelled).
using RowProgress = std::function<bool(int done, int total)>;

// What a writer returns when its progress stopped it.
inline const QString writingCancelled = QStringLiteral("cancelled");

}  // namespace bv
