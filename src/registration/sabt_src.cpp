/*
 * Registration browser window: filter boxes feed filter lists, which become JobFilters, which
 * become one Conditions per search. listing() returns the first page now, plus closures for the
 * full list and the count, each holding its own copy of those conditions. Menu actions work on the
 * grid's current row: its id for edit, delete and letters, and its cod for attachments, documents
 * and contractors. Saves in the job entry window and the contractor entry window re-run search, so
 * the list follows them.
 */
#include "sabt_src.h"

#include "attachment_window.h"
#include "attachments.h"
#include "dm.h"
#include "document.h"
#include "filters.h"
#include "fillsteps.h"
#include "interaction.h"
#include "sabt_agreement.h"
#include "sabt_ins.h"
#include "sabti_mokatebat.h"
#include "sabti_peyman.h"
#include "sabti_peyman_ins.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace bv {

sabt_src::sabt_src(QWidget *parent) : SelectionBrowser(QStringLiteral("sabt_src"), QStringLiteral("ثبتي"), parent)
{
    // The three name filters are editable choice boxes filled by fillChoices. The contract number
    // and year boxes are restricted to digits.
    city = editableChoice(this);
    rosta = editableChoice(this);
    peymankar = editableChoice(this);
    prot_no = new QLineEdit(this);
    setDigitsBox(prot_no);
    tamin_sal = new QLineEdit(this);
    setDigitsBox(tamin_sal);
    // Each filter list collects entries typed into its box, and filters() reads those entries. The
    // year uses a single checked entry instead of a list.
    list_city = filterList(QStringLiteral("شهرستان"), city, QStringLiteral("حذف شهرستان"));
    list_rosta = filterList(QStringLiteral("روستا"), rosta, QStringLiteral("حذف روستا"));
    list_peymankar = filterList(QStringLiteral("پيمانکار"), peymankar, QStringLiteral("حذف"));
    list_prot_no = filterList(QStringLiteral("شماره قرارداد"), prot_no, QStringLiteral("حذف"));
    CheckBox5 = filterCheck(QStringLiteral("سال تامين اعتبار"), {tamin_sal});
    useSelection();
    emptiedOnOpening({city, rosta, peymankar, prot_no, tamin_sal});
    sizedFromOpener();

    // The headings, hidden columns and money columns all name columns of the list query in
    // sabt_search, so the grid's setup and that query must change together.
    DBGrid1->setHeadings(sabt::jobHeadings());
    DBGrid1->setHiddenColumns(sabt::hiddenJobColumns());
    DBGrid1->setMoneyColumns(sabt::jobMoneyColumns());

    // Each action is bound to a lambda that calls the matching method on this window; the Needs
    // value passed with it goes to item().
    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { registerJob(); });
    N2 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editJob(); });
    N3 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteJob(); });
    N4 = item(QStringLiteral("ضمائم"), Needs::Always, [this] { attachments(); });
    QMenu *forms = menu(QStringLiteral("فرم ها"), Needs::View);
    N5 = forms->menuAction();
    QMenu *agreement = menu(QStringLiteral("موافقت نامه"), Needs::Always, forms);
    // One action per agreement page. The template name is captured by value and also set as the
    // action's object name, so each action previews its own template.
    for (const sabt::AgreementPage &page : sabt::agreementPages()) {
        QAction *a = item(page.caption, Needs::Always, [this, name = page.templateName] { showAgreementPage(name); },
                          agreement);
        a->setObjectName(page.templateName);
        agreementItems << a;
    }
    QMenu *reports = menu(QStringLiteral("گزارشات"), Needs::View);
    N6 = reports->menuAction();
    N7 = item(QStringLiteral("اکسل"), Needs::Always, [this] { exportList(); }, reports);
    N8 = item(QStringLiteral("پيمانکاران"), Needs::View, [this] { contractors(); });
    N9 = item(QStringLiteral("مکاتبات"), Needs::Always, [this] { letters(); });
    N10 = item(QStringLiteral("مستندات"), Needs::Always, [this] { documents(); });
    N11 = closeItem(QStringLiteral("خروج"));

    // Double-clicking a row adds that row's village to the village filter list.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { list_rosta->append(DBGrid1->currentValue(QStringLiteral("rosta")).toString()); });
    // A job or contractor written elsewhere shows in the list at once.
    connect(&windows::get<sabt_ins>(), &sabt_ins::registered, this, &sabt_src::search);
    connect(&windows::get<sabti_peyman_ins>(), &sabti_peyman_ins::saved, this, &sabt_src::search);
}

void sabt_src::fillChoices(const Db &db)
{
    // The county and village choices come from the villages table; the contractor choices come
    // from sabti_peyman companies and family names.
    refillChoices(city, villageChoices(db, VillageLevel::County));
    refillChoices(rosta, villageChoices(db, VillageLevel::Village));
    refillChoices(peymankar, sabt::contractorItems(db));
}

sabt::JobFilters sabt_src::filters() const
{
    sabt::JobFilters f;
    // filters() takes the four lists' entries as they stand. Per the JobFilters rules, a list that
    // is set but empty matches nothing.
    f.city = list_city->entries();
    f.rosta = list_rosta->entries();
    f.peymankar = list_peymankar->entries();
    f.prot_no = list_prot_no->entries();
    f.tamin_sal = CheckBox5->entry();
    f.selection = shownSelection();
    return f;
}

std::optional<Listing> sabt_src::listing(const Db &db)
{
    const Conditions c = sabt::jobConditions(db.dialect(), filters());
    // The first page is read from the db passed in, while the full-list closure reads from
    // dm().main(). Both closures copy c, so later filter edits do not change them.
    return Listing{0, sabt::jobListPage(db, c, firstScreenRows), [c] { return sabt::jobList(dm().main(), c); },
                   [c](const Db &db) { return qint64(sabt::jobCount(db, c)); }};
}

QString sabt_src::currentCode() const
{
    return DBGrid1->currentValue(QStringLiteral("cod")).toString();
}

void sabt_src::registerJob()
{
    // Opens the job entry window for a new job through enterNew.
    enterNew<sabt_ins>();
}

void sabt_src::editJob()
{
    sabt_ins &entry = windows::get<sabt_ins>();
    const qint64 id = currentId().toLongLong();
    // The list follows the edit and keeps the row edited.
    if (editCurrent(entry, [&] { return entry.startEdit(id); }))
        searchKeeping(id);
}

void sabt_src::deleteJob()
{
    // The first lambda decides whether to go ahead, and the second performs the logged delete as
    // the session user.
    deleteCurrent(
        [](const Db &db, qint64 id) {
            // The question only when the job has letters that would stay.
            const int letters = sabt::lettersOfJob(db, id);
            // A job with no letters is deleted without asking. Otherwise the user confirms that
            // the letters will remain.
            return letters == 0 || ui().question(sabt::lettersStayQuestion(letters));
        },
        [](const Db &db, qint64 id) { return sabt::deleteJob(db, id, session().karbar); });
}

void sabt_src::attachments()
{
    AttachmentContext context;
    // Attachments are looked up through the current row's cod, not its id.
    context.jobCode = currentCode();
    attachmentsOfCurrent(attachment::sabti_pic(), context);
}

void sabt_src::documents()
{
    AttachmentContext context;
    context.jobCode = currentCode();
    // Same context as attachments(), but for the documents store, opened through openAttachments.
    openAttachments(attachment::sabti_mostanadat(), context);
}

void sabt_src::contractors()
{
    // The contractor browser is opened with the current job's cod.
    windows::get<sabti_peyman>().browse(currentCode());
}

void sabt_src::letters()
{
    const QVariant id = currentId();
    // With no current row, the id is invalid and nothing opens.
    if (id.isValid())
        windows::get<sabti_mokatebat>().openFor(id.toLongLong());
}

void sabt_src::exportList()
{
    // The spreadsheet uses the export headings; other columns keep their column names.
    exportListed(sabt::jobExportHeadings());
}

void sabt_src::showAgreementPage(const QString &templateName)
{
    // Loads the template, keys it to the grid's current row and previews it, all inside runFill.
    report::runFill([&] {
        report::Document page = report::Document::load(templateName);
        page.setRecordKeyFrom(DBGrid1->currentRow());
        page.preview();
    });
}

}  // namespace bv
