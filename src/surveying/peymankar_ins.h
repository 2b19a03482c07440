#pragma once
// The surveying contractor entry window: a new contractor, or the edit of the current one.
#include "contractor_register.h"
#include "window_parts.h"

namespace bv {

class peymankar_ins : public FirmContractorEntry {
    Q_OBJECT
public:
    explicit peymankar_ins(QWidget *parent = nullptr);

    QLineEdit *degree, *zipcode, *adr, *bank, *shobe, *hesab_no, *mobile, *phone;
};

}  // namespace bv
