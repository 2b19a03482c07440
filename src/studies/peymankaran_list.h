#pragma once
// The studies contractor picker of the study entry window and the studies
// browser's contractor for all listed studies.
#include "contractor_register.h"

namespace bv {

class peymankaran_list : public ContractorList {
    Q_OBJECT
public:
    explicit peymankaran_list(QWidget *parent = nullptr);
};

}  // namespace bv
