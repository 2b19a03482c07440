/*
 * Browses villages. Four filter checks (province, code, county, village) feed searchVillages, and
 * its first screen of rows fills DBGrid1 while the full list and the count come through the
 * Listing callbacks. Context items insert, edit and delete through the shared abadiha_ins window
 * and removeVillage, and a submenu renames the county of every listed village. A lower area reads
 * an Excel sheet into `sheet` and replaces the stored villages with it. pick runs the window
 * modally as a chooser, where a double click stores the current village in picked_ and closes.
 */
#include "abadiha.h"

#include "abadiha_ins.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"
#include "main_window.h"
#include "pages.h"
#include "text.h"
#include "widgets.h"
#include "windows.h"
#include "longwork.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace bv {

namespace {
const Headings gridHeadings =
    withPlaceHeadings({"ostan", "city", "bakhsh", "dehestan", "rosta", "cod", "khanevar", "jamiyat"}, {
    {"zarib", QStringLiteral("ضريب منطقه")},
    {"x", QStringLiteral("طول جغرافيايي (X)")},
    {"y", QStringLiteral("عرض جغرافيايي (Y)")},
    {"zaribmantaghe", QStringLiteral("ضريب استان")},
    {"zaribdori", QStringLiteral("ضريب دوري")},
});

}  // namespace

abadiha::abadiha(QWidget *parent) : BrowserFrame(QStringLiteral("abadiha"), QStringLiteral("آبادي ها"), parent)
{
    ostan = editableChoice(this);
    // A typed province is never added to the list.
    ostan->setInsertPolicy(QComboBox::NoInsert);
    cod = new QLineEdit(this);
    setDigitsBox(cod);
    city = new QLineEdit(this);
    rosta = new QLineEdit(this);
    CheckBox4 = filterCheck(QStringLiteral("استان"), {ostan});
    CheckBox3 = filterCheck(QStringLiteral("کد آبادي"), {cod});
    CheckBox1 = filterCheck(QStringLiteral("شهرستان"), {city});
    CheckBox2 = filterCheck(QStringLiteral("روستا"), {rosta});
    searchOnEnter({city, rosta, cod});
    emptiedOnOpening({cod, ostan, city, rosta});
    Excel_btn = pushButton(QString(), this, [this] { exportList(); });
    Excel_btn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Excel_btn->setToolTip(QStringLiteral("اکسل"));
    countRowWidget(Excel_btn);

    DBGrid1->setHeadings(gridHeadings);
    DBGrid1->setHiddenColumns({QStringLiteral("id")});
    // Each item carries the right it needs; the delete item passes session().karbar to
    // removeVillage.
    N2 = contextItem(QStringLiteral("ثبت"), [this] { newVillage(); }, Needs::Insert);
    N3 = contextItem(QStringLiteral("ويرايش"), [this] { editCurrentVillage(); }, Needs::Edit);
    N1 = contextItem(QStringLiteral("حذف"), [this] { deleteCurrentVillage(); }, Needs::Remove);
    N5 = contextMenu(QStringLiteral("تغيير نام دسته جمعي"));
    // Renaming every listed village is an edit.
    N13 = item(QStringLiteral("تغيير نام شهرستان"), Needs::Edit, [this] { renameListedCounty(); }, N5);

    // The import area.
    sheet = new report::SheetModel(this);
    DBGrid2 = report::sheetView(sheet, this);
    cnt2 = new QLabel(QStringLiteral("0"), this);
    ProgressBar1 = new QProgressBar(this);
    BitBtn2 = pushButton(QStringLiteral("Browse Excel..."), this, [this] { browseExcel(); });
    ins_btn = pushButton(QStringLiteral("جايگزيني اکسل با وضع موجود"), this, [this] { replaceFromSheet(); });
    auto *note = new QLabel(QStringLiteral("تذکر: فايل اکسل مي بايست دقيقا داراي 13 ستون به ترتيب فوق باشد"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto *importRow = rowOf({BitBtn2, ins_btn, cnt2, grown(ProgressBar1)});
    // The village grid takes three parts of the height and the sheet view one.
    parts()->setStretchFactor(DBGrid1, 3);
    parts()->addWidget(note);
    parts()->addLayout(importRow);
    parts()->addWidget(DBGrid2, 1);

    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &abadiha::rowDoubleClicked);
    // Each save in the entry window relists with the current filters.
    connect(&windows::get<abadiha_ins>(), &abadiha_ins::saved, this, &abadiha::search);
}

void abadiha::applyRights(const PageRights &rights)
{
    BrowserFrame::applyRights(rights);
    // The replace button is hidden, not just disabled, without the insert right.
    ins_btn->setVisible(rights.insert);
}

void abadiha::prepare()
{
    cnt2->setText(QStringLiteral("0"));
    BrowserFrame::prepare();
    // The window is made at least 200 pixels high; a main window 220 high gives 200, not 170.
    if (windows::exists<bv::main>())
        resize(width(), std::max(200, windows::get<bv::main>().height() - 50));
}

std::optional<Listing> abadiha::listing(const Db &db)
{
    // The filters are copied into the lambdas, so the full list and the count later use this
    // search's filters even if the boxes change meanwhile.
    const VillageFilters filters{CheckBox4->entry(), CheckBox3->entry(), CheckBox1->entry(), CheckBox2->entry()};
    // The count follows the first screen.
    return Listing{0, searchVillages(db, filters, firstScreenRows),
                   [filters] { return searchVillages(dm().main(), filters); },
                   [filters](const Db &db) { return countVillages(db, filters); }};
}

Village abadiha::currentVillage() const
{
    QStringList values;
    // Each village column is read as text from the current row, in the order Village::fromValues
    // takes them.
    for (const QString &column : villageColumns())
        values << cellText(DBGrid1->currentValue(column));
    return Village::fromValues(values, DBGrid1->currentId().toLongLong());
}

void abadiha::newVillage()
{
    enterNew<abadiha_ins>();
}

void abadiha::editCurrentVillage()
{
    abadiha_ins &entry = windows::get<abadiha_ins>();
    editCurrent(entry, [&] { return entry.startEdit(currentVillage()); });
}

void abadiha::deleteCurrentVillage()
{
    deleteCurrent({}, [](const Db &db, qint64 id) { return removeVillage(db, id, session().karbar); });
}

void abadiha::renameListedCounty()
{
    // Every listed village or none: refused before anything is asked.
    const std::optional<QList<qint64>> ids = DBGrid1->listedIds();
    if (!ids)
        return;
    // The number of listed villages is put before the question.
    if (!ui().question(QString::number(ids->size()) + QStringLiteral("اين تعداد شهرستان شامل اين تغيير مي شوند، آيا از اين عمل مطمئن هستيد؟")))
        return;
    const std::optional<QString> typed =
        ui().input(QStringLiteral("Shahrestan Name:"), QStringLiteral("نام جديد شهرستان را وارد نماييد"), QStringLiteral("?"));
    // A cancelled box, an empty name or the untouched "?" renames nothing.
    const QString name = typed ? normalizeInput(*typed) : QString();
    if (name.isEmpty() || name == QLatin1String("?"))
        return;
    // The new name must pass the same check as the `city` field of a single village.
    const QString error = villageFieldError(QStringLiteral("city"), name);
    if (!error.isEmpty()) {
        ui().message(error);
        return;
    }
    int changed = 0;
    // After a database error nothing is relisted or counted.
    if (!showingDbErrors([&] { changed = renameCounty(dm().main(), *ids, name); }))
        return;
    // The grid is relisted before the message, so it already shows the new name.
    search();
    ui().message(changedCountMessage(changed));
}

void abadiha::exportList()
{
    if (const std::optional<ResultSet> rows = DBGrid1->listedRows())
        exportListShowingProgress(villageExportRows(*rows), villageExportHeadings(), this);
}

void abadiha::browseExcel()
{
    // The sheet shown is let go first: a large one is never held twice.
    sheet->setTable({});
    cnt2->setText(QStringLiteral("0"));
    const QString path = ui().openFileName(QStringLiteral("Browse Excel..."),
                                           QStringLiteral("Excel 2003 (*.xls);;Excel 2007 (*.xlsx);;All Files(*.*)"));
    // A cancelled dialog gives an empty path, and the sheet and `cnt2` stay emptied.
    if (path.isEmpty())
        return;
    // Only the sheet named "Sheet1" is read.
    std::optional<SheetTable> read = readSheet(path, QStringLiteral("Sheet1"));
    if (!read) {
        ui().message(sheetReadError, MessageKind::Error);
        return;
    }
    cnt2->setText(QString::number(read->rows.size()));
    sheet->setTable(std::move(*read));
    ProgressBar1->reset();
}

void abadiha::replaceFromSheet()
{
    // The question comes first; a sheet whose column count differs from villageColumns() is then
    // refused whatever the answer.
    const bool confirmed = ui().question(
        QStringLiteral("اين عمل ممکن است دقايقي بطول انجامد و اطلاعات قبلي حذف و اطلاعات اکسل جايگزين مي گردد. آيا براي ادامه عمليات اطمينان داريد؟"));
    const SheetTable &read = sheet->table();
    if (read.columns.size() != villageColumns().size()) {
        ui().message(columnCountError, MessageKind::Error);
        return;
    }
    if (!confirmed)
        return;
    // The maximum is at least 1, so an empty sheet still gives a valid range.
    ProgressBar1->setRange(0, std::max<int>(1, int(read.rows.size())));
    ProgressBar1->setValue(0);
    const QString error = replaceVillages(dm().main(), read, [this](int done) {
        // The bar moves only every 500 rows: with 1200 rows it shows 500 and 1000, and is set full
        // after success.
        if (done % 500 == 0)
            ProgressBar1->setValue(done);
    });
    if (!error.isEmpty()) {
        // After an error the bar is reset and nothing is relisted.
        ProgressBar1->reset();
        ui().message(error, MessageKind::Error);
        return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    search();
    ui().message(QStringLiteral("انتقال انجام شد"));
}

std::optional<Village> abadiha::pick(bool emptyFilters)
{
    // Only the code, county and village boxes are emptied; the province choice stays.
    if (emptyFilters)
        for (QLineEdit *edit : {cod, city, rosta})
            edit->clear();
    std::optional<PageRights> rights;
    // When readRights fails nothing is picked; a missing right becomes default PageRights below.
    if (!readRights(QStringLiteral("abadiha"), rights))
        return std::nullopt;
    applyRights(rights.value_or(PageRights{}));
    search();
    // picking_ is true only while the window runs modally here, so double clicks in normal
    // browsing do nothing.
    picking_ = true;
    picked_.reset();
    ui().execDialog(*this);
    picking_ = false;
    // Returns the picked village and leaves picked_ empty for the next pick.
    return std::exchange(picked_, std::nullopt);
}

void abadiha::rowDoubleClicked()
{
    // Outside a pick, or with no current row, a double click does nothing.
    if (!picking_ || !currentId().isValid())
        return;
    picked_ = currentVillage();
    accept();
}

std::optional<Village> pickVillage(bool emptyFilters)
{
    // Uses the one shared abadiha window, so its filters and listing carry over between picks.
    return windows::get<abadiha>().pick(emptyFilters);
}

}  // namespace bv
