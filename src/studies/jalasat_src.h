#pragma once
// The search over every study's meeting guests, and their attendance sheet.
#include "browserframe.h"
#include "jalasat_guests.h"
#include "window_parts.h"

namespace bv {

class jalasat_src : public BrowserFrame {
    Q_OBJECT
public:
    explicit jalasat_src(QWidget *parent = nullptr);

    studies::MeetingFilters filters() const;
    // "چاپ": every found row, headed by the current found row's meeting and village.
    void printSheet();

    FilterCheck *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    JalaliDateEdit *dat1, *dat2;
    QComboBox *org, *city, *rosta;
    QLineEdit *shakhs;
    QPushButton *BitBtn2;

protected:
    std::optional<Listing> listing(const Db &db) override;
    // Opening from the studies browser empties the office and the expert and
    // refills the offices; the other filter boxes keep their state.
    void fillChoices(const Db &db) override;
};

}  // namespace bv
