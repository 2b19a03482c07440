// Typed text read once, date boxes that hold a whole date or nothing, and
// stored values shown in list boxes.
#include "dateedit.h"
#include "entryform.h"
#include "filters.h"
#include "interaction.h"
#include "passwords.h"
#include "scripted.h"
#include "text.h"
#include "widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::user;

namespace {
// Collects every item text of the box in index order, so a test can check that an added outside
// value later leaves the fixed choices as they were.
QStringList items(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}
}  // namespace

TEST(TypedText, OneNormalisation)
{
    // Persian yeh, Persian and Arabic-Indic digits, outer blanks; inner blanks and the kafs stay.
    EXPECT_EQ(normalizeInput(QStringLiteral("  ده علی ۱۲ ")), QStringLiteral("ده علي 12"));
    EXPECT_EQ(normalizeInput(QStringLiteral("٠٩١٢")), "0912");
    // Both kaf forms pass through untouched: the input mixes them and the expected output is the
    // same string.
    EXPECT_EQ(normalizeInput(QStringLiteral("کرك")), QStringLiteral("کرك"));
    // A string of only blanks and a tab normalises to an empty string.
    EXPECT_EQ(normalizeInput(QStringLiteral(" \t")), "");

    QLineEdit edit;
    edit.setText(QStringLiteral(" ۰۰۱۲۳ "));
    // Marking the box as a digits box is what makes typedText turn its digits to ASCII and drop
    // the leading and trailing blanks; the remark box below is not marked and keeps its digits.
    setDigitsBox(&edit);
    EXPECT_EQ(typedText(&edit), "00123");
    // Free text keeps its digits and punctuation: a remark saved again is unchanged.
    QLineEdit remark;
    remark.setText(QStringLiteral(" نامه ۱۲، پيوست ٣٫٥ "));
    EXPECT_EQ(typedText(&remark), QStringLiteral("نامه ۱۲، پيوست ٣٫٥"));
    // normalizeText changes the yeh but leaves the Persian digits and the comma alone, so free
    // text and digit boxes differ only in their digits.
    EXPECT_EQ(normalizeText(QStringLiteral("علی، ۱۲")), QStringLiteral("علي، ۱۲"));
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("علی "));
    // For an editable combo, typedText reads the edit text with the same yeh change and trimming
    // as a line edit.
    EXPECT_EQ(typedText(&combo), QStringLiteral("علي"));
    JalaliDateEdit date;
    EXPECT_EQ(typedText(&date), emptyDateMask);  // the stored form, not the mask's text
    date.setDate("1403/07/05");
    EXPECT_EQ(typedText(&date), "1403/07/05");

    // A four-digit mask takes any Unicode digit; what is read is ASCII.
    QLineEdit year;
    // The box is not marked as a digits box; an all-digit mask is enough for its Persian year to
    // read as "1397".
    year.setInputMask("0000");
    year.setText(QStringLiteral("۱۳۹۷"));
    EXPECT_EQ(typedText(&year), "1397");
}

TEST(TypedText, EntryBoxesOfNumbersAndCodesGiveAsciiDigitsAndTextKeepsThem)
{
    QWidget window;
    EntryForm form(&window, QStringLiteral("naghshe"));
    form.text(QStringLiteral("cod"))->setText(QStringLiteral("۱۲۳٤"));
    form.text(QStringLiteral("khanevar"))->setText(QStringLiteral("۴۰"));
    form.text(QStringLiteral("cmt"))->setText(QStringLiteral("دوربين ۲، سالم"));
    // typed() reads every named box of the form at once; "۱۲۳٤" mixes three Persian digits with an
    // Arabic-Indic four and still reads "1234", while the comment box keeps its Persian digit.
    const TypedTexts t = form.typed();
    EXPECT_EQ(t.value(QStringLiteral("cod")), "1234");
    EXPECT_EQ(t.value(QStringLiteral("khanevar")), "40");
    EXPECT_EQ(t.value(QStringLiteral("cmt")), QStringLiteral("دوربين ۲، سالم"));
}

TEST(TypedText, FiltersReadTheTypedTextWhileTicked)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    FilterCheck check("f", {edit, other}, &window);
    edit->setText(QStringLiteral("علی ۱"));
    other->setText(QStringLiteral(" ۲"));
    // An unticked filter gives no entry, whatever its boxes hold.
    EXPECT_FALSE(check.entry());
    check.setChecked(true);
    // Ticked, entry() reads the first box: the yeh changes, but the Persian digit stays because
    // that box is not a digits box.
    EXPECT_EQ(check.entry(), QStringLiteral("علي ۱"));
    setDigitsBox(other);
    // entry(other) reads a chosen box; once it is a digits box, " ۲" comes back as "2".
    EXPECT_EQ(check.entry(other), "2");

    auto *input = new QComboBox(&window);
    input->setEditable(true);
    FilterList list("l", input, "x", &window);
    list.check->setChecked(true);
    input->setEditText(QStringLiteral(" کریمی "));
    // Clicking add takes the combo's edit text into the list, and append adds a value directly;
    // both are stored normalised, so the Persian year reads back as "1397".
    list.add->click();
    list.append(QStringLiteral("۱۳۹۷"));
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("کريمي"), "1397"}));
}

TEST(TypedText, PasswordsComparedAsTypedText)
{
    // The hash is taken of the normalised text, so the Persian yeh and digit typed here match the
    // Arabic yeh and ASCII digit typed later.
    const QString hashed = hashPassword(QStringLiteral("رمز علی۱"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("رمز علي1"), hashed));
    EXPECT_FALSE(verifyPassword(QStringLiteral("رمز علي2"), hashed));
    // A plain value of an older database, stored with the Arabic yeh.
    EXPECT_TRUE(verifyPassword(QStringLiteral("پیام۷"), QStringLiteral("پيام7")));
    // The plain stored value must still match the whole normalised text; dropping the digit fails.
    EXPECT_FALSE(verifyPassword(QStringLiteral("پیام"), QStringLiteral("پيام7")));
}

TEST(DateEntry, BlankCompleteOrRefused)
{
    EXPECT_EQ(dateEntry(emptyDateMask), DateEntry::Blank);
    EXPECT_EQ(dateEntry(""), DateEntry::Blank);
    EXPECT_EQ(dateEntry("1403/12/30"), DateEntry::Valid);  // 1403 is leap
    EXPECT_EQ(dateEntry("1397/06/31"), DateEntry::Valid);
    // Each entry is refused for its own reason: a blank or half-filled part, day 31 in month 7
    // (month 6 takes it above), 12/30 in the non-leap 1402, month 13 or 00, day 00, dashes as
    // separators, or a two-digit year.
    for (const char *bad : {"1397/0 /  ", "1397/1 /01", "1397/01/ 1", "    /01/01", "1397/07/31", "1402/12/30",
                            "1397/13/01", "1397/00/10", "1397/01/00", "1397-01-01", "97/01/01"})
        EXPECT_EQ(dateEntry(bad), DateEntry::Invalid) << bad;
    // isJalaliDate agrees with dateEntry on a month padded with a blank.
    EXPECT_FALSE(isJalaliDate("1397/1 /01"));
}

TEST(DateEntry, TheBoxRefusesAHalfTypedDateNamingTheField)
{
    QWidget window;
    auto *blank = new JalaliDateEdit(&window);
    auto *whole = new JalaliDateEdit(&window);
    auto *half = new JalaliDateEdit(&window);
    blank->setCaption(QStringLiteral("تاريخ تحويل"));
    half->setCaption(QStringLiteral("تاريخ قرارداد"));
    whole->setDate("1397/07/01");
    half->setFocus();
    // The mask takes "1397" as the year and "0" as the first month digit and shows the rest as
    // blanks, giving "1397/0 /  ", which entry() refuses as half typed.
    QTest::keyClicks(half, "13970");
    EXPECT_EQ(half->date(), "1397/0 /  ");
    EXPECT_EQ(half->entry(), DateEntry::Invalid);
    EXPECT_EQ(whole->entry(), DateEntry::Valid);

    // A blank box is accepted next to a whole date, and no message is shown.
    EXPECT_TRUE(acceptDates({blank, whole}));
    EXPECT_TRUE(user().messages.empty());
    // One half-typed box makes acceptDates fail with a single message built from that box's
    // caption; the blank box's caption does not appear.
    EXPECT_FALSE(acceptDates({blank, half, whole}));
    EXPECT_EQ(user().messageTexts(), QStringList{invalidDateMessage(QStringLiteral("تاريخ قرارداد"))});
    EXPECT_TRUE(user().lastMessage().contains(QStringLiteral("«تاريخ قرارداد»")));

    // Older rows hold dates without leading zeros.
    whole->setDate("1397/7/1");
    // setDate pads the month and day to two digits.
    EXPECT_EQ(whole->date(), "1397/07/01");
    whole->setDate(QStringLiteral("۱۳۹۸/۱/۵"));
    // Persian digits given to setDate are stored as ASCII as well as padded.
    EXPECT_EQ(whole->date(), "1398/01/05");
}

TEST(StoredValue, FixedChoiceBoxShowsWhatWasStored)
{
    QComboBox box;
    box.addItems({QStringLiteral("تفاهمنامه"), QStringLiteral("قرارداد")});
    showStoredValue(&box, QStringLiteral("قرارداد"));
    EXPECT_EQ(box.currentIndex(), 1);
    // An empty value is no choice, not the previous record's.
    showStoredValue(&box, QString());
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "");
    // A value outside the list is shown as it is and read back unchanged...
    showStoredValue(&box, "manager");
    EXPECT_EQ(box.currentText(), "manager");
    // ...and goes away with the record.
    showStoredValue(&box, QStringLiteral("تفاهمنامه"));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(items(box), (QStringList{QStringLiteral("تفاهمنامه"), QStringLiteral("قرارداد")}));
    showStoredValue(&box, "other");
    showStoredValue(&box, "other");
    // Showing the same outside value twice adds it once: two fixed items plus "other".
    EXPECT_EQ(box.count(), 3);
    showStoredValue(&box, QString());
    // An empty value removes the added item again, leaving the two fixed choices and no selection.
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(StoredValue, EditableBoxShowsTheTextItself)
{
    QComboBox box;
    box.setEditable(true);
    box.addItems({"a", "b"});
    showStoredValue(&box, "b");
    EXPECT_EQ(box.currentIndex(), 1);
    showStoredValue(&box, "typed once");
    // In an editable box a value outside the list becomes the edit text only; no item is added, so
    // the count stays 2 and the index is -1.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "typed once");
    EXPECT_EQ(box.count(), 2);
    showStoredValue(&box, QString());
    EXPECT_EQ(box.currentText(), "");
}

TEST(EntrySave, AWindowClosesAndAnnouncesOnlyWhatWasWritten)
{
    QDialog window;
    EntryForm form(&window, QStringLiteral("dorbin"));
    int announced = 0;
    const auto announce = [&] { ++announced; };
    window.show();

    // A database error is shown; nothing is announced and the window stays.
    EXPECT_FALSE(form.saveAndClose([]() -> bool { throw DbError(QStringLiteral("the server refused")); },
                                   EntryForm::registeredText, announce));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("the server refused")});
    // A refusal says its own words only.
    user().clear();
    // A save function that returns false has already said why; saveAndClose adds no message and
    // leaves the window open.
    EXPECT_FALSE(form.saveAndClose(
        [] {
            ui().message(QStringLiteral("تکراريست"));
            return false;
        },
        EntryForm::registeredText, announce));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("تکراريست")});
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(window.isVisible());

    user().clear();
    // On success the chosen text (here editedText) is shown, announce runs once, and the dialog is
    // accepted and hidden.
    EXPECT_TRUE(form.saveAndClose([] { return true; }, EntryForm::editedText, announce));
    EXPECT_EQ(user().messageTexts(), QStringList{QStringLiteral("ويرايش انجام شد")});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
}

TEST(WindowLayout, PartsInTheirOrderWithStretchesOnTheOwner)
{
    QWidget window;
    auto *button = new QPushButton(&window);
    auto *box = new QLineEdit(&window);
    // stretch puts a spacer item between the widgets and grown gives its widget a stretch factor;
    // the row keeps the order given.
    QHBoxLayout *row = rowOf({button, stretch, grown(box, 2)});
    // Given an owner, columnOf installs the column on it, which is why the row nested in it later
    // reports the window as its parent widget.
    QVBoxLayout *column = columnOf({row, new QListWidget(&window)}, &window);
    EXPECT_EQ(window.layout(), column);
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), button);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget(), box);
    EXPECT_EQ(row->stretch(0), 0);
    EXPECT_EQ(row->stretch(2), 2);
    ASSERT_EQ(column->count(), 2);
    EXPECT_EQ(column->itemAt(0)->layout(), row);
    EXPECT_NE(qobject_cast<QListWidget *>(column->itemAt(1)->widget()), nullptr);
    EXPECT_EQ(row->parentWidget(), &window);

    // A form: a captioned field, a field in line with them under no caption, and a widget across the form.
    QWidget dialog;
    auto *name = new QLineEdit(&dialog);
    auto *aligned = new QPushButton(&dialog);
    auto *across = new QPushButton(&dialog);
    // A captioned pair makes a label and a field, a pair with an empty caption puts its widget in
    // the field column only, and a bare widget spans both columns.
    QFormLayout *form = formOf({{QStringLiteral("نام"), name}, {QString(), aligned}, across}, &dialog);
    EXPECT_EQ(dialog.layout(), form);
    ASSERT_EQ(form->rowCount(), 3);
    EXPECT_EQ(qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(), QStringLiteral("نام"));
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), name);
    EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->widget(), aligned);
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), across);
}
