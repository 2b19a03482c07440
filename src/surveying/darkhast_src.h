#pragma once
// The estimate requests browser: filters, count, the list and the three
// stages of a request.
#include "browserframe.h"
#include "darkhast_requests.h"
#include "window_parts.h"

namespace bv {

class darkhast_ins;

class darkhast_src : public BrowserFrame {
    Q_OBJECT
public:
    explicit darkhast_src(QWidget *parent = nullptr);

    // The filters as set now; nullopt when a date of the range is refused.
    std::optional<survey::RequestFilters> filters() const;

    void newRequest();
    void surveyApproval();
    void studiesApproval();
    void deleteRequest();
    void exportList();

    FilterCheck *CheckBox1, *CheckBox2, *CheckBox8;
    QComboBox *city, *rosta;
    JalaliDateEdit *dat_darkhast1, *dat_darkhast2;
    QAction *N1, *N2, *N3, *N6, *N7, *N4, *N5;

protected:
    std::optional<Listing> listing(const Db &db) override;
    void fillChoices(const Db &db) override;

private:
    // A stage of the current request: refused with every reason `refusals`
    // gives for its surveying and studies dates, or begun in the entry window
    // (`start` false: the request is gone).
    using Refusals = QStringList (*)(const QString &surveyed, const QString &studied);
    void approve(Refusals refusals, const std::function<bool(darkhast_ins &, const Row &)> &start);
};

}  // namespace bv
