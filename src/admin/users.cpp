/*
 * Manages user accounts. It filters the `users` table into `DBGrid1`, and for the grid's current
 * account it shows and saves that account's page rights and the counties it may see. Moving the
 * current row calls loadCurrentAccount, which clears the rights boxes and the county list, stores
 * the account id in shownAccountId_, loads both RowGuards and fills the controls. saveRights and
 * saveCounties write to that id through those guards and reload the account on a conflicting
 * change. New and edited accounts go through the shared users_ins window, whose saved signal
 * reruns search.
 */
#include "users.h"

#include "accounts.h"
#include "browsergrid.h"
#include "conditions.h"
#include "dm.h"
#include "filters.h"
#include "foldsearch.h"
#include "interaction.h"
#include "users_ins.h"
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace bv {

namespace {
const Headings gridHeadings = {
    {"nam", QStringLiteral("نام و نام خانوادگي")},
    {"us", QStringLiteral("نام كاربري (کد ملي)")},
    {"ver", QStringLiteral("نسخه")},
    {"lev", QStringLiteral("سطح")},
    {"ostan", QStringLiteral("استان")},
    {"semat", QStringLiteral("سمت/شرح")},
    {"mobile", QStringLiteral("موبايل")},
    {"status", QStringLiteral("وضعيت")},
};
const Headings exportHeadings = {
    {"id", QStringLiteral("شناسه")},
    {"ostan", QStringLiteral("استان")},
    {"semat", QStringLiteral("سمت")},
    {"nam", QStringLiteral("نام و نام خانوادگي")},
    {"mobile", QStringLiteral("موبايل")},
    {"us", QStringLiteral("نام کاربري-کد ملي")},
    {"lev", QStringLiteral("سطح")},
};
const QStringList levels = {QStringLiteral("ostan"), QStringLiteral("city"), QStringLiteral("keshvar"),
                            QStringLiteral("admin")};

// The key "seting" names its boxes with "set" in its place, and every other key is used as it is.
// For example, "seting" with "_ins" gives "set_ins", while "darkhast" gives "darkhast_ins".
QString boxName(const QString &key)
{
    return key == QLatin1String("seting") ? QStringLiteral("set") : key;
}

// Saves a part of the shown account through the part's guard and says `done`;
// another clerk's change meanwhile is offered as a `reload` of the account.
void saveAccountPart(RowGuard &guard, const std::function<void(const Db &)> &write,
                     const std::function<void()> &reload, const QString &done)
{
    // saveShowing gets the guard's save result together with `done`. The guard receives both the
    // write and a callback for a conflicting row, and that callback calls `reload`.
    saveShowing(
        [&] {
            const Db &db = dm().main();
            // `db` is fetched once, so the write and the guard's save use the same Db.
            return guard.save(db, [&] { write(db); }, [&](const Row &) { reload(); });
        },
        done);
}
}  // namespace

users::users(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("users"));
    setWindowTitle(QStringLiteral("کاربران"));

    us = new QLineEdit(this);
    setDigitsBox(us);
    ostan2 = new QLineEdit(this);
    nam = new QLineEdit(this);
    lev2 = new QComboBox(this);
    // The same four levels, in the same order, as the entry window's level choice.
    lev2->addItems(levels);
    CheckBox1 = new FilterCheck(QStringLiteral("نام کاربري"), {us}, this);
    CheckBox2 = new FilterCheck(QStringLiteral("استان"), {ostan2}, this);
    CheckBox3 = new FilterCheck(QStringLiteral("نام و نام خانوادگي"), {nam}, this);
    CheckBox4 = new FilterCheck(QStringLiteral("سطح"), {lev2}, this);
    src_btn = pushButton(QStringLiteral("جستجو"), this, [this] { search(); });
    onEnter({us, ostan2, nam}, this, [this] { search(); });
    cnt = new QLabel(QStringLiteral("0"), this);
    DBGrid1 = new BrowserGrid(this);
    DBGrid1->setHeadings(gridHeadings);
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    // Accounts that cannot log in stand out.
    DBGrid1->setRowColour([](const ListRows &rows, int row) {
        return rows.value(row, QStringLiteral("status")).toString() == QStringLiteral("فعال") ? QColor()
                                                                                           : QColor(Qt::red);
    });

    auto *bar = new QMenuBar(this);
    N5 = bar->addAction(QStringLiteral("ثبت"));
    N6 = bar->addAction(QStringLiteral("ويرايش"));
    N7 = bar->addAction(QStringLiteral("حذف"));
    N8 = bar->addAction(QStringLiteral("اکسل"));
    N9 = bar->addAction(QStringLiteral("بستن"));

    auto *filters = new QGridLayout;
    int column = 0;
    // Each filter check sits above its input in its own column, so the four filters take columns 0
    // to 3. The search button, the count caption and `cnt` follow on the second row in columns 4
    // to 6.
    for (auto [check, input] : std::initializer_list<std::pair<QWidget *, QWidget *>>{
             {CheckBox1, us}, {CheckBox2, ostan2}, {CheckBox3, nam}, {CheckBox4, lev2}}) {
        filters->addWidget(check, 0, column);
        filters->addWidget(input, 1, column++);
    }
    filters->addWidget(src_btn, 1, column++);
    filters->addWidget(new QLabel(QStringLiteral("تعداد:"), this), 1, column++);
    filters->addWidget(cnt, 1, column);

    // Page rights of the account current in the grid.
    auto *rightsBox = new QGroupBox(QStringLiteral("تعيين سطوح دسترسي به صفحات مختلف برنامه"), this);
    auto *rightsGrid = new QGridLayout(rightsBox);
    shownAccount = new QLabel(rightsBox);
    rightsGrid->addWidget(shownAccount, 0, 0, 1, 5);
    const QStringList suffixes = {QStringLiteral("_ins"), QStringLiteral("_edit"), QStringLiteral("_del"),
                                  QStringLiteral("_show")};
    const QStringList captions = {QStringLiteral("ثبت"), QStringLiteral("ويرايش"), QStringLiteral("حذف"),
                                  QStringLiteral("مشاهده")};
    int row = 1;
    for (const PageKey &page : pageKeys()) {
        const QString key = QString::fromLatin1(page.key);
        rightsGrid->addWidget(new QLabel(page.label, rightsBox), row, 0);
        // Each page key gets four boxes in the order of `suffixes` and `captions`.
        // loadCurrentAccount and saveRights rely on indexes 0 to 3 meaning insert, edit, delete
        // and view.
        std::array<QCheckBox *, 4> boxes{};
        for (int i = 0; i < 4; ++i) {
            QString caption = captions[i];
            // Only the captions of the first two boxes of page "darkhast" change. Their object
            // names keep "_ins" and "_edit".
            if (key == QLatin1String("darkhast") && i < 2)
                caption = i == 0 ? QStringLiteral("تاييد ن") : QStringLiteral("تاييد م");
            boxes[size_t(i)] = new QCheckBox(caption, rightsBox);
            boxes[size_t(i)]->setObjectName(boxName(key) + suffixes[i]);
            rightsGrid->addWidget(boxes[size_t(i)], row, i + 1);
        }
        rightBoxes[key] = boxes;
        rightsGuard_.setLabel(key, page.label);
        ++row;
    }
    ins_btn2 = pushButton(QStringLiteral("ثبت"), rightsBox, [this] { saveRights(); });
    rightsGrid->addWidget(ins_btn2, row, 0, 1, 5);

    // Counties the account may see.
    auto *countiesBox = new QGroupBox(QStringLiteral("تعيين دسترسي به شهرستان ها"), this);
    auto *countiesLayout = new QGridLayout(countiesBox);
    ostan = new QComboBox(countiesBox);
    shahrestan = new QComboBox(countiesBox);
    SpeedButton2 = new QToolButton(countiesBox);
    SpeedButton3 = new QToolButton(countiesBox);
    SpeedButton2->setText(QStringLiteral("+"));
    SpeedButton3->setText(QStringLiteral("+"));
    SpeedButton2->setToolTip(QStringLiteral("دسترسي به چندين شهرستان"));
    list_loc = new QListWidget(countiesBox);
    // Sorting is on, so saveCounties reads and saves the counties in sorted order, not in the
    // order they were added.
    list_loc->setSortingEnabled(true);
    // With no current item this deletes a null pointer, which does nothing.
    contextAction(list_loc, QStringLiteral("حذف"), [this] { delete list_loc->currentItem(); });
    contextAction(list_loc, QStringLiteral("حذف همه"), [this] { list_loc->clear(); });
    ins_btn = pushButton(QStringLiteral("ثبت"), countiesBox, [this] { saveCounties(); });
    countiesLayout->addWidget(new QLabel(QStringLiteral("استان"), countiesBox), 0, 0);
    countiesLayout->addWidget(ostan, 0, 1);
    countiesLayout->addWidget(SpeedButton2, 0, 2);
    countiesLayout->addWidget(new QLabel(QStringLiteral("شهرستان"), countiesBox), 1, 0);
    countiesLayout->addWidget(shahrestan, 1, 1);
    countiesLayout->addWidget(SpeedButton3, 1, 2);
    countiesLayout->addWidget(list_loc, 2, 0, 1, 3);
    countiesLayout->addWidget(ins_btn, 3, 0, 1, 3);

    karbar = new QLabel(this);
    level = new QLabel(this);
    prs_id = new QLabel(this);
    // These hold the session's level and person id, set in showEvent, but are never shown.
    level->hide();
    prs_id->hide();
    auto *current = rowOf({new QLabel(QStringLiteral("كاربر جاري"), this), karbar, stretch});

    auto *side = columnOf({rightsBox, countiesBox});
    auto *body = rowOf({grown(DBGrid1, 3), grown(side, 2)});
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(filters);
    layout->addLayout(body);
    layout->addLayout(current);

    // Moving in the grid always reloads the rights panel for the new current account.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &users::loadCurrentAccount);
    connect(N5, &QAction::triggered, this, &users::newAccount);
    connect(N6, &QAction::triggered, this, &users::editAccount);
    connect(N8, &QAction::triggered, this, &users::exportList);
    connect(N9, &QAction::triggered, this, &QDialog::reject);
    connect(ostan, &QComboBox::currentTextChanged, this, &users::fillCounties);
    connect(SpeedButton2, &QToolButton::clicked, this, &users::addAllCounties);
    connect(SpeedButton3, &QToolButton::clicked, this, &users::addCounty);
    // The entry window is created here if needed, and each save made in it relists the accounts
    // with the filters as they stand.
    connect(&windows::get<users_ins>(), &users_ins::saved, this, &users::search);
}

void users::showEvent(QShowEvent *event)
{
    // The session is read on every show, so the current user is always the one now logged in.
    karbar->setText(session().karbar);
    level->setText(session().level);
    prs_id->setText(QString::number(session().prsId));
    QDialog::showEvent(event);
}

void users::applyRights(const PageRights &rights)
{
    // Both save buttons and both "+" buttons need the insert right.
    for (QWidget *w : std::initializer_list<QWidget *>{ins_btn2, ins_btn, SpeedButton2, SpeedButton3})
        w->setEnabled(rights.insert);
    N5->setEnabled(rights.insert);
    N6->setEnabled(rights.edit);
    N7->setEnabled(rights.remove);
}

void users::resetFilters()
{
    for (QLineEdit *e : {us, ostan2, nam})
        e->clear();
    // Index -1 leaves no level chosen in the level filter.
    lev2->setCurrentIndex(-1);
    cnt->setText(QStringLiteral("0"));
    list_loc->clear();
    shahrestan->clear();
    showingDbErrors([&] {
        // The blocker keeps fillCounties from running while the provinces are replaced;
        // `shahrestan` was already emptied above.
        const QSignalBlocker quiet(ostan);
        ostan->clear();
        ostan->addItems(provinceNames(dm().main()));
        ostan->setCurrentIndex(-1);
    });
    // The county list was emptied: show the account's own rights and counties
    // again, so that a save never writes the emptied list to it.
    loadCurrentAccount();
}

void users::search()
{
    showingDbErrors([&] {
        const Db &db = dm().main();
        Conditions where(db.dialect());
        where.compare(QStringLiteral("id"), Conditions::Op::NotEqual, -1);
        const std::pair<const FilterCheck *, const char *> filters[] = {
            {CheckBox1, "us"}, {CheckBox2, "ostan"}, {CheckBox3, "nam"}, {CheckBox4, "lev"}};
        for (const auto &[check, column] : filters)
            if (const std::optional<QString> typed = check->entry())
                containsFolded(where, QLatin1String(column), *typed);
        // The count and the rows use the same conditions and bound values, so `cnt` agrees with
        // the listed rows unless the table changes between the two queries.
        cnt->setText(db.scalar(QStringLiteral("SELECT COUNT(*) FROM users") + where.where(), where.values()).toString());
        DBGrid1->setRows(db.select(QStringLiteral("SELECT id, nam, us, ver, lev, ostan, semat, mobile, status FROM users")
                                       + where.where(),
                                   where.values()));
        // Called after the refill so the rights panel shows whatever row is current now.
        loadCurrentAccount();
    });
}

void users::loadCurrentAccount()
{
    // Everything is cleared first, so no row, a failed load or an account with no stored rights
    // all show unchecked boxes and an empty county list.
    for (auto &[key, boxes] : rightBoxes)
        for (QCheckBox *box : boxes)
            box->setChecked(false);
    list_loc->clear();
    const QVariant id = DBGrid1->currentId();
    // 0 means no account is shown, and saveRights and saveCounties return at once on it.
    shownAccountId_ = id.isValid() ? id.toLongLong() : 0;
    shownAccount->setText(shownAccountId_ ? DBGrid1->currentValue(QStringLiteral("us")).toString() + QStringLiteral(" - ")
                                                + DBGrid1->currentValue(QStringLiteral("nam")).toString()
                                          : QString());
    if (!shownAccountId_)
        return;
    showingDbErrors([&] {
        const Db &db = dm().main();
        // Remembered first: a change made before the boxes are filled is then
        // seen by the save.
        rightsGuard_.load(db, shownAccountId_);
        countiesGuard_.load(db, shownAccountId_);
        // Only the keys that loadRights returns are set. A key with no boxes in rightBoxes makes
        // at() throw std::out_of_range.
        for (const auto &[key, rights] : bv::loadRights(db, shownAccountId_)) {
            const auto &boxes = rightBoxes.at(key);
            boxes[0]->setChecked(rights.insert);
            boxes[1]->setChecked(rights.edit);
            boxes[2]->setChecked(rights.remove);
            boxes[3]->setChecked(rights.view);
        }
        list_loc->addItems(loadCounties(db, shownAccountId_));
    });
}

void users::saveRights()
{
    if (!shownAccountId_)
        return;
    std::map<QString, PageRights> rights;
    // Every page key is collected, including pages whose four boxes are all unchecked.
    for (const auto &[key, boxes] : rightBoxes)
        rights[key] = {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked()};
    saveAccountPart(
        rightsGuard_, [&](const Db &db) { bv::saveRights(db, shownAccountId_, rights); },
        [this] { loadCurrentAccount(); }, QStringLiteral("ثبت شد"));
}

void users::saveCounties()
{
    if (!shownAccountId_)
        return;
    QStringList counties;
    // Items are read in the list's sorted order.
    for (int i = 0; i < list_loc->count(); ++i)
        counties << list_loc->item(i)->text();
    saveAccountPart(
        countiesGuard_, [&](const Db &db) { bv::saveCounties(db, shownAccountId_, counties); },
        [this] { loadCurrentAccount(); }, QStringLiteral("دسترسي ها بروز شد"));
}

void users::fillCounties()
{
    shahrestan->clear();
    // With no province chosen, for example after resetFilters sets index -1, the county box stays
    // empty.
    if (ostan->currentText().isEmpty())
        return;
    showingDbErrors([&] { shahrestan->addItems(countyNames(dm().main(), ostan->currentText())); });
}

void users::addAllCounties()
{
    for (int i = 0; i < shahrestan->count(); ++i)
        if (list_loc->findItems(shahrestan->itemText(i), Qt::MatchExactly).isEmpty())
            list_loc->addItem(shahrestan->itemText(i));
}

void users::addCounty()
{
    const QString county = shahrestan->currentText();
    // An empty county box adds nothing.
    if (!county.isEmpty() && list_loc->findItems(county, Qt::MatchExactly).isEmpty())
        list_loc->addItem(county);
}

void users::newAccount()
{
    users_ins &entry = windows::get<users_ins>();
    // startNew must run before the window is shown, so that it does not open with the previous
    // account's boxes.
    entry.startNew();
    ui().execDialog(entry);
}

void users::editAccount()
{
    const QVariant id = DBGrid1->currentId();
    if (!id.isValid())
        return;
    // An account whose user name is "admin" is never opened for editing.
    if (DBGrid1->currentValue(QStringLiteral("us")).toString() == QLatin1String("admin")) {
        ui().message(QStringLiteral("امکان ويرايش مدير نيست"));
        return;
    }
    Account account;
    account.id = id.toLongLong();
    // Filled from the grid row as listed, in the field order Account declares them.
    for (auto [field, column] : std::initializer_list<std::pair<QString *, const char *>>{
             {&account.us, "us"}, {&account.lev, "lev"}, {&account.nam, "nam"}, {&account.ostan, "ostan"},
             {&account.semat, "semat"}, {&account.mobile, "mobile"}, {&account.status, "status"}})
        *field = DBGrid1->currentValue(QLatin1String(column)).toString();
    users_ins &entry = windows::get<users_ins>();
    // The window is shown only when startEdit succeeds; when the account is gone it has already
    // said so and returns false.
    if (entry.startEdit(account))
        ui().execDialog(entry);
}

void users::exportList()
{
    // The export has its own headings: it adds the id column and leaves out version and status.
    DBGrid1->exportList(exportHeadings);
}

}  // namespace bv
