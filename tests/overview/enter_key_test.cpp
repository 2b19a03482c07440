// Enter in a text box of an entry or search window moves along the entry
// order, searches, or does nothing: it never registers a half-typed record by
// pressing a button of the window behind the clerk's back.
#include "abadiha.h"
#include "abadiha_ins.h"
#include "accounts.h"
#include "admin_fixture.h"
#include "attachment_window.h"
#include "borvinat_arzyabi.h"
#include "borvinat_barnameha.h"
#include "borvinat_ins.h"
#include "borvinat_pic__src.h"
#include "borvinat_src.h"
#include "catalogue.h"
#include "credits.h"
#include "darkhast_ins.h"
#include "darkhast_src.h"
#include "dorbin_ins.h"
#include "dorbin_savabegh.h"
#include "dorbin_src.h"
#include "etebarat.h"
#include "filters.h"
#include "jalasat.h"
#include "jalasat_src.h"
#include "log.h"
#include "m_shakhes.h"
#include "monedit.h"
#include "moshaveran.h"
#include "moshaveran_ins.h"
#include "moshaveran_ins2.h"
#include "naghshe_arzyabi.h"
#include "naghshe_ins.h"
#include "naghshe_pic__src.h"
#include "naghshe_src.h"
#include "payam.h"
#include "peymankar_ins.h"
#include "peymankar_src.h"
#include "peymankaran_ins.h"
#include "peymankaran_src.h"
#include "phone.h"
#include "rep.h"
#include "sabt_ins.h"
#include "sabt_src.h"
#include "sabti_mokatebat.h"
#include "sabti_peyman.h"
#include "sabti_peyman_ins.h"
#include "users.h"
#include "users_ins.h"
#include "windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

using namespace bv;
using bv::test::AdminTest;
using bv::test::user;

namespace {

// The field a line stands for: an editable list for its line.
QWidget *fieldOf(QLineEdit *line)
{
    // A QLineEdit inside an editable QComboBox stands for the combo box, so registering lists can
    // name the combo box itself.
    auto *list = qobject_cast<QComboBox *>(line->parentWidget());
    return list ? static_cast<QWidget *>(list) : line;
}

}  // namespace

// Entry and search windows under an administrator session holding all four rights on every page
// the windows use. enterInEveryBox types into each usable text box and presses Enter, then checks
// that no table's row count changed and no registration message appeared.
class EnterKeyTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // A skipped base setup leaves no database, so nothing below may run.
        if (IsSkipped())
            return;
        // Id of the administrator seeded by the schema build, used both for the saved rights and
        // for the session.
        const qint64 admin = db().scalar("SELECT id FROM users WHERE us = 'admin'").toLongLong();
        std::map<QString, PageRights> rights;
        for (const char *page : {"darkhast", "naghshe", "sabt", "borvinat", "moshaveran", "rep", "phone", "seting",
                                 "arzyabi", "abadiha", "etebarat", "karbaran", "zamaem", "zamaem_n", "peymankar",
                                 "peymankaran", "dorbin", "zamaem_m", "peymankar_pic", "peymankaran_pic"})
            rights[QString::fromLatin1(page)] = {true, true, true, true};
        saveRights(db(), admin, rights);
        session() = Session{"admin", "admin", admin, {}};
    }

    // Snapshot of the row count of every table. Comparing two snapshots catches inserts and
    // deletes, but not updates.
    std::map<std::string, int> rowsPerTable()
    {
        std::map<std::string, int> rows;
        for (const QString &table : db().handle().tables())
            rows[table.toStdString()] = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        return rows;
    }

    // The window of class W as its opener leaves it: a new record, or
    // prepared, for a record or on its own.
    template <class Entry>
    Entry &newEntry()
    {
        Entry &entry = windows::get<Entry>();
        // startNew puts the entry window into the new-record state its opener would leave it in.
        entry.startNew();
        return entry;
    }
    template <class Window>
    Window &preparedFor(qint64 record)
    {
        Window &window = windows::get<Window>();
        window.prepare(record);
        return window;
    }
    template <class Window>
    Window &prepared()
    {
        Window &window = windows::get<Window>();
        window.prepare();
        return window;
    }

    // Types into every text box of `window` that takes typing, its filters
    // ticked, and presses Enter there; `registering` are the last boxes of
    // entry orders that end in a registration.
    void enterInEveryBox(QDialog &window, const QList<QWidget *> &registering = {})
    {
        // Failures inside are tagged with the window's object name, so a failing window can be
        // told apart.
        SCOPED_TRACE(window.objectName().toStdString());
        // Filters are ticked before the snapshot and before showing, so every box is tried in the
        // window's filtered state.
        for (FilterCheck *check : window.findChildren<FilterCheck *>())
            check->setChecked(true);
        for (FilterList *list : window.findChildren<FilterList *>())
            list->check->setChecked(true);
        const std::map<std::string, int> before = rowsPerTable();
        user().clear();
        // The window must be shown first, or isVisible below would skip every box.
        window.show();
        int pressed = 0;
        for (QLineEdit *line : window.findChildren<QLineEdit *>()) {
            // Hidden, disabled and read-only boxes take no typing. Boxes named in registering end
            // an entry order, where Enter is meant to register.
            if (!line->isVisible() || !line->isEnabled() || line->isReadOnly() || registering.contains(fieldOf(line)))
                continue;
            QTest::keyClicks(line, QStringLiteral("123"));
            QTest::keyClick(line, Qt::Key_Return);
            ++pressed;
        }
        window.hide();
        // At least one Enter must be pressed, so a window with no usable box cannot pass
        // unnoticed.
        EXPECT_GT(pressed, 0);
        EXPECT_EQ(rowsPerTable(), before);
        // The message check covers registrations that report without changing row counts.
        for (const QString &message : user().messageTexts())
            EXPECT_FALSE(message.contains(reporting::registeredMessage)) << message.toStdString();
    }
};

TEST_P(EnterKeyTest, EnterInATextBoxRegistersNothing)
{
    // One record each for the windows that must be opened for an existing record.
    const qint64 project = db().insert("INSERT INTO naghshe (city, rosta) VALUES (?, ?)", {"Arak", "Deh"});
    const qint64 study = db().insert("INSERT INTO borvinat (city, rosta) VALUES (?, ?)", {"Arak", "Deh"});
    const qint64 job = db().insert("INSERT INTO sabti (city, rosta) VALUES (?, ?)", {"Arak", "Deh"});
    const qint64 camera = db().insert("INSERT INTO dorbin (cod) VALUES (?)", {"P-1"});
    const qint64 consultantJob = db().insert("INSERT INTO moshaveran (city, rosta) VALUES (?, ?)", {"Arak", "Deh"});

    // New records, as the browsers' "ثبت" opens them.
    enterInEveryBox(newEntry<naghshe_ins>());
    enterInEveryBox(newEntry<sabt_ins>());
    enterInEveryBox(newEntry<borvinat_ins>());
    enterInEveryBox(newEntry<dorbin_ins>());
    enterInEveryBox(newEntry<abadiha_ins>());
    enterInEveryBox(newEntry<users_ins>());
    enterInEveryBox(newEntry<moshaveran_ins>());
    enterInEveryBox(newEntry<peymankaran_ins>());
    enterInEveryBox(newEntry<sabti_peyman_ins>());
    // The surveying contractor's entry order ends in its button.
    peymankar_ins &surveyContractor = newEntry<peymankar_ins>();
    // In this window Enter in comp_shenase reaches the window's button, so that box is left out.
    enterInEveryBox(surveyContractor, {surveyContractor.comp_shenase});
    moshaveran_ins2 &laterSteps = windows::get<moshaveran_ins2>();
    // startLater reports whether the consultant job could be opened; without it, the window's
    // later steps are not reached.
    ASSERT_TRUE(laterSteps.startLater(consultantJob));
    enterInEveryBox(laterSteps);
    darkhast_ins &request = windows::get<darkhast_ins>();
    request.startRequest();
    enterInEveryBox(request);

    // Windows that register rows of a record; the boxes whose Enter registers
    // by the entry order are left out.
    sabti_mokatebat &letters = windows::get<sabti_mokatebat>();
    letters.load(job);
    enterInEveryBox(letters);
    naghshe_arzyabi &surveyEvaluation = preparedFor<naghshe_arzyabi>(project);
    enterInEveryBox(surveyEvaluation, {surveyEvaluation.emtiyaz, surveyEvaluation.keifiyat, surveyEvaluation.sayer});
    borvinat_arzyabi_gis &gis = preparedFor<borvinat_arzyabi_gis>(study);
    enterInEveryBox(gis, {gis.emtiyaz});
    jalasat &meeting = preparedFor<jalasat>(study);
    enterInEveryBox(meeting, {meeting.shakhs});
    enterInEveryBox(preparedFor<borvinat_arzyabi_tarh>(study));
    enterInEveryBox(preparedFor<borvinat_arzyabi_tafsili>(study));
    enterInEveryBox(preparedFor<borvinat_arzyabi_naghshe>(study));
    enterInEveryBox(preparedFor<m_shakhes>(study));
    enterInEveryBox(preparedFor<borvinat_barnameha>(study));
    enterInEveryBox(preparedFor<dorbin_savabegh>(camera));

    // The registers' own windows.
    etebarat &credits = prepared<etebarat>();
    // mablagh_fani is the last box of the credits entry order, so it is left out.
    enterInEveryBox(credits, {credits.mablagh_fani});
    enterInEveryBox(prepared<phone>());
    enterInEveryBox(prepared<payam>());
    enterInEveryBox(prepared<catalogue_of<CatalogueId::arzyabi_items>>());
    enterInEveryBox(prepared<catalogue_of<CatalogueId::naghshe_meghyas>>());
    // Both attachment windows are prepared with an empty argument and tried like the others.
    for (AttachmentWindow *files : std::initializer_list<AttachmentWindow *>{&windows::get<zamaem>(),
                                                                             &windows::get<mostanadat>()}) {
        files->prepare({});
        enterInEveryBox(*files);
    }

    // Search windows: Enter searches, or does nothing.
    for (BrowserFrame *browser : std::initializer_list<BrowserFrame *>{
             &windows::get<naghshe_src>(), &windows::get<sabt_src>(), &windows::get<borvinat_src>(),
             &windows::get<moshaveran>(), &windows::get<darkhast_src>(), &windows::get<dorbin_src>(),
             &windows::get<abadiha>(), &windows::get<jalasat_src>(), &windows::get<peymankar_src>(),
             &windows::get<peymankaran_src>(), &windows::get<sabti_peyman>(), &windows::get<naghshe_pic__src>(),
             &windows::get<borvinat_pic__src>()}) {
        // Each browser is prepared as its opener would before its boxes are tried.
        browser->prepare();
        enterInEveryBox(*browser);
    }
    enterInEveryBox(prepared<rep>());
    enterInEveryBox(windows::get<users>());
    enterInEveryBox(windows::get<bv::log>());
}

// Enter in a search box searches; on a button that has the focus it presses it.
TEST_P(EnterKeyTest, EnterSearchesInASearchBoxAndPressesAFocusedButton)
{
    // Two letters, 17 and 18, on one job, so a search by paper number must narrow the list to one.
    const qint64 job = db().insert("INSERT INTO sabti (city, rosta) VALUES (?, ?)", {"Arak", "Deh"});
    db().insert("INSERT INTO sabti_mokatebat (sabti_id, paper_no, mozo) VALUES (?, ?, ?)", {job, "17", "first"});
    db().insert("INSERT INTO sabti_mokatebat (sabti_id, paper_no, mozo) VALUES (?, ?, ?)", {job, "18", "second"});
    sabti_mokatebat &letters = windows::get<sabti_mokatebat>();
    letters.load(job);
    // All filters are cleared first, so only the filter ticked below takes part.
    for (FilterCheck *check : letters.findChildren<FilterCheck *>())
        check->setChecked(false);
    letters.show();
    letters.CheckBox1->setChecked(true);
    letters.paper_no2->setText("18");
    // Enter in the search box runs the search, and the count shows the single match, 18.
    QTest::keyClick(letters.paper_no2, Qt::Key_Return);
    EXPECT_EQ(letters.cnt->text(), "1");

    // Enter on the focused "ثبت" registers what is typed, as a click would.
    letters.paper_no->setText("19");
    letters.mozo->setText("third");
    // Enter on a focused button presses it. Here that registers letter 19, unlike Enter in a text
    // box.
    letters.BitBtn1->setFocus();
    QTest::keyClick(letters.BitBtn1, Qt::Key_Return);
    letters.hide();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sabti_mokatebat WHERE paper_no = '19'").toInt(), 1);
}

// Only SQLite is used for the window tests.
INSTANTIATE_TEST_SUITE_P(Engines, EnterKeyTest, ::testing::Values(Engine::SQLite),
                         [](const auto &info) { return bv::test::engineName(info.param); });
