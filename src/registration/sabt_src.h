#pragma once
// The registration browser: list filters, the count, the grid of jobs and
// every action on the current job.
#include "browserframe.h"
#include "sabt_search.h"
#include "window_parts.h"

namespace bv {

class sabt_src : public SelectionBrowser<sabt::JobSelection> {
    Q_OBJECT
public:
    explicit sabt_src(QWidget *parent = nullptr);

    sabt::JobFilters filters() const;

    void registerJob();
    void editJob();
    void deleteJob();
    void attachments();
    void documents();
    void contractors();
    void letters();
    void exportList();
    // "فرم ها" > "موافقت نامه": previews the page's template.
    void showAgreementPage(const QString &templateName);

    // Filters.
    QComboBox *city, *rosta, *peymankar;
    QLineEdit *prot_no, *tamin_sal;
    FilterList *list_city, *list_rosta, *list_peymankar, *list_prot_no;
    FilterCheck *CheckBox5;
    // Menu.
    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7, *N8, *N9, *N10, *N11;
    QList<QAction *> agreementItems;

protected:
    std::optional<Listing> listing(const Db &db) override;
    void fillChoices(const Db &db) override;

private:
    QString currentCode() const;
};

}  // namespace bv
