/*
 * Builds the studies browser window on top of SelectionBrowser. The constructor creates the filter
 * boxes and their checks, sets up the grid's titles, hidden columns and row colours, and wires the
 * menu items, which act on the current row or on every listed row. filters() collects the checked
 * filters and any handed-over selection, and listing() turns them into conditions. listing()
 * returns the first screen, a loader for the full list and a deferred count; that count also fills
 * the contract total and the remembered last search, which the credits report reads. A save in the
 * study entry window reruns the search while keeping the current row.
 */
#include "borvinat_src.h"

#include "attachment_window.h"
#include "attachments.h"
#include "borvinat_arzyabi.h"
#include "borvinat_barnameha.h"
#include "borvinat_ins.h"
#include "borvinat_pic__src.h"
#include "dm.h"
#include "ExcelImport.h"
#include "fillsteps.h"
#include "filters.h"
#include "interaction.h"
#include "jalasat.h"
#include "jalasat_src.h"
#include "lookuplists.h"
#include "m_shakhes.h"
#include "pages.h"
#include "peymankaran_list.h"
#include "peymankaran_src.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

namespace bv {

borvinat_src::borvinat_src(QWidget *parent)
    : SelectionBrowser(QStringLiteral("borvinat_src"), QStringLiteral("مطالعات"), parent)
{
    ostan = editableChoice(this);
    city = editableChoice(this);
    rosta = editableChoice(this);
    tarh_typ = editableChoice(this);
    etebar_sal = new QLineEdit(this);
    setDigitsBox(etebar_sal);
    moshaver_prot_no = new QLineEdit(this);
    tarh_moshaver_name = new QLineEdit(this);
    amel4 = new QLineEdit(this);
    // filters() reads these checks, not the boxes, so a check decides whether its filter is set at
    // all. City and village take lists through filterList; the others take a single entry.
    CheckBox11 = filterCheck(QStringLiteral("استان"), {ostan});
    CheckBox1 = filterList(QStringLiteral("شهرستان"), city, QStringLiteral("حذف شهرستان"));
    CheckBox2 = filterList(QStringLiteral("روستا"), rosta, QStringLiteral("حذف روستا"));
    CheckBox5 = filterCheck(QStringLiteral("سال اعتبار"), {etebar_sal});
    CheckBox3 = filterCheck(QStringLiteral("شماره قرارداد"), {moshaver_prot_no});
    CheckBox4 = filterCheck(QStringLiteral("نام مشاور تهيه طرح"), {tarh_moshaver_name});
    CheckBox6 = filterCheck(QStringLiteral("نوع طرح"), {tarh_typ});
    CheckBox7 = filterCheck(QStringLiteral("عامل چهارم"), {amel4});
    searchOnEnter({etebar_sal, moshaver_prot_no, tarh_moshaver_name, tarh_typ});
    prot_mablagh = total(QStringLiteral("مبلغ قرارداد(ميليون ريال)"));
    useSelection();
    emptiedOnOpening({ostan, city, rosta, moshaver_prot_no, tarh_moshaver_name, etebar_sal, amel4});
    // As large as the main window the menu was used from.
    sizedFromOpener();
    // The county choices depend on the province typed, and the village choices depend on both the
    // province and the county typed, so changing a higher box narrows the box below it.
    choicesFollow(ostan, city, [this](const Db &db) {
        return villageChoices(db, VillageLevel::County, {.ostan = typedText(ostan)});
    });
    choicesFollow(city, rosta, [this](const Db &db) {
        return villageChoices(db, VillageLevel::Village, {.ostan = typedText(ostan), .city = typedText(city)});
    });
    doubleClickAdds(CheckBox2, QStringLiteral("rosta"));

    DBGrid1->setHeadings(studies::gridHeadings());
    // The list query still selects both hidden columns; the grid only keeps them out of view.
    DBGrid1->setHiddenColumns({QStringLiteral("id"), QStringLiteral("arzyabi_emtiyaz")});
    DBGrid1->setTitleColours({{QStringLiteral("status"), QColor(Qt::yellow)}, {QStringLiteral("pic_count"), QColor(Qt::yellow)}});
    DBGrid1->setMoneyColumns({QStringLiteral("prot_mablagh"), QStringLiteral("prot_mablagh_binofoz")});
    // pic_count is NULL for a study without attachments, and a null QVariant gives 0 from toInt,
    // so such rows get the default colour.
    DBGrid1->setRowColour([](const ListRows &rows, int row) {
        switch (studies::rowShade(rows.value(row, QStringLiteral("pic_count")).toInt())) {
        case studies::RowShade::Yellow: return QColor(Qt::yellow);
        case studies::RowShade::Aqua: return QColor(Qt::cyan);
        case studies::RowShade::Normal: break;
        }
        return QColor();
    });
    N42 = contextItem(QStringLiteral("انتساب يک پيمانکار به تمام موارد اين ليست"), [this] { assignContractorToAll(); });
    N47 = contextItem(QStringLiteral("انتساب يک ضميمه به تمام موارد اين ليست"), [this] { attachToAll(); });
    N51 = contextItem(QStringLiteral("ثبت مجدد در يک سال جديد"), [this] { copyToNewYear(); });

    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { registerStudy(); });
    N2 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editStudy(); });
    N3 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteStudy(); });
    QMenu *evaluation = menu(QStringLiteral("ارزيابي"), Needs::View);
    N23 = evaluation->menuAction();
    GIS2 = item(QStringLiteral("GIS"), Needs::Always, [this] { evaluate<borvinat_arzyabi_gis>(); }, evaluation);
    N24 = item(QStringLiteral("طرح هادي"), Needs::Always, [this] { evaluate<borvinat_arzyabi_tarh>(); }, evaluation);
    N50 = item(QStringLiteral("طرح تفصيلي"), Needs::Always, [this] { evaluate<borvinat_arzyabi_tafsili>(); }, evaluation);
    N25 = item(QStringLiteral("نقشه پايه"), Needs::Always, [this] { evaluate<borvinat_arzyabi_naghshe>(); }, evaluation);
    N26 = item(QStringLiteral("مشاور و عامل چهارم"), Needs::Always, [this] { evaluate<borvinat_arzyabi_moshaver>(); },
               evaluation);
    N39 = item(QStringLiteral("برنامه/پروژه هاي دستگاه هاي مجري"), Needs::Always, [this] { programmes(); }, evaluation);
    N48 = item(QStringLiteral("شاخص ها"), Needs::Always, [this] { indicators(); }, evaluation);
    N45 = item(QStringLiteral("ضمائم"), Needs::View, [this] { attachments(); });
    buildFormsMenu();
    QMenu *reports = menu(QStringLiteral("گزارشات"));
    N15 = reports->menuAction();
    N16 = item(QStringLiteral("وب"), Needs::Always,
               [this] { exportHtml(QDir::temp().filePath(QStringLiteral("Tarvesholan.htm"))); }, reports);
    N17 = item(QStringLiteral("اکسل"), Needs::Always, [this] { exportListed(studies::exportHeadings()); }, reports);
    // The credits report is an optional callback. When none is set, the item shows a not-available
    // message instead of doing nothing.
    N46 = item(QStringLiteral("اعتبارات"), Needs::Always, [this] {
        if (creditsReport)
            creditsReport(lastSearch());
        else
            ui().message(pages::notAvailableMessage);
    }, reports);
    N64 = item(QStringLiteral("جستجو و ذخيره ضمائم"), Needs::Always, [] { windows::get<borvinat_pic__src>().open(); },
               reports);
    N53 = item(QStringLiteral("چک ليست ضمائم-اکسل"), Needs::Always, [this] { exportChecklist(); }, reports);
    ImportFromExcel1 = item(QStringLiteral("Import From Excel"), Needs::Always, [this] { report::importFromExcel(width()); },
                            reports);
    N52 = item(QStringLiteral("مستندات"), Needs::Always, [] { openAttachments(attachment::borvinat_mostanadat(), {}); });
    N40 = item(QStringLiteral("مشاوران"), Needs::Always, [] { windows::get<peymankaran_src>().openChecked(); });
    QMenu *meetingsMenu = menu(QStringLiteral("جلسات"));
    N54 = meetingsMenu->menuAction();
    N55 = item(QStringLiteral("ثبت جلسه"), Needs::Always, [this] { meetings(); }, meetingsMenu);
    N56 = item(QStringLiteral("جستجوي جلسات"), Needs::Always, [] {
        jalasat_src &w = windows::get<jalasat_src>();
        w.prepare();
        ui().execDialog(w);
    }, meetingsMenu);
    N6 = closeItem(QStringLiteral("خروج"));

    // After the entry window saves, the search reruns, keeping the saved row as the current one.
    connect(&windows::get<borvinat_ins>(), &borvinat_ins::saved, this, &borvinat_src::searchKeeping);
}

void borvinat_src::fillChoices(const Db &db)
{
    refillChoices(ostan, villageChoices(db, VillageLevel::Province));
    refillChoices(tarh_typ, lookupItemsSorted(db, QStringLiteral("انواع طرح")));
}

studies::BorvinatFilters borvinat_src::filters() const
{
    studies::BorvinatFilters f;
    f.ostan = CheckBox11->entry();
    f.city = CheckBox1->entries();
    f.rosta = CheckBox2->entries();
    f.etebar_sal = CheckBox5->entry();
    f.moshaver_prot_no = CheckBox3->entry();
    f.tarh_moshaver_name = CheckBox4->entry();
    f.tarh_typ = CheckBox6->entry();
    f.amel4 = CheckBox7->entry();
    f.selection = shownSelection();
    return f;
}

std::optional<Listing> borvinat_src::listing(const Db &db)
{
    studies::BorvinatSearchState state;
    state.filters = filters();
    const Conditions c = studies::borvinatConditions(db.dialect(), state.filters, session());
    // The count starts at 0. The full-list loader captures a copy of the conditions and runs later
    // on dm().main(), not on the db passed in.
    Listing found{0, studies::borvinatListPage(db, c, firstScreenRows),
                  [c] { return studies::borvinatList(dm().main(), c); }};
    // The totals follow the first screen.
    last_ = state;
    // The old total is cleared at once, so it is not shown beside a new list while counting is
    // still pending.
    prot_mablagh->clear();
    // Runs after the first screen is shown. It stores the totals in last_, shows the grouped
    // contract sum and returns the count the browser displays.
    found.counts = [this, c](const Db &db) {
        last_.totals = studies::borvinatTotals(db, c);
        prot_mablagh->setText(last_.totals.contractSum.grouped());
        return last_.totals.count;
    };
    return found;
}

void borvinat_src::registerStudy()
{
    enterNew<borvinat_ins>();
}

void borvinat_src::editStudy()
{
    editCurrentRow<borvinat_ins>();
}

void borvinat_src::copyToNewYear()
{
    if (!currentId().isValid())
        return;
    // The rights are read before the window opens. A false return stops without a message here,
    // while a missing right to insert gets the refusal message below.
    std::optional<PageRights> rights;
    if (!readRights(QStringLiteral("borvinat"), rights))
        return;
    if (!rights || !rights->insert) {
        ui().message(QStringLiteral("شما دسترسي ثبت نداريد"));
        return;
    }
    borvinat_ins &entry = windows::get<borvinat_ins>();
    // The entry window is primed with the whole current grid row before being shown modally.
    entry.startCopy(DBGrid1->currentRow());
    ui().execDialog(entry);
}

void borvinat_src::deleteStudy()
{
    // The first callback asks for confirmation with the side-row counts of the study. The second
    // deletes it, logging it under the session's user name.
    deleteCurrent(
        [](const Db &db, qint64 id) { return ui().question(studies::sideRowsWarning(studies::sideRows(db, id))); },
        [](const Db &db, qint64 id) { return studies::deleteStudy(db, id, session().karbar); });
}

void borvinat_src::assignContractorToAll()
{
    contractorForAllListed(
        QStringLiteral("borvinat"), [] { return windows::get<peymankaran_list>().pick(); },
        [](const Db &db, const QList<qint64> &ids, const PickedContractor &picked) {
            return studies::assignContractor(db, ids, picked.id);
        });
}

void borvinat_src::attachments()
{
    attachmentsOfCurrent(attachment::borvinat_pic(), {});
}

void borvinat_src::attachToAll()
{
    attachToAllListed(attachment::borvinat_pic(), QStringLiteral("borvinat"));
}

template <class Window>
void borvinat_src::evaluate()
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    Window &w = windows::get<Window>();
    // A false return from open skips the refresh below. The window's height is tied to this
    // browser's height.
    if (!w.open(id.toLongLong(), height() - 50))
        return;
    // The GIS window wrote its percentage into the study on closing.
    if (w.kind() == studies::EvaluationKind::Gis)
        searchKeeping(id.toLongLong());
}

template <class Window>
void borvinat_src::openForCurrent()
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    Window &w = windows::get<Window>();
    // prepare receives the study id before the modal run, so the window shows that study's rows.
    w.prepare(id.toLongLong());
    ui().execDialog(w);
}

void borvinat_src::meetings()
{
    openForCurrent<jalasat>();
}

void borvinat_src::programmes()
{
    openForCurrent<borvinat_barnameha>();
}

void borvinat_src::indicators()
{
    openForCurrent<m_shakhes>();
}

bool borvinat_src::exportHtml(const QString &path)
{
    // The web export uses the same export titles as the Excel export, not the grid's titles.
    return exportListedHtml(path, studies::htmlTitle, studies::exportHeadings());
}

void borvinat_src::exportChecklist()
{
    exportAttachmentChecklist(studies::checklistSource(), studies::exportHeadings());
}

}  // namespace bv
