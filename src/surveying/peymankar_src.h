#pragma once
// The surveying contractors: their register, and its search window.
#include "contractor_register.h"

namespace bv {

// The surveying contractors' register, shared by their three windows.
const ContractorRegister &surveyContractors();

class peymankar_src : public ContractorBrowser {
    Q_OBJECT
public:
    explicit peymankar_src(QWidget *parent = nullptr);

    QAction *N17, *N6;
};

}  // namespace bv
