#pragma once
// The studies contractors: their register, and its search window with the
// accounts made for them.
#include "contractor_register.h"

namespace bv {

// The studies contractors' register, shared by their three windows.
const ContractorRegister &studyContractors();

class peymankaran_src : public ContractorBrowser {
    Q_OBJECT
public:
    explicit peymankaran_src(QWidget *parent = nullptr);

    // "ساخت نام کاربري", for administrators.
    void createAccounts();

    QAction *N15, *N16, *N17, *N5, *N6;
};

}  // namespace bv
