#pragma once
// The one place where the village file reaches the entry windows of the
// records it lists, through their public starting points only.
#include "session.h"
#include "village_sources.h"

namespace bv::villagefile {

// Opens record `id` of kind `kind` in its own entry window with the user's
// `rights` on that kind: without the edit right (for estimate requests, the
// approval rights) the window shows the record without saving it. Returns
// when the window has closed.
void openRecord(Subsystem kind, qint64 id, const PageRights &rights);

inline const QString recordGoneMessage = QStringLiteral("اين پرونده ديگر وجود ندارد");

}  // namespace bv::villagefile
