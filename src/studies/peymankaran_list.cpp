#include "peymankaran_list.h"

#include "contractor_filters.h"
#include "peymankaran_src.h"

namespace bv {

peymankaran_list::peymankaran_list(QWidget *parent)
    : ContractorList(studyContractors(), QStringLiteral("peymankaran_list"), QStringLiteral("ليست پيمانکاران مطالعات"), false,
                     parent)
{
    // Choosing a kind waits for the search button.
    filters->setKindSearches(false);
}

}  // namespace bv
