#pragma once
// Which village a row belongs to, the one rule the village file and its
// search apply: by the row's village code where it has one, else by county
// and village name as stored, compared without regard to the yeh and kaf
// they were written with or to their spaces. No widgets.
#include <QString>
#include <QVariantList>

namespace bv::villagefile {

// Where a row places its village, as stored.
struct Place {
    QString city, bakhsh, dehestan, rosta, cod;
};

// A stored code without its surrounding spaces (as SQL's TRIM removes them);
// empty for a row that has none.
QString codeOf(const QString &stored);

// A county or village name as the rule compares it: folded like
// searchFold(), without spaces, zero-width non-joiners and tatweels.
QString nameKey(const QString &name);
// The same key of a text column in SQL, its constants appended to `values`:
// a query narrows its rows to a village's with it before the rule decides.
QString nameKeySql(const QString &column, QVariantList &values);

// What the rule compares of a place, computed once for the many comparisons
// of a search.
struct PlaceKey {
    QString code, county, name;
    explicit PlaceKey(const Place &place);
};

// Whether `row` belongs to `village`: a row with a code belongs to the
// village of that code; a row without one, to the village of the same county
// and name.
bool belongsTo(const PlaceKey &village, const PlaceKey &row);
bool belongsTo(const Place &village, const Place &row);

}  // namespace bv::villagefile
