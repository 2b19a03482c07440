/*
 * Turns the attachment search's optional filters into contains-text conditions on attachment and
 * study columns, and names the files written when the listed attachments are saved. picSavedPath
 * and saveAllPics both build the file name from body(), so a single saved file and a save-all name
 * their files the same way.
 */
#include "borvinat_pic_search.h"

#include "attachments.h"

namespace bv::studies {

namespace {

// Example: city "A", rosta "B", cmt "C" gives "A_B_C__". Empty parts still keep their underscores,
// so a row with no rosta gives "A__C__".
QString body(const QString &city, const QString &rosta, const QString &cmt)
{
    return city + QLatin1Char('_') + rosta + QLatin1Char('_') + cmt + QStringLiteral("__");
}

}  // namespace

Conditions picConditions(const Dialect &dialect, const PicFilters &f)
{
    // Every county: this search has no user scope.
    Conditions c(dialect);
    // Each entry points into f, so the loop reads the optionals in place. A nullopt filter adds no
    // condition, but a set, empty string is still passed to contains.
    const std::pair<const std::optional<QString> *, const char *> filters[] = {
        {&f.cmt, "borvinat_pic.cmt"},
        {&f.city, "borvinat.city"},
        {&f.rosta, "borvinat.rosta"},
        {&f.tarh_moshaver_name, "borvinat.tarh_moshaver_name"},
        {&f.prot_no, "borvinat.moshaver_prot_no"},
        {&f.tamin_sal, "borvinat.etebar_sal"},
    };
    for (const auto &[text, column] : filters)
        if (*text)
            c.contains(QString::fromLatin1(column), **text);
    return c;
}

QString picSavedPath(const QString &prefix, int number, const QString &city, const QString &rosta, const QString &cmt,
                     const QString &extension)
{
    return numberedSavePath(prefix, number, body(city, rosta, cmt), extension);
}

SaveAllReport saveAllPics(const Db &db, const ResultSet &rows, const QString &prefix, const RowProgress &progress)
{
    // The file's stored description takes the place of cmt, and city and rosta come from the
    // listed row with the same index.
    return saveListedAttachments(db, attachment::borvinat_pic(), rows, prefix, [&](int row, const StoredAttachment &file) {
        return body(rows.value(row, QStringLiteral("city")).toString(), rows.value(row, QStringLiteral("rosta")).toString(),
                    file.description);
    }, progress);
}

}  // namespace bv::studies
