/*
 * Runs the dialog where a project's evaluation items are scored. The form holds an item chooser,
 * its maximum, done or not done, a quality grade, a score and a note, above a score total and a
 * grid of the project's stored rows. open checks the "naghshe" rights row and enables registering
 * and deleting to match. prepare then resets the inputs and reloads the items, and only after that
 * does the dialog run modally. Choosing an item fills its maximum, and typing a score picks the
 * grade; registerRow stores the row and moves to the next item, and deleteRow puts the current row
 * back into the inputs before deleting it.
 */
#include "naghshe_arzyabi.h"

#include "browsergrid.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "naghshe_evaluation.h"
#include "pages.h"
#include "rowguard.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// Grid captions keyed by the columns that survey::evaluationRows selects; its id and naghshe_id
// columns are also returned but hidden below.
const Headings gridHeadings = {
    {"radif", QStringLiteral("رديف")},   {"cmt", QStringLiteral("نام آيتم")},
    {"emtiyaz_top", QStringLiteral("حداکثر امتياز")}, {"anjam", QStringLiteral("انجام")},
    {"keifiyat", QStringLiteral("کيفيت")}, {"emtiyaz", QStringLiteral("امتياز")},
    {"sayer", QStringLiteral("توضيحات")},
};
}  // namespace

naghshe_arzyabi::naghshe_arzyabi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("naghshe_arzyabi"));
    setWindowTitle(QStringLiteral("ارزيابي نقشه ها"));
    cmt = new QComboBox(this);
    emtiyaz_top = new QLineEdit(this);
    anjam = new QComboBox(this);
    anjam->addItems({survey::done, survey::notDone});
    keifiyat = new QComboBox(this);
    keifiyat->addItems(survey::qualityGrades());
    emtiyaz = new QLineEdit(this);
    sayer = new QLineEdit(this);
    limitToColumn(sayer, QStringLiteral("naghshe_arzyabi"), QStringLiteral("sayer"));
    emtiyaz_sum = new QLabel(this);
    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerRow(); });
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("naghshe_id")});
    // The delete action lives in the grid's context menu, and its enabled state is what deleteRow
    // checks, so applyRights gates deleting through it.
    N1 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteRow(); });
    // Maximum and score are numbers, kept left-to-right inside the right-to-left dialog.
    for (QLineEdit *number : {emtiyaz_top, emtiyaz})
        number->setLayoutDirection(Qt::LeftToRight);

    auto *form = formOf({{QStringLiteral("نام آيتم"), cmt}, {QStringLiteral("حداکثر امتياز"), emtiyaz_top},
                         {QStringLiteral("انجام شده/نشده"), anjam}, {QStringLiteral("کيفيت نقشه برداري"), keifiyat},
                         {QStringLiteral("امتياز"), emtiyaz}, {QStringLiteral("توضيحات"), sayer},
                         {QString(), ins_btn}});
    auto *total = rowOf({new QLabel(QStringLiteral("جمع امتيازات"), this), emtiyaz_sum, stretch});
    columnOf({form, total, DBGrid1}, this);

    connect(cmt, &QComboBox::currentIndexChanged, this, &naghshe_arzyabi::itemChosen);
    // Every edit of the score re-derives the quality grade; the grade box is left as it is when
    // either number does not read.
    connect(emtiyaz, &QLineEdit::textChanged, this, &naghshe_arzyabi::grade);
    // Enter moves to the score, and registers from the score, the quality and the note.
    auto *rules = new EntryForm(this, QStringLiteral("naghshe_arzyabi"));
    const auto registers = [this] { registerRow(); };
    rules->enterChain({emtiyaz_top, anjam, emtiyaz}, registers);
    rules->enterChain({cmt, emtiyaz});
    rules->enterChain({keifiyat}, registers);
    rules->enterChain({sayer}, registers);
}

bool naghshe_arzyabi::open(qint64 project)
{
    std::optional<PageRights> rights;
    // A failed read and a missing rights row both end here: the dialog is not shown and false is
    // returned.
    if (!readRights(QStringLiteral("naghshe"), rights) || !rights)
        return false;
    // Rights are applied before prepare, so the button state that registerRow checks is set before
    // any Enter can reach it.
    applyRights(*rights);
    prepare(project);
    // True follows whatever the user did inside the dialog; it only says the dialog was shown.
    ui().execDialog(*this);
    return true;
}

void naghshe_arzyabi::applyRights(const PageRights &rights)
{
    ins_btn->setEnabled(rights.insert);
    N1->setEnabled(rights.remove);
}

void naghshe_arzyabi::prepare(qint64 project)
{
    project_ = project;
    emtiyaz_top->clear();
    showStoredValue(anjam, survey::done);
    showStoredValue(keifiyat, QString());
    emtiyaz->clear();
    sayer->clear();
    showingDbErrors([&] {
        {
            // Refilling with signals blocked keeps itemChosen from running for each added item;
            // parking the index at -1 makes the later setCurrentIndex(0) a real change, so
            // itemChosen runs exactly once for the first item.
            const QSignalBlocker quiet(cmt);
            cmt->clear();
            cmt->addItems(survey::evaluationItems(dm().main()));
            cmt->setCurrentIndex(-1);
        }
        // With an empty catalogue the index stays -1 and no signal fires; the maximum was already
        // cleared above.
        cmt->setCurrentIndex(cmt->count() > 0 ? 0 : -1);
    });
    refresh();
    cmt->setFocus();
}

void naghshe_arzyabi::itemChosen()
{
    // No item is chosen when the catalogue is empty or after the last item was registered, so
    // there is no maximum to show.
    if (cmt->currentIndex() < 0) {
        emtiyaz_top->clear();
        return;
    }
    // The maximum is looked up by the item's text, not its index.
    showingDbErrors([&] { emtiyaz_top->setText(survey::itemMaximum(dm().main(), cmt->currentText())); });
}

void naghshe_arzyabi::grade()
{
    // Example: maximum 20 and score 12 give half 10 and three quarters 15, so the third grade is
    // shown.
    if (const std::optional<QString> g = survey::qualityGrade(typedText(emtiyaz), typedText(emtiyaz_top)))
        showStoredValue(keifiyat, *g);
}

void naghshe_arzyabi::refresh()
{
    showingDbErrors([&] {
        const Db &db = dm().main();
        // Only the score sum is shown here; the sum of maxima that evaluationSums also returns is
        // unused.
        emtiyaz_sum->setText(survey::evaluationSums(db, project_).emtiyaz);
        DBGrid1->setRows(survey::evaluationRows(db, project_));
    });
}

bool naghshe_arzyabi::registerRow()
{
    // Enter chains call registerRow directly, so this check keeps a user without insert rights
    // from registering by Enter as well as by the button.
    if (!ins_btn->isEnabled())
        return false;
    const survey::EvaluationEntry entry{typedText(cmt),      typedText(emtiyaz_top), typedText(anjam),
                                        typedText(keifiyat), typedText(emtiyaz),     typedText(sayer)};
    survey::EvaluationResult result;
    // On a database error, already reported by showingDbErrors, nothing is refreshed and the
    // inputs stay.
    if (!showingDbErrors([&] { result = survey::registerEvaluation(dm().main(), project_, entry); }))
        return false;
    // Missing item, unreadable number or duplicate item: the message is shown, the grid is
    // reloaded, and the inputs are kept for correction.
    if (result.outcome != survey::EvaluationOutcome::Added) {
        ui().message(result.message);
        refresh();
        return false;
    }
    refresh();
    // The next catalogue item; none after the last.
    const int next = cmt->currentIndex() + 1;
    // Example: with 5 items and index 4, next is 5, which is not below 5, so the index becomes -1.
    // itemChosen then clears the maximum, and a further Enter is refused as having no item.
    cmt->setCurrentIndex(next < cmt->count() ? next : -1);
    emtiyaz->clear();
    emtiyaz->setFocus();
    return true;
}

void naghshe_arzyabi::deleteRow()
{
    // Nothing happens without a current grid row or without the delete right.
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid() || !N1->isEnabled())
        return;
    const Row row = DBGrid1->currentRow();
    // Choosing the item fires itemChosen, which fills the catalogue maximum; the next line must
    // come after it to show the stored maximum instead.
    showStoredValue(cmt, row.value(QStringLiteral("cmt")).toString());
    emtiyaz_top->setText(survey::scoreText(row.value(QStringLiteral("emtiyaz_top"))));
    showStoredValue(anjam, row.value(QStringLiteral("anjam")).toString());
    // Setting the score fires grade, which rewrites the quality; the stored quality is therefore
    // shown only after it.
    emtiyaz->setText(survey::scoreText(row.value(QStringLiteral("emtiyaz"))));
    showStoredValue(keifiyat, row.value(QStringLiteral("keifiyat")).toString());
    sayer->setText(row.value(QStringLiteral("sayer")).toString());
    // The grid and total are reloaded only when the delete reported success.
    if (deleteShowing([&] { return survey::deleteEvaluation(dm().main(), id.toLongLong()); }))
        refresh();
}

}  // namespace bv
