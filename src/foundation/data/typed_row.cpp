/*
 * Turns the texts typed into an entry window into values ready for binding, converting each one by
 * the type its column has in the schema table. It also turns stored values back into the text an
 * input shows. readTypedRow stops at the first text it cannot read, so the caller gets either
 * every value or an error. The check happens in the program, before any statement runs. A measure
 * is read with "/" taken as the point on both paths, so older stored values and new typed ones are
 * read the same way.
 */
#include "typed_row.h"

#include "money.h"
#include "rowsql.h"
#include "schema_tables.h"
#include "text.h"

#include <cstdint>

namespace bv {

namespace {
// A column that is not in the schema is treated as NVarChar, so its text is stored as typed with
// the yeh normalised.
schema::ColType columnType(const QString &table, const QString &column)
{
    const schema::Column *c = schema::findColumn(table.toUtf8().constData(), column.toUtf8().constData());
    return c ? c->type : schema::ColType::NVarChar;
}

// A typed measure: "/" was the point of older values.
NumberReading measure(QString text)
{
    // The text is taken by value, so replacing the slash leaves the caller's string unchanged.
    // Digit grouping is refused here, while integer columns allow it.
    return readNumber(text.replace(QLatin1Char('/'), QLatin1Char('.')), Grouping::Refused);
}
}  // namespace

// A column with nothing typed binds an empty QString, the default of QMap::value.
QVariantList typedValues(const TypedTexts &typed, const QStringList &columns)
{
    QVariantList values;
    for (const QString &c : columns)
        values << typed.value(c);
    return values;
}

// The key values are bound in `key` order, the same order that was given to allEqualSql.
bool typedKeyStored(const Db &db, const QString &table, const QStringList &key, const TypedTexts &typed)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, allEqualSql(key)),
                     typedValues(typed, key))
               .toInt()
        > 0;
}

RowValues readTypedRow(const QString &table, const QStringList &columns, const TypedTexts &typed,
                       const QMap<QString, QString> &labels, EmptyNumber empty)
{
    RowValues out;
    // Only number columns use this value. Text columns store an empty text, and money only checks
    // EmptyNumber::Null.
    const QVariant emptyValue = empty == EmptyNumber::Zero ? QVariant(0) : QVariant();
    for (const QString &column : columns) {
        const QString text = typed.value(column);
        const QString label = labels.value(column, column);
        const schema::ColType type = columnType(table, column);
        switch (type) {
        case schema::ColType::Int:
        case schema::ColType::BigInt: {
            const NumberReading r = readNumber(text, Grouping::Allowed);
            if (r.fault == NumberReading::Fault::Empty) {
                out.values << emptyValue;
                break;
            }
            // A reading that succeeds but has no whole value, such as a fraction, ends up with an
            // empty `n` and is refused below.
            std::optional<std::int64_t> n = r.ok() ? r.value.wholeValue() : std::nullopt;
            // A whole number too large for an int column is refused here,
            // before the server fails the statement with its own words.
            if (n && type == schema::ColType::Int && (*n < INT32_MIN || *n > INT32_MAX))
                n.reset();
            // An error returns at once, so `values` holds only the columns before the failing one
            // and must not be bound.
            if (!n) {
                out.error = QStringLiteral("مقدار «%1» عدد صحيح نيست").arg(label);
                return out;
            }
            out.values << QVariant(qlonglong(*n));
            break;
        }
        case schema::ColType::Float:
        case schema::ColType::Real: {
            const NumberReading r = measure(text);
            if (r.fault == NumberReading::Fault::Empty) {
                out.values << emptyValue;
            } else if (!r.ok()) {
                // A comma fault gets the reading's own message. Every other fault gets the generic
                // "not a valid number" message.
                out.error = r.fault == NumberReading::Fault::Comma
                    ? r.message(label)
                    : QStringLiteral("مقدار «%1» عدد معتبر نيست").arg(label);
                return out;
            } else {
                out.values << r.value.toSql();
            }
            break;
        }
        case schema::ColType::Money: {
            // Blank money stores NULL only under EmptyNumber::Null. Under Zero the text goes on to
            // Money::parse.
            if (text.trimmed().isEmpty() && empty == EmptyNumber::Null) {
                out.values << QVariant();
                break;
            }
            const std::optional<Money> m = Money::parse(text);
            if (!m) {
                out.error = QStringLiteral("مقدار «%1» مبلغ معتبر نيست").arg(label);
                return out;
            }
            out.values << m->toSql();
            break;
        }
        default:
            // Every column type not handled above falls to this branch, including text, bit and
            // datetime columns.
            out.values << QVariant(normalizeYeh(text));
            break;
        }
    }
    return out;
}

QString storedColumnText(const QString &table, const QString &column, const QVariant &value)
{
    switch (columnType(table, column)) {
    case schema::ColType::Money: return Money::fromVariant(value).plain();
    case schema::ColType::Float:
    case schema::ColType::Real: {
        if (value.isNull())
            return {};
        // A measure stored as text may still use the old "/" point. A text that cannot be read
        // shows as a default Decimal.
        if (value.typeId() == QMetaType::QString) {
            const NumberReading r = measure(value.toString());
            return r.ok() ? r.value.plain() : Decimal().plain();
        }
        return Decimal::fromVariant(value).plain();
    }
    default: return value.toString();
    }
}

}  // namespace bv
