#pragma once
// The village search of the main window: part of a village name or code,
// typed with Persian or Arabic letters and digits, lists the villages found
// within the user's counties as soon as typing pauses; Enter or a double
// click opens the village's file.
#include "village_search.h"
#include "window_parts.h"

#include <QWidget>

class QTimer;

namespace bv {

class rosta_src : public QWidget {
    Q_OBJECT
public:
    explicit rosta_src(QWidget *parent = nullptr);

    // Lists the villages of what is typed now; the pause after typing calls it.
    void search();
    // Opens the file of the village current in the list.
    void openCurrent();
    // Ctrl+F and the menu item: the cursor in the box, its text selected.
    void focusSearch();

    QLineEdit *rosta;
    BrowserGrid *DBGrid1;
    QLabel *cnt;
    // Started by each key; the search runs when it runs out.
    QTimer *pause;
    static constexpr int pauseMs = 40;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace bv
