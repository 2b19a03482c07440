#include "village_entries.h"

#include "borvinat_ins.h"
#include "darkhast_ins.h"
#include "darkhast_requests.h"
#include "dm.h"
#include "interaction.h"
#include "moshaveran_ins.h"
#include "naghshe_ins.h"
#include "sabt_ins.h"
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

Row storedRow(const QString &table, qint64 id)
{
    const std::vector<Row> rows = dm().main().rows(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
    return rows.empty() ? Row() : rows.front();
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
    if (rights.insert && survey::surveyingRefusals(surveyed, studied).isEmpty())
        w.startSurvey(row);
    else if (rights.edit && survey::studiesRefusals(surveyed, studied).isEmpty())
        w.startStudies(row);
    else {
        const QStringList refusals = rights.insert ? survey::surveyingRefusals(surveyed, studied)
                                     : rights.edit ? survey::studiesRefusals(surveyed, studied)
                                                   : QStringList{noAccessMessage};
        for (const QString &refusal : refusals)
            ui().message(refusal);
        return;
    }
    ui().execDialog(w);
}
}  // namespace

void openRecord(Subsystem kind, qint64 id, const PageRights &rights)
{
    try {
        switch (kind) {
        case Subsystem::Survey: {
            const Row row = storedRow(QStringLiteral("naghshe"), id);
            if (row.isEmpty())
                break;
            naghshe_ins &w = windows::get<naghshe_ins>();
            w.startEdit(row);
            showWith(w, w.edit_btn, rights.edit);
            return;
        }
        case Subsystem::Studies: {
            const Row row = storedRow(QStringLiteral("borvinat"), id);
            if (row.isEmpty())
                break;
            borvinat_ins &w = windows::get<borvinat_ins>();
            w.startEdit(row);
            showWith(w, w.edit_btn, rights.edit);
            return;
        }
        case Subsystem::Registration: {
            sabt_ins &w = windows::get<sabt_ins>();
            if (w.startEdit(id))
                showWith(w, w.edit_btn, rights.edit);
            return;
        }
        case Subsystem::Consultants: {
            moshaveran_ins &w = windows::get<moshaveran_ins>();
            if (w.startEdit(id))
                showWith(w, w.edit_btn, rights.edit);
            return;
        }
        case Subsystem::Requests: openRequest(id, rights); return;
        }
        ui().message(recordGoneMessage);
    } catch (const DbError &e) {
        ui().message(e.text(), MessageKind::Error);
    }
}

}  // namespace bv::villagefile
