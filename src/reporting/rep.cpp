/*
 * The combined report window: one row of village filters above two grids, survey projects over
 * studies, each with a count. prepare resets the filters and runs search. search calls repSearch
 * for the counts and a first screen of each list, and gives each grid a loader for the rest. Each
 * grid's context menu opens a project's attachment by description through viewFirstAttachment, or
 * exports the grid's whole list under the same headings the grid shows.
 */
#include "rep.h"

#include "browsergrid.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "naghshe_search.h"
#include "villages.h"
#include "widgets.h"
#include "yearedit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

using namespace reporting;

namespace {
// These descriptions are matched against the attachment's cmt column. The menu captions can
// differ, for instance the map entry looks up mapPicture and not its caption.
const QString contractPicture = QStringLiteral("تصوير قرارداد");
const QString mapPicture = QStringLiteral("فايل pdf");
const QString proposalPicture = QStringLiteral("تصوير طرح پيشنهادي-pdf");
// One set of money columns serves both grids; a name absent from a grid's headings simply matches
// nothing there.
const QSet<QString> moneyColumns = {QStringLiteral("prot_mablagh"), QStringLiteral("pardakhti"),
                                    QStringLiteral("por_price"), QStringLiteral("khali_price"),
                                    QStringLiteral("tajhiz_mablagh"),
                                    QStringLiteral("prot_mablagh_binofoz")};
}  // namespace

rep::rep(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("rep"));
    setWindowTitle(QStringLiteral("گزارشات"));
    setLayoutDirection(Qt::RightToLeft);

    city = new QComboBox(this);
    city->setEditable(true);
    rosta = new QComboBox(this);
    rosta->setEditable(true);
    tamin_sal = yearEdit(this);
    peymankar = new QLineEdit(this);
    bakhsh = new QLineEdit(this);
    prot_no = new QLineEdit(this);
    setDigitsBox(prot_no);
    dehestan = new QLineEdit(this);
    CheckBox1 = new FilterCheck(QStringLiteral("شهرستان"), {city}, this);
    // The village filter is a list: the combo picks a village, the add and show parts manage the
    // list, and entries() feeds RepFilters.rosta, which matches any of them.
    CheckBox2 = new FilterList(QStringLiteral("روستا"), rosta, QStringLiteral("حذف روستا"), this);
    CheckBox7 = new FilterCheck(QStringLiteral("سال تامين اعتبار"), {tamin_sal}, this);
    CheckBox5 = new FilterCheck(QStringLiteral("مشاور"), {peymankar}, this);
    CheckBox3 = new FilterCheck(QStringLiteral("بخش"), {bakhsh}, this);
    CheckBox6 = new FilterCheck(QStringLiteral("شماره قرارداد"), {prot_no}, this);
    CheckBox4 = new FilterCheck(QStringLiteral("دهستان"), {dehestan}, this);
    BitBtn1 = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
    // The counts read "0" until the first search fills them.
    cnt = new QLabel(QStringLiteral("0"), this);
    cnt2 = new QLabel(QStringLiteral("0"), this);

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(survey::comprehensiveHeadings());
    DBGrid1->setPercentColumns(survey::gridPercentColumns());
    DBGrid2 = new BrowserGrid(this);
    DBGrid2->setHeadings(repStudiesHeadings());
    for (BrowserGrid *g : {DBGrid1, DBGrid2})
        g->setMoneyColumns(moneyColumns);
    N1 = contextAction(DBGrid1, contractPicture, [this] { viewFile(RepList::Survey, contractPicture); });
    N2 = contextAction(DBGrid1, QStringLiteral("تصوير نقشه"), [this] { viewFile(RepList::Survey, mapPicture); });
    N3 = contextAction(DBGrid1, QStringLiteral("خروجي اکسل"), [this] { exportList(RepList::Survey); });
    N4 = contextAction(DBGrid2, contractPicture, [this] { viewFile(RepList::Studies, contractPicture); });
    N5 = contextAction(DBGrid2, QStringLiteral("تصوير طرح پيشنهادي"),
                       [this] { viewFile(RepList::Studies, proposalPicture); });
    N6 = contextAction(DBGrid2, QStringLiteral("خروجي اکسل"), [this] { exportList(RepList::Studies); });

    auto *filtersBox = new QGridLayout;
    int col = 0;
    // Each ordinary filter takes one column, check box in row 0 and input in row 1. The village
    // filter needs rows 0 to 3, so it is placed by hand, and col still advances past it.
    auto place = [&](QWidget *check, QWidget *input) {
        filtersBox->addWidget(check, 0, col);
        filtersBox->addWidget(input, 1, col++);
    };
    place(CheckBox1, city);
    auto *addRow = rowOf({CheckBox2->add, CheckBox2->show});
    filtersBox->addWidget(CheckBox2->check, 0, col);
    filtersBox->addWidget(rosta, 1, col);
    filtersBox->addLayout(addRow, 2, col);
    filtersBox->addWidget(CheckBox2->list, 3, col++);
    place(CheckBox7, tamin_sal);
    place(CheckBox5, peymankar);
    place(CheckBox3, bakhsh);
    place(CheckBox6, prot_no);
    place(CheckBox4, dehestan);
    // The search button sits on the inputs' row in the column after the last filter.
    filtersBox->addWidget(BitBtn1, 1, col);

    auto counted = [this](const QString &caption, QLabel *count) {
        auto *row = rowOf({new QLabel(caption, this), count, stretch});
        return row;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtersBox);
    layout->addWidget(
        new QLabel(QStringLiteral("توجه: براي مشاهده تصوير قرارداد هر روستا بر روي آن کليک راست نماييد"), this));
    layout->addLayout(counted(QStringLiteral("نقشه برداري:"), cnt));
    layout->addWidget(DBGrid1);
    layout->addLayout(counted(QStringLiteral("مطالعات:"), cnt2));
    layout->addWidget(DBGrid2);
}

void rep::prepare()
{
    // The village filter's check box is unchecked with the others, but the villages already added
    // to its list are not cleared here.
    for (FilterCheck *check : {CheckBox1, CheckBox7, CheckBox5, CheckBox3, CheckBox6, CheckBox4, CheckBox2->check})
        check->setChecked(false);
    for (QLineEdit *e : {tamin_sal, peymankar, bakhsh, prot_no, dehestan})
        e->clear();
    showingDbErrors([&] { refillChoices(city, villageChoices(dm().main(), VillageLevel::County)); });
    // A county clerk's county is fixed: shown, and not to be changed.
    const bool countyClerk = session().level == QStringLiteral("city");
    showStoredValue(city, countyClerk ? session().karbar : QString());
    CheckBox1->setEnabled(!countyClerk);
    // Searching on opening shows every list within the user's reach before any filter is set.
    search();
}

RepFilters rep::filters() const
{
    RepFilters f;
    f.city = CheckBox1->entry();
    f.rosta = CheckBox2->entries();
    f.tamin_sal = CheckBox7->entry();
    f.peymankar = CheckBox5->entry();
    f.bakhsh = CheckBox3->entry();
    f.prot_no = CheckBox6->entry();
    f.dehestan = CheckBox4->entry();
    return f;
}

void rep::search()
{
    showingDbErrors([&] {
        const RepFilters f = filters();
        // The counts cover every matching row while the rows stop at firstScreenRows. With 950
        // matching survey projects, cnt shows 950 and DBGrid1 starts with 200 rows.
        RepResult r = repSearch(dm().main(), f, session(), firstScreenRows);
        cnt->setText(QString::number(r.surveyCount));
        cnt2->setText(QString::number(r.studiesCount));
        // Each list's rest when idle, or first when an action needs it.
        const auto rest = [f, user = session()](RepList list) {
            // dm().main() is looked up when the loader runs, not when it is made.
            return [f, user, list] { return repList(dm().main(), list, f, user); };
        };
        DBGrid1->setFirstScreen(std::move(r.survey), r.surveyCount, rest(RepList::Survey));
        DBGrid2->setFirstScreen(std::move(r.studies), r.studiesCount, rest(RepList::Studies));
    });
}

void rep::viewFile(RepList list, const QString &description)
{
    const BrowserGrid *grid = list == RepList::Survey ? DBGrid1 : DBGrid2;
    // An invalid id means the grid has no current row, and nothing is opened.
    const QVariant id = grid->currentId();
    if (!id.isValid())
        return;
    const AttachmentTable &table =
        list == RepList::Survey ? attachment::naghshe_pic() : attachment::borvinat_pic();
    // A database error reports the same impossibleMessage as a failed opening; other exceptions
    // pass through.
    try {
        switch (viewFirstAttachment(dm().main(), table, id.toLongLong(), description)) {
        case ViewOutcome::Missing: ui().message(missingMessage); break;
        case ViewOutcome::Failed: ui().message(impossibleMessage, MessageKind::Error); break;
        case ViewOutcome::Opened: break;
        }
    } catch (const DbError &) {
        ui().message(impossibleMessage, MessageKind::Error);
    }
}

void rep::exportList(RepList list)
{
    if (list == RepList::Survey)
        DBGrid1->exportList(survey::comprehensiveHeadings());
    else
        DBGrid2->exportList(repStudiesHeadings());
}

}  // namespace bv
