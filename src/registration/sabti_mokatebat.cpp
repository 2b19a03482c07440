/*
 * Dialog for the letters of registration jobs: an entry row that adds a letter to the job given to
 * load(), a search row whose ticked filters look through the letters of all jobs, and a grid that
 * shows either the job's letters or the last search. `searched_` records which of the two the grid
 * shows, and refresh() reruns that one after a deletion. load() must run before the dialog is
 * used, since adding and listing both use the job it stores. The grid's context menu opens a
 * letter's attachments, deletes a letter, or saves the attachments of every listed letter.
 */
#include "sabti_mokatebat.h"

#include "attachment_window.h"
#include "attachments.h"
#include "browsergrid.h"
#include "dateedit.h"
#include "dm.h"
#include "entryform.h"
#include "filters.h"
#include "interaction.h"
#include "lookuplists.h"
#include "sabt_job.h"
#include "sabti_correspondence.h"
#include "session.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {
// Name of the lookup list whose sorted items load() puts into both party boxes.
const QString parties = QStringLiteral("طرف هاي مکاتبه ثبتي");
// The two items of both kind boxes; load() sets each box to index -1, so neither shows a kind
// until one is chosen.
const QStringList kinds = {QStringLiteral("وارده"), QStringLiteral("صادره")};
const QString dateCaption = QStringLiteral("تاريخ نامه");
}  // namespace

sabti_mokatebat::sabti_mokatebat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sabti_mokatebat"));
    setWindowTitle(QStringLiteral("مکاتبات ثبتي"));
    setLayoutDirection(Qt::RightToLeft);

    // Built by one lambda so that the entry and search kind boxes always hold the same items.
    auto kindBox = [this] {
        auto *c = new QComboBox(this);
        c->addItems(kinds);
        return c;
    };
    paper_no = new QLineEdit(this);
    setDigitsBox(paper_no);
    paper_dat = new JalaliDateEdit(this);
    paper_dat->setCaption(dateCaption);
    taraf = editableChoice(this);
    typ = kindBox();
    post = new QLineEdit(this);
    mozo = new QLineEdit(this);
    // Only the typed boxes are limited by their `sabti_mokatebat` column; the date box and the
    // kind box are not in this list.
    for (const auto &[box, column] : {std::pair<QWidget *, QString>{paper_no, QStringLiteral("paper_no")},
                                      {taraf, QStringLiteral("taraf")}, {post, QStringLiteral("post")},
                                      {mozo, QStringLiteral("mozo")}})
        limitToColumn(box, QStringLiteral("sabti_mokatebat"), column);
    BitBtn1 = pushButton(QStringLiteral("ثبت"), this, [this] { addLetter(); });

    paper_no2 = new QLineEdit(this);
    paper_dat1 = new JalaliDateEdit(this);
    paper_dat2 = new JalaliDateEdit(this);
    taraf2 = editableChoice(this);
    typ2 = kindBox();
    post2 = new QLineEdit(this);
    mozo2 = new QLineEdit(this);
    // The date filter has two inputs, so search() reads CheckBox2's dates itself instead of taking
    // a single entry() from it.
    CheckBox1 = new FilterCheck(QStringLiteral("شماره نامه"), {paper_no2}, this);
    CheckBox2 = new FilterCheck(dateCaption, {paper_dat1, paper_dat2}, this);
    CheckBox3 = new FilterCheck(QStringLiteral("طرف مکاتبه"), {taraf2}, this);
    CheckBox4 = new FilterCheck(QStringLiteral("نوع نامه"), {typ2}, this);
    CheckBox5 = new FilterCheck(QStringLiteral("نام/پست"), {post2}, this);
    CheckBox6 = new FilterCheck(QStringLiteral("موضوع/چکيده"), {mozo2}, this);
    paper_dat1->setCaption(dateCaption);
    paper_dat2->setCaption(dateCaption);
    BitBtn3 = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
    // typ2 is not in this list, so Enter in the kind box does not start a search.
    onEnter({paper_no2, paper_dat1, paper_dat2, taraf2, post2, mozo2}, this, [this] { search(); });
    cnt = new QLabel(QStringLiteral("0"), this);

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(sabt::letterHeadings());
    // Hidden but still read: `id` through currentId() for attachments and deletion, and `sabti_id`
    // to find the letter's own job.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("sabti_id")});
    N1 = contextAction(DBGrid1, QStringLiteral("ضمائم"), [this] { attachments(); });
    N2 = contextAction(DBGrid1, QStringLiteral("حذف"), [this] { deleteLetter(); });
    N3 = contextAction(DBGrid1, QStringLiteral("ذخيره ضمائم ليست"), [this] { saveListAttachments(); });

    // Captions go on row 0 and inputs on row 1, one column each, with the add button after the
    // last input.
    auto *entry = new QGridLayout;
    int col = 0;
    for (auto [caption, input] : {std::pair<const char *, QWidget *>{"شماره نامه", paper_no},
                                  {"تاريخ نامه", paper_dat}, {"طرف مکاتبه", taraf}, {"نوع نامه", typ},
                                  {"نام/پست", post}, {"موضوع/چکيده", mozo}}) {
        entry->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, col);
        entry->addWidget(input, 1, col++);
    }
    entry->addWidget(BitBtn1, 1, col);
    auto *searchBox = new QGridLayout;
    col = 0;
    // Each check heads its own column with its inputs below it, so the date column gets two rows
    // (from, then to).
    for (auto [check, inputs] : {std::pair<FilterCheck *, QList<QWidget *>>{CheckBox1, {paper_no2}},
                                 {CheckBox2, {paper_dat1, paper_dat2}}, {CheckBox3, {taraf2}}, {CheckBox4, {typ2}},
                                 {CheckBox5, {post2}}, {CheckBox6, {mozo2}}}) {
        searchBox->addWidget(check, 0, col);
        int row = 1;
        for (QWidget *w : inputs)
            searchBox->addWidget(w, row++, col);
        ++col;
    }
    searchBox->addWidget(BitBtn3, 1, col);
    auto *count = rowOf({new QLabel(QStringLiteral("تعداد:"), this), cnt, stretch});
    columnOf({entry, searchBox, count, DBGrid1}, this);
}

// If the party lookup fails, showingDbErrors reports it and both party boxes are left with no
// items.
void sabti_mokatebat::load(qint64 job)
{
    job_ = job;
    for (QLineEdit *e : {paper_no, post, mozo, paper_no2, post2, mozo2})
        e->clear();
    // The entry date is emptied, while both search dates are set to today below.
    paper_dat->setDate(emptyDateMask);
    QStringList choices;
    showingDbErrors([&] { choices = lookupItemsSorted(dm().main(), parties); });
    for (QComboBox *c : {taraf, taraf2}) {
        c->clear();
        c->addItems(choices);
        // Filling an empty combo makes its first item current; clearing the edit text afterwards
        // leaves no party chosen.
        c->setEditText(QString());
    }
    typ->setCurrentIndex(-1);
    typ2->setCurrentIndex(-1);
    paper_dat1->setDate(jalaliToday());
    paper_dat2->setDate(jalaliToday());
    cnt->setText(QStringLiteral("0"));
    showJobLetters();
}

void sabti_mokatebat::openFor(qint64 job)
{
    load(job);
    ui().execDialog(*this);
}

// The flag is cleared before the query, so the grid counts as showing the job's letters even when
// the query fails.
void sabti_mokatebat::showJobLetters()
{
    searched_ = false;
    showingDbErrors([&] { DBGrid1->setRows(sabt::jobLetters(dm().main(), job_)); });
}

// Keeps the grid in the mode it was in; after a deletion during a search, the search is rerun
// rather than switching back to the job's letters.
void sabti_mokatebat::refresh()
{
    if (searched_)
        search();
    else
        showJobLetters();
}

// The first call never accepts a used number; only after the user agrees to the warning is it
// repeated with acceptance. The repeat runs the checks again, so it can still refuse a same letter
// added in between. Whatever the outcome, the grid ends on the job's letters, even when a search
// was being shown.
void sabti_mokatebat::addLetter()
{
    const sabt::LetterTexts letter{typedText(paper_no), paper_dat->date(), typedText(taraf),
                                   typedText(typ),      typedText(post),   typedText(mozo)};
    // A refused date adds nothing, but the job's letters are still listed below.
    if (acceptDates({paper_dat})) {
        showingDbErrors([&] {
            const Db &db = dm().main();
            switch (sabt::addLetter(db, job_, letter, false)) {
            case sabt::LetterAdd::SameLetter: ui().message(sabt::sameLetterMessage); break;
            case sabt::LetterAdd::NumberUsed:
                if (ui().question(sabt::numberUsedQuestion)
                    && sabt::addLetter(db, job_, letter, true) == sabt::LetterAdd::SameLetter)
                    ui().message(sabt::sameLetterMessage);
                break;
            case sabt::LetterAdd::Added: break;
            }
        });
    }
    showJobLetters();
}

void sabti_mokatebat::search()
{
    // The dates are checked only when their filter is ticked; a refused date stops the search
    // without changing the grid.
    if (CheckBox2->active() && !acceptDates({paper_dat1, paper_dat2}))
        return;
    sabt::LetterFilters f;
    f.paper_no = CheckBox1->entry();
    if (CheckBox2->active())
        f.dates = std::pair{paper_dat1->date(), paper_dat2->date()};
    f.taraf = CheckBox3->entry();
    f.typ = CheckBox4->entry();
    f.post = CheckBox5->entry();
    f.mozo = CheckBox6->entry();
    showingDbErrors([&] {
        const Db &db = dm().main();
        // One Conditions object serves both the count and the list, so the count label matches the
        // rows shown.
        const Conditions c = sabt::letterConditions(db.dialect(), f);
        const int count = sabt::letterCount(db, c);
        DBGrid1->setRows(sabt::letterList(db, c));
        cnt->setText(QString::number(count));
        // Set only when the count and the list both succeeded; on an error the grid keeps its
        // previous mode.
        searched_ = true;
    });
}

// Does nothing when the grid has no current row. If reading the letter's job fails, the attachment
// window is not opened.
void sabti_mokatebat::attachments()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    AttachmentContext context;
    context.ownerId = id.toLongLong();
    if (!showingDbErrors([&] {
            // The letter may be another job's, found by a search.
            context.jobCode = sabt::jobRow(dm().main(), DBGrid1->currentValue(QStringLiteral("sabti_id")).toLongLong())
                                  .value(QStringLiteral("cod"))
                                  .toString();
        }))
        return;
    openAttachments(attachment::sabti_mokatebat_pic(), context);
}

// Confirmation asks for the delete password first; then, when the letter has attachments, the user
// must also accept that they stay after the letter is deleted.
void sabti_mokatebat::deleteLetter()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    const Db &db = dm().main();
    const qint64 letter = id.toLongLong();
    const auto confirm = [&] {
        if (!confirmDeletePassword(db))
            return false;
        const int kept = sabt::attachmentsOfLetter(db, letter);
        return kept == 0 || ui().question(sabt::attachmentsStayQuestion(kept));
    };
    // The grid is refreshed only when deleteShowing reports a deletion; sabt::deleteLetter returns
    // false when another clerk deleted the letter first.
    if (deleteShowing([&] { return sabt::deleteLetter(db, letter); }, confirm))
        refresh();
}

void sabti_mokatebat::saveListAttachments()
{
    // The chosen name is split in two: its folder receives the files and its file name is their
    // prefix, e.g. docs/Z gives the folder docs and the prefix Z.
    const QString chosen = ui().saveFileName(QStringLiteral("ذخيره ضمائم ليست"), QStringLiteral("Z"));
    if (chosen.isEmpty())
        return;
    // Without listed rows nothing is saved and no message is shown.
    const std::optional<ResultSet> rows = DBGrid1->listedRows();
    if (!rows)
        return;
    const QFileInfo target(chosen);
    showingDbErrors([&] {
        const sabt::SavedAttachments saved =
            sabt::saveListAttachments(dm().main(), *rows, target.absolutePath(), target.fileName());
        ui().message(sabt::savedMessage(saved));
    });
}

}  // namespace bv
