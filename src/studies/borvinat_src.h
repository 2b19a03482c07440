#pragma once
// The studies browser: filters, count and total, the coloured list and every
// action on the current study.
#include "borvinat_letters.h"
#include "borvinat_search.h"
#include "browserframe.h"
#include "document.h"
#include "window_parts.h"

#include <functional>

namespace bv {

class borvinat_src : public SelectionBrowser<studies::StudySelection> {
    Q_OBJECT
public:
    explicit borvinat_src(QWidget *parent = nullptr);

    studies::BorvinatFilters filters() const;
    // The last search with its totals (counted now when they still wait), read
    // by the credits report.
    const studies::BorvinatSearchState &lastSearch()
    {
        finishCounts();
        return last_;
    }
    // The credits report of the last search; set by the program, which holds the report.
    static inline std::function<void(const studies::BorvinatSearchState &)> creditsReport;

    void registerStudy();
    void editStudy();
    void deleteStudy();
    void assignContractorToAll();
    void copyToNewYear();
    void attachments();
    void attachToAll();
    void programmes();
    void indicators();
    void meetings();
    using StudyChecklist = std::function<report::Document(const Db &, const Row &)>;
    void printChecklist(const StudyChecklist &fill);
    // Writes the HTML list to `path` and opens it; false when not written.
    bool exportHtml(const QString &path);
    void exportChecklist();

    // Filters.
    FilterCheck *CheckBox11, *CheckBox5, *CheckBox3, *CheckBox4, *CheckBox6, *CheckBox7;
    FilterList *CheckBox1, *CheckBox2;
    QComboBox *ostan, *city, *rosta, *tarh_typ;
    QLineEdit *etebar_sal, *moshaver_prot_no, *tarh_moshaver_name, *amel4;
    QLabel *prot_mablagh;
    // Menu.
    QAction *N1, *N2, *N3, *N23, *N39, *N48, *N45, *N5, *N35, *N15, *N16, *N17, *N46, *N64, *N53,
        *ImportFromExcel1, *N52, *N40, *N54, *N6;
    // Evaluations of the current study and its meetings.
    QAction *GIS2, *N24, *N50, *N25, *N26, *N55, *N56;
    // Checklists of the evaluations.
    QAction *GIS1, *N7, *N210, *N49, *N8, *N13;
    // Letters, minutes, statements and hand-over forms.
    QAction *N44, *N57, *N10, *N61, *N9, *N29, *N27, *N21, *N30, *N31, *N4, *N12, *N11, *N62, *N14, *N63, *N18;
    QList<QAction *> agreementItems;  // "موافقتنامه", in menu order
    // Grid context menu.
    QAction *N42, *N47, *N51;

    // Fills a letter from the current study and the filters as shown, and
    // previews it. A document that sums the listed studies (the agreement's
    // fee pages) has them listed as filtered first.
    enum class Sums { Nothing, Listed };
    using LetterFill = std::function<report::Document(const Db &, const studies::StudyLetterSource &)>;
    void printLetter(const LetterFill &fill, bool toClipboard = false, Sums sums = Sums::Nothing);
    void printAgreement();

protected:
    std::optional<Listing> listing(const Db &db) override;
    void fillChoices(const Db &db) override;
    bool filtersChanged() const override { return !(filters() == last_.filters); }

private:
    // The current study as it is when an item is chosen, with the filters;
    // nullopt without a current study, or when the listing `sums` needs fails.
    std::optional<studies::StudyLetterSource> letterSource(Sums sums);
    // The "فرم ها" menu and its agreement pages.
    void buildFormsMenu();
    void buildAgreementMenu(QMenu *contract);
    // A letter item of `menu`; with `toClipboard` the letter is also pasted
    // into the word processor.
    QAction *letter(const QString &caption, const LetterFill &fill, QMenu *menu, bool toClipboard = false);
    template <class Window>
    void evaluate();
    // A window of the current study, prepared for it and shown.
    template <class Window>
    void openForCurrent();
    studies::BorvinatSearchState last_;
};

}  // namespace bv
