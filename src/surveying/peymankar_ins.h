#pragma once
// The surveying contractor entry window: a new contractor, or the edit of the current one.
#include "contractor_register.h"
#include "window_parts.h"

namespace bv {

class peymankar_ins : public ContractorEntry {
    Q_OBJECT
public:
    explicit peymankar_ins(QWidget *parent = nullptr);

    QLineEdit *lname, *fname, *father, *sh_no, *nation, *sodor, *degree, *zipcode, *adr, *bank, *shobe, *hesab_no,
        *mobile, *phone, *comp_name, *comp_loc, *comp_adr, *comp_no, *comp_shenase, *tamin_shobe, *eghtesadi_cod;
    JalaliDateEdit *birthday, *comp_dat;
    QComboBox *tamin_shahr;
};

}  // namespace bv
