#pragma once
// The registration contractors: their register, and the window that lists
// them with the entry, delete and attachment commands and picks a job's
// contractor.
#include "contractor_register.h"
#include "window_parts.h"

namespace bv {

// The registration contractors' register, shared by their two windows.
const ContractorRegister &registrationContractors();

class sabti_peyman : public ContractorBrowser {
    Q_OBJECT
public:
    explicit sabti_peyman(QWidget *parent = nullptr);

    // Both opening ways empty the two names and search first. `jobCode` is the
    // `cod` of the current job, which the attachments' delete log names.
    void browse(const QString &jobCode);
    // As browse(); a double click then picks: the contractor, or nullopt when
    // the window was closed without one.
    std::optional<PickedContractor> pick(const QString &jobCode);

    // The filters by their own names: kind, family name, company.
    QComboBox *typ;
    FilterCheck *CheckBox1, *CheckBox2;
    QLineEdit *lname, *company;
    QAction *N5;
};

}  // namespace bv
