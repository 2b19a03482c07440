#pragma once
// The search over the attachments of every study, with the saving of every
// file it lists.
#include "attachmentsearch.h"
#include "borvinat_pic_search.h"

namespace bv {

class borvinat_pic__src : public AttachmentSearch {
    Q_OBJECT
public:
    explicit borvinat_pic__src(QWidget *parent = nullptr);

    studies::PicFilters filters() const;

    QLineEdit *tarh_moshaver_name;

protected:
    Conditions conditions(const Dialect &dialect) const override;
    void fillChoices(const Db &db) override;
};

}  // namespace bv
