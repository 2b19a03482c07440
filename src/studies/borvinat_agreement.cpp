/*
 * Sums the contract fee of every study the browser's filters select and turns it into printable
 * text. agreementFee sums two fee columns, kept in million rials; millionRials scales a sum to
 * rials; feeText rounds it and spells it.
 */
#include "borvinat_agreement.h"

#include "amount_words.h"

namespace bv::studies {

Conditions agreementConditions(const Dialect &dialect, const BorvinatFilters &f)
{
    Conditions c(dialect);
    addStudyFilters(c, f);
    return c;
}

AgreementFee agreementFee(const Db &db, const BorvinatFilters &filters)
{
    // The studies alone: joining villages by a shared code tail would count a
    // study once per such village.
    const Conditions c = agreementConditions(db.dialect(), filters);
    const ResultSet r = db.select(
        QStringLiteral("SELECT SUM(prot_mablagh), SUM(prot_mablagh_binofoz) FROM borvinat WHERE ") + c.sql(), c.values());
    // An aggregate query without GROUP BY returns exactly one row even when nothing matches, so
    // front() always has a row, and the sums arrive as NULL.
    const QVariantList &row = r.rows.front();
    AgreementFee fee;
    if (!row[0].isNull())
        fee.withInfluence = Money::fromVariant(row[0]);
    if (!row[1].isNull())
        fee.withoutInfluence = Money::fromVariant(row[1]);
    return fee;
}

Money millionRials(Money amount)
{
    return amount.times(Decimal(1000000));
}

FeeText feeText(Money rials)
{
    const Money whole = rials.rounded(0);
    FeeText t;
    t.digits = whole.grouped();
    // Example: 57.65 million becomes 57,650,000 rials, with digits "57,650,000"; when GetNum gives
    // nullopt, words stay empty and spelled stays false.
    if (const std::optional<QString> words = study::GetNum(whole.units() / Money::Scale)) {
        t.words = *words;
        t.spelled = true;
    }
    return t;
}

}  // namespace bv::studies
