/*
 * Supplies the contractor list's pieces: a row colour from a contractor's kind and picture count,
 * heading tables for picking and for the spreadsheet, and a filter bar. The bar's combo box offers
 * the two kinds and a third entry for all of them, which filter() turns into no kind. Each name
 * field sits behind a FilterCheck, whose entry() feeds the filter. Return in either field always
 * asks for a search, while choosing a kind does so only after setKindSearches(true).
 */
#include "contractor_filters.h"

#include "browsergrid.h"
#include "dm.h"
#include "filters.h"
#include "interaction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace bv {

QColor contractorRowColour(const ListRows &rows, int row)
{
    const QString kind = rows.value(row, QStringLiteral("typ")).toString();
    // Any kind other than the two known ones gets an invalid colour, which keeps the grid's own
    // background.
    if (kind != naturalPerson && kind != legalPerson)
        return QColor();
    // A complete contractor, judged by kind and picture count, is drawn green; any other
    // contractor is drawn white.
    return contractorComplete(kind, rows.value(row, QStringLiteral("pic_count")).toInt()) ? QColor(Qt::green)
                                                                                            : QColor(Qt::white);
}

const Headings &contractorPickHeadings()
{
    // Built once, on first use, and returned by reference, so callers may hold it.
    static const Headings headings = {
        {"typ", QStringLiteral("نوع")}, {"lname", QStringLiteral("نام خانوادگي")}, {"fname", QStringLiteral("نام")},
        {"comp_name", QStringLiteral("نام شرکت")}, {"father", QStringLiteral("نام پدر")},
        {"sh_no", QStringLiteral("شماره شناسنامه")}, {"nation", QStringLiteral("کد ملي")},
        {"birthday", QStringLiteral("تاريخ تولد")}, {"zipcode", QStringLiteral("کدپستي")},
        {"sodor", QStringLiteral("محل صدور")}, {"degree", QStringLiteral("مدرک تحصيلي")},
        {"adr", QStringLiteral("آدرس")}, {"bank", QStringLiteral("بانک")}, {"shobe", QStringLiteral("شعبه")},
        {"hesab_no", QStringLiteral("شماره حساب")}, {"mobile", QStringLiteral("موبايل")},
        {"phone", QStringLiteral("تلفن ثابت")}, {"comp_dat", QStringLiteral("تاريخ ثبت شرکت")},
        {"comp_loc", QStringLiteral("محل ثبت شرکت")}, {"comp_adr", QStringLiteral("محل کار شرکت")},
        {"comp_no", QStringLiteral("شماره ثبت شرکت")}, {"comp_shenase", QStringLiteral("شناسه ملي شرکت")},
    };
    return headings;
}

Headings withContractorHeadings(const Headings &own)
{
    return withHeadings(contractorPickHeadings(), own);
}

const Headings &contractorExportHeadings()
{
    // Unlike the pick headings, these include id and end at the fixed phone number, leaving out
    // the company registration columns.
    static const Headings headings = {
    {"id", QStringLiteral("شناسه")}, {"typ", QStringLiteral("نوع")}, {"lname", QStringLiteral("فاميل")},
    {"fname", QStringLiteral("نام")}, {"comp_name", QStringLiteral("نام شرکت")}, {"father", QStringLiteral("نام پدر")},
    {"sh_no", QStringLiteral("ش شناسنامه")}, {"nation", QStringLiteral("کد ملي")},
    {"birthday", QStringLiteral("ت تولد")}, {"zipcode", QStringLiteral("کد پستي")},
    {"sodor", QStringLiteral("محل صدور")}, {"degree", QStringLiteral("مدرک")}, {"adr", QStringLiteral("آدرس")},
    {"bank", QStringLiteral("بانک")}, {"shobe", QStringLiteral("شعبه")}, {"hesab_no", QStringLiteral("ش حساب")},
    {"mobile", QStringLiteral("تلفن همراه")}, {"phone", QStringLiteral("تلفن ثابت")},
    };
    return headings;
}

ContractorFilters::ContractorFilters(QWidget *parent) : QWidget(parent)
{
    typ = new QComboBox(this);
    typ->addItems({naturalPerson, legalPerson, QStringLiteral("همه")});
    // Index 2 is the third item, the one for every kind.
    typ->setCurrentIndex(2);
    lname = new QLineEdit(this);
    comp_name = new QLineEdit(this);
    CheckBox3 = new FilterCheck(QStringLiteral("نام خانوادگي"), {lname}, this);
    CheckBox1 = new FilterCheck(QStringLiteral("نام شرکت"), {comp_name}, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("نوع"), this));
    layout->addWidget(typ);
    layout->addWidget(CheckBox3);
    layout->addWidget(lname);
    layout->addWidget(CheckBox1);
    layout->addWidget(comp_name);
    // activated fires only on the user's own choice, so the setCurrentIndex call in reset() never
    // starts a search.
    connect(typ, &QComboBox::activated, this, [this] {
        if (kindSearches_)
            emit searchRequested();
    });
    connect(lname, &QLineEdit::returnPressed, this, &ContractorFilters::searchRequested);
    connect(comp_name, &QLineEdit::returnPressed, this, &ContractorFilters::searchRequested);
}

ContractorFilter ContractorFilters::filter() const
{
    ContractorFilter f;
    // Indexes 0 and 1 are the two kinds. For example, choosing legalPerson sets kind to that text,
    // while the third item leaves kind unset.
    if (typ->currentIndex() < 2)
        f.kind = typ->currentText();
    f.lname = CheckBox3->entry();
    f.compName = CheckBox1->entry();
    return f;
}

void ContractorFilters::reset()
{
    lname->clear();
    comp_name->clear();
    // Only the fields and the kind are cleared; the checks keep their state, and no search is
    // asked for.
    typ->setCurrentIndex(2);
}

void ContractorFilters::setKindSearches(bool searches)
{
    kindSearches_ = searches;
}

}  // namespace bv
