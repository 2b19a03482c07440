/*
 * Entry dialog for rows of table dorbin. startNew or startEdit prepares it and shows the insert or
 * the edit button. insert and edit check the typed fields, the required fields and the county the
 * session may write, then write through the survey camera functions and emit saved. editedId_
 * carries the edited row from startEdit to edit. counties_ is refreshed by fillCounties on each
 * start and consulted by acceptTyped.
 */
#include "dorbin_ins.h"

#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "naghshe_pic_search.h"
#include "session.h"
#include "widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace bv {

dorbin_ins::dorbin_ins(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dorbin_ins"));
    setWindowTitle(QStringLiteral("ثبت/ويرايش دوربين"));
    form_ = new EntryForm(this, QStringLiteral("dorbin"), &guard_);
    EntryForm &f = *form_;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(f.form(new QWidget(this), {{QStringLiteral("نام شهرستان"), city = f.choice("city")},
                                                 {QStringLiteral("نوع دوربين"), typ = f.text("typ")},
                                                 {QStringLiteral("کد اموال"), cod = f.text("cod")},
                                                 {QStringLiteral("تحويل گيرنده"), prs = f.text("prs")},
                                                 {QStringLiteral("ساير توضيحات"), cmt = f.text("cmt")}}));
    std::tie(ins_btn, edit_btn) = EntryForm::saveButtons(
        layout, [this] { insert(); }, [this] { edit(); });
}

void dorbin_ins::fillCounties()
{
    showingDbErrors([&] {
        const Db &db = dm().main();
        // counties_ is read for the session before the list is refilled, so the offered counties
        // and the later accept check agree.
        counties_.read(db, session());
        city->clear();
        // Only the place counties that counties_ offers are put in the list.
        city->addItems(counties_.offered(survey::placeChoices(db, survey::Place::County)));
    });
}

void dorbin_ins::startNew()
{
    // 0 marks that no row is being edited, so edit refuses until startEdit succeeds.
    editedId_ = 0;
    fillCounties();
    form_->clear();
    EntryForm::showButtons(ins_btn, edit_btn, true);
}

bool dorbin_ins::startEdit(const Row &listed)
{
    editedId_ = listed.value(QStringLiteral("id")).toLongLong();
    const std::optional<Row> camera = guard_.loadOver(dm().main(), editedId_, listed);
    // When the guard finds no row, the form keeps what it showed.
    if (!camera)
        return false;
    fillCounties();
    form_->show(*camera);
    EntryForm::showButtons(ins_btn, edit_btn, false);
    return true;
}

survey::CameraEntry dorbin_ins::typed() const
{
    const TypedTexts t = form_->typed();
    const auto at = [&](const char *column) { return t.value(QLatin1String(column)); };
    // The entry is filled in column order city, typ, cod, prs, cmt.
    return {at("city"), at("typ"), at("cod"), at("prs"), at("cmt")};
}

bool dorbin_ins::acceptTyped() const
{
    if (!form_->acceptTyped())
        return false;
    const survey::CameraEntry entry = typed();
    // The message of the missing field is shown as a warning, and nothing is written.
    if (const QString missing = survey::missingCameraField(entry); !missing.isEmpty()) {
        ui().message(missing, MessageKind::Warning);
        return false;
    }
    return counties_.accept(entry.city);
}

bool dorbin_ins::insert()
{
    if (!acceptTyped())
        return false;
    const survey::CameraEntry entry = typed();
    const Db &db = dm().main();
    // registerAndClose gets the key columns city, typ and cod, a check through cameraExists, and
    // duplicateCameraMessage for a match.
    return form_->registerAndClose(
        db, {entry.city, entry.typ, entry.cod}, [&] { return survey::cameraExists(db, entry); },
        [&] { survey::insertCamera(db, entry, session().karbar); }, survey::duplicateCameraMessage,
        [this] { emit saved(); });
}

bool dorbin_ins::edit()
{
    // Refused when no row was loaded for editing.
    if (editedId_ == 0 || !acceptTyped())
        return false;
    // The second callback reloads the form through startEdit with the row as stored now.
    return form_->saveEditAndClose(
        [&](const Db &db) { survey::updateCamera(db, editedId_, typed(), session().karbar); },
        [this](const Row &stored) { startEdit(stored); }, [this] { emit saved(); });
}

}  // namespace bv
