#pragma once
// The surveying instruments browser: county and model filters, the
// instruments, and the events of the current one with their long text.
#include "browserframe.h"
#include "cameras.h"
#include "window_parts.h"

namespace bv {

class dorbin_src : public BrowserFrame {
    Q_OBJECT
public:
    explicit dorbin_src(QWidget *parent = nullptr);

    // The events' delete follows the delete right too.
    void applyRights(const PageRights &rights) override;

    // Opening from the survey browser of size `browser`: rights of "dorbin"
    // (without a row, or without the view right, the refusal and no window),
    // filter texts emptied, searched, shown modally. False when refused.
    bool open(const QSize &browser);
    survey::CameraFilters filters() const;
    void newCamera();
    void editCamera();
    void deleteCamera();
    void history();
    // The events of the current instrument.
    void listEvents();
    // A click on an event opens its document.
    void openEvent();
    // The current event, behind the delete right, with its log row.
    void deleteEvent();

    FilterCheck *CheckBox1, *CheckBox2;
    QComboBox *city;
    QLineEdit *typ;
    BrowserGrid *DBGrid2;
    QPlainTextEdit *sharh;
    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7;

protected:
    std::optional<Listing> listing(const Db &db) override;
    void fillChoices(const Db &db) override;
    void searched() override { listEvents(); }

private:
    void showEventText();
};

}  // namespace bv
