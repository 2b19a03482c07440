#pragma once
// The registration contractor entry window: a new contractor, or the edit of
// the one current in the contractors window.
#include "contractor_register.h"
#include "window_parts.h"

namespace bv {

class sabti_peyman_ins : public FirmContractorEntry {
    Q_OBJECT
public:
    explicit sabti_peyman_ins(QWidget *parent = nullptr);

    QGroupBox *RadioGroup1;
    QLineEdit *company, *email, *mobile, *tel, *nezam, *cod_sabti, *model, *serial, *cod_karbari, *adr, *hesab_no,
        *zipcode, *bank, *shobe;
    QComboBox *madrak, *reshte;

protected:
    // The counties of the insurance branch, from the village registry.
    void fillLists() override;
};

}  // namespace bv
