/*
 * Guards an entry window's row against a save by another clerk. load, loadOver or remember records
 * the key and the values as seen in loaded_. write later locks and rereads the stored row inside
 * one transaction, compares it column by column, and runs the caller's work only when nothing
 * differs. save repeats write for as long as the clerk chooses to overwrite. A row-set guard folds
 * several rows into one name-keyed Row and locks its owner row first; the free functions lock rows
 * or hashed key names so that registrations of one key wait on each other.
 */
#include "rowguard.h"

#include "interaction.h"

namespace bv {

namespace {
// Both values come from the same statement on the same engine, so equal
// stored values read back equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Differing types are compared as text, so an int 5 and a string "5" count as equal.
    if (a.typeId() == b.typeId())
        return a == b;
    return a.toString() == b.toString();
}
}  // namespace

RowGuard::RowGuard(QString table, QStringList columns, QString key)
    : table_(std::move(table)), key_column_(std::move(key))
{
    // Lower-cased so these names match the keys of the Rows read back and compared in write.
    for (const QString &c : columns)
        columns_ << c.toLower();
}

RowGuard RowGuard::rowSet(QString table, QStringList columns, QString key, QString ownerTable)
{
    RowGuard guard(std::move(table), std::move(columns), std::move(key));
    guard.rowSet_ = true;
    guard.owner_table_ = std::move(ownerTable);
    return guard;
}

QString RowGuard::plainRead() const
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns_.join(QStringLiteral(", ")), table_, key_column_);
}

std::optional<Row> RowGuard::read(const Db &db, const QStringList &statements) const
{
    std::vector<Row> rows;
    // Non-SELECT statements, such as a dialect's lock, run only for their effect. Each SELECT
    // replaces rows, so the last one read is the result.
    for (const QString &sql : statements) {
        if (sql.startsWith(QLatin1String("SELECT")))
            rows = db.rows(sql, {key_});
        else
            db.exec(sql, {key_});
    }
    if (!rowSet_)
        return rows.empty() ? std::nullopt : std::optional<Row>(rows.front());
    // Folded by name, so the order of the rows does not matter.
    Row set;
    // Each row becomes one entry keyed by its first column's text, holding the remaining guarded
    // columns as text. No rows gives an empty set, never nullopt.
    for (const Row &r : rows) {
        QVariantList rest;
        for (int i = 1; i < columns_.size(); ++i)
            rest << r.value(columns_[i]).toString();
        set.insert(r.value(columns_[0]).toString(), rest);
    }
    return set;
}

std::optional<Row> RowGuard::load(const Db &db, const QVariant &key)
{
    key_ = key;
    // Never the previous row's values, should the read fail.
    loaded_.clear();
    const std::optional<Row> row = read(db, {plainRead()});
    if (!row) {
        // The key stays: a save then reports the row deleted.
        loaded_.clear();
        return std::nullopt;
    }
    loaded_ = *row;
    return row;
}

void RowGuard::remember(const QVariant &key, const Row &row)
{
    key_ = key;
    loaded_.clear();
    // Only guarded columns are taken. One the given row lacks stays absent from loaded_, and write
    // compares presence as well as value.
    for (const QString &c : columns_)
        if (row.contains(c))
            loaded_.insert(c, row.value(c));
}

std::optional<Row> RowGuard::loadOver(const Db &db, const QVariant &key, const Row &listed)
{
    Row row = listed;
    try {
        const std::optional<Row> stored = load(db, key);
        if (!stored) {
            ui().message(alreadyDeletedMessage, MessageKind::Warning);
            return std::nullopt;
        }
        // Stored values win, while listed fields outside the guard are kept for the window.
        row.insert(*stored);
    } catch (const DbError &e) {
        // The window shows the listed row, so the save checks against it.
        if (!rowSet_)
            for (const QString &c : columns_)
                if (listed.contains(c))
                    loaded_.insert(c, listed.value(c));
        ui().message(e.text(), MessageKind::Error);
    }
    return row;
}

RowGuard::Outcome RowGuard::write(const Db &db, const std::function<void()> &work)
{
    Outcome out;
    std::optional<Row> written;
    db.transaction([&] {
        // The owner row is locked before the rows are read. A missing owner is the only way a row
        // set counts as deleted, since its read never returns nullopt.
        if (!owner_table_.isEmpty() && !lockRow(db, owner_table_, key_)) {
            out.kind = Outcome::Deleted;
            return;
        }
        const std::optional<Row> stored =
            read(db, db.dialect().lockedRowRead(table_, columns_.join(QStringLiteral(", ")), key_column_));
        if (!stored) {
            out.kind = Outcome::Deleted;
            return;
        }
        QStringList names = columns_;
        if (rowSet_) {
            names = stored->keys();
            for (const QString &name : loaded_.keys())
                if (!stored->contains(name))
                    names << name;
        }
        // Example: loaded {name: A, city: X} against stored {name: A, city: Y} yields changed =
        // [city]. The transaction then ends without running work.
        for (const QString &name : names)
            if (stored->contains(name) != loaded_.contains(name)
                || !sameValue(stored->value(name), loaded_.value(name)))
                out.changed << name;
        if (!out.changed.isEmpty()) {
            out.kind = Outcome::Changed;
            out.stored = *stored;
            return;
        }
        work();
        // Reread after work inside the same transaction, so it sees exactly what this save wrote.
        written = read(db, {plainRead()});
    });
    // The row as written, so a second save from the same window is no conflict;
    // taken only once committed, so a failed commit leaves the loaded row.
    if (written)
        loaded_ = *written;
    return out;
}

bool lockRow(const Db &db, const QString &table, const QVariant &id, const QString &key)
{
    bool found = false;
    // The key column serves as both the column list and the lookup column. The result is whether
    // the last SELECT returned a row.
    for (const QString &sql : db.dialect().lockedRowRead(table, key, key)) {
        if (sql.startsWith(QLatin1String("SELECT")))
            found = !db.rows(sql, {id}).empty();
        else
            db.exec(sql, {id});
    }
    return found;
}

namespace {
// FNV-1a over the table and the key's texts: the same number on every machine.
qint64 keyNumber(const QString &table, const QVariantList &key)
{
    QByteArray text = table.toUtf8();
    for (const QVariant &part : key)
        text += '\x1f' + part.toString().toUtf8();
    quint64 hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= quint8(c);
        hash *= 1099511628211ULL;
    }
    // Reinterpreted as signed so it binds as a 64-bit integer. The separator byte keeps ("ab","c")
    // and ("a","bc") apart.
    return qint64(hash);
}
}  // namespace

void lockKey(const Db &db, const QString &table, const QVariantList &key)
{
    db.exec(db.dialect().keyLock(table), {keyNumber(table, key)});
}

bool insertUnlessDuplicate(const Db &db, const QString &table, const QVariantList &key,
                           const std::function<bool()> &isDuplicate, const std::function<void()> &insert)
{
    bool inserted = false;
    db.transaction([&] {
        // Locked before the duplicate check, so a concurrent registration of the same key waits,
        // then sees this row in its own check.
        lockKey(db, table, key);
        if (isDuplicate())
            return;
        insert();
        inserted = true;
    });
    return inserted;
}

void reportDelete(bool found)
{
    if (found)
        ui().message(QStringLiteral("حذف شد"));
    else
        ui().message(alreadyDeletedMessage, MessageKind::Warning);
}

QString RowGuard::changedNotice(const QStringList &columns) const
{
    QStringList names;
    // A date and its approval may share their step's name.
    for (const QString &c : columns)
        if (!names.contains(label(c)))
            names << label(c);
    return QStringLiteral("كاربر ديگري پس از باز شدن اين پنجره اين موارد را تغيير داده است:\n")
        + names.join(QStringLiteral("، "))
        + QStringLiteral("\nچيزي ذخيره نشد.");
}

QString RowGuard::changedQuestion(const QStringList &columns) const
{
    return changedNotice(columns) + QStringLiteral(" مقادير كاربر ديگر در پنجره بارگذاري شود؟");
}

bool RowGuard::save(const Db &db, const std::function<void()> &work, const std::function<void(const Row &)> &reload)
{
    for (;;) {
        const Outcome out = write(db, work);
        switch (out.kind) {
        case Outcome::Written:
            return true;
        case Outcome::Deleted:
            ui().message(rowDeletedMessage, MessageKind::Warning);
            return false;
        case Outcome::Changed:
            if (ui().question(changedQuestion(out.changed))) {
                // The stored row becomes the loaded one before reload, so a later save from the
                // reloaded window compares against it. Single-row guards also get their key back
                // under its column name.
                loaded_ = out.stored;
                Row reloaded = out.stored;
                if (!rowSet_)
                    reloaded.insert(key_column_, key_);
                reload(reloaded);
                return false;
            }
            // Declining both choices leaves loaded_ unchanged and nothing written.
            if (!ui().question(overwriteQuestion))
                return false;
            // Checked again on the next pass: a third clerk may have saved meanwhile.
            adopt(out.stored);
            break;
        }
    }
}

}  // namespace bv
