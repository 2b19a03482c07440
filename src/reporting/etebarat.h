#pragma once
// The credits register window: entry of one county's credit after another,
// the register's grid, its export and delete.
#include "money.h"
#include "session.h"
#include "window_parts.h"

#include <QDialog>
#include <optional>

namespace bv {

class etebarat : public QDialog {
    Q_OBJECT
public:
    explicit etebarat(QWidget *parent = nullptr);

    // Register needs the insert right, delete the delete right.
    void applyRights(const PageRights &rights);
    // Opening from the main menu: every input emptied (amounts "0"), choices
    // refilled, the grid reread, the cursor in the year.
    void prepare();
    void computeShare();
    void registerCredit();
    void deleteCredit();
    void exportList();

    QLineEdit *tamin_sal, *tarh_cod;
    QComboBox *tamin_loc, *city;
    MonEdit *mablagh, *mablagh_naghshe, *mablagh_fani;
    QPushButton *ins_btn;
    BrowserGrid *DBGrid1;
    QAction *N1, *N2;  // "اکسل", "حذف"

private:
    void reread();
    // The pair last refused, so that one refusal is not repeated by every focus change.
    std::optional<std::pair<Money, Money>> refused_;
};

}  // namespace bv
