/*
 * Reads and edits the setting table, where each row pairs a lookup title (component) with one item
 * (cmt). lookupTitles is the fixed set of titles. lookupRowsLike and lookupRows list rows for the
 * editor. addLookupItem and removeLookupItem change one title–item pair, and the add refuses a
 * pair that is already present.
 */
#include "lookupedit.h"

#include "conditions.h"
#include "rowguard.h"
#include "text.h"

#include <QSqlQuery>

namespace bv {

const QStringList &lookupTitles()
{
    // Built once on the first call and returned by reference, so all callers share one list for
    // the life of the program.
    static const QStringList titles = {
        QStringLiteral("ادارات استعلام"),
        QStringLiteral("ادارات جلسات"),
        QStringLiteral("انواع طرح"),
        QStringLiteral("انواع وضعيت"),
        QStringLiteral("برنامه هاي دستگاه هاي اجرايي"),
        QStringLiteral("دستگاه هاي اجرايي"),
        QStringLiteral("رپيس امور حقوقي"),
        QStringLiteral("رپيس امور مالي"),
        QStringLiteral("رمز حذف"),
        QStringLiteral("شاخص ها"),
        QStringLiteral("شرح ضمائم پيمانکاران"),
        QStringLiteral("شرح ضمائم ثبتي"),
        QStringLiteral("شرح ضمائم مشاوران"),
        QStringLiteral("شرح ضمائم مطالعات"),
        QStringLiteral("شرح ضمائم نقشه برداري"),
        QStringLiteral("ضريب تعديل"),
        QStringLiteral("طرف هاي مکاتبه ثبتي"),
        QStringLiteral("عنوان پست معاون عمران روستايي"),
        QStringLiteral("کارشناس آرشيو فني"),
        QStringLiteral("کارشناس جي آي اس"),
        QStringLiteral("کارشناس عامل چهارم"),
        QStringLiteral("کارشناس مسئول امور پيمان ها"),
        QStringLiteral("کارشناس مسئول فني و مطالعات"),
        QStringLiteral("کارشناس نقشه برداري"),
        QStringLiteral("گروه کاربري"),
        QStringLiteral("مبلغ تجهيز"),
        QStringLiteral("مبلغ تجهيز کارگاه ثبتي"),
        QStringLiteral("مبلغ جي پي اس"),
        QStringLiteral("مبلغ هر قطعه نقشه برداريPPK"),
        QStringLiteral("مبلغ هر قطعه نقشه برداريRTK"),
        QStringLiteral("مبلغ هر هکتار نقشه برداريPPK"),
        QStringLiteral("مبلغ هر هکتار نقشه برداريRTK"),
        QStringLiteral("محل تامين اعتبار"),
        QStringLiteral("مدير کل"),
        QStringLiteral("مدير کل زلمرکان استان"),
        QStringLiteral("معاون پشتيباني"),
        QStringLiteral("معاون ذيحسابي"),
        QStringLiteral("معاون عمران روستايي"),
        QStringLiteral("مقياس"),
        QStringLiteral("موضوع پيام"),
        QStringLiteral("نوع طرح ثبتي"),
        QStringLiteral("وضعيت پرداخت"),
    };
    return titles;
}

namespace {
// The shared column list; each query appends its own filter and ordering after it.
const QString columns = QStringLiteral("SELECT id, component, cmt FROM setting");
}

ResultSet lookupRowsLike(const Db &db, const QString &title)
{
    // The filter text and its bound values come from the same Conditions object and are passed to
    // select together.
    Conditions where(db.dialect());
    where.contains(QStringLiteral("component"), title);
    // Items sort by the dialect's Persian ordering, and id breaks ties between equal texts so the
    // order is stable.
    return db.select(columns + where.where() + QStringLiteral(" ORDER BY ") + db.dialect().persianOrder(QStringLiteral("cmt"))
                         + QStringLiteral(", id"),
                     where.values());
}

ResultSet lookupRows(const Db &db, bool byTitle)
{
    // Sorting by title groups each title's items together; otherwise rows come by id alone.
    return db.select(columns + QStringLiteral(" ORDER BY ")
                     + (byTitle ? db.dialect().persianOrder(QStringLiteral("component")) + QStringLiteral(", id")
                                : QStringLiteral("id")));
}

LookupAdd addLookupItem(const Db &db, const QString &title, const QString &item)
{
    // The item is normalized before both the empty test and the duplicate test, so spellings that
    // differ only in that normalization count as one item.
    const QString typed = normalizeYeh(item);
    // Whitespace-only items count as empty, but an accepted item is stored untrimmed.
    if (title.isEmpty() || typed.trimmed().isEmpty())
        return LookupAdd::Empty;
    const QVariantList key = {title, typed};
    // insertUnlessDuplicate gets the table, the key, a duplicate test and the insert; a false
    // result is reported as Duplicate.
    const bool added = insertUnlessDuplicate(
        db, QStringLiteral("setting"), key,
        [&] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM setting WHERE component = ? AND cmt = ?"), key).toInt()
                > 0;
        },
        [&] { db.exec(QStringLiteral("INSERT INTO setting (component, cmt) VALUES (?, ?)"), key); });
    return added ? LookupAdd::Added : LookupAdd::Duplicate;
}

int removeLookupItem(const Db &db, const QString &title, const QString &item)
{
    // The pair is matched exactly as passed, without normalizing. The result is the number of
    // deleted rows, 0 when nothing matched.
    return db.exec(QStringLiteral("DELETE FROM setting WHERE component = ? AND cmt = ?"), {title, item})
        .numRowsAffected();
}

}  // namespace bv
