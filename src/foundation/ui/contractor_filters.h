#pragma once
// The filters shared by the contractor browsers and pickers of every
// subsystem: kind, family name and company name, and the browsers' row colour.
#include "contractor_kinds.h"
#include "listtext.h"
#include "window_parts.h"

#include <QColor>
#include <QWidget>

namespace bv {

// Lime green for a contractor with its attachments complete, white for one
// without, the grid's own colour for a contractor of neither kind.
QColor contractorRowColour(const ListRows &rows, int row);

// The pickers' headings, `typ` to `comp_shenase`.
const Headings &contractorPickHeadings();
// The pickers' headings with a kind's own added or put in their place.
Headings withContractorHeadings(const Headings &own);

// The spreadsheet export's headings; the other columns are headed by their names.
const Headings &contractorExportHeadings();

class ContractorFilters : public QWidget {
    Q_OBJECT
public:
    explicit ContractorFilters(QWidget *parent = nullptr);
    ContractorFilter filter() const;
    // Names emptied, kind "همه".
    void reset();
    // Whether choosing a kind searches at once (it does by default).
    void setKindSearches(bool searches);

    QComboBox *typ;
    FilterCheck *CheckBox3, *CheckBox1;
    QLineEdit *lname, *comp_name;

signals:
    // A change of kind or Enter in a name: search.
    void searchRequested();

private:
    bool kindSearches_ = true;
};

}  // namespace bv
