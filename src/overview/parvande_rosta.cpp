/*
 * Builds and fills the village file window. showVillage and reload read a VillageFile through
 * readFile, and showFile turns it into tabs. The registry grid is tab 0 and is built once. On each
 * showFile every later tab is removed and appended again: section grids are made new, while the
 * timeline splitter and the totals grid are only detached and reattached. sections_ maps each
 * record kind to its current grid, so reload can find the same page after the rebuild. Double
 * clicks go through openRecord, which opens the entry window and then reloads; print, PDF and
 * workbook all work from the file_ last read.
 */
#include "parvande_rosta.h"

#include "browsergrid.h"
#include "bundle.h"
#include "dates.h"
#include "dm.h"
#include "village_chart.h"
#include "village_entries.h"
#include "village_report.h"
#include "widgets.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bv {

using namespace villagefile;

namespace {
// Used both as the window title and as the prefix of the heading label in showFile.
const QString caption = QStringLiteral("پرونده روستا");
}  // namespace

parvande_rosta::parvande_rosta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("parvande_rosta"));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);

    onvan = new QLabel(this);
    // The heading uses the label's own font, three points larger and bold.
    QFont big = onvan->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    onvan->setFont(big);
    pages = new QTabWidget(this);
    abadi = new BrowserGrid(this);
    // The registry grid stays tab 0, because showFile never removes it; it is the page showVillage
    // returns to.
    abadi->setHeadings(registryHeadings());
    pages->addTab(abadi, QStringLiteral("مشخصات روستا"));

    ruydadha = new BrowserGrid(this);
    ruydadha->setHeadings(timelineHeadings());
    // Source and id stay in the rows for the double click handler below, but they are not shown.
    ruydadha->setHiddenColumns({QStringLiteral("source"), QStringLiteral("id")});
    nemoodar = new QChartView(this);
    nemoodar->setRenderHint(QPainter::Antialiasing);
    nemoodar->setMinimumHeight(220);
    // The list sits above the chart; timelinePage_ lets showFile tell this page from section grids
    // when it clears tabs, so it is re-added rather than deleted.
    auto *timeline = new QSplitter(Qt::Vertical, this);
    timeline->addWidget(ruydadha);
    timeline->addWidget(nemoodar);
    timelinePage_ = timeline;
    jam = new BrowserGrid(this);
    jam->setHeadings(totalsHeadings());
    jam->setMoneyColumns(amountColumns());

    print_btn = pushButton(QStringLiteral("چاپ"), this, [this] { print(); });
    pdf_btn = pushButton(QStringLiteral("ذخيره PDF"), this, [this] { savePdf(); });
    excel_btn = pushButton(QStringLiteral("اکسل"), this, [this] { exportWorkbook(); });
    close_btn = pushButton(QStringLiteral("خروج"), this, [this] { reject(); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {print_btn, pdf_btn, excel_btn, close_btn})
        buttons->addWidget(b);
    buttons->addStretch();
    columnOf({onvan, grown(pages), buttons}, this);
    resize(1100, 720);

    connect(ruydadha, &QAbstractItemView::doubleClicked, this, [this] {
        // A timeline row names the kind it came from in its hidden source column; a row without
        // one is ignored.
        const QVariant source = ruydadha->currentValue(QStringLiteral("source"));
        if (source.isValid())
            openRecord(Subsystem(source.toInt()), ruydadha->currentId().toLongLong());
    });
}

bool parvande_rosta::showVillage(const Place &village)
{
    // On a read failure the error is shown and false tells the caller not to open the dialog.
    if (!showingDbErrors([&] { file_ = readFile(dm().main(), village, session(), jalaliToday()); }))
        return false;
    showFile();
    // A newly shown village always opens on the registry page.
    pages->setCurrentIndex(0);
    return true;
}

void parvande_rosta::reload()
{
    // The page shown stays: a section is made anew, so it is known by its kind.
    QWidget *shown = pages->currentWidget();
    // A section grid shown now will be replaced by showFile, so it is remembered by its kind and
    // not by its pointer.
    std::optional<Subsystem> shownSection;
    for (const auto &[kind, grid] : sections_)
        if (grid == shown)
            shownSection = kind;
    // Reread with today's date, so overdue days and the empty-timeline position reflect the
    // present.
    if (!showingDbErrors([&] { file_ = readFile(dm().main(), file_.village, session(), jalaliToday()); }))
        return;
    showFile();
    // For a section page, the new grid of that kind is looked up; nullptr, when the kind is no
    // longer viewable, leaves the tab where the rebuild put it. The registry, timeline and totals
    // pages keep their pointer because they are reused.
    if (shownSection)
        shown = section(*shownSection);
    if (shown && pages->indexOf(shown) >= 0)
        pages->setCurrentWidget(shown);
}

void parvande_rosta::showFile()
{
    // The heading adds a note when the village has no registry row and was found only through its
    // records.
    onvan->setText(caption + QStringLiteral(": ") + villageTitle(file_.village)
                   + (file_.registry ? QString() : QStringLiteral(" - در فهرست آبادي ها ثبت نشده است")));
    abadi->setRows(registryRows(file_));
    abadi->resizeColumnsToContents();

    // The pages after the registry are made afresh: the rights may have changed.
    while (pages->count() > 1) {
        // Tab 0 is kept. Removing index 1 repeatedly empties the rest; section grids are deleted
        // later because reload can run from one grid's own double click handler.
        QWidget *page = pages->widget(1);
        pages->removeTab(1);
        if (page != timelinePage_ && page != jam)
            page->deleteLater();
    }
    // Cleared before the refill, so section() never returns a grid that is queued for deletion.
    sections_.clear();
    for (const Section &s : file_.sections) {
        auto *grid = new BrowserGrid(pages);
        grid->setHeadings(sectionHeadings(s.subsystem));
        grid->setHiddenColumns({QStringLiteral("id")});
        grid->setMoneyColumns(amountColumns());
        // The takhir column is looked up on each call: a section without it gets index -1 and is
        // never tinted; a row with any value there is tinted red.
        grid->setRowColour([](const ListRows &rows, int row) {
            const int late = rows.columnIndex(QStringLiteral("takhir"));
            return late >= 0 && !rows.value(row, late).isNull() ? QColor(255, 220, 220) : QColor();
        });
        grid->setRows(sectionRows(s));
        // The kind is copied into the handler, because s belongs to file_, which the next read
        // replaces.
        const Subsystem kind = s.subsystem;
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid, kind] {
            const QVariant id = grid->currentId();
            if (id.isValid())
                openRecord(kind, id.toLongLong());
        });
        sections_[kind] = grid;
        // The caption is the source's caption with the record count, so three records give
        // "caption (3)".
        pages->addTab(grid, QStringLiteral("%1 (%2)").arg(sourceOf(kind).caption).arg(s.records.size()));
    }
    ruydadha->setRows(timelineRows(file_.timeline));
    // An event's name is read whole.
    ruydadha->resizeColumnsToContents();
    // Lanes follow the order of file_.sections, so the chart has one row per section tab, in the
    // same order.
    std::vector<Subsystem> lanes;
    for (const Section &s : file_.sections)
        lanes.push_back(s.subsystem);
    // setChart releases ownership of the previous chart, so it is deleted here once the new one is
    // in place.
    QChart *old = nemoodar->chart();
    nemoodar->setChart(buildTimelineChart(file_.timeline, lanes));
    delete old;
    // The timeline and totals tabs are appended last, after all section tabs.
    pages->addTab(timelinePage_, QStringLiteral("رويدادها (%1)").arg(file_.timeline.size()));
    jam->setRows(totalsRows(file_.totals));
    pages->addTab(jam, QStringLiteral("جمع مبالغ"));
}

BrowserGrid *parvande_rosta::section(Subsystem kind) const
{
    const auto it = sections_.find(kind);
    return it == sections_.end() ? nullptr : it->second;
}

void parvande_rosta::openRecord(Subsystem kind, qint64 id)
{
    // Only kinds that have a section, which are the viewable ones, are opened, with that section's
    // rights; a timeline click on any other kind does nothing.
    const Section *s = file_.section(kind);
    if (!s)
        return;
    // Returns only when the entry window has closed.
    villagefile::openRecord(kind, id, s->rights);
    // Whatever the entry window saved shows at once.
    reload();
}

void parvande_rosta::print()
{
    // The report is built from file_ as last read, dated today.
    report::Document doc = documentOf(file_, jalaliToday());
    doc.preview();
}

void parvande_rosta::savePdf()
{
    // Saved as every document is, under its own name.
    report::Bundle file;
    // A bundle of this single document.
    file.add(documentOf(file_, jalaliToday()));
    file.savePdf();
}

void parvande_rosta::exportWorkbook()
{
    // Qualified with bv:: so that it calls the free function and not this member of the same name.
    bv::exportWorkbook(workbookOf(file_));
}

}  // namespace bv
