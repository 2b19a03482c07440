/*
 * Turns fetched cell values into display text and sort keys, and builds the column-to-heading maps
 * lists use. cellText formats nulls, money, dates and floats through Decimal, and SortKey reuses
 * it for any value that is not a number. A SortKey is built once per cell and then compared: the
 * kind is compared first, then the number or the collated text.
 */
#include "listtext.h"

#include "money.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

namespace bv {

QString headingOf(const Headings &headings, const QString &column)
{
    // A column missing from the map falls back to its own name as the default value.
    return headings.value(column, column);
}

Headings withPlaceHeadings(std::initializer_list<const char *> placeColumns, Headings own)
{
    static const Headings place = {
        {"ostan", QStringLiteral("استان")},
        {"city", QStringLiteral("شهرستان")},
        {"bakhsh", QStringLiteral("بخش")},
        {"dehestan", QStringLiteral("دهستان")},
        {"rosta", QStringLiteral("روستا")},
        {"cod", QStringLiteral("کد آبادي")},
        {"khanevar", QStringLiteral("خانوار")},
        {"jamiyat", QStringLiteral("جمعيت")},
    };
    for (const char *column : placeColumns) {
        const QString name = QString::fromLatin1(column);
        Q_ASSERT(place.contains(name));
        // A place caption replaces any entry of `own` with the same column name.
        own.insert(name, place.value(name));
    }
    return own;
}

Headings withHeadings(Headings base, const Headings &own)
{
    // QHash::insert of another hash overwrites keys present in both, so `own` wins.
    base.insert(own);
    return base;
}

QString cellText(const QVariant &value, bool money)
{
    // Null is checked before `money`, so a null amount shows as an empty cell rather than "0".
    if (value.isNull())
        return {};
    if (money)
        return Decimal::fromVariant(value).grouped();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QLocale::c().toString(value.toDateTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return QLocale::c().toString(value.toDate(), QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Floats go through Decimal, so a stored 16.27 shows as "16.27" rather than its binary
        // neighbour.
        return Decimal::fromVariant(value).plain();
    default:
        return value.toString().trimmed();
    }
}

namespace {
const QCollator &persianCollator()
{
    // Built once on first use and shared by every SortKey.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Persian, QLocale::Iran)};
        // Numeric mode sorts "item 9" before "item 10".
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}
}  // namespace

SortKey::SortKey(const QVariant &value)
{
    // A null value keeps the default Kind::Empty.
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number_ = Decimal::fromVariant(value);
        kind_ = Kind::Number;
        return;
    case QMetaType::QString: {
        // Engines hand some numbers (PostgreSQL numeric, say) over as text.
        const NumberReading r = readNumber(value.toString(), Grouping::Allowed);
        if (r.ok()) {
            number_ = r.value;
            kind_ = Kind::Number;
            return;
        }
        break;
    }
    default:
        break;
    }
    // A value whose trimmed text is empty also stays Empty, sorting with the nulls.
    const QString text = cellText(value);
    if (text.isEmpty())
        return;
    kind_ = Kind::Text;
    text_ = persianCollator().sortKey(text);
}

int SortKey::compare(const SortKey &a, const SortKey &b)
{
    // Different kinds order by their declaration order: Empty, then Number, then Text.
    if (a.kind_ != b.kind_)
        return a.kind_ < b.kind_ ? -1 : 1;
    switch (a.kind_) {
    case Kind::Empty: return 0;
    case Kind::Number: return a.number_ < b.number_ ? -1 : a.number_ > b.number_ ? 1 : 0;
    // text_ is always set when the kind is Text, so both dereferences hold.
    case Kind::Text: return a.text_->compare(*b.text_);
    }
    return 0;
}

}  // namespace bv
