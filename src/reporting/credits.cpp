/*
 * Handles the credits register with no widgets: it checks an entry, registers it unless its plan
 * code, year and county are already present, deletes a row by id, and lists the rows with their
 * headings. creditEntryRefusal() is the single check, and registerCredit() runs it again before
 * writing, so a caller cannot insert an entry that the check refuses.
 */
#include "credits.h"

#include "rowguard.h"

#include <QRegularExpression>

namespace bv::reporting {

// E.g. allocated 100 and surveying 30 gives 70; surveying equal to the allocation gives 0;
// surveying 120 gives nullopt.
std::optional<Money> studiesShare(Money allocated, Money surveying)
{
    if (surveying > allocated)
        return std::nullopt;
    return allocated - surveying;
}

QString emptyInputMessage(const QString &caption)
{
    return QStringLiteral("«%1» را وارد کنيد").arg(caption);
}

QString creditEntryRefusal(const CreditEntry &e)
{
    // Required inputs are checked in this order, and only the first empty one is reported; values
    // made only of spaces count as empty.
    const std::pair<QString, QString> required[] = {{e.tamin_sal, QStringLiteral("سال اعتبار")},
                                                    {e.tarh_cod, QStringLiteral("کد طرح")},
                                                    {e.city, QStringLiteral("شهرستان")}};
    for (const auto &[value, caption] : required)
        if (value.trimmed().isEmpty())
            return emptyInputMessage(caption);
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // The year is matched without trimming, so "1402 " passes the empty check above but is refused
    // here.
    if (!fourDigits.match(e.tamin_sal).hasMatch())
        return yearNotFourDigitsMessage;
    if (e.mablagh_naghshe > e.mablagh)
        return surveyingAboveAllocationMessage;
    // E.g. allocated 100, surveying 60 and studies 50: 60 is within 100, but 60 + 50 = 110 is
    // above it, so the split message is returned.
    if (e.mablagh_fani.isNegative() || e.mablagh_naghshe + e.mablagh_fani > e.mablagh)
        return splitAboveAllocationMessage;
    return {};
}

CreditOutcome registerCredit(const Db &db, const CreditEntry &e)
{
    if (!creditEntryRefusal(e).isEmpty())
        return CreditOutcome::Refused;
    // The key's order (plan code, year, county) matches the placeholders of the count query below;
    // the insert lists its own values.
    const QVariantList key = {e.tarh_cod, e.tamin_sal, e.city};
    const bool added = insertUnlessDuplicate(
        db, QStringLiteral("etebarat"), key,
        [&] {
            return db.scalar(
                         QStringLiteral("SELECT COUNT(*) FROM etebarat WHERE tarh_cod = ? AND tamin_sal = ? AND city = ?"),
                         key)
                       .toInt()
                > 0;
        },
        [&] {
            db.exec(QStringLiteral("INSERT INTO etebarat (tamin_sal, tamin_loc, tarh_cod, city, mablagh, "
                                   "mablagh_naghshe, mablagh_fani) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {e.tamin_sal, e.tamin_loc, e.tarh_cod, e.city, e.mablagh.toSql(), e.mablagh_naghshe.toSql(),
                     e.mablagh_fani.toSql()});
        });
    return added ? CreditOutcome::Registered : CreditOutcome::Duplicate;
}

bool deleteCredit(const Db &db, qint64 id)
{
    // An id that matches no row affects nothing, so the result is false.
    return db.exec(QStringLiteral("DELETE FROM etebarat WHERE id = ?"), {id}).numRowsAffected() > 0;
}

ListRows creditList(const Db &db)
{
    // Rows are sorted by year, then by county in Persian order, with id breaking ties so the order
    // is stable.
    return db.list(QStringLiteral("SELECT id, tamin_sal, tamin_loc, tarh_cod, city, mablagh, mablagh_naghshe, "
                                    "mablagh_fani FROM etebarat ORDER BY tamin_sal, ")
                   + db.dialect().persianOrder(QStringLiteral("city")) + QStringLiteral(", id"));
}

const Headings &creditGridHeadings()
{
    static const Headings h = withPlaceHeadings({"city"}, {
        {"tamin_sal", QStringLiteral("سال تامين")},
        {"tamin_loc", QStringLiteral("محل تامين")},
        {"tarh_cod", QStringLiteral("کد طرح")},
        {"mablagh", QStringLiteral("مبلغ تخصيصي")},
        {"mablagh_naghshe", QStringLiteral("مبلغ نقشه برداري")},
        {"mablagh_fani", QStringLiteral("مبلغ مطالعات")},
    });
    return h;
}

const Headings &creditExportHeadings()
{
    // The export adds an `id` heading to the grid's headings.
    static const Headings h = withHeadings(creditGridHeadings(), {{"id", QStringLiteral("شناسه")}});
    return h;
}

QString nextItem(const QStringList &items, const QString &current)
{
    // With an empty list there is no next item, so an empty string is returned.
    if (items.isEmpty())
        return {};
    const qsizetype at = items.indexOf(current);
    // E.g. for {a, b, c}: b gives c, c wraps round to a, and an unlisted x gives a.
    return at < 0 || at + 1 >= items.size() ? items.front() : items[at + 1];
}

}  // namespace bv::reporting
