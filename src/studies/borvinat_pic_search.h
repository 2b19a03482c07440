#pragma once
// The search over the attachments of every study, in every county, and the
// saving of the files it finds under names made of their study's place.
// No widgets.
#include "attachment_saving.h"
#include "conditions.h"
#include "db.h"
#include "listrows.h"

#include <optional>

namespace bv::studies {

// Each filter that is set narrows the list by contained text; the contract
// number and credit year are the study's `moshaver_prot_no` and `etebar_sal`.
struct PicFilters {
    std::optional<QString> cmt, city, rosta, tarh_moshaver_name, prot_no, tamin_sal;
};

// The filters for the search over the attachments of
// `attachment::borvinat_pic()` with their studies.
Conditions picConditions(const Dialect &dialect, const PicFilters &filters);

// Row `number` saved under the chosen `prefix`: prefix + number +
// "city_rosta_cmt__" + extension, in the prefix's folder.
QString picSavedPath(const QString &prefix, int number, const QString &city, const QString &rosta, const QString &cmt,
                     const QString &extension);
SaveAllReport saveAllPics(const Db &db, const ResultSet &rows, const QString &prefix, const RowProgress &progress = {});

}  // namespace bv::studies
