/*
 * Builds one village with a full file in fileCounty, inside a single transaction. It picks the
 * county's first survey-project village, or else its first village, and renames it to fileVillage
 * in abadiha and in every record table that shares its code. It then inserts a survey project
 * where needed, a study with a meeting, a registration job with a letter, a consultant job and two
 * estimate requests, most with PDF attachments. Last comes a sabti row for contractsOnlyVillage
 * with no code. insertRow turns a column map into an INSERT, and `with` adds the village's place
 * columns.
 */
#include "sample_village_file.h"

#include "dates.h"

namespace bv::sample {

namespace {
// A minimal PDF header and end marker, used as the content of every attachment.
const QByteArray document("%PDF-1.4\n%%EOF\n");

// QVariantMap keeps its keys sorted, and keys() and values() follow that same order, so columns
// and bound values line up. {{"b",2},{"a",1}} becomes "INSERT INTO t (a, b) VALUES (?, ?)" with 1
// and 2. Table and key names are pasted into the SQL, so only fixed names are passed.
qint64 insertRow(const Db &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values.values());
}

// owner names the foreign-key column, such as naghshe_id, that ties the attachment to row id.
void attach(const Db &db, const QString &table, const QString &owner, qint64 id, const QString &what, const QString &dat)
{
    insertRow(db, table, {{owner, id}, {"cmt", what}, {"pictyp", QStringLiteral(".pdf")}, {"pic", document}, {"dat", dat}});
}
}  // namespace

void fillVillageFile(const Db &db)
{
    db.transaction([&] {
        // The village of the county's first survey project, else its first village.
        QVariant projectId = db.scalar(QStringLiteral("SELECT MIN(id) FROM naghshe WHERE city = ?"), {fileCounty});
        const QString projectCode =
            projectId.isNull() ? QString()
                               : db.scalar(QStringLiteral("SELECT cod FROM naghshe WHERE id = ?"), {projectId}).toString();
        // The CASE puts the project's village first, then the rest by id.
        const std::vector<Row> villages = db.rows(
            QStringLiteral("SELECT id, ostan, city, bakhsh, dehestan, cod, khanevar, jamiyat, zarib FROM abadiha "
                           "WHERE city = ? ORDER BY CASE WHEN cod = ? THEN 0 ELSE 1 END, id"),
            {fileCounty, projectCode});
        // A county without villages leaves the database unchanged.
        if (villages.empty())
            return;
        const Row &v = villages.front();
        const QString code = v.value("cod").toString();
        db.exec(QStringLiteral("UPDATE abadiha SET rosta = ? WHERE id = ?"), {fileVillage, v.value("id")});
        // Renames the village in every record table that carries its code, so all of them show
        // fileVillage.
        for (const char *table : {"naghshe", "borvinat", "sabti", "moshaveran", "baravord"})
            db.exec(QStringLiteral("UPDATE %1 SET rosta = ? WHERE cod = ?").arg(QLatin1String(table)), {fileVillage, code});
        // `with` copies these into the given map. QMap::insert replaces a key that is already
        // present, so the place columns always win.
        const QVariantMap place = {{"city", fileCounty}, {"bakhsh", v.value("bakhsh")}, {"dehestan", v.value("dehestan")},
                                   {"rosta", fileVillage}, {"cod", code}};
        auto with = [&](QVariantMap values) {
            for (auto it = place.begin(); it != place.end(); ++it)
                values.insert(it.key(), it.value());
            return values;
        };
        // The lowest-id surveyor. With none, the id is null and the name converts to an empty
        // string.
        const QVariant surveyor = db.scalar(QStringLiteral("SELECT MIN(id) FROM peymankar"));
        const QString surveyorName = db.scalar(QStringLiteral("SELECT COALESCE(comp_name, lname) FROM peymankar WHERE id = ?"),
                                               {surveyor}).toString();

        // The survey project, finished and paid where the sample has none.
        if (projectId.isNull() || projectCode != code)
            projectId = insertRow(
                db, "naghshe",
                with({{"ostan", v.value("ostan")}, {"khanevar", v.value("khanevar")}, {"jamiyat", v.value("jamiyat")},
                      {"zarib_mantaghe", v.value("zarib")}, {"tamin_sal", "1398"}, {"tarh_typ", QStringLiteral("طرح هادي")},
                      {"prot_typ", QStringLiteral("قرارداد")}, {"prot_no", QStringLiteral("1398-214")},
                      {"jalase_dat", "1398/05/12"}, {"prot_dat1", "1398/06/01"}, {"prot_dat2", "1399/06/01"},
                      {"paper_dat", "1398/06/10"}, {"tahvil_dat1", "1399/04/20"}, {"checklist_dat", "1399/05/02"},
                      {"tahvil_dat2", "1399/08/15"}, {"status_dat", "1399/09/01"}, {"status", QStringLiteral("پرداخت شده")},
                      {"prot_mablagh", "980000000"}, {"pardakhti", "980000000"}, {"scale", "500"},
                      {"peymankar", surveyorName}, {"peymankar_id", surveyor}}));
        attach(db, "naghshe_pic", "naghshe_id", projectId.toLongLong(), QStringLiteral("صورتجلسه تحويل قطعي"), "1399/08/16");

        // A guide-plan study at its first payment stage, in million rials.
        const qint64 study = insertRow(
            db, "borvinat",
            with({{"ostan", v.value("ostan")}, {"etebar_sal", "1400"}, {"tarh_typ", QStringLiteral("طرح هادي")},
                  {"movafeghat_dat", "1400/01/25"}, {"naghshe_moshaver_name", surveyorName},
                  {"tarh_moshaver_name", QStringLiteral("مهندسين مشاور طرح و آمايش")}, {"taeid_dat", "1400/02/20"},
                  {"tarh_prot_dat", "1400/03/05"}, {"moshaver_prot_no", QStringLiteral("م-1400-31")},
                  {"prot_mablagh", "850.5"}, {"prot_mablagh_binofoz", "790"}, {"tarh_tahvil_dat1", "1400/11/18"},
                  {"komitefani_dat1", "1401/01/28"}, {"tarh_tasvib_dat", "1401/04/07"},
                  {"status", QStringLiteral("مرحله اول - 40%")}, {"peymankar_id", 0}}));
        // The meeting is linked only by borvinat_id and takes no place columns.
        insertRow(db, "jalasat",
                  {{"borvinat_id", study}, {"dat", "1401/04/07"}, {"org", QStringLiteral("فرمانداري")},
                   {"shakhs", QStringLiteral("رضا محمدي")}, {"hozor", 1}, {"jalase_no", "2"},
                   {"title", QStringLiteral("کميته فني شماره 2")}});
        attach(db, "borvinat_pic", "borvinat_id", study, QStringLiteral("تصوير صورتجلسه کميته فني"), "1401/04/09");

        // A registration job priced per parcel, with its notification letter.
        const qint64 job = insertRow(
            db, "sabti",
            with({{"tamin_sal", "1402"}, {"peymankar", QStringLiteral("علي رضايي")}, {"peymankar_id", 0},
                  {"prot_no", QStringLiteral("ث-1402-12")}, {"prot_dat1", "1402/02/15"}, {"prot_dat2", "1402/08/15"},
                  {"tarh", QStringLiteral("کاداستر روستايي")}, {"ravesh", "RTK"}, {"tedad", 240},
                  {"mablagh_gh", "1500000"}, {"zarib_gh_s", 1}, {"mablagh_gh_1", "360000000"},
                  {"paper_no", QStringLiteral("2415")}, {"paper_dat", "1402/02/20"}, {"tahvil_dat", emptyDateMask},
                  {"status", QStringLiteral("صورت وضعيت اول")}, {"hazine_map", "180000000"},
                  {"status_dat_gh", "1402/09/10"}}));
        insertRow(db, "sabti_mokatebat",
                  {{"sabti_id", job}, {"paper_no", "2416"}, {"paper_dat", "1402/02/20"},
                   {"taraf", QStringLiteral("اداره ثبت اسناد")}, {"mozo", QStringLiteral("معرفي نقشه بردار")},
                   {"typ", QStringLiteral("صادره")}, {"post", QStringLiteral("رئيس اداره")}});
        attach(db, "sabti_pic", "sabti_id", job, QStringLiteral("تصوير نامه تاييد زميني"), "1402/08/01");

        // The consultant job of the study, recorded by the county's clerk.
        QVariantMap consultant = with({{"harim", QStringLiteral("خير")}, {"moshaver", QStringLiteral("مهندسين مشاور طرح و آمايش")},
                                       {"moshaver_dat1", "14000305"}, {"moshaver_dat2", "14010305"},
                                       {"tahvil_map", QStringLiteral("بلي")}, {"amel4_no", "ع-77"}, {"amel4_dat", "14000320"},
                                       {"amel4_name", QStringLiteral("مريم کريمي")}, {"karbar", "arak"}});
        // Each step adds three columns: the step's name, its _dat and its _t. "bazdid" gives
        // bazdid, bazdid_dat and bazdid_t.
        for (const auto &[step, date] : {std::pair{"bazdid", "14000410"}, {"dehyar", "14000502"}, {"shahr_map", "14000915"},
                                         {"shahr_jalase", "14001020"}, {"fani", "14010407"}}) {
            consultant.insert(QLatin1String(step), QStringLiteral("بلي"));
            consultant.insert(QLatin1String(step) + QStringLiteral("_dat"), QLatin1String(date));
            consultant.insert(QLatin1String(step) + QStringLiteral("_t"), QStringLiteral("تاييد"));
        }
        // The consultant row's new id becomes the owner of its attachment.
        attach(db, "moshaveran_pic", "moshaveran_id", insertRow(db, "moshaveran", consultant),
               QStringLiteral("تصوير صورتجلسه"), "1400/05/03");

        // Estimate requests: one approved by both sides, and an old one stored
        // without the code, its name typed with the Persian yeh.
        insertRow(db, "baravord",
                  with({{"dat_darkhast", "1397/11/05"}, {"dat_naghshe", "1397/12/01"}, {"masahat_por", 42.5},
                        {"masahat_khali", 18}, {"mablagh", "960000000"}, {"dat_borvinat", "1398/01/20"},
                        {"cmt", QStringLiteral("برآورد بر پايه نقشه موجود")}}));
        // Built without `with`, so the code is empty. U+064A is replaced by U+06CC and a space is
        // added at the end, so the name does not exactly match fileVillage.
        QVariantMap old = {{"city", fileCounty}, {"bakhsh", v.value("bakhsh")}, {"dehestan", v.value("dehestan")},
                           {"rosta", QString(fileVillage).replace(QChar(0x064A), QChar(0x06CC)) + QStringLiteral(" ")},
                           {"cod", ""}, {"dat_darkhast", "1396/08/14"}, {"mablagh", "420000000"}};
        insertRow(db, "baravord", old);

        // A village only the contracts know.
        insertRow(db, "sabti",
                  {{"city", fileCounty}, {"bakhsh", v.value("bakhsh")}, {"dehestan", v.value("dehestan")},
                   {"rosta", contractsOnlyVillage}, {"cod", ""}, {"tamin_sal", "1402"},
                   {"peymankar", QStringLiteral("علي رضايي")}, {"prot_no", QStringLiteral("ث-1402-19")},
                   {"prot_dat1", "1402/05/01"}, {"prot_dat2", "1402/12/01"}, {"mablagh_gh_1", "150000000"}});
    });
}

}  // namespace bv::sample
