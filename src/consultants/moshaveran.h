#pragma once
// The consultants browser: filters, count, the list of jobs and every action
// on them.
#include "browserframe.h"
#include "moshaveran_search.h"
#include "window_parts.h"

namespace bv {

class moshaveran : public BrowserFrame {
    Q_OBJECT
public:
    explicit moshaveran(QWidget *parent = nullptr);

    // Opening from the main menu: filters unticked and emptied, searched once.
    void prepare() override;
    consultants::JobFilters filters() const;

    void registerJob();
    void laterSteps();
    void editJob();
    void deleteJob();
    void attachments();
    void exportList();
    void printReport();

    FilterCheck *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QComboBox *city, *rosta;
    QLineEdit *moshaver, *amel4_name;
    // "ثبت", "تکميلي", "ويرايش", "حذف", "ضمائم", "گزارشات" ("اکسل", "چاپ"), "خروج".
    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7, *N8, *N9;

protected:
    std::optional<Listing> listing(const Db &db) override;
    void fillChoices(const Db &db) override;
};

}  // namespace bv
