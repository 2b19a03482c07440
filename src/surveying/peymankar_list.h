#pragma once
// The contractor picker of the survey entry window and the survey browser.
#include "contractor_register.h"

namespace bv {

class peymankar_list : public ContractorList {
    Q_OBJECT
public:
    explicit peymankar_list(QWidget *parent = nullptr);
};

}  // namespace bv
