// The studies browser's "فرم ها" menu: the evaluation checklists, minutes,
// contract letters and agreement pages, letters and money statements, each on
// the current study and the filters as shown.
#include "borvinat_src.h"

#include "attachments.h"
#include "borvinat_agreement_pages.h"
#include "borvinat_checklists.h"
#include "bundle.h"
#include "clipboard_frm.h"
#include "dm.h"
#include "fillsteps.h"
#include "interaction.h"
#include "jalasat_guests.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace bv {

// Only the top "فرم ها" menu requires Needs::View; its submenus and items use Needs::Always.
// Checklist items give printChecklist the study row read by id. Letter items give printLetter the
// grid's current row together with the filters as they are shown. N5 keeps the top menu's action
// so that the menu can be handled like any other item.
void borvinat_src::buildFormsMenu()
{
    using namespace studies;
    QMenu *forms = menu(QStringLiteral("فرم ها"), Needs::View);
    N5 = forms->menuAction();
    QMenu *checklists = menu(QStringLiteral("چک ليست"), Needs::Always, forms);
    // fill is captured by value, so each item's handler keeps its own copy after this function
    // returns.
    auto checklist = [this, checklists](const QString &caption, const StudyChecklist &fill) {
        return item(caption, Needs::Always, [this, fill] { printChecklist(fill); }, checklists);
    };
    N8 = checklist(QStringLiteral("چک ليست نقشه پايه"), baseMapChecklist);
    GIS1 = checklist(QStringLiteral("چک ليست ارزيابي بانک GIS"), gisChecklist);
    N7 = checklist(QStringLiteral("چک ليست ارزيابي گزارش طرح هادي"), guidePlanChecklist);
    // guidePlanChecklist2 takes no arguments, so this lambda fits it to the StudyChecklist
    // signature and ignores the database and the row.
    N210 = checklist(QStringLiteral("چک ليست ارزيابي گزارش طرح هادي2"),
                     [](const Db &, const Row &) { return guidePlanChecklist2(); });
    N49 = checklist(QStringLiteral("چک ليست طرح هاي تفصيلي"), detailedPlanChecklist);
    // One function serves both handover forms: its last argument picks the old form (false) or the
    // new one (true). These items are letters, so they get the grid row and filters even though
    // they sit in the checklist menu.
    N44 = letter(QStringLiteral("فرم تحويل سي دي به تهران-قديم"),
                 [](const Db &db, const StudyLetterSource &s) { return cdHandover(db, s, false); }, checklists);
    N57 = letter(QStringLiteral("فرم تحويل سي دي به تهران-جديد"),
                 [](const Db &db, const StudyLetterSource &s) { return cdHandover(db, s, true); }, checklists);
    QMenu *minutes = menu(QStringLiteral("صورتجلسات"), Needs::Always, forms);
    N10 = letter(QStringLiteral("صورتجلسه کميته فني"),
                 [](const Db &db, const StudyLetterSource &s) { return technicalMinutes(db, s, false); }, minutes);
    N61 = letter(QStringLiteral("صورتجلسه فني شهرستان"),
                 [](const Db &db, const StudyLetterSource &s) { return technicalMinutes(db, s, true); }, minutes);
    N9 = letter(QStringLiteral("صورتجلسه کميته تصويب"), approvalMinutes, minutes);
    // This is a checklist fill placed in the minutes menu, so it receives the study row read by
    // id, not a StudyLetterSource.
    N13 = item(QStringLiteral("ارزيابي مشاور"), Needs::Always, [this] { printChecklist(consultantEvaluation); }, minutes);
    QMenu *contract = menu(QStringLiteral("قرارداد"), Needs::Always, forms);
    N29 = letter(QStringLiteral("ابلاغ قرارداد مشاورين حقيقي/حقوقي (A5)"), contractNotification, contract);
    N27 = letter(QStringLiteral("معرفي نامه مشاور به ادارات"), agencyIntroduction, contract);
    // With toClipboard set, report::copyLetterText runs on the filled document before the preview
    // opens.
    N21 = letter(QStringLiteral("نامه تمديد قرارداد"), extensionLetter, contract, true);
    N30 = letter(QStringLiteral("ارسال نقشه به مشاور"), baseMapLetter, contract);
    N31 = letter(QStringLiteral("فرم استعلام 3 بخشي"), threePartInquiry, contract);
    N35 = item(QStringLiteral("افزايش قرارداد"), Needs::Always, {}, contract);
    buildAgreementMenu(contract);
    QMenu *letters = menu(QStringLiteral("مکاتبات"), Needs::Always, forms);
    N4 = letter(QStringLiteral("معرفي به کتابخانه (A5)"), libraryIntroduction, letters, true);
    // Builds one LetterFill for each template name. The name is captured by value, so each of the
    // three items keeps its own template.
    auto notice = [](const QString &templateName) -> LetterFill {
        return [templateName](const Db &db, const StudyLetterSource &s) { return approvedPlanNotice(db, s, templateName); };
    };
    N12 = letter(QStringLiteral("ابلاغ فرمانداري"), notice(QStringLiteral("m_frm_ostandari3")), letters);
    N11 = letter(QStringLiteral("ابلاغ استانداري"), notice(QStringLiteral("m_frm_ostandari2")), letters);
    N62 = letter(QStringLiteral("ابلاغ فرمانداري جديد"), notice(QStringLiteral("m_frm_farmandari")), letters);
    QMenu *money = menu(QStringLiteral("گردش مالي"), Needs::Always, forms);
    N14 = letter(QStringLiteral("صورت وضعيت"),
                 [](const Db &db, const StudyLetterSource &s) { return paymentStatement(db, s, false); }, money);
    N63 = letter(QStringLiteral("صورت وضعيت قطعي حقيقي"),
                 [](const Db &db, const StudyLetterSource &s) { return paymentStatement(db, s, true); }, money);
    N18 = letter(QStringLiteral("استرداد سپرده حسن انجام کار"), depositRelease, money);
}

// Every item made here passes Sums::Nothing to printLetter. Pages that need the listed studies are
// built through buildAgreementMenu's own fill instead.
QAction *borvinat_src::letter(const QString &caption, const LetterFill &fill, QMenu *menu, bool toClipboard)
{
    return item(caption, Needs::Always, [this, fill, toClipboard] { printLetter(fill, toClipboard); }, menu);
}

void borvinat_src::buildAgreementMenu(QMenu *contract)
{
    using namespace studies;
    QMenu *agreement = menu(QStringLiteral("موافقتنامه"), Needs::Always, contract);
    // The agreement pages in menu order, with their shortcuts.
    auto page = [&](const char *caption, const char *keys, std::function<void()> handler) {
        QAction *a = item(QString::fromUtf8(caption), Needs::Always, std::move(handler), agreement);
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        agreementItems << a;
    };
    auto fill = [this](const LetterFill &f, Sums sums = Sums::Nothing) {
        return [this, f, sums] { printLetter(f, false, sums); };
    };
    // The pages that first ask whether they are an agreement or a memorandum.
    using KindPage = std::function<report::Document(const Db &, const StudyLetterSource &, const AgreementKind &)>;
    // askAgreementKind is called inside the fill, so the question comes each time a page is
    // chosen. It comes only after letterSource has found a current study and, for Sums::Listed,
    // the listing check has passed.
    auto asking = [fill](const KindPage &p, Sums sums = Sums::Nothing) {
        return fill([p](const Db &db, const StudyLetterSource &s) { return p(db, s, askAgreementKind()); }, sums);
    };
    using namespace std::placeholders;
    page("صفحه 1 - جلد", "F1", asking(agreementCover));
    page("صفحه 2 - طرفين و موضوع", "F2", asking(agreementParties));
    // std::bind passes on the database, the source and the kind, and fixes the last flag, so one
    // function serves both page 3 and page 3_1.
    page("صفحه 3 - حق الزحمه،نشاني و امضا", "F3", asking(std::bind(agreementFeePage, _1, _2, _3, false), Sums::Listed));
    page("صفحه 3_1 - حق الزحمه با اسامي", "", asking(std::bind(agreementFeePage, _1, _2, _3, true), Sums::Listed));
    page("صفحه 4 - پيوست شماره يک", "F4", asking(agreementAnnex));
    page("صفحه12 - حق الزحمه", "F5", asking(agreementFeeSchedule, Sums::Listed));
    page("صفحه14 - ضرائب", "", asking(agreementCoefficients));
    page("صفحه16-صورتجلسه کميته انتخاب مشاور دفتر مرکزي", "F6", fill(agreementSelectionMinutes));
    page("صفحه32 - اسامي عوامل کليدي", "F7", asking(agreementKeyPeople));
    page("صفحه33 - مداخله منع کارکنان", "F8", fill(agreementConflictOfInterest));
    page("صفحه34 - اظهارنامه ظرفيت آماده بکار1", "F9",
         asking(std::bind(agreementCapacity, _1, _2, _3, true), Sums::Listed));
    page("صفحه35 - اظهارنامه ظرفيت آماده بکار2", "F10", asking(std::bind(agreementCapacity, _1, _2, _3, false)));
    page("صفحه36 - پولشويي", "F11", fill(agreementMoneyLaundering));
    page("صفحه37 - خلاصه اطلاعات", "F12", fill(agreementSummary, Sums::Listed));
    page("صفحه 38 - شماره حساب", "", fill(agreementBankAccount));
    page("صفحه39 - تعهدنامه", "", fill(agreementUndertaking));
    // The captions are indexed by position in agreementDocuments, so that list can hold no more
    // entries than the four captions here.
    const char *const documentPages[] = {"مابقي صفحات-هادي", "مابقي صفحات-بازنگري", "مابقي صفحات-تعيين محدوده",
                                         "مابقي صفحات تفاهمنامه"};
    for (int i = 0; i < agreementDocuments.size(); ++i)
        page(documentPages[i], "", [description = agreementDocuments[i]] {
            showingDbErrors([&] {
                if (openProgramDocument(dm().main(), description) == ProgramDocumentOutcome::Missing)
                    ui().message(noAgreementDocumentMessage);
            });
        });
    page("چاپ همه صفحات", "Ctrl+P", [this] { printAgreement(); });
}

// The study is read fresh by id from the main database, unlike letters, which use the grid's row
// as it was chosen. Without a current id nothing happens. If the row is gone, studyRow returns an
// empty Row and the checklist is filled from that.
void borvinat_src::printChecklist(const StudyChecklist &fill)
{
    const QVariant id = currentId();
    if (!id.isValid())
        return;
    report::runFill([&] {
        const Db &db = dm().main();
        const Row study = studies::studyRow(db, id.toLongLong());
        report::Document doc = fill(db, study);
        // The record key comes from the same row the document was filled from.
        doc.setRecordKeyFrom(study);
        doc.preview();
    });
}

std::optional<studies::StudyLetterSource> borvinat_src::letterSource(Sums sums)
{
    if (!currentId().isValid())
        return std::nullopt;
    // The study as it was when the item was chosen, whatever the list shows next.
    const Row study = DBGrid1->currentRow();
    // Pages that sum the listed studies need the list to match the filters; when
    // searchedAsFiltered returns false, nothing is printed.
    if (sums == Sums::Listed && !searchedAsFiltered())
        return std::nullopt;
    // The filters are read now, as the controls show them, and not taken from the last search.
    return studies::StudyLetterSource{study, filters()};
}

void borvinat_src::printLetter(const LetterFill &fill, bool toClipboard, Sums sums)
{
    const std::optional<studies::StudyLetterSource> source = letterSource(sums);
    if (!source)
        return;
    report::runFill([&] {
        report::Document doc = fill(dm().main(), *source);
        doc.setRecordKeyFrom(source->study);
        // The text is copied before the preview opens, so the clipboard holds the letter as it was
        // filled.
        if (toClipboard)
            report::copyLetterText(doc);
        doc.preview();
    });
}

// The agreement kind is asked once for the whole bundle, not once per page. bundle.print runs only
// when runFill reports that filling succeeded.
void borvinat_src::printAgreement()
{
    const std::optional<studies::StudyLetterSource> source = letterSource(Sums::Listed);
    if (!source)
        return;
    report::Bundle bundle;
    // Every page is filled before one of them is printed.
    if (report::runFill([&] { bundle = studies::agreementBundle(dm().main(), *source, studies::askAgreementKind()); }))
        bundle.print();
}

}  // namespace bv
