/*
 * Builds one evaluation dialog whose controls are chosen by the kind's table description.
 * Two-level kinds get a general-item and a sub-item list, scored kinds get a maximum, a score and
 * the sum labels, and only some kinds get done/not-done, date, reviewer or grade controls.
 * prepare() resets the inputs, reloads the catalogue items and lists the study's rows. Choosing an
 * item loads its catalogue maximum; in the guide plan, that maximum fills the score list and a
 * chosen score picks the grade. Register, register-all and delete send the entry read from the
 * controls to the studies functions, then refresh the sums and the grid.
 */
#include "borvinat_arzyabi.h"

#include "browsergrid.h"
#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "interaction.h"
#include "listtext.h"
#include "pages.h"
#include "rowguard.h"
#include "widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bv {

using studies::EvaluationKind;

namespace {
// One heading set serves every kind; keys are column names, including "radif", which
// evaluationRows() numbers per study.
const Headings gridHeadings = {
    {"radif", QStringLiteral("رديف")},
    {"cmt", QStringLiteral("نام آيتم")},
    {"kol", QStringLiteral("نام آيتم کلي")},
    {"joz", QStringLiteral("نام آيتم جزئي")},
    {"emtiyaz_top", QStringLiteral("حداکثر امتياز")},
    {"anjam", QStringLiteral("انجام شده/نشده")},
    {"anjam_shod", QStringLiteral("انجام شده")},
    {"anjam_nashod", QStringLiteral("انجام نشده")},
    {"keifiyat", QStringLiteral("کيفيت")},
    {"emtiyaz", QStringLiteral("امتياز")},
    {"sayer", QStringLiteral("توضيحات")},
    {"dat", QStringLiteral("تاريخ")},
    {"karshenas", QStringLiteral("کارشناس بررسي کننده")},
    {"zaeif", QStringLiteral("ضعيف")},
    {"motevaset", QStringLiteral("متوسط")},
    {"khob", QStringLiteral("خوب")},
    {"ali", QStringLiteral("عالي")},
};

// Offers the next entry of a list; none after the last.
void offerNext(QComboBox *box)
{
    // With three entries and the third chosen, next is 3, which is not below the count, so the
    // index becomes -1 and no item is chosen; from -1 the first entry is offered.
    const int next = box->currentIndex() + 1;
    box->setCurrentIndex(next < box->count() ? next : -1);
}
}  // namespace

EvaluationWindow::EvaluationWindow(EvaluationKind kind, const QString &name, const QString &caption)
    : kind_(kind), table_(studies::evaluationTable(kind))
{
    setObjectName(name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    auto *form = new QFormLayout;
    // gis, tarh and tafsili decide which optional controls exist; a control a kind lacks stays
    // null, and every later use tests it first.
    const bool gis = kind == EvaluationKind::Gis, tarh = kind == EvaluationKind::Tarh,
               tafsili = kind == EvaluationKind::Tafsili;

    // Exactly one of kol/joz or cmt exists, so code that needs the item list picks kol or cmt and
    // joz or cmt by testing for null.
    if (table_.twoLevel) {
        kol = new QComboBox(this);
        joz = new QComboBox(this);
        form->addRow(QStringLiteral("نام آيتم کلي"), kol);
        form->addRow(QStringLiteral("نام آيتم جزئي"), joz);
    } else {
        cmt = new QComboBox(this);
        form->addRow(kind == EvaluationKind::Moshaver ? QStringLiteral("سوال") : QStringLiteral("نام آيتم"), cmt);
    }
    if (table_.scored) {
        emtiyaz_top = new QLineEdit(this);
        emtiyaz_top->setLayoutDirection(Qt::LeftToRight);
        form->addRow(QStringLiteral("حداکثر امتياز"), emtiyaz_top);
    }
    // Only the guide plan and the base map get the done/not-done list, which prepare() sets to
    // done.
    if (tarh || kind == EvaluationKind::Naghshe) {
        anjam = new QComboBox(this);
        anjam->addItems({studies::done, studies::notDone});
        form->addRow(QStringLiteral("انجام شده/نشده"), anjam);
    }
    // The two radio buttons share the group box as parent, so they exclude each other without a
    // QButtonGroup; showEntry() relies on this when it lifts that exclusion.
    if (tafsili) {
        auto *box = new QGroupBox(QStringLiteral("وضعيت انجام"), this);
        anjam_shod = new QRadioButton(studies::done, box);
        anjam_nashod = new QRadioButton(studies::notDone, box);
        rowOf({anjam_shod, anjam_nashod}, box);
        form->addRow(box);
    }
    if (tarh) {
        keifiyat = new QComboBox(this);
        keifiyat->addItems(studies::qualityGrades());
        form->addRow(QStringLiteral("کيفيت"), keifiyat);
    }
    // The consultant kind reuses keifiyat for its answers; it is a different kind from the guide
    // plan, so the two never build it in the same window.
    if (kind == EvaluationKind::Moshaver) {
        keifiyat = new QComboBox(this);
        keifiyat->addItems(studies::consultantAnswers());
        form->addRow(QStringLiteral("جواب"), keifiyat);
    }
    if (table_.scored) {
        // An editable list: the guide plan fills it with score steps, and the other scored kinds
        // type a score into it.
        emtiyaz = editableChoice(this);
        // Enter registers; it never adds the typed score to the list.
        emtiyaz->setInsertPolicy(QComboBox::NoInsert);
        emtiyaz->setLayoutDirection(Qt::LeftToRight);
        form->addRow(QStringLiteral("امتياز"), emtiyaz);
    }
    if (tarh || kind == EvaluationKind::Naghshe) {
        sayer = new QLineEdit(this);
        limitToColumn(sayer, table_.table, QStringLiteral("sayer"));
        form->addRow(QStringLiteral("توضيحات"), sayer);
    }
    if (tarh || tafsili || kind == EvaluationKind::Naghshe) {
        dat = new JalaliDateEdit(this);
        const QString caption = kind == EvaluationKind::Naghshe ? QStringLiteral("تاريخ ارزيابي") : QStringLiteral("تاريخ");
        dat->setCaption(caption);
        form->addRow(caption, dat);
    }
    if (tarh || tafsili) {
        karshenas = new QLineEdit(this);
        limitToColumn(karshenas, table_.table, QStringLiteral("karshenas"));
        form->addRow(QStringLiteral("کارشناس بررسي کننده"), karshenas);
        auto *box = new QGroupBox(QStringLiteral("کيفيت"), this);
        auto *row = new QHBoxLayout(box);
        // Button ids 0 to 3 follow qualityGrades() order, which is also the order of the four mark
        // columns written by rowValues() and read by entryOfRow().
        keifiyat2 = new QButtonGroup(this);
        for (int g = 0; g < 4; ++g) {
            auto *b = new QRadioButton(studies::qualityGrades()[g], box);
            keifiyat2->addButton(b, g);
            row->addWidget(b);
        }
        form->addRow(box);
    }

    ins_btn = pushButton(QStringLiteral("ثبت"), this, [this] { registerRow(); });
    ins_btn2 = pushButton(tarh ? QStringLiteral("ثبت همه به يکباره1") : QStringLiteral("ثبت همه به يکباره"), this,
                          [this] { registerAll(false); });
    auto *buttons = rowOf({ins_btn, ins_btn2});
    if (tarh) {
        // The second register-all button passes kolOnce, so only the first row of each general
        // item keeps that item's name.
        BitBtn1 = pushButton(QStringLiteral("ثبت همه به يکباره2"), this, [this] { registerAll(true); });
        buttons->addWidget(BitBtn1);
    }
    buttons->addStretch();

    auto *sums = new QHBoxLayout;
    if (table_.scored) {
        emtiyaz_sum = new QLabel(this);
        emtiyaz_top_sum = new QLabel(this);
        sums->addWidget(new QLabel(gis ? QStringLiteral("جمع امتيازات مکتسبه") : QStringLiteral("جمع امتيازات"), this));
        sums->addWidget(emtiyaz_sum);
        sums->addWidget(new QLabel(QStringLiteral("جمع حداکثر امتيازات"), this));
        sums->addWidget(emtiyaz_top_sum);
        sums->addStretch();
    }

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("borvinat_id")});
    if (gis) {
        // F5 re-reads the GIS sums while the grid is left as it is; the shortcut works anywhere in
        // the window.
        Refresh = contextAction(DBGrid1, QStringLiteral("Refresh"), [this] { refreshSum(); });
        Refresh->setShortcut(Qt::Key_F5);
        Refresh->setShortcutContext(Qt::WindowShortcut);
        addAction(Refresh);
    }
    // The guide plan has a single delete and a delete-all; the other kinds have only the single
    // delete.
    N1 = contextAction(DBGrid1, tarh ? QStringLiteral("حذف تکي") : QStringLiteral("حذف"), [this] { deleteRow(); });
    if (tarh)
        N2 = contextAction(DBGrid1, QStringLiteral("حذف همه"), [this] { deleteAll(); });

    columnOf({form, buttons, sums, DBGrid1}, this);

    if (cmt)
        connect(cmt, &QComboBox::currentIndexChanged, this, &EvaluationWindow::itemChosen);
    if (kol) {
        connect(kol, &QComboBox::currentIndexChanged, this, &EvaluationWindow::generalItemChosen);
        connect(joz, &QComboBox::currentIndexChanged, this, &EvaluationWindow::itemChosen);
    }
    // Only the guide plan chains maximum to score steps, score to grade list, and grade list to
    // radio buttons.
    if (tarh) {
        connect(emtiyaz_top, &QLineEdit::textChanged, this, &EvaluationWindow::maximumChanged);
        connect(emtiyaz, &QComboBox::currentTextChanged, this, &EvaluationWindow::scoreChosen);
        // The list index works as a radio id because both are built from qualityGrades() in the
        // same order.
        connect(keifiyat, &QComboBox::currentIndexChanged, this, [this](int grade) { setGrade(grade); });
    }
    // In GIS, Enter in the score field registers the row straight away.
    if (gis)
        connect(emtiyaz->lineEdit(), &QLineEdit::returnPressed, this, &EvaluationWindow::registerRow);
}

// readRights() failing, or giving no rights row, returns false before anything is shown; otherwise
// rights are applied before prepare(), so disabled buttons also block the Enter path.
bool EvaluationWindow::open(qint64 study, int height)
{
    std::optional<PageRights> rights;
    if (!readRights(QStringLiteral("arzyabi"), rights) || !rights)
        return false;
    applyRights(*rights);
    resize(width(), height);
    prepare(study);
    ui().execDialog(*this);
    return true;
}

// BitBtn1 and N2 exist only in the guide plan, so nulls are skipped.
void EvaluationWindow::applyRights(const PageRights &rights)
{
    // Register-all writes rows as register one does.
    for (QPushButton *b : {ins_btn, ins_btn2, BitBtn1})
        if (b)
            b->setEnabled(rights.insert);
    for (QAction *a : {N1, N2})
        if (a)
            a->setEnabled(rights.remove);
}

// The order matters: inputs and grade are cleared first, then fillItems() chooses the first item,
// which loads its maximum into the freshly emptied field.
void EvaluationWindow::prepare(qint64 study)
{
    study_ = study;
    for (QLineEdit *e : {emtiyaz_top, sayer, karshenas})
        if (e)
            e->clear();
    if (emtiyaz)
        emtiyaz->setCurrentText(QString());
    if (dat)
        dat->setDate(QString());
    // Done is the default shown for a new entry.
    if (anjam)
        showStoredValue(anjam, studies::done);
    if (keifiyat)
        showStoredValue(keifiyat, QString());
    setGrade(-1);
    refreshSum();
    fillItems();
    refresh();
    if (kol)
        kol->setFocus();
    else
        cmt->setFocus();
}

void EvaluationWindow::fillItems()
{
    // Items are filled with signals blocked and the index left at -1. Moving the index from -1 to
    // 0 afterwards fires one currentIndexChanged, which loads the sub-items or the maximum of the
    // first item.
    QComboBox *items = kol ? kol : cmt;
    showingDbErrors([&] {
        const QStringList list = studies::catalogueItems(dm().main(), kind_);
        {
            const QSignalBlocker quiet(items);
            items->clear();
            items->addItems(list);
            items->setCurrentIndex(-1);
        }
        items->setCurrentIndex(items->count() > 0 ? 0 : -1);
        // With an empty list the index stays at -1 and no signal fires, so the sub-item list is
        // emptied here directly.
        if (items->count() == 0 && kol)
            generalItemChosen();
    });
}

// The sub-items are filled without signals and left unchosen, so no maximum is loaded until the
// user picks one; the old maximum is cleared at once.
void EvaluationWindow::generalItemChosen()
{
    joz->blockSignals(true);
    joz->clear();
    showingDbErrors([&] {
        if (kol->currentIndex() >= 0)
            joz->addItems(studies::catalogueSubItems(dm().main(), kind_, kol->currentText()));
    });
    joz->setCurrentIndex(-1);
    joz->blockSignals(false);
    emtiyaz_top->clear();
}

// Kinds without a maximum field have nothing to load.
void EvaluationWindow::itemChosen()
{
    if (!emtiyaz_top)
        return;
    QComboBox *item = joz ? joz : cmt;
    if (item->currentIndex() < 0) {
        emtiyaz_top->clear();
        return;
    }
    showingDbErrors([&] {
        emtiyaz_top->setText(kol ? studies::catalogueMaximum(dm().main(), kind_, kol->currentText(), joz->currentText())
                                 : studies::catalogueMaximum(dm().main(), kind_, cmt->currentText()));
    });
}

// An unreadable maximum leaves the score list as it is. A whole maximum from 1 to 5 fills it, for
// example "4" gives 1.5, 2.5, 3, 4. Any other maximum empties the list and the grade.
void EvaluationWindow::maximumChanged()
{
    const std::optional<QStringList> steps = studies::scoreSteps(typedText(emtiyaz_top));
    if (!steps)
        return;
    emtiyaz->blockSignals(true);
    emtiyaz->clear();
    emtiyaz->addItems(*steps);
    emtiyaz->setCurrentIndex(-1);
    emtiyaz->setCurrentText(QString());
    emtiyaz->blockSignals(false);
    if (steps->isEmpty())
        showStoredValue(keifiyat, QString());
}

// With maximum "4" and score "3", the score matches the third step, so the third grade is shown; a
// score matching no step leaves the grade unchanged.
void EvaluationWindow::scoreChosen()
{
    if (const std::optional<QString> g = studies::gradeOfScore(typedText(emtiyaz), typedText(emtiyaz_top)))
        showStoredValue(keifiyat, *g);
}

// Any grade outside 0 to 3, such as the -1 from prepare(), leaves no radio button checked.
void EvaluationWindow::setGrade(int grade)
{
    if (!keifiyat2)
        return;
    if (grade >= 0 && grade < 4) {
        keifiyat2->button(grade)->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    keifiyat2->setExclusive(false);
    for (QAbstractButton *b : keifiyat2->buttons())
        b->setChecked(false);
    keifiyat2->setExclusive(true);
}

// Absent controls read as a null string, which rowValues() stores as an empty text.
studies::EvaluationEntry EvaluationWindow::entry() const
{
    studies::EvaluationEntry e;
    auto read = [](const QWidget *w) { return w ? typedText(w) : QString(); };
    e.cmt = read(cmt);
    e.kol = read(kol);
    e.joz = read(joz);
    e.emtiyaz_top = read(emtiyaz_top);
    e.emtiyaz = read(emtiyaz);
    // Done/not-done comes from the list when one exists, otherwise from whichever radio button is
    // checked, and is empty when neither is.
    e.anjam = anjam ? read(anjam)
              : anjam_shod && anjam_shod->isChecked()     ? studies::done
              : anjam_nashod && anjam_nashod->isChecked() ? studies::notDone
                                                          : QString();
    e.keifiyat = read(keifiyat);
    e.sayer = read(sayer);
    e.dat = read(dat);
    e.karshenas = read(karshenas);
    // checkedId() is -1 when no grade is checked, and rowValues() then writes "0" into all four
    // mark columns.
    e.grade = keifiyat2 ? keifiyat2->checkedId() : -1;
    return e;
}

void EvaluationWindow::refreshSum()
{
    if (!emtiyaz_sum)
        return;
    showingDbErrors([&] {
        const studies::EvaluationSums sums = studies::evaluationSums(dm().main(), kind_, study_);
        emtiyaz_sum->setText(sums.emtiyaz);
        emtiyaz_top_sum->setText(sums.emtiyaz_top);
    });
}

void EvaluationWindow::refresh()
{
    showingDbErrors([&] { DBGrid1->setRows(studies::evaluationRows(dm().main(), kind_, study_)); });
}

// The disabled-button test also covers the GIS Enter shortcut, which calls this method directly.
bool EvaluationWindow::registerRow()
{
    if (!ins_btn->isEnabled() || (dat && !acceptDates({dat})))
        return false;
    studies::EvaluationResult result;
    // A database error has already been shown by showingDbErrors, so the method returns without
    // refreshing.
    if (!showingDbErrors([&] { result = studies::registerEvaluation(dm().main(), kind_, study_, entry()); }))
        return false;
    // A refused entry, whether it has no item, a bad number or is a duplicate, keeps the inputs as
    // typed so they can be corrected; the grid is refreshed because another clerk may have added
    // the row.
    if (result.outcome != studies::EvaluationOutcome::Added) {
        ui().message(result.message);
        refresh();
        return false;
    }
    refreshSum();
    // After a successful register the next item is offered and the score is cleared, ready for the
    // next row.
    offerNext(joz ? joz : cmt);
    if (emtiyaz) {
        emtiyaz->setCurrentText(QString());
        emtiyaz->setFocus();
    } else if (anjam) {
        anjam->setFocus();
    } else {
        keifiyat->setFocus();
    }
    refresh();
    return true;
}

// kolOnce comes only from the guide plan's second button.
bool EvaluationWindow::registerAll(bool kolOnce)
{
    if (!ins_btn2->isEnabled() || (dat && !acceptDates({dat})))
        return false;
    studies::EvaluationResult result;
    if (!showingDbErrors(
            [&] { result = studies::registerAllEvaluations(dm().main(), kind_, study_, entry(), kolOnce); })) {
        refresh();
        return false;
    }
    if (result.outcome != studies::EvaluationOutcome::Added) {
        ui().message(result.message);
        return false;
    }
    // Only GIS refreshes its sums here; the grid is refreshed for every kind.
    if (kind_ == EvaluationKind::Gis) {
        refreshSum();
        emtiyaz->setFocus();
    } else if (anjam) {
        anjam->setFocus();
    } else if (anjam_shod) {
        anjam_shod->setFocus();
    } else {
        keifiyat->setFocus();
    }
    refresh();
    return true;
}

void EvaluationWindow::showEntry(const studies::EvaluationEntry &e)
{
    if (cmt)
        showStoredValue(cmt, e.cmt);
    if (kol) {
        showStoredValue(kol, e.kol);
        showStoredValue(joz, e.joz);
    }
    // After the item, whose choice loads the catalogue's maximum.
    if (emtiyaz_top)
        emtiyaz_top->setText(e.emtiyaz_top);
    if (emtiyaz)
        emtiyaz->setCurrentText(e.emtiyaz);
    if (anjam)
        showStoredValue(anjam, e.anjam);
    if (anjam_shod) {
        // Neither chosen is a state of its own.
        anjam_shod->setAutoExclusive(false);
        anjam_nashod->setAutoExclusive(false);
        anjam_shod->setChecked(e.anjam == studies::done);
        anjam_nashod->setChecked(e.anjam == studies::notDone);
        anjam_shod->setAutoExclusive(true);
        anjam_nashod->setAutoExclusive(true);
    }
    if (keifiyat)
        showStoredValue(keifiyat, e.keifiyat);
    if (sayer)
        sayer->setText(e.sayer);
    if (dat)
        dat->setDate(e.dat);
    if (karshenas)
        karshenas->setText(e.karshenas);
    setGrade(e.grade);
}

// The row goes back into the inputs first, so after deletion its values stay on screen and can be
// registered again.
void EvaluationWindow::deleteRow()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid() || !N1->isEnabled())
        return;
    showEntry(studies::entryOfRow(kind_, DBGrid1->currentRow()));
    // Sums and grid are refreshed only when deleteShowing() returns true.
    if (!deleteShowing([&] { return studies::deleteEvaluation(dm().main(), kind_, id.toLongLong()); }))
        return;
    refreshSum();
    refresh();
}

void EvaluationWindow::deleteAll()
{
    // Nothing is asked when the grid already shows no rows.
    if (!N2 || !N2->isEnabled() || DBGrid1->rowCount() == 0)
        return;
    if (!ui().question(QStringLiteral("همه ارزيابي هاي اين طرح حذف شوند؟")))
        return;
    int deleted = 0;
    if (!showingDbErrors([&] { deleted = studies::deleteAllEvaluations(dm().main(), kind_, study_); }))
        return;
    // Silent when done; the grid listed rows another clerk had already deleted.
    if (deleted == 0)
        reportDelete(false);
    refreshSum();
    refresh();
}

void EvaluationWindow::done(int result)
{
    // The GIS result goes back to the study whenever the window closes; a
    // total that cannot be divided by writes nothing.
    if (kind_ == EvaluationKind::Gis && study_ > 0) {
        try {
            // The percentage is taken from the sums last shown in the labels, not read again from
            // the database.
            studies::writeGisPercentage(dm().main(), study_, {emtiyaz_sum->text(), emtiyaz_top_sum->text()});
        } catch (const DbError &) {
            // Closing is never stopped by the write-back.
        }
    }
    QDialog::done(result);
}

// Each subclass only fixes the kind, the object name and the caption; everything else comes from
// the kind's table description.
borvinat_arzyabi_gis::borvinat_arzyabi_gis()
    : EvaluationWindow(EvaluationKind::Gis, QStringLiteral("borvinat_arzyabi_gis"),
                       QStringLiteral("ارزيابي بانک جي آي اس"))
{
}
borvinat_arzyabi_tarh::borvinat_arzyabi_tarh()
    : EvaluationWindow(EvaluationKind::Tarh, QStringLiteral("borvinat_arzyabi_tarh"), QStringLiteral("ارزيابي طرح هادي"))
{
}
borvinat_arzyabi_tafsili::borvinat_arzyabi_tafsili()
    : EvaluationWindow(EvaluationKind::Tafsili, QStringLiteral("borvinat_arzyabi_tafsili"),
                       QStringLiteral("ارزيابي طرح تفصيلي"))
{
}
borvinat_arzyabi_naghshe::borvinat_arzyabi_naghshe()
    : EvaluationWindow(EvaluationKind::Naghshe, QStringLiteral("borvinat_arzyabi_naghshe"),
                       QStringLiteral("ارزيابي نقشه پايه"))
{
}
borvinat_arzyabi_moshaver::borvinat_arzyabi_moshaver()
    : EvaluationWindow(EvaluationKind::Moshaver, QStringLiteral("borvinat_arzyabi_moshaver"),
                       QStringLiteral("ارزيابي مشاور و عامل چهارم"))
{
}

}  // namespace bv
