/*
 * Builds the study-attachment search window on the shared AttachmentSearch base, passing it the
 * attachment kind, its titles and studies::saveAllPics as the save-all action. The grid shows the
 * study headings plus two attachment headings, and the query is made from the check-box entries
 * through studies::picConditions.
 */
#include "borvinat_pic__src.h"

#include "borvinat_search.h"
#include "dm.h"
#include "filters.h"
#include "lookuplists.h"
#include "widgets.h"

namespace bv {

namespace {
const Headings &headings()
{
    // Built once on the first call and reused after that; it adds the description and format
    // headings to the study grid's headings.
    static const Headings h = withHeadings(studies::gridHeadings(), {
        {"cmt", QStringLiteral("شرح ضميمه")},
        {"pictyp", QStringLiteral("فرمت")},
    });
    return h;
}
}  // namespace

borvinat_pic__src::borvinat_pic__src(QWidget *parent)
    : AttachmentSearch(attachment::borvinat_pic(), QStringLiteral("borvinat_pic__src"),
                       QStringLiteral("جستجو در ضمائم مطالعات"),
                       QStringLiteral("نام مشاور تهيه طرح"), QStringLiteral("ذخيره همه ضمائم ليست بالا"),
                       studies::saveAllPics, parent)
{
    // Only an alias for the base's name box, so code that uses either name reaches the same field.
    tarh_moshaver_name = nameBox;
    DBGrid1->setHeadings(headings());
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("borvinat_id"), QStringLiteral("arzyabi_emtiyaz")});
}

void borvinat_pic__src::fillChoices(const Db &db)
{
    refillChoices(cmt, lookupItemsSorted(db, QStringLiteral("شرح ضمائم مطالعات")));
}

studies::PicFilters borvinat_pic__src::filters() const
{
    // PicFilters is filled in member order, so these entries become cmt, city, rosta,
    // tarh_moshaver_name, prot_no and tamin_sal, in that order.
    return {CheckBox1->entry(), CheckBox2->entry(), CheckBox3->entry(),
            CheckBox4->entry(), CheckBox5->entry(), CheckBox7->entry()};
}

Conditions borvinat_pic__src::conditions(const Dialect &dialect) const
{
    return studies::picConditions(dialect, filters());
}

}  // namespace bv
