/*
 * Drives the main window's village search. Each edit restarts a short single-shot timer; when it
 * fires, search queries findVillages and fills the result grid and the count label. Enter in the
 * box or the grid, or a double click, calls openCurrent, which turns the current row back into a
 * Place and shows that village's file window modally. The event filter, installed on both the box
 * and the grid, handles Enter and moves focus from the box to the list on Down.
 */
#include "rosta_src.h"

#include "browsergrid.h"
#include "dm.h"
#include "interaction.h"
#include "parvande_rosta.h"
#include "widgets.h"
#include "windows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

using namespace villagefile;

namespace {
const Headings &hitHeadings()
{
    // The place columns plus manba, which tells whether the village is in the registry.
    static const Headings h =
        withPlaceHeadings({"city", "bakhsh", "dehestan", "rosta", "cod"}, {{"manba", QStringLiteral("منبع")}});
    return h;
}

ResultSet hitRows(const std::vector<Hit> &hits)
{
    ResultSet out;
    // This order must match the values pushed for each row below and the names openCurrent reads
    // back.
    out.columns = {QStringLiteral("city"), QStringLiteral("bakhsh"), QStringLiteral("dehestan"),
                   QStringLiteral("rosta"), QStringLiteral("cod"), QStringLiteral("manba")};
    for (const Hit &h : hits)
        out.rows.push_back({h.place.city, h.place.bakhsh, h.place.dehestan, h.place.rosta, h.place.cod,
                            h.registered ? QStringLiteral("آبادي ها") : QStringLiteral("فقط قراردادها")});
    return out;
}
}  // namespace

rosta_src::rosta_src(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rosta_src"));
    setLayoutDirection(Qt::RightToLeft);
    rosta = new QLineEdit(this);
    rosta->setObjectName(QStringLiteral("rosta"));
    rosta->setPlaceholderText(QStringLiteral("بخشي از نام يا کد روستا"));
    rosta->setClearButtonEnabled(true);
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(hitHeadings());
    // Stays hidden until text is typed, so an empty search shows only the box.
    DBGrid1->setVisible(false);
    cnt = new QLabel(this);
    pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(pauseMs);

    auto *box = rowOf({new QLabel(QStringLiteral("پرونده روستا:"), this), grown(rosta), cnt});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(box);
    layout->addWidget(DBGrid1, 1);
    setFocusProxy(rosta);

    // Only user edits start the pause; an empty box, however it became empty, is searched at once
    // instead.
    connect(rosta, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
    connect(rosta, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            search();
    });
    connect(pause, &QTimer::timeout, this, &rosta_src::search);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &rosta_src::openCurrent);
    // The filter watches both widgets so that Enter opens the current village from either one.
    rosta->installEventFilter(this);
    DBGrid1->installEventFilter(this);
}

void rosta_src::search()
{
    // Stopped so that a pending pause does not run the same search again.
    pause->stop();
    Found found;
    // Empty text queries nothing, so found stays empty; on a database error the grid keeps its
    // previous rows.
    if (!typedText(rosta).isEmpty()) {
        if (!showingDbErrors([&] { found = findVillages(dm().main(), typedText(rosta), session()); }))
            return;
    }
    DBGrid1->setRows(hitRows(found.hits));
    // The grid is shown only while there is text.
    DBGrid1->setVisible(!typedText(rosta).isEmpty());
    if (typedText(rosta).isEmpty())
        cnt->clear();
    else if (found.more)
        cnt->setText(QStringLiteral("%1 روستا؛ بيش از اين هم هست، دقيق تر بنويسيد").arg(found.hits.size()));
    else
        cnt->setText(QStringLiteral("%1 روستا").arg(found.hits.size()));
}

void rosta_src::openCurrent()
{
    // What the pause has not listed yet is listed first.
    if (pause->isActive())
        search();
    const Row row = DBGrid1->currentRow();
    // An empty row means there is no current row, and nothing opens.
    if (row.isEmpty())
        return;
    // The Place is rebuilt from the columns hitRows wrote: city, bakhsh, dehestan, rosta, cod.
    const Place village{row.value(QStringLiteral("city")).toString(), row.value(QStringLiteral("bakhsh")).toString(),
                        row.value(QStringLiteral("dehestan")).toString(), row.value(QStringLiteral("rosta")).toString(),
                        row.value(QStringLiteral("cod")).toString()};
    parvande_rosta &file = windows::get<parvande_rosta>();
    // The shared file window opens only when its read succeeded; otherwise the error has already
    // been shown.
    if (file.showVillage(village))
        ui().execDialog(file);
}

void rosta_src::focusSearch()
{
    rosta->setFocus(Qt::ShortcutFocusReason);
    rosta->selectAll();
}

bool rosta_src::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed, so the watched widget does not also handle them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openCurrent();
            return true;
        }
        // Down moves from the box to the list only when the list has rows; otherwise the box
        // handles it.
        if (watched == rosta && key == Qt::Key_Down && DBGrid1->rowCount() > 0) {
            DBGrid1->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bv
