#pragma once
// The village file: everything the office holds on one village in one
// window. The registry row and map scales, a page per kind of record the
// user may view, the timeline as a list and as a chart, and the totals; a
// double click opens a record in its own entry window and the file is read
// again when that window closes. The file prints, saves as PDF and goes to a
// workbook of one sheet per list.
#include "village_file.h"
#include "window_parts.h"

#include <QDialog>
#include <map>

class QChartView;

namespace bv {

class parvande_rosta : public QDialog {
    Q_OBJECT
public:
    explicit parvande_rosta(QWidget *parent = nullptr);

    // Reads the file of `village` and shows it; false, with the error shown,
    // when it could not be read.
    bool showVillage(const villagefile::Place &village);
    // Reads the shown village's file again, keeping the page shown.
    void reload();
    const villagefile::VillageFile &file() const { return file_; }

    // The list of a kind of record; nullptr when the user may not view it.
    BrowserGrid *section(villagefile::Subsystem kind) const;
    // A double click on a record of a section or of the timeline.
    void openRecord(villagefile::Subsystem kind, qint64 id);
    void print();
    void savePdf();
    void exportWorkbook();

    QLabel *onvan;
    QTabWidget *pages;
    BrowserGrid *abadi, *ruydadha, *jam;
    QChartView *nemoodar;
    QPushButton *print_btn, *pdf_btn, *excel_btn, *close_btn;

private:
    void showFile();
    villagefile::VillageFile file_;
    std::map<villagefile::Subsystem, BrowserGrid *> sections_;
    QWidget *timelinePage_ = nullptr;
};

}  // namespace bv
