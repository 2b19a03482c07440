/*
 * Builds the studies browser's SQL and the data calls behind it. The browser's filters become one
 * Conditions object in borvinatConditions, and that object is passed unchanged to the totals
 * query, the full list and the first-screen page, so all three see the same rows. Both list calls
 * refresh the Persian sort keys of the place columns before selecting, because the list is ordered
 * by those keys. The rest serves the browser's actions: the row colour by attachment count, the
 * count of other tables' rows shown before a delete, the logged delete, the bulk contractor
 * assignment in one transaction, and the title tables for the grid and the exports.
 */
#include "borvinat_search.h"

#include "activitylog.h"
#include "persianlist.h"

namespace bv::studies {

namespace {
// The grid's columns in the order shown; arzyabi_emtiyaz is kept for the
// exports and letters but not shown. The attachment count is counted per row
// so that the first screen counts only its own rows.
const QString listColumns = QStringLiteral(
    "id, cod, city, bakhsh, dehestan, rosta, khanevar, jamiyat, majmoe, etebar_sal, status, tamdid_dat, "
    "tamin_loc, movafeghat_dat, tarh_typ, naghshe_moshaver_name, tarh_moshaver_name, taeid_paper_no, taeid_dat, "
    "moshaver_prot_no, tarh_prot_dat, prot_mablagh, prot_mablagh_binofoz, check_list_dat2, tarh_tahvil_dat1, "
    "arzyabi_dat, tarh_emtiyaz, gis_dat, gis_emtiyaz, jalase_tasvib_dat, tarh_tasvib_dat, ejra_checklist_dat, "
    "ejra_emtiyaz, asnad_tahvil_dat, farmandari_dat, tehran_ersal_dat, X, Y, naghshe_tahvil_dat2, jalase_city_dat, "
    "komitefani_dat1, komitefani_dat3, komitefani_dat4, checklist_nahaei_dat, checklist_nahaei_emtiyaz, "
    "peymankar_id, masahat, NULLIF((SELECT COUNT(*) FROM borvinat_pic WHERE borvinat_pic.borvinat_id = borvinat.id), 0) "
    "AS pic_count, amel4, khanevar_p, jamiyat_p, masahat_m, masahat_p, masahat_z_m, "
    "masahat_z_p, masahat_k_k_p, masahat_k_m_p, masahat_t, masahat_b_m, masahat_b_p, roshd, gis_emtiyaz2, mojaz, "
    "ostan, arzyabi_emtiyaz");
}  // namespace

// List filters go through containsAnyIfSet and the four plain text filters through the table
// below, while the handed-over selection uses anyOf, which matches exact values rather than
// contained text. The province and amel4 filters are not added here; borvinatConditions adds them
// around this call, so another caller of this function gets neither.
void addStudyFilters(Conditions &c, const BorvinatFilters &f)
{
    c.containsAnyIfSet(QStringLiteral("city"), f.city);
    c.containsAnyIfSet(QStringLiteral("rosta"), f.rosta);
    // Each entry pairs a column with a pointer to its optional filter, so one loop covers all
    // four. A filter that is engaged but holds an empty string still adds a contains condition;
    // only nullopt skips it.
    const std::pair<const char *, const std::optional<QString> *> texts[] = {
        {"etebar_sal", &f.etebar_sal},
        {"moshaver_prot_no", &f.moshaver_prot_no},
        {"tarh_moshaver_name", &f.tarh_moshaver_name},
        {"tarh_typ", &f.tarh_typ},
    };
    for (const auto &[column, text] : texts)
        if (*text)
            c.contains(QString::fromLatin1(column), **text);
    // Each set part of the selection is applied on its own and all of them are ANDed with the
    // filters above. A selection with city and status set but etebar_sal unset leaves the year
    // unrestricted.
    if (const std::optional<StudySelection> &s = f.selection) {
        if (s->city)
            c.anyOf(QStringLiteral("city"), *s->city);
        if (s->etebar_sal)
            c.anyOf(QStringLiteral("etebar_sal"), *s->etebar_sal);
        if (s->status)
            c.anyOf(QStringLiteral("status"), *s->status);
    }
}

// County scope is added first and unconditionally, so even a search with no filter set is limited
// to the session user's counties.
Conditions borvinatConditions(const Dialect &dialect, const BorvinatFilters &f, const Session &user)
{
    Conditions c(dialect);
    addCountyScope(c, user);
    c.containsIfSet(QStringLiteral("ostan"), f.ostan);
    addStudyFilters(c, f);
    c.containsIfSet(QStringLiteral("amel4"), f.amel4);
    return c;
}

QString borvinatTotalsSql(const Conditions &conditions)
{
    // An aggregate without GROUP BY returns exactly one row even when no study matches: COUNT is
    // then 0 and SUM is NULL.
    return QStringLiteral("SELECT COUNT(*), SUM(prot_mablagh) FROM borvinat WHERE ") + conditions.sql();
}

namespace {
// County and village in Persian order, ties by id, so that a first screen is
// always the head of the whole list.
const std::vector<const char *> placeOrder = {"city", "rosta"};
}  // namespace

// The FROM clause and the ORDER BY both come from persianListSql rather than being written here,
// so the sort keys the helper joins in are part of the query. The WHERE clause and the column list
// are the same as in any other call.
QString borvinatListSql(const Dialect &d, const Conditions &conditions)
{
    const Dialect::PersianListSql order = persianListSql(d, QStringLiteral("borvinat"), placeOrder);
    return QStringLiteral("SELECT ") + listColumns + QStringLiteral(" FROM ") + order.from + QStringLiteral(" WHERE ")
        + conditions.sql() + QStringLiteral(" ORDER BY ") + order.orderBy;
}

BorvinatTotals borvinatTotals(const Db &db, const Conditions &conditions)
{
    const ResultSet r = db.select(borvinatTotalsSql(conditions), conditions.values());
    BorvinatTotals t;
    // The code reads front() without checking, which relies on the one-row result of the
    // aggregate. A NULL sum from an empty match is passed to Money::fromVariant as it is.
    t.count = r.rows.front()[0].toLongLong();
    t.contractSum = Money::fromVariant(r.rows.front()[1]);
    return t;
}

ListRows borvinatList(const Db &db, const Conditions &conditions)
{
    // The sort keys are refreshed before every full list, so rows added or renamed since the last
    // search sort into their place instead of by stale keys.
    refreshPersianKeys(db, QStringLiteral("borvinat"), placeOrder);
    return db.list(borvinatListSql(db.dialect(), conditions), conditions.values());
}

ListRows borvinatListPage(const Db &db, const Conditions &conditions, int limit)
{
    refreshPersianKeys(db, QStringLiteral("borvinat"), placeOrder);
    // The page is the same list SQL wrapped by the dialect's firstRows with the same ORDER BY. For
    // example, a limit of 50 returns the first 50 rows of what borvinatList would return.
    return db.list(db.dialect().firstRows(borvinatListSql(db.dialect(), conditions), limit), conditions.values());
}

// Thresholds traced: 0 or any negative count gives Normal, 1 to 4 give Yellow, and 5 or more give
// Aqua.
RowShade rowShade(int attachments)
{
    if (attachments > 4)
        return RowShade::Aqua;
    if (attachments >= 1)
        return RowShade::Yellow;
    return RowShade::Normal;
}

// Runs one COUNT query per table, nine in all. The table name is spliced into the SQL only from
// the fixed literals below, while the study id is bound as a parameter.
StudySideRows sideRows(const Db &db, qint64 id)
{
    auto count = [&](const char *table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE borvinat_id = ?").arg(QLatin1String(table)), {id})
            .toInt();
    };
    StudySideRows r;
    r.attachments = count("borvinat_pic");
    // These five tables are summed into one evaluation figure. They match the five evaluation
    // windows the browser's evaluation menu opens.
    for (const char *t : {"borvinat_arzyabi_gis", "borvinat_arzyabi_tarh", "borvinat_arzyabi_naghshe",
                          "borvinat_arzyabi_moshaver", "borvinat_arzyabi_tafsili"})
        r.evaluations += count(t);
    r.meetings = count("jalasat");
    r.programmes = count("barnameha");
    r.indicators = count("shakhes");
    return r;
}

// Each .arg call fills the lowest remaining placeholder, so the calls must stay in this order:
// attachments, evaluations, meetings, programmes, indicators.
QString sideRowsWarning(const StudySideRows &r)
{
    return QStringLiteral("با حذف مطالعه اين رديف ها باقي مي مانند: ضمائم %1، ارزيابي ها %2، جلسات %3، برنامه ها %4، "
                          "شاخص ها %5")
        .arg(r.attachments)
        .arg(r.evaluations)
        .arg(r.meetings)
        .arg(r.programmes)
        .arg(r.indicators);
}

bool deleteStudy(const Db &db, qint64 id, const QString &user)
{
    // Passes the table, the id and the log caption to deleteLogged and returns its result. The
    // rows counted by sideRows are not touched.
    return deleteLogged(db, QStringLiteral("borvinat"), id, {}, QStringLiteral(" حذف مطالعه  "), user);
}

int assignContractor(const Db &db, const QList<qint64> &ids, qint64 contractorId)
{
    int changed = 0;
    // The update is prepared once inside the transaction and rerun for each id, adding each run's
    // result to the count. An empty id list runs nothing and returns 0.
    db.transaction([&] {
        Statement update = db.statement(QStringLiteral("UPDATE borvinat SET peymankar_id = ? WHERE id = ?"));
        for (qint64 id : ids)
            changed += update.run({contractorId, id});
    });
    return changed;
}

const Headings &gridHeadings()
{
    // Built once on the first call as a function-local static. The place columns are given by name
    // only to withPlaceHeadings, while every other column is given with its own title here. id and
    // arzyabi_emtiyaz have no title here, and the browser hides both.
    static const Headings headings =
        withPlaceHeadings({"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"}, {
        {"majmoe", QStringLiteral("مجموعه روستايي")},
        {"etebar_sal", QStringLiteral("سال اعتبار")},
        {"status", QStringLiteral("آخرين وضعيت")},
        {"tamdid_dat", QStringLiteral("تاريخ تمديد")},
        {"tamin_loc", QStringLiteral("منبع تامين اعتبار همه")},
        {"movafeghat_dat", QStringLiteral("تاريخ مبادله موافقت نامه")},
        {"tarh_typ", QStringLiteral("نوع طرح")},
        {"naghshe_moshaver_name", QStringLiteral("نام مشاور نقشه بردار")},
        {"tarh_moshaver_name", QStringLiteral("نام مشاور تهيه طرح")},
        {"taeid_paper_no", QStringLiteral("شماره نامه تاييديه مشاور")},
        {"taeid_dat", QStringLiteral("تاريخ تاييديه مشاور از دفترمرکزي")},
        {"moshaver_prot_no", QStringLiteral("شماره قرارداد با مشاور")},
        {"tarh_prot_dat", QStringLiteral("تاريخ عقد قرارداد با مشاور تهيه طرح")},
        {"prot_mablagh", QStringLiteral("مبلغ قرارداد(ميليون ريال)")},
        {"prot_mablagh_binofoz", QStringLiteral("مبلغ قرارداد بدون حوزهه نفوذ")},
        {"check_list_dat2", QStringLiteral("تاريخ تکميل چک ليست شماره 2")},
        {"tarh_tahvil_dat1", QStringLiteral("تاريخ تحويل اوليه طرح از مشاور(قبل از گروه کارشناسي فني)")},
        {"arzyabi_dat", QStringLiteral("تاريخ تکميل چک ليست ارزيابي شکلي و محتوايي طرح")},
        {"tarh_emtiyaz", QStringLiteral("امتياز چک ليست شکلي و محتوايي طرح")},
        {"gis_dat", QStringLiteral("تاريخ تکميل چک ليست GIS طرح")},
        {"gis_emtiyaz", QStringLiteral("امتياز چک ليست GIS طرح اوليه")},
        {"jalase_tasvib_dat", QStringLiteral("تاريخ جلسه کميته تصويب(کارگروه مسکن و شهرسازي سابق)")},
        {"tarh_tasvib_dat", QStringLiteral("تاريخ تصويب طرح در گروه کارشناسي(کميته فني سابق)")},
        {"ejra_checklist_dat", QStringLiteral("تاريخ تکميل چک ليست اجرايي")},
        {"ejra_emtiyaz", QStringLiteral("امتياز چک لبست اجرايي")},
        {"asnad_tahvil_dat", QStringLiteral("تاريخ تحويل اسناد و مدارک کامل طرح مصوب از مشاور")},
        {"farmandari_dat", QStringLiteral("تاريخ ابلاغ طرح مصوب به فرمانداري")},
        {"tehran_ersal_dat", QStringLiteral("تاريخ ارسال طرح مصوب به دفتر مرکزي")},
        {"naghshe_tahvil_dat2", QStringLiteral("تاريخ تحويل نهايي نقشه پايه از مشاور")},
        {"jalase_city_dat", QStringLiteral("تاريح جلسه با زلمرکان شهرستان")},
        {"komitefani_dat1", QStringLiteral("جلسه کميته فني1")},
        {"komitefani_dat3", QStringLiteral("جلسه کميته فني3")},
        {"komitefani_dat4", QStringLiteral("جلسه کميته فني4")},
        {"checklist_nahaei_dat", QStringLiteral("چک ليست شکلي و محتوايي نهايي")},
        {"checklist_nahaei_emtiyaz", QStringLiteral("امتياز شکلي و محتوايي نهايي")},
        {"peymankar_id", QStringLiteral("شناسه پيمانکار")},
        {"masahat", QStringLiteral("مساحت")},
        {"pic_count", QStringLiteral("تعداد ضمائم")},
        {"amel4", QStringLiteral("عامل چهارم")},
        {"khanevar_p", QStringLiteral("خانوار پيشنهادي")},
        {"jamiyat_p", QStringLiteral("جمعيت پيشنهادي")},
        {"masahat_m", QStringLiteral("مساحت مسکوني موجود")},
        {"masahat_p", QStringLiteral("مساحت مسکوني پيشنهادي")},
        {"masahat_z_m", QStringLiteral("مساحت اراضي زراعي-باغي موجود")},
        {"masahat_z_p", QStringLiteral("مساحت اراضي زراعي-باغي پيشنهادي")},
        {"masahat_k_k_p", QStringLiteral("مساحت کاربري هاي خدماتي پيشنهادي بر روي اراضي زراعي-باغي")},
        {"masahat_k_m_p", QStringLiteral("مساحت کاربري هاي مسکوني پيشنهادي بر روي اراضي زراعي-باغي")},
        {"masahat_t", QStringLiteral("مساحت کل اراضي زراعي-باغي تغييريافته")},
        {"masahat_b_m", QStringLiteral("مساحت محدوده بافت موجود")},
        {"masahat_b_p", QStringLiteral("مساحت محدوده بافت پيشنهادي")},
        {"roshd", QStringLiteral("نرخ رشد پيشنهادي")},
        {"gis_emtiyaz2", QStringLiteral("امتياز نهاييgis")},
        {"mojaz", QStringLiteral("تعداد واحد غيز مجاز")},
    });
    return headings;
}

const Headings &exportHeadings()
{
    // Built once by an immediately called lambda. This set includes id and arzyabi_emtiyaz, which
    // the grid lacks, and leaves ostan out of the place columns. The loop before the return calls
    // gridHeadings(), so that table is built first and its titles for those ten columns are copied
    // over.
    static const Headings headings = [] {
        Headings h = withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"}, {
            {"id", QStringLiteral("شناسه")},
            {"prot_mablagh", QStringLiteral("مبلغ قرارداد(ميليون ريال)")},
            {"check_list_dat2", QStringLiteral("تاريخ تکميل چک ليست شماره 2")},
            {"tarh_tahvil_dat1", QStringLiteral("تاريخ تحويل اوليه طرح از مشاور(قبل از گروه کارشناسي فني)")},
            {"arzyabi_dat", QStringLiteral("تاريخ تکميل چک ليست ارزيابي شکلي و محتوايي طرح")},
            {"tarh_emtiyaz", QStringLiteral("امتياز چک ليست شکلي و محتوايي طرح")},
            {"gis_dat", QStringLiteral("تاريخ تکميل چک ليست GIS طرح")},
            {"gis_emtiyaz", QStringLiteral("امتياز چک ليست GIS طرح")},
            {"tarh_tasvib_dat", QStringLiteral("تاريخ تصويب طرح در گروه کارشناسي(کميته فني سابق)")},
            {"majmoe", QStringLiteral("مجموعه روستايي")},
            {"arzyabi_emtiyaz", QStringLiteral("امتياز ارزيابي طرح توسط اعضاي جلسه گروه کارشناسي")},
            {"etebar_sal", QStringLiteral("سال اعتبار")},
            {"jalase_tasvib_dat", QStringLiteral("تاريخ جلسه کميته تصويب(کارگروه مسکن و شهرسازي سابق)")},
            {"tamin_loc", QStringLiteral("منبع تامين اعتبار همه")},
            {"ejra_checklist_dat", QStringLiteral("تاريخ تکميل چک ليست اجرايي")},
            {"movafeghat_dat", QStringLiteral("تاريخ مبادله موافقت نامه")},
            {"ejra_emtiyaz", QStringLiteral("امتياز چک لبست اجرايي")},
            {"tarh_typ", QStringLiteral("نوع طرح")},
            {"asnad_tahvil_dat", QStringLiteral("تاريخ تحويل اسناد و مدارک کامل طرح مصوب از مشاور")},
            {"naghshe_moshaver_name", QStringLiteral("نام مشاور نقشه بردار")},
            {"farmandari_dat", QStringLiteral("تاريخ ابلاغ طرح مصوب به فرمانداري")},
            {"naghshe_tahvil_dat2", QStringLiteral("تاريخ تحويل نهايي نقشه پايه از مشاور")},
            {"tehran_ersal_dat", QStringLiteral("تاريخ ارسال طرح مصوب به دفتر مرکزي")},
            {"tarh_moshaver_name", QStringLiteral("نام مشاور تهيه طرح")},
            {"khanevar_p", QStringLiteral("خانوار پيشنهادي")},
            {"taeid_dat", QStringLiteral("تاريخ تاييديه مشاور از دفترمرکزي")},
            {"jamiyat_p", QStringLiteral("جمعيت پيشنهادي")},
            {"taeid_paper_no", QStringLiteral("شماره نامه تاييديه مشاور")},
            {"tarh_prot_dat", QStringLiteral("تاريخ عقد قرارداد با مشاور تهيه طرح")},
            {"moshaver_prot_no", QStringLiteral("شماره قرارداد با مشاور")},
        });
        // masahat_m to roshd take the grid's titles.
        for (const char *c : {"masahat_m", "masahat_p", "masahat_z_m", "masahat_z_p", "masahat_k_k_p", "masahat_k_m_p",
                              "masahat_t", "masahat_b_m", "masahat_b_p", "roshd"})
            h.insert(QString::fromLatin1(c), gridHeadings().value(QString::fromLatin1(c)));
        return h;
    }();
    return headings;
}

ChecklistSource checklistSource()
{
    // The five values are given by position, so their order must follow the member order of
    // ChecklistSource: a caption, the attachment table, its column referring to the study, a study
    // column, and that column's title.
    return {QStringLiteral("شرح ضمائم مطالعات"), QStringLiteral("borvinat_pic"), QStringLiteral("borvinat_id"),
            QStringLiteral("tarh_moshaver_name"), QStringLiteral("مشاور تهيه طرح")};
}

}  // namespace bv::studies
