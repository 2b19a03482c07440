/*
 * Seeds a database with a working office: staff accounts with per-page rights and county scopes,
 * messages between them, a phone book, and random payment states and attachments on the survey
 * projects. fillOffice runs these steps in one transaction, staff first, because addMessages looks
 * up the ids that addStaff records in a shared map. It then adds the village file in a separate
 * call. buildAndFill builds the schema, fills it, and gives the admin every page and every county
 * found in abadiha. makeOffice runs all of this through buildDatabaseFile with a new SQLite
 * contracts register, deleting the old contracts file first.
 */
#include "sample_office.h"

#include "accounts.h"
#include "localoffice.h"
#include "messages.h"
#include "passwords.h"
#include "sample_village_file.h"
#include "schema_builder.h"

#include <QFile>

#include <array>
#include <map>
#include <random>

namespace bv::sample {

namespace {

// Payment states that completeProjects writes into naghshe.status, drawn by chance per project.
const QString paid = QStringLiteral("پرداخت شده");
const QString waiting = QStringLiteral("در انتظار پرداخت");

// The four flags go to PageRights in its member order: all sets every flag, viewOnly sets only the
// fourth, and noDelete sets all but the third.
PageRights all() { return {true, true, true, true}; }
PageRights viewOnly() { return {false, false, false, true}; }
PageRights noDelete() { return {true, true, false, true}; }

// The page rights of each staff account, by user name.
std::map<QString, PageRights> rightsOf(const QString &us)
{
    // Matching is exact on the user name. Each branch returns a map from page key to rights, which
    // addStaff passes to saveRights.
    if (us == QLatin1String("arak"))  // the county's surveying expert
        return {{"naghshe", noDelete()}, {"zamaem_n", noDelete()}, {"peymankar", viewOnly()},
                {"peymankar_pic", viewOnly()}, {"borvinat", viewOnly()}, {"phone", viewOnly()},
                {"abadiha", viewOnly()}};
    if (us == QLatin1String("saveh"))  // a county that only follows its projects
        return {{"naghshe", viewOnly()}, {"zamaem_n", viewOnly()}, {"borvinat", viewOnly()}, {"phone", viewOnly()}};
    if (us == QLatin1String("ostan"))  // the province's senior expert
        return {{"naghshe", noDelete()}, {"zamaem_n", all()}, {"peymankar", noDelete()}, {"peymankar_pic", all()},
                {"borvinat", noDelete()}, {"zamaem_m", noDelete()}, {"peymankaran", noDelete()},
                {"arzyabi", noDelete()}, {"abadiha", noDelete()}, {"rep", viewOnly()}, {"etebarat", noDelete()},
                {"phone", all()}, {"darkhast", noDelete()}, {"dorbin", noDelete()}};
    if (us == QLatin1String("report"))  // reports across the province, changes nothing
        return {{"naghshe", viewOnly()}, {"borvinat", viewOnly()}, {"rep", viewOnly()}, {"etebarat", viewOnly()},
                {"phone", viewOnly()}};
    // Any other user name, including "retired" from staffAccounts, gets view rights on the phone
    // page only.
    return {{"phone", viewOnly()}};
}

// Inserts each account from staffAccounts and records its new id under its user name in ids. It
// then stores the account's rights and its counties, keeping only counties that occur in abadiha.
// With an empty abadiha, every account gets an empty county list.
void addStaff(const Db &db, std::map<QString, qint64> &ids)
{
    QStringList known;
    for (const QVariantList &r : db.select(QStringLiteral("SELECT DISTINCT city FROM abadiha")).rows)
        known << r[0].toString();
    // Written as the users window stores them, without its log rows: the tool
    // that builds the sample database has no one to date them.
    for (const StaffAccount &s : staffAccounts()) {
        // The index comes from ids.size(), which grows by one per account: n*104729 % 6999999 is
        // added to 3000000. Account 0 gives 3000000 and account 1 gives 3104729. The maximum is
        // 9999998, so the suffix always has seven digits.
        const QString mobile = QStringLiteral("0918%1").arg(3000000 + int(ids.size()) * 104729 % 6999999);
        // The password is the hash of the shared staffPassword, ver is left empty, and the
        // province is fixed. db.insert returns the new row id.
        const qint64 id = db.insert(QStringLiteral("INSERT INTO users (us, ps, ver, lev, ostan, semat, mobile, nam, status) "
                                                   "VALUES (?, ?, '', ?, ?, ?, ?, ?, ?)"),
                                    {s.us, hashPassword(staffPassword), s.lev, QStringLiteral("مرکزي"), s.semat, mobile,
                                     s.nam, s.status});
        // Keyed by user name, so a repeated name would overwrite the earlier id. The shown list
        // has no repeats.
        ids[s.us] = id;
        saveRights(db, id, rightsOf(s.us));
        QStringList counties;
        for (const QString &county : s.counties)
            if (known.contains(county))
                counties << county;
        saveCounties(db, id, counties);
    }
}

// Needs ids to hold arak, saveh, ostan and report, because ids.at throws std::out_of_range for a
// missing name. The admin is the lowest id named 'admin'; with no such row the null result
// converts to 0.
void addMessages(const Db &db, const std::map<QString, qint64> &ids)
{
    const qint64 admin = db.scalar(QStringLiteral("SELECT MIN(id) FROM users WHERE us = 'admin'")).toLongLong();
    auto id = [&](const char *us) { return ids.at(QString::fromLatin1(us)); };
    // An empty read field marks a note that stays unread.
    struct Note {
        qint64 from;
        QList<qint64> to;
        QString subject, text, sent, read;
    };
    const std::vector<Note> notes = {
        {admin, {id("arak"), id("saveh")}, QStringLiteral("اداري"),
         QStringLiteral("مدارک تحويل قطعي پروژه هاي سال جاري تا پايان ماه بارگذاري شود."), "1403/02/10", "1403/02/11"},
        {id("arak"), {admin}, QStringLiteral("فوري"),
         QStringLiteral("صورت وضعيت قطعي روستاي علي آباد آماده امضاست."), "1403/02/12", ""},
        {id("ostan"), {admin, id("report")}, QStringLiteral("اداري"),
         QStringLiteral("گزارش اعتبارات نقشه برداري استان به روز شد."), "1403/02/14", ""},
        {id("saveh"), {id("ostan")}, QStringLiteral("اداري"),
         QStringLiteral("براي دو روستاي شهرستان پيمانکار جديد معرفي شود."), "1403/02/15", "1403/02/15"},
    };
    // After sending, a note with a read date looks up every payamha row with its sender and send
    // date and marks each one read, whatever the recipient. The four notes have different senders,
    // so no note marks another's rows.
    for (const Note &n : notes) {
        sendMessage(db, n.from, n.to, n.subject, n.text, n.sent);
        if (n.read.isEmpty())
            continue;
        for (const QVariantList &r : db.select(QStringLiteral("SELECT id FROM payamha WHERE send_prs_id = ? AND send_dat = ?"),
                                               {n.from, n.sent})
                                         .rows)
            markRead(db, r[0].toLongLong(), n.read);
    }
}

// Eleven fixed entries. The third field may be empty and is stored as given.
void addPhoneBook(const Db &db)
{
    const std::vector<std::array<QString, 3>> entries = {
        {QStringLiteral("دبيرخانه اداره کل"), QStringLiteral("086-32221100"), QStringLiteral("داخلي 210")},
        {QStringLiteral("معاونت عمران روستايي"), QStringLiteral("086-32221150"), QStringLiteral("دفتر معاون")},
        {QStringLiteral("امور پيمان ها"), QStringLiteral("086-32221175"), QStringLiteral("قراردادهاي نقشه برداري")},
        {QStringLiteral("امور مالي - ذيحسابي"), QStringLiteral("086-32221190"), QStringLiteral("پرداخت صورت وضعيت ها")},
        {QStringLiteral("بنياد شهرستان اراک"), QStringLiteral("086-34120000"), QStringLiteral("کارشناس نقشه برداري")},
        {QStringLiteral("بنياد شهرستان ساوه"), QStringLiteral("086-42430000"), QStringLiteral("")},
        {QStringLiteral("بنياد شهرستان خمين"), QStringLiteral("086-46320000"), QStringLiteral("")},
        {QStringLiteral("مهندسين مشاور نقش جهان"), QStringLiteral("0912-3456789"), QStringLiteral("مدير عامل")},
        {QStringLiteral("پارس نقشه"), QStringLiteral("086-33445566"), QStringLiteral("دفتر فني")},
        {QStringLiteral("اداره ثبت اسناد استان"), QStringLiteral("086-32770000"), QStringLiteral("کاداستر")},
        {QStringLiteral("پشتيباني نرم افزار"), QStringLiteral("086-32221333"), QStringLiteral("فناوري اطلاعات")},
    };
    // Prepared once and run for each entry, rather than parsing the INSERT eleven times.
    Statement insert = db.statement(QStringLiteral("INSERT INTO phone (name, tel, cmt) VALUES (?, ?, ?)"));
    for (const auto &[name, tel, note] : entries)
        insert.run({name, tel, note});
}

// Payment states follow the years: old projects are paid, new ones mostly wait.
// Some files are complete (12 attachments or more: green and finalised), more
// are under way (yellow).
void completeProjects(const Db &db, std::mt19937 &random)
{
    // chance(p) draws from 1 to 100 and succeeds on p of those values, so chance(85) is true 85
    // times in 100. between is inclusive at both ends.
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(random) <= percent; };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Attachment titles: the setting rows of one component in id order, followed by five fixed
    // titles. A file's index picks its title.
    QStringList kinds;
    for (const QVariantList &r :
         db.select(QStringLiteral("SELECT cmt FROM setting WHERE component = ? ORDER BY id"),
                   {QStringLiteral("شرح ضمائم نقشه برداري")})
             .rows)
        kinds << r[0].toString();
    kinds << QStringLiteral("تصوير قرارداد") << QStringLiteral("تحويل اوليه") << QStringLiteral("چک ليست نهايي")
          << QStringLiteral("صورتجلسه تحويل قطعي") << QStringLiteral("نامه ابلاغ");
    const QByteArray document("%PDF-1.4\n%%EOF\n");
    Statement status = db.statement(QStringLiteral("UPDATE naghshe SET status = ? WHERE id = ?"));
    Statement attach = db.statement(
        QStringLiteral("INSERT INTO naghshe_pic (naghshe_id, cmt, pictyp, pic, dat) VALUES (?, ?, '.pdf', ?, ?)"));
    // Read in full before the loop, so the status updates do not disturb the iteration.
    const ResultSet projects = db.select(QStringLiteral("SELECT id, tamin_sal, prot_dat1 FROM naghshe ORDER BY id"));
    for (const QVariantList &p : projects.rows) {
        const int year = p[1].toInt();
        // Older funding years are more likely to be paid: 85 in 100 up to the first cut-off, 50 up
        // to the second, 15 after that.
        const int paidShare = year <= 1399 ? 85 : (year <= 1401 ? 50 : 15);
        status.run({chance(paidShare) ? paid : waiting, p[0]});
        int files = 0;
        // The second draw runs only when the first fails. For an older project, 20% get 12–15
        // files, 80%×15% = 12% get 5–9 files, and the rest get none.
        if (chance(year <= 1400 ? 20 : 8))
            files = between(12, 15);
        else if (chance(15))
            files = between(5, 9);
        // A file past the end of kinds gets a numbered title from i+1. With 14 kinds, the 15th
        // file is numbered 15. Every attachment is dated with the project's prot_dat1.
        for (int i = 0; i < files; ++i)
            attach.run({p[0], i < kinds.size() ? kinds[i] : QStringLiteral("ضميمه %1").arg(i + 1), document, p[2]});
    }
}

}  // namespace

// A function-local static, built once on the first call and shared by every caller. The county
// lists feed addStaff's county filter.
const std::vector<StaffAccount> &staffAccounts()
{
    static const std::vector<StaffAccount> accounts = {
        {"arak", QStringLiteral("مريم کريمي"), "city", QStringLiteral("کارشناس"), QStringLiteral("فعال"),
         {QStringLiteral("اراک")}},
        {"saveh", QStringLiteral("حسن رضايي"), "city", QStringLiteral("کارشناس"), QStringLiteral("فعال"),
         {QStringLiteral("ساوه")}},
        {"ostan", QStringLiteral("علي قاسمي"), "ostan", QStringLiteral("مدير"), QStringLiteral("فعال"),
         {QStringLiteral("اراک"), QStringLiteral("ساوه"), QStringLiteral("خمين"), QStringLiteral("محلات")}},
        {"report", QStringLiteral("زهرا احمدي"), "keshvar", QStringLiteral("کارشناس"), QStringLiteral("فعال"),
         {QStringLiteral("اراک"), QStringLiteral("ساوه"), QStringLiteral("خمين"), QStringLiteral("محلات"),
          QStringLiteral("تفرش"), QStringLiteral("شازند"), QStringLiteral("دليجان"), QStringLiteral("آشتيان")}},
        {"retired", QStringLiteral("جواد موسوي"), "city", QStringLiteral("کارشناس"), QStringLiteral("غير فعال"),
         {QStringLiteral("تفرش")}},
    };
    return accounts;
}

// The engine uses the seed plus 32, so a given seed always gives the same office, on a stream
// apart from the studies' plus 31. fillVillageFile runs after the office transaction has finished.
void fillOffice(const Db &db, const Size &size)
{
    std::mt19937 random(size.seed + 32);
    db.transaction([&] {
        std::map<QString, qint64> ids;
        addStaff(db, ids);
        addMessages(db, ids);
        addPhoneBook(db);
        completeProjects(db, random);
    });
    fillVillageFile(db);
}

void buildAndFill(const Db &main, const Db *contracts, const Size &size)
{
    // The callback supplies adminPassword to buildSchema. A failed schema report throws DbError
    // with its message, so nothing is filled.
    const SchemaReport report = buildSchema(main, [] { return std::optional<QString>(adminPassword); });
    if (!report.ok())
        throw DbError(schemaReportMessage(report));
    fill(main, contracts, size);
    grantAdministratorEveryPage(main);
    // The lowest-id 'admin' row is given every distinct city in abadiha, so the admin's scope
    // covers every county in the sample data.
    const qint64 admin = main.scalar(QStringLiteral("SELECT MIN(id) FROM users WHERE us = 'admin'")).toLongLong();
    QStringList counties;
    for (const QVariantList &row : main.select(QStringLiteral("SELECT DISTINCT city FROM abadiha")).rows)
        counties << row[0].toString();
    saveCounties(main, admin, counties);
}

// The contracts file is removed first so SQLite creates it anew. The lambda reports failure by
// throwing DbError, and the return value and error come from buildDatabaseFile.
bool makeOffice(const QString &mainFile, const QString &contractsFile, QString *error)
{
    QFile::remove(contractsFile);
    return buildDatabaseFile(
        mainFile,
        [&](const Db &main) {
            Db contracts(QStringLiteral("sample-contracts"));
            ConnectionParams params;
            params.engine = Engine::SQLite;
            // For SQLite, the host field carries the file path.
            params.host = contractsFile;
            QString contractsError;
            if (!contracts.open(params, &contractsError))
                throw DbError(contractsFile + QStringLiteral(": ") + contractsError);
            // Default size, apart from turning on the office part.
            Size size;
            size.office = true;
            buildAndFill(main, &contracts, size);
        },
        error);
}

}  // namespace bv::sample
