/*
 * Turns the text typed in an entry window into stored contractor rows for whichever subsystem's
 * ContractorBook is given. It also checks for duplicates and counts the rows that name a
 * contractor. readContractor produces the values that insertContractor and updateContractor bind,
 * so it runs first, and its error must be empty before either is called.
 */
#include "contractor_book.h"

#include "activitylog.h"

namespace bv {

RowValues readContractor(const ContractorBook &book, const TypedTexts &typed)
{
    RowValues values = readTypedRow(book.tables.contractors, book.columns, typed, book.labels, EmptyNumber::Null);
    // Columns in keptAsTyped but not in book.columns are skipped. Once readTypedRow reports an
    // error, the values are left untouched.
    for (const QString &column : book.keptAsTyped)
        if (const qsizetype at = book.columns.indexOf(column); at >= 0 && values.error.isEmpty())
            values.values[at] = typed.value(column);
    return values;
}

bool contractorStored(const Db &db, const ContractorBook &book, const TypedTexts &typed)
{
    // The typed "typ" value picks the key. A kind with no entry falls back to the "" entry; when
    // that is missing too, no query runs and false is returned.
    const QStringList key =
        book.duplicateKeys.value(typed.value(QStringLiteral("typ")), book.duplicateKeys.value(QString()));
    return !key.isEmpty() && typedKeyStored(db, book.tables.contractors, key, typed);
}

qint64 insertContractor(const Db &db, const ContractorBook &book, const TypedTexts &typed, const RowValues &values,
                        const QString &user)
{
    return insertLogged(db, book.tables.contractors, book.columns, values.values, user,
                        logLine(book.insertLog, typed.value(QStringLiteral("lname")), user));
}

void updateContractor(const Db &db, const ContractorBook &book, qint64 id, const TypedTexts &typed,
                      const RowValues &values, const QString &user)
{
    updateLogged(db, book.tables.contractors, book.columns, id, values.values, user,
                 logLine(book.updateLog, typed.value(QStringLiteral("lname")), user));
}

bool deleteContractor(const Db &db, const ContractorBook &book, qint64 id, const QString &lname, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        found = db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(book.tables.contractors), {id})
                    .numRowsAffected()
            > 0;
        // A log row is written only when a row was actually deleted, so deleting an already
        // removed contractor writes nothing.
        if (found)
            writeLog(db, user, logLine(book.deleteLog, lname, user));
    });
    return found;
}

int dependentsOfContractor(const Db &db, const ContractorBook &book, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE peymankar_id = ?").arg(book.dependents), {id}).toInt();
}

}  // namespace bv
