/*
 * Lists, adds and deletes the programme and agency pairs recorded for one study. prepare() stores
 * the study, refills both editable lists from sorted lookup lists, empties their text and lists
 * the study's rows. add() checks that both fields are filled, writes through saveShowing() and
 * refreshes on success. deleteCurrent() copies the chosen row back into the inputs before deleting
 * it, so its values stay on screen.
 */
#include "borvinat_barnameha.h"

#include "borvinat_side.h"
#include "browsergrid.h"
#include "dm.h"
#include "interaction.h"
#include "rowguard.h"
#include "lookuplists.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

borvinat_barnameha::borvinat_barnameha(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("borvinat_barnameha"));
    setWindowTitle(QStringLiteral("ليست برنامه ها /پروژه هاي دستگاه هاي اجرايي"));
    setLayoutDirection(Qt::RightToLeft);
    cmt = new QComboBox(this);
    org = new QComboBox(this);
    // Both lists are editable, so a name that is not in the lookup list can still be typed.
    for (QComboBox *c : {cmt, org})
        c->setEditable(true);
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { add(); });
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings({{"cmt", QStringLiteral("نام برنامه/پروژه")}, {"org", QStringLiteral("نام دستگاه اجرايي")}});
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    N1 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteCurrent(); });

    auto *form = formOf({{QStringLiteral("نام برنامه/پروژه"), cmt}, {QStringLiteral("نام دستگاه اجرايي"), org}});
    columnOf({form, ins_btn, DBGrid1}, this);
}

void borvinat_barnameha::prepare(qint64 study)
{
    study_ = study;
    showingDbErrors([&] {
        const Db &db = dm().main();
        refillChoices(cmt, lookupItemsSorted(db, QStringLiteral("برنامه هاي دستگاه هاي اجرايي")));
        refillChoices(org, lookupItemsSorted(db, QStringLiteral("دستگاه هاي اجرايي")));
    });
    // Cleared after refilling, so a new study starts with empty inputs.
    cmt->setCurrentText(QString());
    org->setCurrentText(QString());
    refresh();
}

void borvinat_barnameha::refresh()
{
    showingDbErrors([&] { DBGrid1->setRows(studies::programmes(dm().main(), study_)); });
}

void borvinat_barnameha::add()
{
    // missingProgrammeField() gives the warning text for the first empty field and an empty string
    // when both are filled.
    if (const QString missing = studies::missingProgrammeField(typedText(cmt), typedText(org)); !missing.isEmpty()) {
        ui().message(missing, MessageKind::Warning);
        return;
    }
    // A duplicate pair shows its own message and returns false, so the grid is refreshed only
    // after a real insert.
    const auto write = [&] {
        if (studies::addProgramme(dm().main(), study_, typedText(cmt), typedText(org)) == studies::AddOutcome::Added)
            return true;
        ui().message(QStringLiteral("خطا! تکراريست"));
        return false;
    };
    if (saveShowing(write, QStringLiteral("ثبت شد")))
        refresh();
}

void borvinat_barnameha::deleteCurrent()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    showStoredValue(cmt, DBGrid1->currentValue(QStringLiteral("cmt")).toString());
    showStoredValue(org, DBGrid1->currentValue(QStringLiteral("org")).toString());
    if (deleteShowing([&] { return studies::deleteProgramme(dm().main(), id.toLongLong()); }))
        refresh();
}

}  // namespace bv
