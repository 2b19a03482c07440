#include "village_entries.h"

#include "borvinat_ins.h"
#include "darkhast_ins.h"
#include "darkhast_requests.h"
#include "dm.h"
#include "interaction.h"
#include "moshaveran_ins.h"
#include "naghshe_ins.h"
#include "sabt_ins.h"
#include "widgets.h"
#include "windows.h"

#include <QPushButton>

namespace bv::villagefile {

namespace {
// Shows the window modally with its save button as the rights allow, and
// leaves the button as it found it for the window's own browser.
void showWith(QDialog &window, QPushButton *save, bool allowed)
{
    const bool was = save->isEnabled();
    save->setEnabled(allowed);
    ui().execDialog(window);
    save->setEnabled(was);
}

// The survey and study windows start from the stored row.
template <class Window>
bool editStored(const QString &table, qint64 id, const PageRights &rights)
{
    const std::vector<Row> rows = dm().main().rows(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
    if (rows.empty())
        return false;
    Window &w = windows::get<Window>();
    if (w.startEdit(rows.front()))
        showWith(w, w.edit_btn, rights.edit);
    return true;
}

// The registration and consultant windows read the row themselves and say
// when it is gone.
template <class Window>
void editById(qint64 id, const PageRights &rights)
{
    Window &w = windows::get<Window>();
    if (w.startEdit(id))
        showWith(w, w.edit_btn, rights.edit);
}

void openRequest(qint64 id, const PageRights &rights)
{
    const Row row = survey::requestRow(dm().main(), id);
    if (row.isEmpty()) {
        ui().message(survey::requestGoneMessage);
        return;
    }
    const QString surveyed = row.value(QStringLiteral("dat_naghshe")).toString();
    const QString studied = row.value(QStringLiteral("dat_borvinat")).toString();
    darkhast_ins &w = windows::get<darkhast_ins>();
    // The stage the user may approve, as the requests browser offers it.
    bool started = false;
    if (rights.insert && survey::surveyingRefusals(surveyed, studied).isEmpty())
        started = w.startSurvey(row);
    else if (rights.edit && survey::studiesRefusals(surveyed, studied).isEmpty())
        started = w.startStudies(row);
    else {
        const QStringList refusals = rights.insert ? survey::surveyingRefusals(surveyed, studied)
                                     : rights.edit ? survey::studiesRefusals(surveyed, studied)
                                                   : QStringList{noAccessMessage};
        for (const QString &refusal : refusals)
            ui().message(refusal);
        return;
    }
    if (started)
        ui().execDialog(w);
}
}  // namespace

void openRecord(Subsystem kind, qint64 id, const PageRights &rights)
{
    showingDbErrors([&] {
        switch (kind) {
        case Subsystem::Survey:
            if (editStored<naghshe_ins>(QStringLiteral("naghshe"), id, rights))
                return;
            break;
        case Subsystem::Studies:
            if (editStored<borvinat_ins>(QStringLiteral("borvinat"), id, rights))
                return;
            break;
        case Subsystem::Registration: editById<sabt_ins>(id, rights); return;
        case Subsystem::Consultants: editById<moshaveran_ins>(id, rights); return;
        case Subsystem::Requests: openRequest(id, rights); return;
        }
        ui().message(recordGoneMessage);
    });
}

}  // namespace bv::villagefile
