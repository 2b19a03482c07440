#pragma once
// The search over the attachments of every row of a domain's table: the
// warning about large searches, the filters (description, county, village, a
// name, contract number, credit year) and the saving of every listed file.
// A domain's search window declares its name filter, its headings, its
// conditions and how a listed file is named.
#include "attachment_saving.h"
#include "attachments.h"
#include "conditions.h"
#include "browserframe.h"
#include "window_parts.h"

namespace bv {

class AttachmentSearch : public BrowserFrame {
    Q_OBJECT
public:
    // Opening from its browser: no rights needed; the count is 0, the filter
    // texts are emptied and their choices refilled; nothing is searched.
    void open();
    // "ذخيره همه ضمائم ليست بالا": every listed file under one chosen prefix.
    void saveAll();

    QLabel *warning;
    FilterCheck *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox7;
    QComboBox *cmt, *city, *rosta;
    QLineEdit *prot_no, *tamin_sal;
    QPushButton *BitBtn2;

protected:
    // Writes the listed rows' files under `prefix`.
    using SaveListed = std::function<SaveAllReport(const Db &, const ResultSet &listed, const QString &prefix,
                                                   const RowProgress &progress)>;
    // Lists the attachments of `table` with their owner rows; `nameCaption`
    // heads the fourth filter, whose box is `nameBox`; `saveCaption` titles
    // the choice of the prefix.
    AttachmentSearch(const AttachmentTable &table, const QString &name, const QString &title,
                     const QString &nameCaption, QString saveCaption, SaveListed saveListed, QWidget *parent);
    QLineEdit *nameBox;

    // The filters as set now, in the domain's columns.
    virtual Conditions conditions(const Dialect &dialect) const = 0;
    std::optional<Listing> listing(const Db &db) final;

private:
    const AttachmentTable &table_;
    QString saveCaption_;
    SaveListed saveListed_;
};

}  // namespace bv
