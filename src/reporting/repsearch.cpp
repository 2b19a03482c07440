/*
 * Turns one RepFilters into conditions for either list, naming each filter's column as that list's
 * table names it. repSearch counts both lists and reads a page or all of each, and repList reads
 * one whole list for a grid's later loading. viewFirstAttachment finds a project's attachment by
 * description and opens a viewing copy.
 */
#include "repsearch.h"

#include "borvinat_search.h"
#include "naghshe_search.h"

namespace bv::reporting {

Conditions repConditions(const Dialect &dialect, RepList list, const RepFilters &f, const Session &user)
{
    const bool survey = list == RepList::Survey;
    Conditions c(dialect);
    // A city-level user's county restriction is added next to the user's own county filter, not in
    // place of it.
    if (user.level == QStringLiteral("city"))
        c.contains(QStringLiteral("city"), user.karbar);
    c.containsIfSet(QStringLiteral("city"), f.city);
    c.containsAnyIfSet(QStringLiteral("rosta"), f.rosta);
    // The same filter lands on different columns per list: the year is tamin_sal for survey
    // projects and etebar_sal for studies, and contractor and contract number differ in the same
    // way.
    c.containsIfSet(survey ? QStringLiteral("tamin_sal") : QStringLiteral("etebar_sal"), f.tamin_sal);
    c.containsIfSet(survey ? QStringLiteral("peymankar") : QStringLiteral("tarh_moshaver_name"), f.peymankar);
    c.containsIfSet(QStringLiteral("bakhsh"), f.bakhsh);
    c.containsIfSet(survey ? QStringLiteral("prot_no") : QStringLiteral("moshaver_prot_no"), f.prot_no);
    c.containsIfSet(QStringLiteral("dehestan"), f.dehestan);
    return c;
}

RepResult repSearch(const Db &db, const RepFilters &filters, const Session &user, int limit)
{
    const Dialect &d = db.dialect();
    RepResult r;
    // Each count and its rows use the same conditions object, so the count matches the full list
    // the grid later loads.
    const Conditions s = repConditions(d, RepList::Studies, filters, user);
    r.studiesCount = studies::borvinatTotals(db, s).count;
    // Any negative limit reads the whole list; a limit of 200 reads the first 200 rows through the
    // paging query.
    r.studies = limit < 0 ? studies::borvinatList(db, s) : studies::borvinatListPage(db, s, limit);
    const Conditions n = repConditions(d, RepList::Survey, filters, user);
    r.surveyCount = survey::naghsheTotals(db, n).count;
    r.survey = limit < 0 ? survey::naghsheList(db, n) : survey::naghsheListPage(db, n, limit);
    return r;
}

ListRows repList(const Db &db, RepList list, const RepFilters &filters, const Session &user)
{
    const Conditions c = repConditions(db.dialect(), list, filters, user);
    return list == RepList::Survey ? survey::naghsheList(db, c) : studies::borvinatList(db, c);
}

const Headings &repStudiesHeadings()
{
    // The studies' own export titles, without the proposed figures and with the base map's steps.
    static const Headings h = [] {
        Headings r = studies::exportHeadings();
        for (const char *c : {"khanevar_p", "jamiyat_p", "masahat_m", "masahat_p", "masahat_z_m", "masahat_z_p",
                              "masahat_k_k_p", "masahat_k_m_p", "masahat_t", "masahat_b_m", "masahat_b_p", "roshd"})
            r.remove(QString::fromLatin1(c));
        r.insert({
            {"naghshebardar_dat", QStringLiteral("تاريخ عقد قرارداد با مشاور نقشه بردار")},
            {"naghshe_tahvil_dat1", QStringLiteral("تاريخ تحويل اوليه نقشه پايه از مشاور")},
            {"checklist_dat1", QStringLiteral("تاريخ تکميل چک ليست شماره 1")},
            {"naghshe_emtiyaz", QStringLiteral("امتياز چک ليست شماره 1 نقشه پايه")},
        });
        return r;
    }();
    return h;
}

ViewOutcome viewFirstAttachment(const Db &db, const AttachmentTable &table, qint64 owner, const QString &description)
{
    const QString key = table.keyColumn();
    // The lowest key is taken among rows with this owner and cmt equal to the description. With
    // two contract pictures keyed 7 and 12, key 7 is opened.
    const QVariant first = db.scalar(db.dialect().firstRows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND cmt = ? ORDER BY %1")
                                                                .arg(key, table.table(), table.owner()),
                                                            1),
                                     {owner, description});
    // No matching row is Missing, reported differently from a file that exists but cannot be
    // opened.
    if (!first.isValid())
        return ViewOutcome::Missing;
    const std::optional<StoredAttachment> file = fetchAttachment(db, table, first.toLongLong());
    // A fetch that finds nothing or finds empty content is Failed, not Missing.
    if (!file || file->content.isEmpty())
        return ViewOutcome::Failed;
    const QString path = writeViewingCopy(*file);
    // An empty path from writeViewingCopy, or a failed open, also ends as Failed.
    return !path.isEmpty() && openAttachmentFile(path) ? ViewOutcome::Opened : ViewOutcome::Failed;
}

}  // namespace bv::reporting
