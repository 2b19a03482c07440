/*
 * The log dialog builds five filter checks over its inputs. search() turns the active ones into a
 * LogFilter, runs searchLog on the main connection and lists the result in the grid, and the count
 * label is then set from the grid. Enter in any input runs the same search as the search button,
 * and the tool button exports the listed rows under their own headings.
 */
#include "log.h"

#include "activitylog.h"
#include "browsergrid.h"
#include "dateedit.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace bv {

namespace {
const Headings gridHeadings = {
    {"karbar", QStringLiteral("نام کاربر")},
    {"ip", QStringLiteral("IP")},
    {"computer_name", QStringLiteral("نام کامپيوتر")},
    {"saat", QStringLiteral("ساعت")},
    {"tarikh", QStringLiteral("تاريخ")},
    {"cmt", QStringLiteral("شرح عمليات")},
    {"saat_sys", QStringLiteral("تاريخ و ساعت سرور")},
};

// The export headings add the id column that the grid hides, so an exported sheet carries each
// row's key.
const Headings exportHeadings = {
    {"id", QStringLiteral("شناسه")},
    {"karbar", QStringLiteral("نام کاربري")},
    {"ip", QStringLiteral("آي پي")},
    {"computer_name", QStringLiteral("نام کامپيوتر")},
    {"saat", QStringLiteral("ساعت")},
    {"tarikh", QStringLiteral("تاريخ")},
    {"cmt", QStringLiteral("شرح عمليات")},
    {"saat_sys", QStringLiteral("ساعت سرور")},
};
}  // namespace

log::log(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("log"));
    setWindowTitle(QStringLiteral("لاگ"));
    setModal(true);

    karbar = new QComboBox(this);
    karbar->setEditable(true);
    dat1 = new JalaliDateEdit(this);
    dat2 = new JalaliDateEdit(this);
    computer_name = new QLineEdit(this);
    cmt = new QLineEdit(this);
    ip = new QLineEdit(this);
    ip->setLayoutDirection(Qt::LeftToRight);
    CheckBox1 = new FilterCheck(QStringLiteral("نام کاربر"), {karbar}, this);
    CheckBox2 = new FilterCheck(QStringLiteral("تاريخ"), {dat1, dat2}, this);
    CheckBox3 = new FilterCheck(QStringLiteral("نام كامپيوتر"), {computer_name}, this);
    CheckBox4 = new FilterCheck(QStringLiteral("شرح عمليات"), {cmt}, this);
    CheckBox5 = new FilterCheck(QStringLiteral("IP"), {ip}, this);

    cnt = new QLabel(QStringLiteral("0"), this);
    BitBtn1 = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
    onEnter({karbar, dat1, dat2, computer_name, cmt, ip}, this, [this] { search(); });
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton1->setToolTip(QStringLiteral("اکسل"));

    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    // The id comes with each row but is not shown.
    DBGrid1->setHiddenColumns({QStringLiteral("id")});

    auto *filters = new QGridLayout;
    filters->addWidget(CheckBox1, 0, 0);
    filters->addWidget(karbar, 0, 1, 1, 2);
    filters->addWidget(CheckBox2, 1, 0);
    filters->addWidget(dat1, 1, 1);
    filters->addWidget(dat2, 1, 2);
    filters->addWidget(CheckBox3, 2, 0);
    filters->addWidget(computer_name, 2, 1, 1, 2);
    filters->addWidget(CheckBox4, 3, 0);
    filters->addWidget(cmt, 3, 1, 1, 2);
    filters->addWidget(CheckBox5, 4, 0);
    filters->addWidget(ip, 4, 1, 1, 2);

    auto *buttons = rowOf({BitBtn1, SpeedButton1, stretch, cnt});
    columnOf({filters, buttons, grown(DBGrid1)}, this);
    resize(900, 600);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { DBGrid1->exportList(exportHeadings); });
}

// Only the texts are emptied: the dates and the ticks of the filter checks keep their state.
void log::resetFilters()
{
    karbar->setCurrentText(QString());
    computer_name->clear();
    cmt->clear();
    ip->clear();
}

LogFilter log::filter() const
{
    LogFilter f;
    // Each entry() is nullopt while its check is unticked, so an unticked filter leaves its field
    // of the LogFilter empty.
    f.user = CheckBox1->entry();
    // The dates are read straight from both boxes rather than through entry(), as the pair (dat1,
    // dat2).
    if (CheckBox2->active())
        f.dates = std::make_pair(dat1->date(), dat2->date());
    f.description = CheckBox4->entry();
    f.computer = CheckBox3->entry();
    f.ip = CheckBox5->entry();
    return f;
}

void log::search()
{
    // A half-typed date would compare as text and list the wrong rows.
    if (CheckBox2->active() && !acceptDates({dat1, dat2}))
        return;
    // searchLog runs before setRows, so when the query fails, showingDbErrors shows the error and
    // the grid and the count keep their previous rows.
    if (!showingDbErrors([&] { DBGrid1->setRows(searchLog(dm().main(), filter())); }))
        return;
    // The count is that of the rows listed, so the two always agree.
    cnt->setText(QString::number(DBGrid1->rowCount()));
}

}  // namespace bv
