/*
 * Writes rows as a right-to-left HTML table, either streamed to a file with progress reports or
 * built in memory. It also builds a checklist sheet marking which attachment descriptions each
 * listed record has. writeHtmlList is the single writer: saveHtmlList wraps it in
 * writeFileInSteps, and htmlList points it at a memory buffer.
 */
#include "listexports.h"

#include "filesafety.h"
#include "lookuplists.h"

#include <QBuffer>
#include <QSet>

namespace bv {

bool writeHtmlList(QIODevice &out, const SheetRows &rows, const QString &title, const Headings &headings,
                   const RowProgress &progress)
{
    // Buffered lines are written out and progress is reported once every 1000 rows, which bounds
    // memory and sets how soon a cancel takes effect. With 2500 rows, progress is called at 0,
    // 1000 and 2000, then with (2500, 2500) at the end.
    constexpr int progressEvery = 1000;
    QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped()
            + QStringLiteral("</title></head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table dir=\"rtl\" border=\"1\" align=\"center\" width=\"95%\">"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr bgcolor=\"#22ddff\" valign=\"middle\">"),
        QStringLiteral("<th>رديف</th>"),
    };
    for (const QString &column : rows.columns)
        lines << QStringLiteral("<th>") + headings.value(column, column).toHtmlEscaped() + QStringLiteral("</th>");
    lines << QStringLiteral("</tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    const auto flush = [&] {
        out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        lines.clear();
    };
    for (int r = 0; r < rows.count; ++r) {
        if (r % progressEvery == 0) {
            flush();
            // A false from progress stops the writer at once and returns false, leaving a partial
            // document without closing tags in `out`.
            if (progress && !progress(r, rows.count))
                return false;
        }
        lines << QStringLiteral("<tr>") << QStringLiteral("<td>%1</td>").arg(r + 1);
        for (int c = 0; c < rows.columns.size(); ++c)
            lines << QStringLiteral("<td>") + cellText(rows.value(r, c)).toHtmlEscaped() + QStringLiteral("</td>");
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    flush();
    return !progress || progress(rows.count, rows.count);
}

QString saveHtmlList(const QString &path, const SheetRows &rows, const QString &title, const Headings &headings,
                     const RowProgress &progress)
{
    return writeFileInSteps(path, [&](QIODevice &out) { return writeHtmlList(out, rows, title, headings, progress); });
}

QString htmlList(const ResultSet &rows, const QString &title, const Headings &headings)
{
    QBuffer page;
    page.open(QIODevice::WriteOnly);
    // No progress callback is passed, so writeHtmlList always returns true here and its result can
    // be ignored.
    writeHtmlList(page, sheetRows(rows), title, headings);
    return QString::fromUtf8(page.data());
}

ResultSet attachmentChecklist(const Db &db, const ResultSet &rows, const ChecklistSource &source)
{
    const QStringList kinds = lookupItemsSorted(db, source.lookupTitle);
    ResultSet sheet;
    sheet.columns << QStringLiteral("city") << QStringLiteral("rosta");
    for (int i = 1; i <= kinds.size(); ++i)
        sheet.columns << QStringLiteral("z%1").arg(i);
    sheet.columns << source.lastColumn;
    QVariantList titles = {QStringLiteral("شهرستان"), QStringLiteral("روستا")};
    for (const QString &kind : kinds)
        titles << kind;
    titles << source.lastTitle;
    // The headings go in as the sheet's first row, not as column names; data rows follow from the
    // second row.
    sheet.rows.push_back(titles);

    // Every description of the listed records' attachments, read once.
    const int id = rows.columnIndex(QStringLiteral("id"));
    QSet<qint64> listed;
    for (const QVariantList &row : rows.rows)
        listed.insert(row[id].toLongLong());
    QHash<qint64, QSet<QString>> present;
    // Table and column names are the caller's constants, never typed text.
    const ResultSet attached =
        db.select(QStringLiteral("SELECT DISTINCT %1, cmt FROM %2").arg(source.ownerColumn, source.table));
    for (const QVariantList &a : attached.rows)
        if (listed.contains(a[0].toLongLong()))
            present[a[0].toLongLong()].insert(a[1].toString());

    const int city = rows.columnIndex(QStringLiteral("city"));
    const int rosta = rows.columnIndex(QStringLiteral("rosta"));
    const int last = rows.columnIndex(source.lastColumn);
    for (const QVariantList &row : rows.rows) {
        QVariantList line = {row[city], row[rosta]};
        // A record with no attachments gets an empty set, so all its cells are "0". Each kind, in
        // sorted lookup order, fills the column z1, z2 and so on.
        const QSet<QString> &has = present[row[id].toLongLong()];
        for (const QString &kind : kinds)
            line << (has.contains(kind) ? QStringLiteral("1") : QStringLiteral("0"));
        line << row[last];
        sheet.rows.push_back(line);
    }
    return sheet;
}

}  // namespace bv
