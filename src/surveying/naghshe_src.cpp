/*
 * The survey projects browser window. Its constructor builds the filter inputs, the totals labels,
 * the grid's colours and the menus, and wires each action to the survey functions. filters() reads
 * the widgets into survey::NaghsheFilters. listing() turns them into conditions for a first page,
 * a full list fetched later and a deferred counts callback. That callback fills the last_ search
 * state, which exportSystem and the credits report later read. Changes go through the entry window
 * naghshe_ins, whose saved signal re-runs the search.
 */
#include "naghshe_src.h"

#include "attachment_window.h"
#include "attachments.h"
#include "dateedit.h"
#include "dates.h"
#include "dm.h"
#include "dorbin_src.h"
#include "filters.h"
#include "interaction.h"
#include "lookuplists.h"
#include "rowguard.h"
#include "naghshe_ins.h"
#include "naghshe_pic__src.h"
#include "pages.h"
#include "peymankar_list.h"
#include "peymankar_src.h"
#include "villages.h"
#include "widgets.h"
#include "windows.h"
#include "longwork.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>

namespace bv {

naghshe_src::naghshe_src(QWidget *parent)
    : SelectionBrowser(QStringLiteral("naghshe_src"), QStringLiteral("وضعيت نقشه برداري ها روستاها"), parent)
{
    ostan = editableChoice(this);
    city = editableChoice(this);
    rosta = editableChoice(this);
    peymankar = editableChoice(this);
    tamin_loc = editableChoice(this);
    status = editableChoice(this);
    // Only the contract-type choice gets fixed entries here. The other choices are filled from the
    // database in fillChoices.
    prot_typ = editableChoice(this, {QStringLiteral("قرارداد"), QStringLiteral("تفاهمنامه")});
    prot_dat = new QComboBox(this);
    prot_dat->addItems({QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")});
    // No comparison is chosen at first. An index of -1 maps to EndCompare::Any in filters(), so
    // only the presence of an end date is required.
    prot_dat->setCurrentIndex(-1);
    tamin_sal = new QLineEdit(this);
    setDigitsBox(tamin_sal);
    prot_no = new QLineEdit(this);
    setDigitsBox(prot_no);
    // The days default to 15, so ticking the end-date filter targets the date 15 days from today.
    roz = new QLineEdit(QStringLiteral("15"), this);
    prot_dat2 = new JalaliDateEdit(this);
    prot_dat1_1 = new JalaliDateEdit(this);
    prot_dat1_2 = new JalaliDateEdit(this);

    CheckBox11 = filterCheck(QStringLiteral("استان"), {ostan});
    cityList = filterList(QStringLiteral("شهرستان"), city, QStringLiteral("حذف شهرستان"));
    rostaList = filterList(QStringLiteral("روستا"), rosta, QStringLiteral("حذف روستا"));
    peymankarList = filterList(QStringLiteral("پيمانکار"), peymankar, QStringLiteral("حذف"));
    protNoList = filterList(QStringLiteral("شماره قرارداد"), prot_no, QStringLiteral("حذف"));
    locList = filterList(QStringLiteral("محل تامين اعتبار"), tamin_loc, QStringLiteral("حذف"));
    CheckBox5 = filterCheck(QStringLiteral("سال تامين اعتبار"), {tamin_sal});
    // Ticked, the focus goes to the days, which stand between the date and the comparison.
    CheckBox6 = new FilterCheck(QStringLiteral("تاريخ خاتمه قرارداد"), {roz, prot_dat2, prot_dat}, this);
    filter(CheckBox6, {prot_dat2, roz, prot_dat});
    CheckBox8 = filterCheck(QStringLiteral("تاريخ قرارداد"), {prot_dat1_1, prot_dat1_2});
    CheckBox9 = filterCheck(QStringLiteral("وضعيت پرداخت"), {status});
    CheckBox10 = filterCheck(QStringLiteral("نوع قرارداد"), {prot_typ});
    searchOnEnter({tamin_sal, prot_no, city, rosta, peymankar});
    useSelection();
    emptiedOnOpening({ostan, city, rosta, peymankar, tamin_loc, status, prot_typ, prot_no, tamin_sal});
    // The county choices are recomputed from the typed province, and the village choices from both
    // the province and the county. Narrowing the province therefore narrows both lists.
    choicesFollow(ostan, city, [this](const Db &db) {
        return villageChoices(db, VillageLevel::County, {.ostan = typedText(ostan)});
    });
    choicesFollow(city, rosta, [this](const Db &db) {
        return villageChoices(db, VillageLevel::Village, {.ostan = typedText(ostan), .city = typedText(city)});
    });
    countCaption(QStringLiteral("تعداد کل طرح ها:"));
    cnt_green1 = total(QStringLiteral("تعداد طرح هاي نهايي شده:"));
    prot_mablagh = total(QStringLiteral("مبلغ قرارداد"));
    pardakhti = total(QStringLiteral("مبلغ وضعيت"));

    DBGrid1->setHeadings(survey::gridHeadings());
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    DBGrid1->setMoneyColumns(survey::gridMoneyColumns());
    DBGrid1->setPercentColumns(survey::gridPercentColumns());
    // The colour comes from survey::rowShade on each row's credit year and pic_count. The normal
    // shade returns an invalid colour, which leaves the row with its default look.
    DBGrid1->setRowColour([](const ListRows &rows, int row) {
        switch (survey::rowShade(rows.value(row, QStringLiteral("tamin_sal")).toString(),
                                 rows.value(row, QStringLiteral("pic_count")).toInt())) {
        case survey::RowShade::Green: return QColor(Qt::green);
        case survey::RowShade::Yellow: return QColor(Qt::yellow);
        case survey::RowShade::Normal: break;
        }
        return QColor();
    });
    N33 = contextItem(QStringLiteral("انتساب يک پيمانکار به تمام موارد اين ليست"), [this] { assignContractorToAll(); });
    N37 = contextItem(QStringLiteral("انتساب يک ضميمه به تمام موارد اين ليست"), [this] { attachToAll(); });
    N34 = contextItem(QStringLiteral("انتقال به بخش مطالعات"), [this] { transferToStudies(); });
    N62 = contextItem(QStringLiteral("افزودن شهرستان و روستا کل ليست به جستجو"), [this] { addListedPlaces(); });

    N1 = item(QStringLiteral("ثبت"), Needs::Insert, [this] { registerProject(); });
    N2 = item(QStringLiteral("ويرايش"), Needs::Edit, [this] { editProject(); });
    N3 = item(QStringLiteral("حذف"), Needs::Remove, [this] { deleteProject(); });
    N7 = item(QStringLiteral("ضمائم"), Needs::View, [this] { attachments(); });
    buildFormsMenu();
    QMenu *reports = menu(QStringLiteral("گزارشات"), Needs::View);
    N15 = reports->menuAction();
    N16 = item(QStringLiteral("وب"), Needs::Always,
               [this] { exportHtml(QDir::temp().filePath(QStringLiteral("Tarvesholan.htm"))); }, reports);
    N17 = item(QStringLiteral("اکسل جامع"), Needs::Always, [this] { exportComprehensive(); }, reports);
    N53 = item(QStringLiteral("اکسل سامانه"), Needs::Always, [this] { exportSystem(); }, reports);
    // This menu item only opens the attachment search window and takes nothing from this browser's
    // search.
    N26 = item(QStringLiteral("جستجو و ذخيره ضمائم"), Needs::Always, [] { windows::get<naghshe_pic__src>().open(); },
               reports);
    N46 = item(QStringLiteral("چک ليست ضمائم"), Needs::Always, [this] { exportChecklist(); }, reports);
    // The credits report reads the last search's filters and totals. When no report is attached, a
    // not-available message is shown instead.
    N41 = item(QStringLiteral("اعتبارات"), Needs::Always, [this] {
        if (creditsReport)
            creditsReport(lastSearch());
        else
            ui().message(pages::notAvailableMessage);
    }, reports);
    N45 = item(QStringLiteral("مستندات"), Needs::View,
               [] { openAttachments(attachment::naghshe_mostanadat(), {}); });
    N38 = item(QStringLiteral("پيمانکاران"), Needs::Always, [this] { contractors(); });
    N47 = item(QStringLiteral("دوربين"), Needs::Always, [this] { windows::get<dorbin_src>().open(size()); });
    N39 = item(QStringLiteral("+"), Needs::Always, [this] { fontBigger(1); });
    N40 = item(QStringLiteral("_"), Needs::Always, [this] { fontBigger(-1); });
    N6 = closeItem(QStringLiteral("خروج"));

    // The target is recomputed on ticking, so a stale date from an earlier day is not used.
    // Unticking leaves the date as it was.
    connect(CheckBox6, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        recomputeTarget();
        roz->setFocus();
    });
    // Each edit of the days moves the end date. Text that is not a whole number of at least 0 sets
    // the date back to today.
    connect(roz, &QLineEdit::textChanged, this, &naghshe_src::recomputeTarget);
    doubleClickAdds(rostaList, QStringLiteral("rosta"));
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] {
        QToolTip::showText(DBGrid1->mapToGlobal(DBGrid1->rect().center()),
                           QStringLiteral("توضيحات") + QLatin1Char('\n')
                               + DBGrid1->currentValue(QStringLiteral("cmt")).toString(),
                           DBGrid1);
    });
    // A save in the entry window re-runs the search, keeping the browser's place.
    connect(&windows::get<naghshe_ins>(), &naghshe_ins::saved, this, &naghshe_src::searchKeeping);
}

void naghshe_src::fillChoices(const Db &db)
{
    // The province and contractor choices come from the registry and from stored projects. The
    // status and credit-source choices come from the lookup lists.
    refillChoices(ostan, villageChoices(db, VillageLevel::Province));
    refillChoices(status, lookupItemsSorted(db, QStringLiteral("وضعيت پرداخت")));
    refillChoices(tamin_loc, lookupItemsSorted(db, QStringLiteral("محل تامين اعتبار")));
    refillChoices(peymankar, survey::projectContractorNames(db));
}

void naghshe_src::recomputeTarget()
{
    prot_dat2->setDate(survey::contractEndTarget(jalaliToday(), typedText(roz)));
}

survey::NaghsheFilters naghshe_src::filters() const
{
    survey::NaghsheFilters f;
    f.ostan = CheckBox11->entry();
    f.city = cityList->entries();
    f.rosta = rostaList->entries();
    f.peymankar = peymankarList->entries();
    f.prot_no = protNoList->entries();
    f.tamin_loc = locList->entries();
    f.tamin_sal = CheckBox5->entry();
    if (CheckBox6->active()) {
        // The index order follows the combo's items ">", "=", "<". These map to ending before the
        // target (after today), ending on it, and ending after it.
        static const survey::EndCompare byIndex[] = {survey::EndCompare::Before, survey::EndCompare::On,
                                                     survey::EndCompare::After};
        const int i = prot_dat->currentIndex();
        f.contractEnd = survey::ContractEnd{prot_dat2->date(), i < 0 ? survey::EndCompare::Any : byIndex[i],
                                            jalaliToday()};
    }
    if (CheckBox8->active())
        f.contractDates = std::pair{prot_dat1_1->date(), prot_dat1_2->date()};
    f.status = CheckBox9->entry();
    f.prot_typ = CheckBox10->entry();
    f.selection = shownSelection();
    return f;
}

std::optional<Listing> naghshe_src::listing(const Db &db)
{
    // A half-typed date would compare as text and list the wrong projects.
    if ((CheckBox6->active() && !acceptDates({prot_dat2}))
        || (CheckBox8->active() && !acceptDates({prot_dat1_1, prot_dat1_2})))
        return std::nullopt;
    survey::NaghsheSearchState state;
    state.filters = filters();
    const Conditions c = survey::naghsheConditions(db.dialect(), state.filters, session());
    // The first screen is read right away. The full list is fetched only when its callback runs,
    // and then always from the main database with a copy of the same conditions.
    Listing found{0, survey::naghsheListPage(db, c, firstScreenRows),
                  [c] { return survey::naghsheList(dm().main(), c); }};
    // The totals and the finalised count follow the first screen.
    last_ = state;
    for (QLabel *label : {cnt_green1, prot_mablagh, pardakhti})
        label->clear();
    // The callback computes the totals and the finalised count with the same conditions, stores
    // them in last_, and returns the project count for the count caption.
    found.counts = [this, c](const Db &db) {
        last_.totals = survey::naghsheTotals(db, c);
        last_.finalised = survey::finalisedCount(db, c);
        cnt_green1->setText(QString::number(last_.finalised));
        prot_mablagh->setText(last_.totals.contractSum.grouped());
        pardakhti->setText(last_.totals.feeSum.grouped());
        return last_.totals.count;
    };
    return found;
}

void naghshe_src::registerProject()
{
    enterNew<naghshe_ins>();
}

void naghshe_src::editProject()
{
    editCurrentRow<naghshe_ins>();
}

void naghshe_src::deleteProject()
{
    // Delete confirmation and refresh are left to deleteCurrent. The deletion returns false when
    // the row was already gone.
    deleteCurrent({}, [](const Db &db, qint64 id) { return survey::deleteProject(db, id, session().karbar); });
}

void naghshe_src::attachments()
{
    attachmentsOfCurrent(attachment::naghshe_pic(), {});
}

void naghshe_src::attachToAll()
{
    attachToAllListed(attachment::naghshe_pic(), QStringLiteral("naghshe"));
}

void naghshe_src::assignContractorToAll()
{
    contractorForAllListed(
        QStringLiteral("naghshe"),
        []() -> std::optional<PickedContractor> {
            // A contractor of neither kind has no name to give the projects.
            std::optional<PickedContractor> picked = windows::get<peymankar_list>().pick();
            // A contractor with no name is dropped, as if nothing had been picked.
            return picked && picked->name ? picked : std::nullopt;
        },
        [](const Db &db, const QList<qint64> &ids, const PickedContractor &picked) {
            return survey::assignContractor(db, ids, picked.id, *picked.name);
        });
}

void naghshe_src::addListedPlaces()
{
    // When the grid has no listed rows to give, the filters are left untouched.
    const std::optional<ResultSet> listed = DBGrid1->listedRows();
    if (!listed)
        return;
    const auto [counties, villages] = survey::listedPlaces(*listed);
    // The county and village filter lists are replaced, not extended, with the places of the
    // listed projects.
    cityList->clear();
    rostaList->clear();
    for (const QString &c : counties)
        cityList->append(c);
    for (const QString &v : villages)
        rostaList->append(v);
}

void naghshe_src::transferToStudies()
{
    // Needs a current project and insert rights on the studies page. Otherwise it returns without
    // a message.
    if (!currentId().isValid() || !allowed(QStringLiteral("borvinat"), &PageRights::insert))
        return;
    const Row project = DBGrid1->currentRow();
    const TypedTexts typed = survey::projectTexts(project);
    QString done;
    showingDbErrors([&] {
        const Db &db = dm().main();
        // The question is asked only for a match found before the transfer's transaction.
        // survey::transferToStudies decides again under its locks, so a study registered meanwhile
        // is refreshed without a question.
        if (const std::optional<survey::MatchingStudy> study = survey::matchingStudy(db, typed)) {
            if (!ui().question(QStringLiteral("هشدار! شهرستان و روستا و نام مشاور طرح و نقشه تکراري است. آيا مي خواهيد "
                                              "اطلاعات جديد بروز شود؟ کد آبادي ")
                               + study->cod))
                return;
        }
        switch (survey::transferToStudies(db, currentId().toLongLong(), session().karbar)) {
        case survey::TransferOutcome::Refreshed: done = QStringLiteral("بروز رساني انجام شد"); break;
        case survey::TransferOutcome::Added: done = QStringLiteral("نقشه در بخش مطالعات نيز ثبت شد"); break;
        case survey::TransferOutcome::ProjectGone: done = alreadyDeletedMessage; break;
        }
    });
    // `done` stays empty when the user declines the update or a database error was shown, so no
    // second message appears.
    if (!done.isEmpty())
        ui().message(done);
}

void naghshe_src::contractors()
{
    peymankar_src &browser = windows::get<peymankar_src>();
    // The contractors browser is sized 30 and 50 pixels smaller than this window before it opens.
    browser.resize(width() - 30, height() - 50);
    browser.openChecked();
}

void naghshe_src::exportComprehensive()
{
    exportListed(survey::comprehensiveHeadings());
}

void naghshe_src::exportSystem()
{
    showingDbErrors([this] {
        // The system export reads last_.filters, the last search that was run, not the widgets as
        // they stand now. It also reapplies the user's county scope.
        exportListShowingProgress(survey::systemExport(dm().main(), last_.filters, session()),
                                  survey::systemHeadings(), this);
    });
}

bool naghshe_src::exportHtml(const QString &path)
{
    // The HTML list is written to a fixed file name in the temporary directory, so each export
    // overwrites the previous one.
    return exportListedHtml(path, survey::htmlTitle, survey::htmlHeadings());
}

void naghshe_src::exportChecklist()
{
    exportAttachmentChecklist(survey::checklistSource(), {});
}

void naghshe_src::programDocuments()
{
    // Saved where the user says and kept, as the agreement documents are.
    showingDbErrors([] { survey::openAgreementDocument(dm().main(), QStringLiteral("مدارک اوراق نقشه برداري")); });
}

}  // namespace bv
