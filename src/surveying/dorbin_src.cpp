/*
 * Runs the surveying instruments browser: a filtered list of instruments on top, and under it the
 * events of the current instrument with the long text of the current event. Moving to another
 * instrument row reloads the events through listEvents, which then refreshes the text, and
 * clicking an event opens its stored document. Menu actions hand off to the dorbin_ins entry
 * window and the dorbin_savabegh history window, and their saved signals re-run the search or
 * reload the events. Deleting an instrument or an event goes through the shared confirm-and-delete
 * helpers, passing the property code and session().karbar.
 */
#include "dorbin_src.h"

#include "attachments.h"
#include "dm.h"
#include "dorbin_ins.h"
#include "dorbin_savabegh.h"
#include "filters.h"
#include "interaction.h"
#include "naghshe_pic_search.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace bv {

dorbin_src::dorbin_src(QWidget *parent)
    : BrowserFrame(QStringLiteral("dorbin_src"), QStringLiteral("دوربين هاي نقشه برداري"), parent)
{
    city = editableChoice(this);
    typ = new QLineEdit(this);
    // Each check box switches its filter on, and filters() reads their entries in this order:
    // county, then model.
    CheckBox1 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox2 = filterCheck(QStringLiteral("مدل دوربين"), {typ});
    searchOnEnter({typ});
    emptiedOnOpening({city, typ});
    DBGrid1->setHeadings(withPlaceHeadings({"city"}, {
        {"typ", QStringLiteral("نوع دوربين")},
        {"cod", QStringLiteral("کد اموال")},        {"prs", QStringLiteral("تحويل گيرنده")},
        {"cmt", QStringLiteral("ساير توضيحات")},
    }));
    DBGrid1->setHiddenColumns({QStringLiteral("id")});

    // The events of the current instrument, below it.
    DBGrid2 = new BrowserGrid(this);
    DBGrid2->setHeadings(
        {{"dat", QStringLiteral("تاريخ")}, {"cmt", QStringLiteral("توضيحات")}, {"pictyp", QStringLiteral("نوع ضميمه")}});
    DBGrid2->setHiddenColumns({QStringLiteral("id"), QStringLiteral("dorbin_id")});
    N7 = contextAction(DBGrid2, QStringLiteral("حذف"), [this] { deleteEvent(); });
    sharh = new QPlainTextEdit(this);
    sharh->setReadOnly(true);
    auto *events = rowOf({grown(DBGrid2, 2), grown(sharh)});
    // The instruments grid gets stretch 2 against 1 for the events row, so it takes about two
    // thirds of the height.
    parts()->setStretchFactor(DBGrid1, 2);
    parts()->addWidget(new QLabel(QStringLiteral("سوابق"), this));
    parts()->addLayout(events, 1);

    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { newCamera(); });
    N2 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editCamera(); });
    N3 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteCamera(); });
    N4 = item(QStringLiteral("سوابق"), Needs::View, [this] { history(); });
    N5 = item(QStringLiteral("گزارش"), Needs::View, {});
    N6 = closeItem(QStringLiteral("بستن"));

    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &dorbin_src::listEvents);
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &dorbin_src::showEventText);
    connect(DBGrid2, &QAbstractItemView::clicked, this, &dorbin_src::openEvent);
    // Saves made in the windows returned by windows::get refresh this browser: an instrument save
    // re-runs the search, and an event save reloads the events.
    connect(&windows::get<dorbin_ins>(), &dorbin_ins::saved, this, &dorbin_src::search);
    connect(&windows::get<dorbin_savabegh>(), &dorbin_savabegh::saved, this, &dorbin_src::listEvents);
}

bool dorbin_src::open(const QSize &browser)
{
    // Sized 30 pixels narrower and 50 pixels shorter than the survey browser it is opened from.
    resize(browser.width() - 30, browser.height() - 50);
    return openChecked(QStringLiteral("dorbin"));
}

void dorbin_src::fillChoices(const Db &db)
{
    refillChoices(city, survey::placeChoices(db, survey::Place::County));
}

survey::CameraFilters dorbin_src::filters() const
{
    return {CheckBox1->entry(), CheckBox2->entry()};
}

std::optional<Listing> dorbin_src::listing(const Db &db)
{
    // The conditions are built once and captured by value, so the later full listing and count use
    // the same filters even if the check boxes change meanwhile.
    const Conditions c = survey::cameraConditions(db.dialect(), filters(), session());
    // Only the first screen of rows is fetched now from db, while the lambdas fetch the whole
    // listing from the main database and count it.
    return Listing{0, survey::listCameras(db, c, firstScreenRows), [c] { return survey::listCameras(dm().main(), c); },
                   [c](const Db &db) { return qint64(survey::countCameras(db, c)); }};
}

void dorbin_src::listEvents()
{
    const QVariant id = currentId();
    showingDbErrors([&] {
        // With no current instrument the grid is emptied, so it does not keep showing the previous
        // instrument's events.
        DBGrid2->setRows(id.isValid() ? survey::cameraEvents(dm().main(), id.toLongLong()) : ResultSet());
    });
    // Runs after the reload, so the text follows the event row that is now current, or empties
    // when there is none.
    showEventText();
}

void dorbin_src::showEventText()
{
    const QVariant id = DBGrid2->currentId();
    showingDbErrors([&] {
        sharh->setPlainText(id.isValid() ? survey::eventText(dm().main(), id.toLongLong()) : QString());
    });
}

void dorbin_src::newCamera()
{
    enterNew<dorbin_ins>();
}

void dorbin_src::editCamera()
{
    editCurrentRow<dorbin_ins>();
}

void dorbin_src::deleteCamera()
{
    // The property code is read while the row is still current and is passed to
    // survey::deleteCamera.
    const QString cod = DBGrid1->currentValue(QStringLiteral("cod")).toString();
    deleteCurrent(
        [](const Db &db, qint64 id) {
            // The question states how many events will be removed with the instrument, as counted
            // by eventsOfCamera.
            return ui().question(QStringLiteral("%1 سابقه نيز با اين دوربين حذف مي شود. آيا دوربين حذف شود؟")
                                     .arg(survey::eventsOfCamera(db, id)));
        },
        [cod](const Db &db, qint64 id) { return survey::deleteCamera(db, id, cod, session().karbar); });
}

void dorbin_src::history()
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    // The events are reloaded once open returns, on top of the reload that each saved signal
    // already triggers.
    windows::get<dorbin_savabegh>().open(id.toLongLong());
    listEvents();
}

void dorbin_src::openEvent()
{
    const QVariant id = DBGrid2->currentId();
    if (!id.isValid())
        return;
    // The lookup and the copy run under showingDbErrors, and an event without a document only
    // shows a message.
    showingDbErrors([&] {
        const std::optional<StoredAttachment> file = survey::eventDocument(dm().main(), id.toLongLong());
        if (!file) {
            ui().message(survey::noDocumentMessage);
            return;
        }
        // An empty path from writeViewingCopy means no copy was written, so nothing is opened.
        const QString path = writeViewingCopy(*file);
        if (!path.isEmpty())
            openAttachmentFile(path);
    });
}

void dorbin_src::applyRights(const PageRights &rights)
{
    BrowserFrame::applyRights(rights);
    // The context delete on the events grid follows the remove right, alongside the menu items
    // handled by the base class.
    N7->setEnabled(rights.remove);
}

void dorbin_src::deleteEvent()
{
    const QVariant id = DBGrid2->currentId();
    // The remove right is read again when deleting, not taken only from the action's enabled
    // state.
    if (!id.isValid() || !allowed(QStringLiteral("dorbin"), &PageRights::remove))
        return;
    const QString cod = DBGrid1->currentValue(QStringLiteral("cod")).toString();
    deleteShowing([&] { return survey::deleteEvent(dm().main(), id.toLongLong(), cod, session().karbar); },
                  [] { return ui().question(QStringLiteral("آيا اين سابقه حذف شود؟")); });
    // Reloaded whatever the delete did, so a removed event disappears from the grid.
    listEvents();
}

}  // namespace bv
