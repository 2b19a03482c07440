/*
 * The attachment search window for survey projects. The AttachmentSearch base runs the search from
 * this window's conditions and saves every listed file through `survey::saveAllAttachments`. This
 * class adds the choice lists, the grid headings and the saving of one file. A grid click and the
 * context item both go through `saveCurrent`, which reads the stored file by the grid's current id
 * and proposes a name built from the row's place and the project's evaluation score.
 */
#include "naghshe_pic__src.h"

#include "attachments.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "lookuplists.h"
#include "widgets.h"

namespace bv {

naghshe_pic__src::naghshe_pic__src(QWidget *parent)
    : AttachmentSearch(attachment::naghshe_pic(), QStringLiteral("naghshe_pic__src"),
                       QStringLiteral("جستجو در ضمائم نقشه برداري"),
                       QStringLiteral("پيمانکار"), QStringLiteral("ذخيره همه ضمائم"), survey::saveAllAttachments,
                       parent)
{
    // `peymankar` is the base's name box under this window's own member name.
    peymankar = nameBox;
    DBGrid1->setHeadings(withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta"}, {
        {"cmt", QStringLiteral("شرح ضميمه")}, {"pictyp", QStringLiteral("فرمت")},
    }));
    // The id and project id stay in each row because `saveCurrent` and saving all read
    // `naghshe_id` from it; they are only hidden from view.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("naghshe_id")});
    N1 = contextItem(QStringLiteral("ذخيره ضميمه"), [this] { saveCurrent(true); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { saveCurrent(false); });
}

void naghshe_pic__src::fillChoices(const Db &db)
{
    refillChoices(cmt, lookupItemsSorted(db, QStringLiteral("شرح ضمائم نقشه برداري")));
    refillChoices(city, survey::placeChoices(db, survey::Place::County));
    refillChoices(rosta, survey::placeChoices(db, survey::Place::Village));
}

survey::AttachmentFilters naghshe_pic__src::filters() const
{
    // The six entries map by position onto cmt, city, rosta, peymankar, prot_no and tamin_sal of
    // AttachmentFilters, so reordering them swaps the filters.
    return {CheckBox1->entry(), CheckBox2->entry(), CheckBox3->entry(),
            CheckBox4->entry(), CheckBox5->entry(), CheckBox7->entry()};
}

Conditions naghshe_pic__src::conditions(const Dialect &dialect) const
{
    return survey::attachmentConditions(dialect, filters(), session());
}

void naghshe_pic__src::saveCurrent(bool listed)
{
    const QVariant id = currentId();
    // With no current row there is nothing to save.
    if (!id.isValid())
        return;
    const Row row = DBGrid1->currentRow();
    showingDbErrors([&] {
        const Db &db = dm().main();
        const std::optional<StoredAttachment> file = fetchAttachment(db, attachment::naghshe_pic(), id.toLongLong());
        // A row whose file cannot be fetched is skipped without a message.
        if (!file)
            return;
        const QString score = survey::projectScore(db, row.value(QStringLiteral("naghshe_id")).toLongLong());
        const QString name = listed ? survey::listedFileName(row.value(QStringLiteral("city")).toString(),
                                                             row.value(QStringLiteral("rosta")).toString(),
                                                             file->description, score)
                                    : survey::clickedFileName(file->description, score);
        const QString path = saveAttachmentAs(*file, name);
        // Only a click opens the saved file, and only when a path came back and CheckBox1, the
        // description filter's box, is ticked.
        if (!path.isEmpty() && !listed && CheckBox1->isChecked())
            openAttachmentFile(path);
    });
}

}  // namespace bv
