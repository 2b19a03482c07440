/*
 * Exercises the village browser abadiha and its entry dialog abadiha_ins: page rights, filter
 * checkboxes and search, Persian yeh and digit matching, the cascaded entry from province down to
 * code, editing the row the dialog opened with, password-checked delete, county rename of the
 * listed villages, Excel import and export, loading the list one screen first, and picker mode.
 * The fixture seeds four villages in two counties. opened unchecks all four filters, grants every
 * right and prepares the shared window. Each parameterized test runs on SQLite and PostgreSQL.
 */
#include "abadiha.h"
#include "abadiha_ins.h"
#include "accounts.h"
#include "admin_fixture.h"
#include "basedata_pages.h"
#include "browsergrid.h"
#include "filters.h"
#include "grid_rows.h"
#include "pages.h"
#include "sample.h"

#include <QTableView>
#include "widgets.h"
#include "windows.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

using namespace bv;
using bv::test::AdminTest;
using bv::test::selectRow;
using bv::test::shownColumn;
using bv::test::user;

namespace {
const QString registered = QStringLiteral("ثبت شد");
const QString edited = QStringLiteral("ويرايش انجام شد");

// Returns every entry's text, in box order.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A workbook of `rows` (the first is the heading) on a sheet named `sheet`.
QString writeBook(const QTemporaryDir &dir, const QString &file, const std::vector<QStringList> &rows,
                  const char *sheet = "Sheet1")
{
    // libxlsxwriter writes every cell as a string. Closing the workbook is what writes the file to
    // disk.
    const QString path = dir.filePath(file);
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
    workbook_close(wb);
    return path;
}

QStringList villageRow(const QString &city, const QString &rosta, const QString &cod)
{
    // Thirteen values; the code is the tenth. The narrow-sheet case drops the last value to get
    // twelve.
    return {QStringLiteral("مرکزي"), city, "b", "d", rosta, "10", "1", "49", "34", cod, "40", "1", "1"};
}
}  // namespace

class AbadihaTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        // The administrator session, with id 1.
        session() = Session{"admin", "admin", 1, {}};
        // Two villages in the same county share a name but sit in different bakhsh. Codes 101 to
        // 103 are in one county and 201 in the other.
        add(QStringLiteral("اراک"), "b1", "d1", QStringLiteral("سنجان"), "101");
        add(QStringLiteral("اراک"), "b1", "d1", QStringLiteral("پرندک"), "102");
        add(QStringLiteral("اراک"), "b2", "d2", QStringLiteral("سنجان"), "103");
        add(QStringLiteral("ساوه"), "b3", "d3", QStringLiteral("نوبران"), "201");
    }
    // Every seeded village has khanevar 10, zarib 1.5 and jamiyat 40. Returns the new id.
    qint64 add(const QString &city, const QString &bakhsh, const QString &dehestan, const QString &rosta, const QString &cod)
    {
        return db().insert("INSERT INTO abadiha (ostan, city, bakhsh, dehestan, rosta, cod, khanevar, zarib, jamiyat) "
                           "VALUES (?, ?, ?, ?, ?, ?, 10, 1.5, 40)",
                           {QStringLiteral("مرکزي"), city, bakhsh, dehestan, rosta, cod});
    }
    abadiha &opened()
    {
        abadiha &w = windows::get<abadiha>();
        // The window is shared between tests, so filters left checked by an earlier test are
        // cleared here.
        for (FilterCheck *check : {w.CheckBox1, w.CheckBox2, w.CheckBox3, w.CheckBox4})
            check->setChecked(false);
        w.applyRights({true, true, true, true});
        w.prepare();
        return w;
    }
    QString column(const char *name, qint64 id)
    {
        // The column name is spliced into the SQL, so only literal names are passed.
        return db().scalar(QStringLiteral("SELECT %1 FROM abadiha WHERE id = ?").arg(QLatin1String(name)), {id}).toString();
    }
    int villages() { return db().scalar("SELECT COUNT(*) FROM abadiha").toInt(); }
};

TEST_P(AbadihaTest, TheMenuAppliesTheVillagePageRights)
{
    registerBasedataPages();
    const qint64 clerk = addUser("clerk", "x");
    session() = Session{"clerk", "ostan", clerk, {}};
    abadiha &w = windows::get<abadiha>();
    w.city->setText("left over");
    // With no rights row the clerk is refused.
    EXPECT_FALSE(pages::open("N5", "abadiha", db(), session()));
    EXPECT_EQ(user().messageTexts(), QStringList{noAccessMessage});

    // Insertion and deletion are off, while editing and the fourth flag are on.
    saveRights(db(), clerk, {{"abadiha", {false, true, false, true}}});
    EXPECT_TRUE(pages::open("N5", "abadiha", db(), session()));
    EXPECT_EQ(user().shownDialogs, QStringList{"abadiha"});
    EXPECT_FALSE(w.N2->isEnabled());
    // The insert button is hidden rather than only disabled.
    EXPECT_TRUE(w.ins_btn->isHidden());
    EXPECT_TRUE(w.N3->isEnabled());
    EXPECT_TRUE(w.N13->isEnabled());
    EXPECT_FALSE(w.N1->isEnabled());
    EXPECT_TRUE(w.city->text().isEmpty());
    // cnt counts the listed villages; cnt2 counts the imported sheet rows, none so far.
    EXPECT_EQ(w.cnt->text(), "4");
    EXPECT_EQ(w.cnt2->text(), "0");
    // The list is not in code order: 102 comes first.
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cod"), (QStringList{"102", "101", "103", "201"}));

    // Now the second flag, editing, is off, and the county rename N13 goes with it.
    saveRights(db(), clerk, {{"abadiha", {true, false, true, true}}});
    EXPECT_TRUE(pages::open("N5", "abadiha", db(), session()));
    EXPECT_TRUE(w.N2->isEnabled());
    EXPECT_FALSE(w.ins_btn->isHidden());
    EXPECT_FALSE(w.N13->isEnabled());
    EXPECT_TRUE(w.N1->isEnabled());
}

TEST_P(AbadihaTest, FiltersAndEnterRunTheSearch)
{
    abadiha &w = opened();
    // Every place column of the list is headed in Persian, in the words every list uses.
    const QHash<QString, QString> placeCaptions = {
        {"ostan", QStringLiteral("استان")},
        {"city", QStringLiteral("شهرستان")},
        {"bakhsh", QStringLiteral("بخش")},
        {"dehestan", QStringLiteral("دهستان")},
        {"rosta", QStringLiteral("روستا")},
        {"cod", QStringLiteral("کد آبادي")},
        {"khanevar", QStringLiteral("خانوار")},
        {"jamiyat", QStringLiteral("جمعيت")},
    };
    // Every column headed in the table above must be shown with that heading. The count afterwards
    // proves that none is missing.
    const QStringList columns = w.DBGrid1->shownRows().columns;
    int captioned = 0;
    for (int c = 0; c < columns.size(); ++c)
        if (placeCaptions.contains(columns[c])) {
            EXPECT_EQ(w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString(), placeCaptions.value(columns[c]))
                << columns[c].toStdString();
            ++captioned;
        }
    EXPECT_EQ(captioned, placeCaptions.size());
    // CheckBox2 turns on the village-name filter, and Enter in its box runs the search. Part of a
    // name matches 101 and 103.
    w.CheckBox2->setChecked(true);
    w.rosta->setText(QStringLiteral("سنج"));
    QTest::keyClick(w.rosta, Qt::Key_Return);
    EXPECT_EQ(w.cnt->text(), "2");
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cod"), (QStringList{"101", "103"}));
    // Adding the province filter with a province that has no villages lists nothing.
    w.CheckBox4->setChecked(true);
    w.ostan->setEditText(QStringLiteral("تهران"));
    w.BitBtn1->click();
    EXPECT_EQ(w.cnt->text(), "0");
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
}

TEST_P(AbadihaTest, AVillageTypedWithThePersianYehFindsTheStoredName)
{
    add(QStringLiteral("ساوه"), "b3", "d3", QStringLiteral("علي آباد"), "202");
    abadiha &w = opened();
    w.CheckBox2->setChecked(true);
    // Surrounding spaces are trimmed, and the Persian yeh matches the stored Arabic one.
    w.rosta->setText(QStringLiteral(" علی "));
    w.BitBtn1->click();
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cod"), QStringList{"202"});
    w.CheckBox2->setChecked(false);
    w.CheckBox3->setChecked(true);
    // Persian digits match the stored ASCII code.
    w.cod->setText(QStringLiteral("۲۰۲"));
    w.BitBtn1->click();
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cod"), QStringList{"202"});
}

TEST_P(AbadihaTest, RegisteringThroughTheCascadeAndRefusingADuplicateCode)
{
    abadiha &w = opened();
    abadiha_ins &entry = windows::get<abadiha_ins>();
    user().dialogs.push_back([&](QDialog &) {
        EXPECT_FALSE(entry.ins_btn->isHidden());
        EXPECT_TRUE(entry.edit_btn->isHidden());
        EXPECT_TRUE(entry.khanevar->text().isEmpty());
        // The province box offers only the provinces already stored.
        EXPECT_EQ(items(entry.ostan), QStringList{QStringLiteral("مرکزي")});
        // Typing moves the cascade as choosing does, once the box is completed.
        QKeyEvent typing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("مرکزي"));
        QApplication::sendEvent(entry.ostan->lineEdit(), &typing);
        // The keystroke alone does not fill the county list; editingFinished does.
        EXPECT_TRUE(items(entry.city).isEmpty());
        emit entry.ostan->lineEdit()->editingFinished();
        EXPECT_EQ(items(entry.city), (QStringList{QStringLiteral("اراک"), QStringLiteral("ساوه")}));
        entry.city->setCurrentIndex(0);
        // The test calls each change handler itself after setting the index.
        entry.cityChanged();
        EXPECT_EQ(items(entry.bakhsh), (QStringList{"b1", "b2"}));
        // Choosing b2 narrows the villages so that only code 103 remains.
        entry.bakhsh->setCurrentIndex(1);
        entry.bakhshChanged();
        entry.dehestan->setCurrentIndex(0);
        entry.dehestanChanged();
        entry.rosta->setCurrentIndex(0);
        entry.rostaChanged();
        // A single code is selected; the details wait for the code step.
        EXPECT_EQ(entry.cod->currentText(), "103");
        EXPECT_TRUE(entry.khanevar->text().isEmpty());
        // A code typed through that one takes nothing of it on the way.
        for (const char *typed : {"1", "10", "103", "1030"}) {
            entry.cod->lineEdit()->setText(typed);
            emit entry.cod->lineEdit()->textEdited(typed);
        }
        emit entry.cod->lineEdit()->editingFinished();
        EXPECT_TRUE(entry.khanevar->text().isEmpty());
        // Only an exact, finished code fills the details, here from village 103.
        entry.cod->setEditText("103");
        entry.codChanged();
        EXPECT_EQ(entry.khanevar->text(), "10");
        EXPECT_EQ(entry.zarib->text(), "1.5");
        // The same code again is refused and the window stays.
        entry.rosta->setEditText(QStringLiteral("سنجان نو"));
        entry.ins_btn->click();
        EXPECT_EQ(user().lastMessage(), QStringLiteral("خطا! کد آبادي تکراريست"));
        // An unused code is accepted. The new village keeps the details copied from 103.
        entry.cod->setEditText("104");
        entry.ins_btn->click();
        return QDialog::Accepted;
    });
    w.N2->trigger();
    EXPECT_EQ(user().messageTexts(), (QStringList{QStringLiteral("خطا! کد آبادي تکراريست"), registered}));
    EXPECT_EQ(w.cnt->text(), "5");
    const std::optional<Village> added = villageByCode(db(), "104");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->city, QStringLiteral("اراک"));
    EXPECT_EQ(added->bakhsh, "b2");
    EXPECT_EQ(added->rosta, QStringLiteral("سنجان نو"));
    EXPECT_EQ(added->khanevar, "10");
    // A changed upper level empties the lower ones.
    entry.startNew();
    entry.ostan->setEditText(QStringLiteral("مرکزي"));
    entry.ostanChanged();
    entry.city->setCurrentIndex(0);
    entry.cityChanged();
    entry.bakhsh->setCurrentIndex(0);
    // Calling the province handler again after a bakhsh was chosen empties the bakhsh box and its
    // entries.
    entry.ostanChanged();
    EXPECT_TRUE(entry.bakhsh->currentText().isEmpty());
    EXPECT_EQ(entry.bakhsh->count(), 0);
}

TEST_P(AbadihaTest, EditSavesTheRowItOpenedWithEvenWhenTheCodeIsUnchanged)
{
    const qint64 id101 = db().scalar("SELECT id FROM abadiha WHERE cod = '101'").toLongLong();
    abadiha &w = opened();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "101"));
    abadiha_ins &entry = windows::get<abadiha_ins>();
    user().dialogs.push_back([&](QDialog &) {
        EXPECT_TRUE(entry.ins_btn->isHidden());
        EXPECT_FALSE(entry.edit_btn->isHidden());
        EXPECT_EQ(entry.cod->currentText(), "101");
        EXPECT_EQ(entry.city->currentText(), QStringLiteral("اراک"));
        EXPECT_EQ(entry.zarib->text(), "1.5");
        // The browser moves on meanwhile; the edit still goes to the row it opened with.
        w.CheckBox3->setChecked(true);
        w.cod->setText("201");
        w.search();
        entry.khanevar->setText("55");
        entry.edit_btn->click();
        return QDialog::Accepted;
    });
    w.N3->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{edited});
    EXPECT_EQ(column("khanevar", id101), "55");
    // The village the browser moved to keeps its khanevar of 10.
    EXPECT_EQ(db().scalar("SELECT khanevar FROM abadiha WHERE cod = '201'").toInt(), 10);

    // Another village's code is refused.
    user().clear();
    opened();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "101"));
    user().dialogs.push_back([&](QDialog &) {
        // The code of village 102 is refused with a text worded a little differently from the
        // insert refusal, and 101 keeps its code.
        entry.cod->setEditText("102");
        entry.edit_btn->click();
        return QDialog::Rejected;
    });
    w.N3->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("خطا! کد آبادي تکراري است")});
    EXPECT_EQ(column("cod", id101), "101");
}

TEST_P(AbadihaTest, DeleteNeedsTheDeletePassword)
{
    // The delete password is stored as a settings item under its own title.
    db().exec("INSERT INTO setting (component, cmt) VALUES (?, ?)", {QStringLiteral("رمز حذف"), "Pw1"});
    abadiha &w = opened();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "201"));
    // The comparison is case-sensitive: a lower-case answer deletes nothing and shows no message.
    user().inputs.push_back(QString("pw1"));
    w.N1->trigger();
    EXPECT_TRUE(user().messageTexts().isEmpty());
    EXPECT_EQ(villages(), 4);
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "201"));
    // No queued input counts as a cancelled password box.
    w.N1->trigger();  // cancelled
    EXPECT_EQ(villages(), 4);
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "201"));
    user().inputs.push_back(QString("Pw1"));
    w.N1->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("حذف شد")});
    EXPECT_EQ(villages(), 3);
    EXPECT_EQ(w.cnt->text(), "3");
    EXPECT_FALSE(villageByCode(db(), "201"));
    // The deletion is logged once, with the code and the user's name.
    EXPECT_EQ(logRows(QStringLiteral(" حذف آبادي  201 admin")), 1);
}

TEST_P(AbadihaTest, TheCountyRenameChangesExactlyTheListedVillages)
{
    // A village in the same county that does not match the name filter, so it must not be renamed.
    const qint64 elsewhere = add(QStringLiteral("اراک"), "b9", "d9", QStringLiteral("ده"), "109");
    abadiha &w = opened();
    w.CheckBox2->setChecked(true);
    w.rosta->setText(QStringLiteral("سنجان"));
    w.search();
    ASSERT_EQ(w.cnt->text(), "2");

    // No, a cancelled box, an empty name and the untouched "?" rename nothing.
    w.N13->trigger();
    EXPECT_TRUE(user().prompts.isEmpty());
    // Four renames that change nothing: a cancelled box, an empty answer, the untouched "?" and
    // spaces only.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(""),
                                                 std::optional<QString>("?"), std::optional<QString>("  ")}) {
        user().answers.push_back(true);
        user().inputs.push_back(answer);
        w.N13->trigger();
    }
    // All four villages of that county keep their name: 101, 102, 103 and 109.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM abadiha WHERE city = ?", {QStringLiteral("اراک")}).toInt(), 4);
    EXPECT_TRUE(user().messageTexts().isEmpty());
    // The question begins with the number of villages listed, here 2.
    EXPECT_EQ(user().questions.first(),
              QStringLiteral("2اين تعداد شهرستان شامل اين تغيير مي شوند، آيا از اين عمل مطمئن هستيد؟"));

    user().clear();
    user().answers.push_back(true);
    // The new name is stored with the Arabic yeh.
    user().inputs.push_back(QStringLiteral("اراک غرب\u06CC")  /* typed with the Persian yeh */);
    w.N13->trigger();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral(" اين تعداد تغيير يافتند 2")});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM abadiha WHERE city = ?", {QStringLiteral("اراک غربي")}).toInt(), 2);
    // Villages that are not listed keep the old county name.
    EXPECT_EQ(column("city", elsewhere), QStringLiteral("اراک"));
    EXPECT_EQ(db().scalar("SELECT city FROM abadiha WHERE cod = '102'").toString(), QStringLiteral("اراک"));
}

TEST_P(AbadihaTest, ImportingASheetAndTheMessagesOfBadSheets)
{
    QTemporaryDir dir;
    abadiha &w = opened();
    std::vector<QStringList> rows{villageColumns(), villageRow(QStringLiteral("خمين"), QStringLiteral("ورچه"), "301"),
                                  villageRow(QStringLiteral("خمين"), QStringLiteral("فرفهان"), "302")};
    // The queued path answers the file chooser that BitBtn2 opens. The sheet is loaded into
    // DBGrid2, and cnt2 counts its rows.
    user().files.push_back(writeBook(dir, "v.xlsx", rows));
    w.BitBtn2->click();
    EXPECT_EQ(w.cnt2->text(), "2");
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid2->model()->data(w.DBGrid2->model()->index(1, villageColumns().indexOf("rosta"))).toString(),
              QStringLiteral("فرفهان"));

    // No, then yes.
    w.ins_btn->click();
    EXPECT_EQ(villages(), 4);
    user().answers.push_back(true);
    // A yes replaces every stored village with the sheet's rows, which is why only two remain.
    w.ins_btn->click();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("انتقال انجام شد")});
    EXPECT_EQ(user().questions.last(),
              QStringLiteral("اين عمل ممکن است دقايقي بطول انجامد و اطلاعات قبلي حذف و اطلاعات اکسل جايگزين مي گردد. آيا براي ادامه عمليات اطمينان داريد؟"));
    EXPECT_EQ(w.cnt->text(), "2");
    EXPECT_EQ(shownColumn(*w.DBGrid1, "cod"), (QStringList{"302", "301"}));

    // A sheet of 12 columns, whatever the answer.
    user().clear();
    // Dropping each row's last value leaves twelve columns. The import then reports the mismatch
    // without asking anything.
    for (QStringList &row : rows)
        row.removeLast();
    user().files.push_back(writeBook(dir, "narrow.xlsx", rows));
    w.BitBtn2->click();
    w.ins_btn->click();
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("خطا! تعداد ستون ها برابر نيست")});
    EXPECT_EQ(villages(), 2);

    // The data on a sheet with another name.
    user().clear();
    // A sheet named anything but Sheet1 cannot be read. Nothing is loaded, and the later import
    // fails on the column count.
    user().files.push_back(writeBook(dir, "named.xlsx", {villageColumns(), villageRow("a", "b", "1")}, "Data"));
    w.BitBtn2->click();
    EXPECT_EQ(user().messageTexts(),
              QStringList{QStringLiteral("خطا در خواندن فايل اکسل! لطفا فايل را ببنديد و يا از نام شيت آن مطمئن شويد Sheet1 ")});
    EXPECT_EQ(w.cnt2->text(), "0");
    user().answers.push_back(true);
    w.ins_btn->click();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("خطا! تعداد ستون ها برابر نيست"));
    EXPECT_EQ(villages(), 2);
}

TEST_P(AbadihaTest, ExportThenImportGivesBackEveryVillage)
{
    db().exec("DELETE FROM abadiha");
    sample::Size size;
    size.counties = 3;
    size.villagesPerCounty = 25;
    // Only villages are generated: 3 counties of 25 each, 75 in all.
    size.contractors = size.projects = size.studies = size.registrations = size.contracts = 0;
    sample::fill(db(), nullptr, size);
    abadiha &w = opened();
    // The shown list as village values, row by row, so order and content can be compared after the
    // round trip.
    auto shown = [&] {
        QList<QStringList> out;
        const ResultSet rows = w.DBGrid1->shownRows();
        for (int r = 0; r < rows.size(); ++r)
            out << Village::fromRow(rows, r).values();
        return out;
    };
    const QList<QStringList> before = shown();
    ASSERT_EQ(before.size(), 75);
    // The export records the written file in user().opened. That file is then fed back as the
    // import file.
    w.Excel_btn->click();
    ASSERT_EQ(user().opened.size(), 1);
    user().files.push_back(user().opened.first());
    w.BitBtn2->click();
    EXPECT_EQ(w.cnt2->text(), "75");
    user().answers.push_back(true);
    w.ins_btn->click();
    EXPECT_EQ(user().lastMessage(), QStringLiteral("انتقال انجام شد"));
    // Every value comes back, in the same order.
    EXPECT_EQ(shown(), before);
    QFile::remove(user().opened.first());
}

TEST_P(AbadihaTest, TheFirstScreenComesFirstThenEveryVillageInTheSameOrder)
{
    sample::Size size;
    size.counties = 3;
    // 270 villages, more than one first screen holds.
    size.villagesPerCounty = 90;
    size.contractors = size.projects = size.studies = size.registrations = size.contracts = 0;
    sample::fill(db(), nullptr, size);
    const int total = villages();
    ASSERT_GT(total, abadiha::firstScreenRows);
    QList<qint64> ordered;
    // searchVillages with no filter gives the full list in the order the window must end up with.
    const ListRows all = searchVillages(db(), {});
    for (int r = 0; r < all.size(); ++r)
        ordered << all.value(r, "id").toLongLong();

    abadiha &w = opened();
    // Only the first screen is loaded, and the count stays empty until finishCounts reads the
    // rest.
    EXPECT_EQ(w.DBGrid1->rowCount(), abadiha::firstScreenRows);
    EXPECT_FALSE(w.DBGrid1->rowsComplete());
    EXPECT_TRUE(w.cnt->text().isEmpty());
    w.finishCounts();
    EXPECT_EQ(w.cnt->text().toInt(), total);
    // The export takes every village, not the first screen.
    w.Excel_btn->click();
    ASSERT_EQ(user().opened.size(), 1);
    const std::optional<SheetTable> sheet = readSheet(user().opened.first());
    QFile::remove(user().opened.first());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(int(sheet->rows.size()), total);
    EXPECT_TRUE(w.DBGrid1->rowsComplete());

    // Left alone, the window reads the rest by itself, after the first screen's rows.
    w.search();
    EXPECT_FALSE(w.DBGrid1->rowsComplete());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.DBGrid1->rowsComplete());
    EXPECT_EQ(w.cnt->text().toInt(), total);
    // After the event loop runs, the window lists every id in the order searchVillages gave.
    EXPECT_EQ(w.DBGrid1->listedIds(), ordered);
}

TEST_P(AbadihaTest, WorkOverEveryListedVillageIsRefusedWhileTheRestCannotBeRead)
{
    sample::Size size;
    size.counties = 2;
    // 460 villages in two counties, so one county holds more than the first screen.
    size.villagesPerCounty = 230;
    size.contractors = size.projects = size.studies = size.registrations = size.contracts = 0;
    sample::fill(db(), nullptr, size);
    const QString county = db().scalar("SELECT MIN(city) FROM abadiha").toString();
    // Counts villages whose county name contains the chosen one.
    const auto listedInCounty = [&] {
        return db().scalar("SELECT COUNT(*) FROM abadiha WHERE city LIKE ?", {QStringLiteral("%") + county + QStringLiteral("%")}).toInt();
    };
    const int inCounty = listedInCounty();
    ASSERT_GT(inCounty, abadiha::firstScreenRows);
    abadiha &w = opened();
    w.CheckBox1->setChecked(true);
    w.city->setText(county);
    w.search();
    ASSERT_FALSE(w.DBGrid1->rowsComplete());

    // The rest fails to read (its table away, as a lost server would fail
    // it): the county rename and the export are refused and do nothing.
    db().exec("ALTER TABLE abadiha RENAME TO abadiha_away");
    user().clear();
    user().answers.push_back(true);
    user().inputs.push_back(QStringLiteral("شهر نو"));
    w.N13->trigger();
    w.Excel_btn->click();
    // The table gets its name back before the checks, so the rest of the test can read it.
    db().exec("ALTER TABLE abadiha_away RENAME TO abadiha");
    // Both the rename and the export report the incomplete list. Neither asks a question nor
    // writes a file.
    EXPECT_EQ(user().messageTexts().count(incompleteListMessage), 2) << user().messageTexts().join('\n').toStdString();
    EXPECT_EQ(user().messages.size(), 4u);
    EXPECT_TRUE(user().questions.isEmpty());
    EXPECT_TRUE(user().opened.isEmpty());
    EXPECT_EQ(listedInCounty(), inCounty);
    EXPECT_FALSE(w.DBGrid1->rowsComplete());

    // Readable again, the same rename takes every listed village.
    user().clear();
    user().answers.push_back(true);
    user().inputs.push_back(QStringLiteral("شهر نو"));
    w.N13->trigger();
    // Once the rest can be read, every village in the county is renamed, not just the first
    // screen.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM abadiha WHERE city = ?", {QStringLiteral("شهر نو")}).toInt(), inCounty);
    EXPECT_EQ(listedInCounty(), 0);
    // The filter is unchecked so the shared window does not carry it into later tests.
    w.CheckBox1->setChecked(false);
}

TEST_P(AbadihaTest, ThePickerReturnsTheVillageDoubleClicked)
{
    abadiha &w = windows::get<abadiha>();
    // The double click sets the dialog's result, and the handler returns it as the picker's
    // answer.
    user().dialogs.push_back([&](QDialog &) {
        EXPECT_TRUE(selectRow(*w.DBGrid1, "cod", "201"));
        emit w.DBGrid1->doubleClicked(w.DBGrid1->currentIndex());
        // The double click sets w's result, and returning it passes the pick back to pickVillage.
        return w.result();
    });
    const std::optional<Village> picked = pickVillage();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->cod, "201");
    EXPECT_EQ(picked->rosta, QStringLiteral("نوبران"));
    EXPECT_EQ(picked->khanevar, "10");
    // The administrator has no village rights row: a picker, not an editor.
    EXPECT_FALSE(w.N2->isEnabled());
    EXPECT_FALSE(w.N1->isEnabled());

    // A second pick, with no handler queued, returns no village.
    EXPECT_FALSE(pickVillage());
    // Outside a picker a double click does nothing.
    w.show();
    ASSERT_TRUE(selectRow(*w.DBGrid1, "cod", "101"));
    emit w.DBGrid1->doubleClicked(w.DBGrid1->currentIndex());
    EXPECT_TRUE(w.isVisible());
    w.hide();
}

TEST_P(AbadihaTest, TheCoordinateLabelsRefreshAndExportTheSideTable)
{
    // A side-table row for code 201, with khanevar 0.
    db().exec("INSERT INTO abadiha_xy (cod, x, khanevar) VALUES ('201', '0', 0)");
    abadiha_ins &entry = windows::get<abadiha_ins>();
    entry.startNew();
    // Clicking Label1 copies the khanevar from the village table (10) into the side table, without
    // a message.
    emit entry.Label1->clicked();
    EXPECT_EQ(db().scalar("SELECT khanevar FROM abadiha_xy WHERE cod = '201'").toInt(), 10);
    EXPECT_TRUE(user().messageTexts().isEmpty());
    // Clicking Label2 exports the side table. Its first three headings are the id, the village
    // code and X.
    emit entry.Label2->clicked();
    ASSERT_EQ(user().opened.size(), 1);
    const std::optional<SheetTable> sheet = readSheet(user().opened.first());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->columns.mid(0, 3), (QStringList{QStringLiteral("شناسه"), QStringLiteral("کد آبادي"), "X"}));
    ASSERT_EQ(sheet->rows.size(), 1u);
    EXPECT_EQ(sheet->rows[0][1], "201");
    QFile::remove(user().opened.first());
}

INSTANTIATE_TEST_SUITE_P(Engines, AbadihaTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
