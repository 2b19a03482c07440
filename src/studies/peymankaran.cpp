/*
 * Defines the studies contractors' book as one static value: the table and picture table, the
 * column order, duplicate rules by kind and the log captions. Also makes login accounts from
 * contractor rows. createContractorAccounts walks every contractor except id -1 in id order and
 * derives a name with accountName. It then uses insertUnlessDuplicate to add a users row with page
 * rights only while that name is still free, and counts the accounts added.
 */
#include "peymankaran.h"

#include "activitylog.h"
#include "passwords.h"
#include "rowguard.h"

namespace bv::study {

const ContractorBook &contractorBook()
{
    // Built once on first call and shared by every caller; the column list must follow the table's
    // order after id.
    static const ContractorBook book{
        {QStringLiteral("peymankaran"), QStringLiteral("peymankaran_pic")},
        {"typ",    "lname",    "fname",  "father",     "sh_no",           "nation",             "birthday",
         "sodor",  "degree",   "degree_dat", "zipcode", "adr",            "bank",               "shobe",
         "hesab_no", "mobile", "phone",  "comp_name",  "comp_dat",        "comp_loc",           "comp_adr",
         "comp_no", "comp_shenase", "comp_rotbe", "comp_etebar_dat", "comp_eghtesadi_cod", "taminejtemaei"},
        QStringLiteral("borvinat"),
        {},
        {{"comp_rotbe", QStringLiteral("رتبه مشاور")}},
        // A natural person with the family and given name of another (a company's
        // representative included), a company with the name of another; another kind has none.
        {{naturalPerson, {QStringLiteral("lname"), QStringLiteral("fname")}},
         {legalPerson, {QStringLiteral("comp_name")}}},
        duplicateContractorMessage,
        QStringLiteral(" ثبت پيمانکار جديد مطالعات "),
        QStringLiteral(" ويرايش پيمانکار  "),
        QStringLiteral(" حذف پيمانکار مطالعات "),
    };
    return book;
}

std::optional<QString> accountName(const Row &c)
{
    const QString kind = c.value(QStringLiteral("typ")).toString();
    QString name;
    // Example: lname 'A' and fname 'B' give 'A B'. Two empty parts give a single space, which the
    // blank check below turns into nullopt.
    if (kind == naturalPerson)
        name = c.value(QStringLiteral("lname")).toString() + QLatin1Char(' ') + c.value(QStringLiteral("fname")).toString();
    else if (kind == legalPerson)
        name = c.value(QStringLiteral("comp_name")).toString();
    if (name.trimmed().isEmpty())
        return std::nullopt;
    return name;
}

bool mayCreateAccounts(const Session &user)
{
    return user.level == QLatin1String("admin");
}

int createContractorAccounts(const Db &db)
{
    int made = 0;
    // Row -1 is excluded by the query itself; id order fixes which contractor takes a name first.
    for (const Row &c : db.rows(QStringLiteral("SELECT typ, lname, fname, comp_name, nation FROM peymankaran "
                                               "WHERE id <> -1 ORDER BY id"))) {
        const std::optional<QString> name = accountName(c);
        if (!name)
            continue;
        const bool added = insertUnlessDuplicate(
            db, QStringLiteral("users"), {*name},
            [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE us = ?"), {*name}).toInt() > 0; },
            [&] {
                const qint64 id =
                    db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev) VALUES (?, ?, '', 'city')"),
                              {*name, hashPassword(c.value(QStringLiteral("nation")).toString())});
                for (const char *page : {"zamaem_m", "moshaveran"}) {
                    // Any existing rights row for this id and page is deleted first, so one row
                    // per page remains, granting darj and namayesh only.
                    db.exec(QStringLiteral("DELETE FROM dastrasi WHERE prs_id = ? AND page_name = ?"),
                            {id, QLatin1String(page)});
                    db.exec(QStringLiteral("INSERT INTO dastrasi (prs_id, page_name, darj, virayesh, hazf, namayesh) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {id, QLatin1String(page), 1, 0, 0, 1});
                }
            });
        if (added)
            ++made;
    }
    return made;
}

}  // namespace bv::study
