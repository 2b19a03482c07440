#pragma once
// The studies contractor entry window: a new contractor, or the edit of the
// browser's current one.
#include "contractor_register.h"
#include "window_parts.h"

namespace bv {

class peymankaran_ins : public ContractorEntry {
    Q_OBJECT
public:
    explicit peymankaran_ins(QWidget *parent = nullptr);

    QLineEdit *degree, *zipcode, *adr, *bank, *shobe, *hesab_no, *mobile, *phone, *comp_rotbe, *comp_eghtesadi_cod,
        *taminejtemaei;
    JalaliDateEdit *degree_dat, *comp_etebar_dat;
};

}  // namespace bv
