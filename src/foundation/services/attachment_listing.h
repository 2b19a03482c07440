#pragma once
// The search over the attachments of an owned kind with their owner rows,
// which the attachment searches of the domains share. No widgets.
#include "attachments.h"
#include "conditions.h"
#include "listrows.h"

namespace bv {

// The statements of the search over `table`'s attachments, each joined to its
// owner row. Listed: the attachment's `id`, owner, `cmt` and `pictyp` (never
// its file), the owner's place (city, bakhsh, dehestan, rosta), then the
// owner's other columns but its `id` and those named as the attachment's.
QString ownedAttachmentCountSql(const AttachmentTable &table, const Conditions &conditions);
QString ownedAttachmentListSql(const AttachmentTable &table, const Conditions &conditions);
int countOwnedAttachments(const Db &db, const AttachmentTable &table, const Conditions &conditions);
// Its first `limit` rows only when a limit is given.
ListRows listOwnedAttachments(const Db &db, const AttachmentTable &table, const Conditions &conditions,
                              int limit = 0);

}  // namespace bv
