#pragma once
// The search over the attachments of every survey project, with the saving of
// one file or of every file it lists.
#include "attachmentsearch.h"
#include "naghshe_pic_search.h"

class QAction;

namespace bv {

class naghshe_pic__src : public AttachmentSearch {
    Q_OBJECT
public:
    explicit naghshe_pic__src(QWidget *parent = nullptr);

    survey::AttachmentFilters filters() const;
    // A click: saves the current file as "cmt_S", opened afterwards when the
    // description filter is ticked. With `listed` (the context item) the name
    // is "city_rosta_cmt_S" and the file is not opened.
    void saveCurrent(bool listed);

    QLineEdit *peymankar;
    QAction *N1;

protected:
    Conditions conditions(const Dialect &dialect) const override;
    void fillChoices(const Db &db) override;
};

}  // namespace bv
