/*
 * A contractor picker over the surveying register; all of its behaviour comes from ContractorList.
 */
#include "peymankar_list.h"

#include "peymankar_src.h"

namespace bv {

peymankar_list::peymankar_list(QWidget *parent)
    : ContractorList(surveyContractors(), QStringLiteral("peymankar_list"), QStringLiteral("ليست پيمانکاران"), false,
                     parent)
{
}

}  // namespace bv
