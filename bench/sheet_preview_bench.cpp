// Times the spreadsheet preview of a sheet of 1,000,000 cells (100,000 rows of
// 10 columns): the preview window's load (reading plus showing) beside the
// reading alone, medians of runs that alternate after a warm-up, and the
// largest memory the process held. Prints a table; never fails.
#include "ExcelImport.h"
#include "bench_support.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>
#include <xlsxwriter.h>

using namespace bv;

namespace {
// 100,000 data rows of 10 columns give the 1,000,000 cells printed at the end, and one heading row
// sits above them.
constexpr int rows = 100000, columns = 10;

void writeSheet(const QString &path)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    // Row 0 holds the headings, so the data rows run from 1 to rows and the sheet has rows + 1
    // rows in all.
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), QStringLiteral("ستون %1").arg(c).toUtf8().constData(), nullptr);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Odd columns get numbers and even columns get text; for example, row 1, column 3
            // holds 100000000000 + 10 + 3 = 100000000013.
            if (c % 2)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), 100000000000.0 + r * 10 + c, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                       QStringLiteral("روستاي %1").arg(r).toUtf8().constData(), nullptr);
        }
    workbook_close(wb);
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size, read as kilobytes (as Linux reports it), so dividing by
    // 1024 gives megabytes.
    return usage.ru_maxrss / 1024;
}
}  // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the window can be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
    out << QStringLiteral("write sheet    %1 ms\n").arg(bench::timed([&] { writeSheet(path); }), 9, 'f', 0);
    // Taken before the window exists, so the last line shows how much the loads added to the peak.
    const long before = peakMegabytes();

    report::ExcelImport window;
    window.resize(1000, 700);
    window.show();
    const auto preview = [&] {
        window.load(path);
        // A synchronous repaint makes each timed preview include painting the grid, not only
        // filling its model.
        window.grid->viewport()->repaint();
    };
    const auto readOnly = [&] { return readSheet(path).has_value(); };
    // Warm-up runs stay outside the timings, so the first load's one-off costs do not skew the
    // medians.
    preview();
    readOnly();
    std::vector<double> previewRuns, readRuns;
    // The two measures alternate, so each preview run and its read-only run see the same warm
    // state.
    for (int i = 0; i < 3; ++i) {
        previewRuns.push_back(bench::timed(preview));
        readRuns.push_back(bench::timed(readOnly));
    }
    out << QStringLiteral("cells          %1 (rows shown %2)\n").arg(rows * columns).arg(window.grid->model()->rowCount());
    out << QStringLiteral("preview        %1 ms (median)\n").arg(bench::median(previewRuns), 9, 'f', 0);
    out << QStringLiteral("read alone     %1 ms (median)\n").arg(bench::median(readRuns), 9, 'f', 0);
    out << QStringLiteral("peak memory    %1 MB (%2 MB before the first load)\n").arg(peakMegabytes()).arg(before);
    return 0;
}
