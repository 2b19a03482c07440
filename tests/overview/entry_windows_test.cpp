/*
 * Checks entry dialogs through their widgets and through the database, with no pointer or keyboard
 * input except one synthetic enter event. The first test walks each dialog's focus chain and
 * compares it with the row-by-row order of fields in every form or grid layout. It also checks
 * that buttons come after fields and that every named field has a label to its left; the three
 * helpers in the anonymous namespace serve only this test. The second test drives the contractor
 * links of three job dialogs. GoneRowTest runs on both engines and checks that each dialog's start
 * method refuses a row deleted after it was listed, showing alreadyDeletedMessage.
 */
#include "abadiha.h"
#include "abadiha_ins.h"
#include "admin_fixture.h"
#include "borvinat_ins.h"
#include "cameras.h"
#include "darkhast_ins.h"
#include "darkhast_requests.h"
#include "dorbin_ins.h"
#include "moshaveran_ins.h"
#include "naghshe_ins.h"
#include "peymankar_ins.h"
#include "peymankaran_ins.h"
#include "rowguard.h"
#include "sabt_ins.h"
#include "sabti_peyman_ins.h"
#include "users_ins.h"
#include "windows.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {

// The caption laid out to the left of `field` in its form or grid.
QString captionBeside(QWidget *field)
{
    // Only the parent widget's top-level layout is searched, so a field held in a nested layout
    // gets an empty caption: a form's labelForField gives null, and a grid's indexOf gives -1.
    QLayout *layout = field->parentWidget()->layout();
    QWidget *caption = nullptr;
    // A form layout keeps the label-to-field pairing itself, so no positions are needed.
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        caption = form->labelForField(field);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout); grid && grid->indexOf(field) >= 0) {
        // Only row and column are used; the span counts are filled but ignored.
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
        // A field in column 0 has no cell to its left and so no caption. A field at (2, 1) takes
        // whatever widget sits at (2, 0).
        if (QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr)
            caption = left->widget();
    }
    // A non-label widget, or no widget, beside the field gives a null string, which the test reads
    // as empty.
    auto *label = qobject_cast<QLabel *>(caption);
    return label ? label->text() : QString();
}

// A line edit whose parent is a combo box is that combo box's own editor, so only the combo box
// counts. This keeps one field per editable combo box.
bool isField(QWidget *w)
{
    return (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) || qobject_cast<QComboBox *>(w);
}

// The fields of a form or grid, row by row.
QList<QWidget *> fieldsInLayoutOrder(QLayout *layout)
{
    // std::map orders its keys as (row, column) pairs, so iterating it yields row-major visual
    // order whatever order the items were added in.
    std::map<std::pair<int, int>, QWidget *> placed;
    for (int i = 0; i < layout->count(); ++i) {
        // Items that are spacers or nested layouts have no widget and are skipped.
        QWidget *w = layout->itemAt(i)->widget();
        if (!w || !isField(w))
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            grid->getItemPosition(i, &row, &column, &rows, &columns);
        } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            // The role is not used; form fields are ordered by row alone, with column left at 0.
            QFormLayout::ItemRole role;
            form->getItemPosition(i, &row, &role);
        } else {
            continue;
        }
        // A second field at the same cell replaces the first.
        placed[{row, column}] = w;
    }
    QList<QWidget *> fields;
    for (const auto &[at, w] : placed)
        fields << w;
    return fields;
}

}  // namespace

// Tab from the top of an entry window runs through its fields in the order they
// are laid out and reaches its buttons after them; every field carries a caption
// to its left.
TEST(EntryWindows, FieldsComeBeforeButtonsAndAreCaptioned)
{
    darkhast_ins request;
    dorbin_ins camera;
    naghshe_ins project;
    peymankar_ins surveyContractor;
    peymankaran_ins studyContractor;
    sabti_peyman_ins registrationContractor;
    sabt_ins registration;
    moshaveran_ins consultantJob;
    users_ins account;
    borvinat_ins study;
    abadiha_ins village;
    for (QDialog *window : std::initializer_list<QDialog *>{&request, &camera, &project, &surveyContractor,
                                                            &studyContractor, &registrationContractor, &registration,
                                                            &consultantJob, &account, &study, &village}) {
        // Names the dialog in any failure message from this iteration.
        SCOPED_TRACE(window->objectName().toStdString());
        // Index 0 is the widget right after the dialog. firstButton keeps only the earliest push
        // button, and lastField keeps the latest field.
        int lastField = -1, firstButton = -1, index = 0;
        std::map<QWidget *, int> tabIndex;
        // The focus chain is circular, so the walk ends when it comes back round to the dialog.
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain(), ++index) {
            tabIndex[w] = index;
            if (qobject_cast<QPushButton *>(w) && firstButton < 0)
                firstButton = index;
            if (isField(w))
                lastField = index;
        }
        // findChildren is recursive, so nested layouts are checked too. Each layout is checked on
        // its own; fields in different layouts are not compared.
        for (QLayout *layout : window->findChildren<QLayout *>()) {
            const QList<QWidget *> fields = fieldsInLayoutOrder(layout);
            // Strictly increasing neighbours make the whole list ordered. A field missing from the
            // focus chain reads as index 0 through operator[].
            for (qsizetype i = 1; i < fields.size(); ++i)
                EXPECT_LT(tabIndex[fields[i - 1]], tabIndex[fields[i]])
                    << fields[i - 1]->objectName().toStdString() << " before " << fields[i]->objectName().toStdString();
        }
        // A dialog with no field leaves lastField at -1, and a field first in the chain leaves it
        // at 0; both fail here.
        EXPECT_GT(lastField, 0);
        // The first button must follow the last field, so every field precedes every button. A
        // dialog with no button leaves firstButton at -1 and fails.
        EXPECT_GT(firstButton, lastField);
        for (QWidget *field : window->findChildren<QWidget *>()) {
            // Fields without an object name are not required to carry a caption.
            if (!isField(field) || field->objectName().isEmpty())
                continue;
            EXPECT_FALSE(captionBeside(field).isEmpty()) << field->objectName().toStdString();
        }
    }
}

// Every job entry's contractor links turn green (pick) and red (remove) under
// the pointer, and removing leaves no contractor.
TEST(EntryWindows, ContractorLinksOfEveryJob)
{
    naghshe_ins project;
    sabt_ins registration;
    borvinat_ins study;
    // Gathers each dialog's differently named widgets so the same checks run over all three.
    struct Job {
        QDialog *window;
        ClickLabel *choose, *remove;
        QLabel *name, *id;
        std::function<void()> clear;
    };
    const Job jobs[] = {
        {&project, project.Label40, project.Label41, project.peymankar_name, project.peymankar_id,
         [&] { project.clearContractor(); }},
        {&registration, registration.Label40, registration.Label41, registration.peymankar_name,
         registration.peymankar_id, [&] { registration.clearContractor(); }},
        {&study, study.Label14, study.Label15, study.peymankar_name, study.peymankar_id, [&] { study.clearContractor(); }},
    };
    for (const Job &job : jobs) {
        SCOPED_TRACE(job.window->objectName().toStdString());
        // The pick link is expected to turn green and the remove link red.
        for (auto [link, colour] : {std::pair{job.choose, QColor(Qt::green)}, std::pair{job.remove, QColor(Qt::red)}}) {
            // Local, scene and global positions all sit at (1, 1). sendEvent delivers the event
            // synchronously, so the palette has changed before it is checked.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(link, &enter);
            EXPECT_EQ(link->palette().color(QPalette::WindowText), colour);
            EXPECT_TRUE(link->font().bold());
        }
        // The labels are filled first so that clearing has something to reset; "?" and "0" are the
        // values expected after clearing.
        job.name->setText(QStringLiteral("Ahmadi"));
        job.id->setText(QStringLiteral("7"));
        job.clear();
        EXPECT_EQ(job.name->text(), QStringLiteral("?"));
        EXPECT_EQ(job.id->text(), QStringLiteral("0"));
    }
}

// A row another clerk deleted after it was listed is refused when its entry
// window would open, with the same words in every window, instead of taking
// the clerk's typing and refusing it on saving.
class GoneRowTest : public AdminTest {
protected:
    // Inserts a row into `table`, lists it, then deletes it as another clerk would.
    Row listedThenDeleted(const QString &table, const QString &column, const QVariant &value)
    {
        // Table and column are spliced into the SQL text, while the value is bound. The row is
        // read back before deletion, so it carries every column as it was listed.
        const qint64 id = db().insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {value});
        Row listed = db().rows(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id}).front();
        db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id});
        return listed;
    }
    // Expects exactly one message, equal to alreadyDeletedMessage. Clearing the messages
    // afterwards makes each later call answer only for its own message.
    void expectRefused(bool started)
    {
        EXPECT_FALSE(started);
        EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
        user().messages.clear();
    }
};

TEST_P(GoneRowTest, EveryEntryWindowRefusesARowDeletedSinceItWasListed)
{
    expectRefused(windows::get<naghshe_ins>().startEdit(listedThenDeleted("naghshe", "rosta", "Deh")));
    expectRefused(windows::get<borvinat_ins>().startEdit(listedThenDeleted("borvinat", "rosta", "Deh")));
    const Row camera = listedThenDeleted("dorbin", "cod", "P-1");
    expectRefused(windows::get<dorbin_ins>().startEdit(camera));
    // darkhast_ins is entered through startSurvey with a baravord row rather than through
    // startEdit.
    expectRefused(windows::get<darkhast_ins>().startSurvey(listedThenDeleted("baravord", "rosta", "Deh")));
    const Row contractor = listedThenDeleted("peymankar", "lname", "Ahmadi");
    expectRefused(windows::get<peymankar_ins>().startEdit(contractor));
    const Row account = listedThenDeleted("users", "us", "clerk2");
    // users_ins and abadiha_ins take an Account or Village struct; only id, and us for the
    // account, are copied from the listed row.
    Account listedAccount;
    listedAccount.id = account.value("id").toLongLong();
    listedAccount.us = QStringLiteral("clerk2");
    expectRefused(windows::get<users_ins>().startEdit(listedAccount));
    const Row village = listedThenDeleted("abadiha", "rosta", "Deh");
    Village listedVillage;
    listedVillage.id = village.value("id").toLongLong();
    expectRefused(windows::get<abadiha_ins>().startEdit(listedVillage));

    // A row still there opens as stored now, not as listed.
    const qint64 id = db().insert("INSERT INTO dorbin (cod) VALUES (?)", {"P-2"});
    Row listed = db().rows("SELECT * FROM dorbin WHERE id = ?", {id}).front();
    // The row is changed after listing, not deleted. The window is expected to show P-3, the
    // stored value, rather than the listed P-2.
    db().exec("UPDATE dorbin SET cod = ? WHERE id = ?", {"P-3", id});
    EXPECT_TRUE(windows::get<dorbin_ins>().startEdit(listed));
    EXPECT_EQ(windows::get<dorbin_ins>().cod->text(), "P-3");
    EXPECT_TRUE(user().messageTexts().isEmpty());
}

// The browser shows no entry window for a row gone since it was listed.
TEST_P(GoneRowTest, TheBrowserOpensNoWindowForAGoneRow)
{
    // Sets the session to the admin account, looking its id up in users.
    session() = Session{"admin", "ostan", db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong(), {}};
    db().insert("INSERT INTO abadiha (ostan, city, rosta) VALUES (?, ?, ?)", {"Markazi", "Arak", "Deh"});
    abadiha &browser = windows::get<abadiha>();
    browser.search();
    // Without a current row, the refusal below would prove nothing.
    ASSERT_TRUE(browser.DBGrid1->currentId().isValid());
    // Deletes every abadiha row behind the browser, so the grid's current id now names a row that
    // is gone.
    db().exec("DELETE FROM abadiha");
    browser.editCurrentVillage();
    EXPECT_TRUE(user().shownDialogs.isEmpty());
    EXPECT_EQ(user().messageTexts(), QStringList{alreadyDeletedMessage});
}

// Every GoneRowTest test runs once on SQLite and once on PostgreSQL, named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, GoneRowTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
