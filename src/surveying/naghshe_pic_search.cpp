/*
 * Builds the conditions of the attachment search and the names under which the files it finds are
 * saved. Each filter narrows the list by contained text, always within the user's counties. Names
 * join the project's county and village, the attachment's description and the project's evaluation
 * score with underscores. Saving all reuses the shared numbered saving, with this file supplying
 * each row's name part.
 */
#include "naghshe_pic_search.h"

#include "attachments.h"
#include "filesafety.h"
#include "naghshe_evaluation.h"

#include <QDir>
#include <QFileInfo>

namespace bv::survey {

namespace {

// Parts are joined as given, so an empty part leaves a doubled underscore: {"", "12"} gives "_12".
QString joinedName(const QStringList &parts)
{
    return parts.join(QLatin1Char('_'));
}

}  // namespace

Conditions attachmentConditions(const Dialect &dialect, const AttachmentFilters &f, const Session &user)
{
    Conditions c(dialect);
    // The county scope is added before any filter, so every search stays within the user's
    // counties.
    addCountyScope(c, user, QStringLiteral("naghshe.city"));
    // Each filter is paired with its qualified column; the table prefix keeps the attachment's
    // `cmt` apart from the project's columns.
    const std::pair<const std::optional<QString> *, const char *> filters[] = {
        {&f.cmt, "naghshe_pic.cmt"},           {&f.city, "naghshe.city"},
        {&f.rosta, "naghshe.rosta"},           {&f.peymankar, "naghshe.peymankar"},
        {&f.prot_no, "naghshe.prot_no"},       {&f.tamin_sal, "naghshe.tamin_sal"},
    };
    for (const auto &[text, column] : filters)
        if (*text)
            c.contains(QString::fromLatin1(column), **text);
    return c;
}

QStringList placeChoices(const Db &db, Place place)
{
    const QString column = place == Place::County ? QStringLiteral("city") : QStringLiteral("rosta");
    QStringList out;
    // GROUP BY yields each name once; the ordering expression comes from the dialect's Persian
    // collation for that column.
    for (const QVariantList &r : db.select(QStringLiteral("SELECT %1 FROM abadiha GROUP BY %1 ORDER BY %2")
                                               .arg(column, db.dialect().persianOrder(column)))
                                     .rows)
        out << r[0].toString();
    return out;
}

QString projectScore(const Db &db, qint64 project)
{
    // The score is the `emtiyaz` total of the project's evaluation, passed on as text.
    return evaluationSums(db, project).emtiyaz;
}

QString clickedFileName(const QString &cmt, const QString &score)
{
    return joinedName({cmt, score});
}

QString listedFileName(const QString &city, const QString &rosta, const QString &cmt, const QString &score)
{
    return joinedName({city, rosta, cmt, score});
}

QString savedAllPath(const QString &prefix, int number, const QString &city, const QString &rosta,
                     const QString &cmt, const QString &score, const QString &extension)
{
    // The trailing underscore ends the name part, giving prefix + number + "city_rosta_cmt_S_" +
    // extension.
    return numberedSavePath(prefix, number, joinedName({city, rosta, cmt, score}) + QLatin1Char('_'), extension);
}

SaveAllReport saveAllAttachments(const Db &db, const ResultSet &rows, const QString &prefix,
                                 const RowProgress &progress)
{
    // The name callback builds the same "city_rosta_cmt_S_" part as `savedAllPath`, so single-path
    // and batch names agree. `row` indexes `rows`.
    return saveListedAttachments(db, attachment::naghshe_pic(), rows, prefix, [&](int row, const StoredAttachment &file) {
        const QString score = projectScore(db, rows.value(row, QStringLiteral("naghshe_id")).toLongLong());
        return joinedName({rows.value(row, QStringLiteral("city")).toString(),
                           rows.value(row, QStringLiteral("rosta")).toString(), file.description, score})
            + QLatin1Char('_');
    }, progress);
}

}  // namespace bv::survey
