#pragma once
// The statements that write a row of a table column by column, every value
// bound. Tables and columns come from lists in the code, never from typing.
#include <QString>
#include <QStringList>

namespace bv {

// "INSERT INTO table (a, b) VALUES (?, ?)".
QString insertSql(const QString &table, const QStringList &columns);
// "UPDATE table SET a = ?, b = ? WHERE id = ?": the row's values, then its id.
QString updateByIdSql(const QString &table, const QStringList &columns);
// "a = ? AND b = ?": every column equal to its bound value.
QString allEqualSql(const QStringList &columns);

}  // namespace bv
