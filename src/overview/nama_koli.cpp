/*
 * Implements the overview dialog. The constructor builds one tab per chart set, with a chart view
 * for each chart in the set. prepare() fills the year and county lists, and refresh() reads every
 * chart for the ticked choice and swaps new QCharts into the views. A click on a bar reaches
 * openBar(), which checks the user's rights on the counting table's page and opens that browser on
 * the bar's selection, built from shown_. Printing, PDF and the spreadsheet all read charts_, so
 * they show the charts last read successfully.
 */
#include "nama_koli.h"

#include "borvinat_src.h"
#include "browsergrid.h"
#include "dates.h"
#include "dm.h"
#include "interaction.h"
#include "naghshe_src.h"
#include "overview_charts.h"
#include "sabt_src.h"
#include "widgets.h"
#include "windows.h"
#include "xlsxexport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

namespace bv {

namespace {
const QString caption = QStringLiteral("نماي کلي");

// The charts offered to the user's print preview or printer.
class OverviewDocument : public ShownDocument {
public:
    // Holds a reference, not a copy, so the document must not outlive the vector; print() keeps it
    // on its own stack for the length of showDocument.
    explicit OverviewDocument(const std::vector<overview::Chart> &charts) : charts_(charts) {}
    QString documentName() const override { return caption; }
    // One title line per chart, then one tab-separated line per series and category: the shown
    // category, the series name and the grouped value.
    QString documentText() const override
    {
        QStringList lines;
        for (const overview::Chart &c : charts_) {
            lines << c.title;
            for (int s = 0; s < c.seriesNames.size(); ++s)
                for (int k = 0; k < c.categories.size(); ++k)
                    lines << overview::shownCategory(c.categories[k]) + QLatin1Char('\t') + c.seriesNames[s]
                            + QLatin1Char('\t') + c.value(s, k).grouped();
        }
        return lines.join(QLatin1Char('\n'));
    }
    bool runPreview() override
    {
        QPrintPreviewDialog preview;
        preview.setWindowTitle(caption);
        // The preview asks for pages whenever it repaints, and each request prints the charts
        // afresh onto the printer it hands over.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [this](QPrinter *printer) { overview::printSets(*printer, caption, charts_); });
        return ui().execDialog(preview) == QDialog::Accepted;
    }
    bool printDirect() override
    {
        QPrinter printer(QPrinter::HighResolution);
        return overview::printSets(printer, caption, charts_);
    }

private:
    const std::vector<overview::Chart> &charts_;
};

// Returns the stored values kept in UserRole for the ticked items. *all stays true only when no
// item is unticked, so an empty list gives true and no values.
QStringList ticked(const QListWidget *list, bool *all)
{
    QStringList out;
    *all = true;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->checkState() == Qt::Checked)
            out << item->data(Qt::UserRole).toString();
        else
            *all = false;
    }
    return out;
}

// Each item shows the category text with Persian digits and keeps the stored value in UserRole,
// which choice() reads back. Every item starts ticked, so a fresh fill means every year and
// county.
void fillTicked(QListWidget *list, const QStringList &stored)
{
    list->clear();
    for (const QString &value : stored) {
        auto *item = new QListWidgetItem(overview::persianDigits(overview::shownCategory(value)), list);
        item->setData(Qt::UserRole, value);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}
}  // namespace

nama_koli::nama_koli(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("nama_koli"));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);

    years = new QListWidget(this);
    counties = new QListWidget(this);
    for (QListWidget *l : {years, counties})
        l->setMaximumWidth(200);
    BitBtn1 = pushButton(QStringLiteral("نمايش"), this, [this] { refresh(); });
    print_btn = pushButton(QStringLiteral("چاپ"), this, [this] { print(); });
    pdf_btn = pushButton(QStringLiteral("ذخيره PDF"), this, [this] { savePdf(); });
    excel_btn = pushButton(QStringLiteral("اکسل"), this, [this] { exportNumbers(); });
    close_btn = pushButton(QStringLiteral("خروج"), this, [this] { reject(); });
    pages = new QTabWidget(this);

    // views_ is indexed by chart index rather than by page, so it is sized to the total number of
    // charts across all sets before the pages are built.
    size_t chartCount = 0;
    for (const overview::ChartSet &set : overview::chartSets())
        chartCount += set.charts.size();
    views_.resize(chartCount);
    for (const overview::ChartSet &set : overview::chartSets()) {
        auto *page = new QWidget(pages);
        auto *row = new QHBoxLayout(page);
        for (int index : set.charts) {
            auto *view = new QChartView(page);
            view->setRenderHint(QPainter::Antialiasing);
            view->setMinimumSize(420, 320);
            // The set lists chart indexes, so view i is the one refresh() later fills with
            // charts_[i].
            views_[size_t(index)] = view;
            row->addWidget(view);
        }
        pages->addTab(page, set.title);
    }

    auto *choices = columnOf({new QLabel(QStringLiteral("سال تامين اعتبار"), this), years,
                              new QLabel(QStringLiteral("شهرستان"), this), counties, BitBtn1});
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {print_btn, pdf_btn, excel_btn, close_btn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *right = columnOf({pages, buttons});
    rowOf({choices, grown(right)}, this);
    resize(1100, 700);
}

void nama_koli::fillChoices()
{
    const Db &db = dm().main();
    fillTicked(years, overview::choosableYears(db, session()));
    fillTicked(counties, overview::choosableCounties(db, session()));
}

void nama_koli::prepare()
{
    // When filling the lists fails, the charts are not read.
    if (!showingDbErrors([&] { fillChoices(); }))
        return;
    refresh();
}

overview::Choice nama_koli::choice() const
{
    overview::Choice c;
    // A list ticked throughout leaves its field nullopt, so the query puts no condition on that
    // column. With 3 of 3 years ticked, years stays unset; with 2 of 3 it holds those two values.
    // With none ticked it holds an empty list, not nullopt.
    bool all = false;
    const QStringList y = ticked(years, &all);
    if (!all)
        c.years = y;
    const QStringList k = ticked(counties, &all);
    if (!all)
        c.counties = k;
    c.today = jalaliToday();
    return c;
}

void nama_koli::refresh()
{
    const overview::Choice c = choice();
    // On a failed read charts_ keeps its earlier charts, and shown_ is set only after success, so
    // a bar click always pairs the charts with the choice they were read for.
    if (!showingDbErrors([&] { charts_ = overview::allCharts(dm().main(), c, session()); }))
        return;
    shown_ = c;
    for (size_t i = 0; i < charts_.size(); ++i) {
        QChart *chart = overview::buildChart(charts_[i]);
        const int index = int(i);
        for (QAbstractSeries *series : chart->series()) {
            // The cast relies on every series that buildChart makes being a bar series.
            const QList<QBarSet *> sets = static_cast<QBarSeries *>(series)->barSets();
            for (int s = 0; s < sets.size(); ++s)
                connect(sets[s], &QBarSet::clicked, this, [this, index, s](int bar) {
                    openBar(index, s, overview::categoryAt(charts_[size_t(index)], bar));
                });
        }
        // The old chart is deleted only after the view has taken the new one.
        QChart *old = views_[i]->chart();
        views_[i]->setChart(chart);
        delete old;
    }
}

void nama_koli::openBar(int chart, int series, int category)
{
    // Rejects indexes outside the charts and their categories and series before any of them is
    // used.
    if (chart < 0 || size_t(chart) >= charts_.size())
        return;
    const overview::Chart &data = charts_[size_t(chart)];
    if (category < 0 || category >= data.categories.size() || series < 0 || series >= data.seriesNames.size())
        return;
    showingDbErrors([&] {
        const Db &db = dm().main();
        const overview::Source source = overview::barSource(data, series);
        // The browser's own page rights, as from the main menu.
        static const std::map<overview::Source, QString> pages = {{overview::Source::Survey, QStringLiteral("naghshe")},
                                                                  {overview::Source::Studies, QStringLiteral("borvinat")},
                                                                  {overview::Source::Registration, QStringLiteral("sabt")}};
        // pages.at() finds an entry for each of the three sources, since the map lists all of
        // them.
        const std::optional<PageRights> rights = pageRights(db, session().prsId, pages.at(source));
        if (!rights || !rights->view) {
            ui().message(noAccessMessage);
            return;
        }
        // Studies bars return here; the remaining sources choose between the survey and
        // registration browsers.
        if (source == overview::Source::Studies) {
            borvinat_src &browser = windows::get<borvinat_src>();
            browser.applyRights(*rights);
            browser.showSelection(overview::studiesSelection(data, series, category, shown_));
            ui().execDialog(browser);
            return;
        }
        const bool survey = source == overview::Source::Survey;
        if (survey) {
            naghshe_src &browser = windows::get<naghshe_src>();
            browser.applyRights(*rights);
            browser.showSelection(overview::surveySelection(data, series, category, shown_));
            ui().execDialog(browser);
        } else {
            sabt_src &browser = windows::get<sabt_src>();
            browser.applyRights(*rights);
            browser.showSelection(overview::registrationSelection(data, series, category, shown_));
            ui().execDialog(browser);
        }
    });
}

void nama_koli::print()
{
    OverviewDocument document(charts_);
    ui().showDocument(document, DocumentAction::Preview);
}

void nama_koli::savePdf()
{
    const QString path = ui().saveFileName(QStringLiteral("ذخيره PDF"),
                                           QDir::home().filePath(QStringLiteral("overview.pdf")),
                                           QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // writePdf returns an error text, empty on success, and only a non-empty text is shown to the
    // user.
    const QString error = overview::writePdf(path, caption, charts_);
    if (!error.isEmpty())
        ui().message(error, MessageKind::Error);
}

void nama_koli::exportNumbers()
{
    // The spreadsheet rows come from numbersSheet over the charts last read, under
    // numbersHeadings.
    exportList(overview::numbersSheet(charts_), overview::numbersHeadings(), {QStringLiteral("value")});
}

}  // namespace bv
