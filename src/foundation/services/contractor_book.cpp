#include "contractor_book.h"

#include "activitylog.h"
#include "rowsql.h"

namespace bv {

namespace {
QString logText(const QString &action, const QString &lname, const QString &user)
{
    return action + lname + QLatin1Char(' ') + user;
}
}  // namespace

RowValues readContractor(const ContractorBook &book, const TypedTexts &typed)
{
    RowValues values = readTypedRow(book.tables.contractors, book.columns, typed, book.labels, EmptyNumber::Null);
    for (const QString &column : book.keptAsTyped)
        if (const qsizetype at = book.columns.indexOf(column); at >= 0 && values.error.isEmpty())
            values.values[at] = typed.value(column);
    return values;
}

qint64 insertContractor(const Db &db, const ContractorBook &book, const TypedTexts &typed, const RowValues &values,
                        const QString &user)
{
    qint64 id = 0;
    db.transaction([&] {
        id = db.insert(insertSql(book.tables.contractors, book.columns), values.values);
        writeLog(db, user, logText(book.insertLog, typed.value(QStringLiteral("lname")), user));
    });
    return id;
}

void updateContractor(const Db &db, const ContractorBook &book, qint64 id, const TypedTexts &typed,
                      const RowValues &values, const QString &user)
{
    QVariantList bound = values.values;
    bound << id;
    db.transaction([&] {
        db.exec(updateByIdSql(book.tables.contractors, book.columns), bound);
        writeLog(db, user, logText(book.updateLog, typed.value(QStringLiteral("lname")), user));
    });
}

bool deleteContractor(const Db &db, const ContractorBook &book, qint64 id, const QString &lname, const QString &user)
{
    bool found = false;
    db.transaction([&] {
        found = db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(book.tables.contractors), {id})
                    .numRowsAffected()
            > 0;
        if (found)
            writeLog(db, user, logText(book.deleteLog, lname, user));
    });
    return found;
}

int dependentsOfContractor(const Db &db, const ContractorBook &book, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE peymankar_id = ?").arg(book.dependents), {id}).toInt();
}

}  // namespace bv
