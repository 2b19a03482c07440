// The survey browser's "فرم ها" menu: the contract letters and agreement
// pages, the office follow-ups and the money statements, each on the current
// project and the listed ones, listed as the filters stand.
#include "naghshe_src.h"

#include "clipboard_frm.h"
#include "dm.h"
#include "fillsteps.h"
#include "filters.h"
#include "interaction.h"
#include "naghshe_arzyabi.h"
#include "naghshe_evaluation.h"
#include "windows.h"

#include <QAction>
#include <QMenu>

namespace bv {

// Builds the forms menu tree: three submenus under the forms menu, the agreement items first
// through buildAgreementMenu, then each letter item through letter(), so every letter choice ends
// in printLetter. The N action fields are assigned only here, so agreementPages() and any other
// reader of them depend on this having run.
void naghshe_src::buildFormsMenu()
{
    using namespace survey;
    QMenu *forms = menu(QStringLiteral("فرم ها"));
    QMenu *contract = menu(QStringLiteral("قرارداد"), Needs::Always, forms);
    QMenu *office = menu(QStringLiteral("پيگيري هاي اداري"), Needs::Always, forms);
    QMenu *money = menu(QStringLiteral("گردش مالي"), Needs::Always, forms);
    buildAgreementMenu(contract);
    // The trailing true sets toClipboard, so this letter's text is also copied before its preview;
    // in this menu only N21, N58 and N24 pass it.
    N21 = letter(QStringLiteral("تمديد قرارداد"), extensionLetter, contract, true);
    N57 = letter(QStringLiteral("خاتمه قرارداد"), terminationLetter, contract);
    N44 = letter(QStringLiteral("تسويه حساب با دهياري"), councilSettlement, contract);
    QMenu *increase = menu(QStringLiteral("افزايش قرارداد"), Needs::Always, contract);
    N58 = letter(QStringLiteral("امور پيمان ها"), contractAffairsLetter, increase, true);
    N60 = letter(QStringLiteral("ابلاغ اضافه کاري"), overtimeNotice, increase);
    N59 = letter(QStringLiteral("شرح عمليات"), operationsDescription, increase);
    // The two credit checklists share creditChecklist; each lambda fixes the person kind
    // (naturalPerson or legalPerson), so the call fits the LetterFill signature.
    N55 = letter(QStringLiteral("چک ليست تامين اعتبار حقيقي"),
                 [](const Db &db, const LetterSource &s) { return creditChecklist(db, s, naturalPerson); }, contract);
    N56 = letter(QStringLiteral("چک ليست تامين اعتبار حقوقي"),
                 [](const Db &db, const LetterSource &s) { return creditChecklist(db, s, legalPerson); }, contract);
    // One fill serves both handover items: handoverLetter gets true for N10 and false for N12.
    N10 = letter(QStringLiteral("تحويل اوليه"),
                 [](const Db &db, const LetterSource &s) { return handoverLetter(db, s, true); }, office);
    N12 = letter(QStringLiteral("تحويل قطعي"),
                 [](const Db &db, const LetterSource &s) { return handoverLetter(db, s, false); }, office);
    N18 = letter(QStringLiteral("برچسب لوح فشرده"), discLabel, office);
    QMenu *checklists = menu(QStringLiteral("چک ليست"), Needs::Always, office);
    // Not a letter: with a valid current id it opens the naghshe_arzyabi window from windows::get
    // on that id; with no current project the item does nothing.
    N8 = item(QStringLiteral("تخصيص امتياز ارزيابي"), Needs::View, [this] {
        if (const QVariant id = currentId(); id.isValid())
            windows::get<naghshe_arzyabi>().open(id.toLongLong());
    }, checklists);
    N11 = letter(QStringLiteral("ارزيابي اوليه"), initialChecklist, checklists);
    // F3 triggers N11, so the shortcut passes the same printLetter checks as the menu item.
    N11->setShortcut(Qt::Key_F3);
    N4 = letter(QStringLiteral("چک ليست نهايي (با تصوير امضا)"), finalChecklist, checklists);
    N23 = letter(QStringLiteral("صورت وضعيت موقت"), temporaryStatement, money);
    N13 = letter(QStringLiteral("صورت وضعيت قطعي"), finalStatement, money);
    N42 = letter(QStringLiteral("صورت وضعيت جذبي"), absorptionStatement, money);
    N43 = letter(QStringLiteral("صورت وضعيت آزاد"), freeStatement, money);
    N14 = letter(QStringLiteral("حسن انجام کار"), goodPerformanceLetter, money);
    N24 = letter(QStringLiteral("تسويه حساب"), settlementLetter, money, true);
    N25 = letter(QStringLiteral("روکش صورت وضعيت"), coverSheet, money);
    // N54 calls programDocuments directly and does not go through printLetter or its
    // current-project check.
    N54 = item(QStringLiteral("مدارک اوراق"), Needs::View, [this] { programDocuments(); }, money);
}

QAction *naghshe_src::letter(const QString &caption, const LetterFill &fill, QMenu *menu, bool toClipboard)
{
    // The lambda captures fill and toClipboard by value, so the temporary lambdas passed by the
    // callers above remain usable after buildFormsMenu returns; every letter item is Needs::View.
    return item(caption, Needs::View, [this, fill, toClipboard] { printLetter(fill, toClipboard); }, menu);
}

void naghshe_src::printLetter(const LetterFill &fill, bool toClipboard)
{
    // printLetter can stop quietly at three points: no current project, searchedAsFiltered()
    // false, or the grid giving no listed rows. The fill runs only when all three pass.
    if (!currentId().isValid())
        return;
    // The project as it was when the item was chosen; the letters over the
    // listed projects need all of them, listed as the filters now stand.
    const Row project = DBGrid1->currentRow();
    if (!searchedAsFiltered())
        return;
    std::optional<ResultSet> listed = DBGrid1->listedRows();
    if (!listed)
        return;
    // The listed rows are moved into the source, not copied. lastSearch() finishes any counts
    // still waiting before it returns, so the fill sees complete totals. The shown entries of
    // cityList and rostaList are passed as they stand at this moment.
    const survey::LetterSource source{project, std::move(*listed), lastSearch(), cityList->shown(), rostaList->shown()};
    // The fill always reads the main database from dm(). A fill that returns no document ends the
    // run with no preview and no message from this code.
    report::runFill([&] {
        std::optional<report::Document> doc = fill(dm().main(), source);
        if (!doc)
            return;
        // The record key comes from the row captured before the search check, not from the grid's
        // row at this point. The document therefore stays tied to the project that was current
        // when the item was chosen.
        doc->setRecordKeyFrom(source.project);
        if (toClipboard)
            report::copyLetterText(*doc);
        doc->preview();
    });
}

// Adds the inquiry, committee and notification letters to the contract submenu. It then builds the
// N30 agreement submenu with one item per page, the all-annexes item and the print-all item.
void naghshe_src::buildAgreementMenu(QMenu *contract)
{
    using namespace survey;
    N310 = letter(QStringLiteral("فرم استعلام 3بخشي"), boundaryInquiry, contract);
    N9 = letter(QStringLiteral("هيئت انتخاب مشاور"), selectionCommittee, contract);
    // F1 triggers the committee letter and goes through the same checks as the menu item.
    N9->setShortcut(QKeySequence(Qt::Key_F1));
    N30 = menu(QStringLiteral("موافقت نامه"), Needs::View, contract);
    N31 = letter(QStringLiteral("ابلاغ موافقت نامه (حقيقي/حقوقي) (A5)"), agreementNotification, contract);

    // Page items print a letter with toClipboard false. Document items instead open a stored
    // agreement document by its description through agreementDocument. Both kinds are
    // Needs::Always and are placed in N30.
    auto page = [this](const QString &caption, const LetterFill &fill) {
        return item(caption, Needs::Always, [this, fill] { printLetter(fill); }, N30);
    };
    auto document = [this](const QString &caption, const QString &description) {
        return item(caption, Needs::Always, [this, description] { agreementDocument(description); }, N30);
    };
    N110 = page(QStringLiteral("صفحه 1 - جلد"), agreementCover);
    N111 = document(QStringLiteral("صفحه 2-8 -بند 1"), generalClausesDocument);
    N61 = page(QStringLiteral("صفحه 9 - مشخصات"), agreementParticulars);
    N71 = page(QStringLiteral("صفحه 10 - زمان و برآورد"), agreementDuration);
    N81 = page(QStringLiteral("صفحه 11 - آدرس بدون اسامي"),
               [](const Db &db, const LetterSource &s) { return agreementAddresses(db, s, false); });
    N811 = page(QStringLiteral("صفحه 11_1 - آدرس با اسامي"),
                [](const Db &db, const LetterSource &s) { return agreementAddresses(db, s, true); });
    N91 = page(QStringLiteral("صفحه 12 - شرح موضوع-پيوست شماره 1"), agreementSubject);
    N211 = document(QStringLiteral("صفحه 13-15-شرح خدمات - پيوست2 - مقياس200"), services200Document);
    N210 = document(QStringLiteral("صفحه 13-15-شرح خدمات - پيوست 2 - مقياس500"), services500Document);
    N121 = page(QStringLiteral("صفحه 16 - محاسبه حق الزحمه-پيوست شماره 3"), agreementFees);
    N48 = page(QStringLiteral("صفحه 17 - برنامه زماني کلي- پيوست4"), agreementSchedule);
    N52001 = document(QStringLiteral("صفحه 18-26 -شرايط خصوصي - پيوست5 - مقياس200"), conditions200Document);
    N51 = document(QStringLiteral("صفحه 18-26 -شرايط خصوصي - پيوست5 - مقياس500"), conditions500Document);
    N231 = page(QStringLiteral("صفحه 27 - شماره حساب"), agreementBankAccount);
    N191 = page(QStringLiteral("صفحه 28 - اسامي عوامل - پيوست شماره6"), agreementPersonnel);
    N241 = page(QStringLiteral("صفحه 29 - تعهدنامه"), agreementUndertaking);
    N251 = page(QStringLiteral("صفحه 30 - منع مداخله کارکنان"), agreementNonInterference);
    N261 = page(QStringLiteral("صفحه 31 - پولشويي"), agreementMoneyLaundering);
    // N32 is left out of agreementPages(), so print-all never opens the whole annex set on top of
    // the separate annex pages it already triggers.
    N32 = document(QStringLiteral("چاپ همه پيوست ها (صفحات 2-8 و 13-15 و 18-26)"), wholeAgreementDocument);
    // Each page as if chosen by hand: its questions, then its preview, then the next.
    N36 = item(QStringLiteral("چاپ همه صفحات"), Needs::Always, [this] {
        for (QAction *page : agreementPages())
            page->trigger();
    }, N30);
}

QList<QAction *> naghshe_src::agreementPages() const
{
    // Eighteen actions in page order. N111, N211, N210, N52001 and N51 are document items, and the
    // rest are printed letters. The 200 and 500 scale versions of the services and conditions
    // annexes are both included.
    return {N110, N111, N61, N71, N81, N811, N91, N211, N210, N121, N48, N52001, N51, N231, N191, N241, N251, N261};
}

void naghshe_src::agreementDocument(const QString &description)
{
    // With no current project nothing opens. Database errors from openAgreementDocument go through
    // showingDbErrors and do not leave the menu slot.
    if (currentId().isValid())
        showingDbErrors([&] { survey::openAgreementDocument(dm().main(), description); });
}

}  // namespace bv
