#pragma once
// The village boxes of an entry window: province (where the window has one),
// county, district, rural district, village and code. Each list follows the
// level above when that level is completed. A village is looked up when the
// person completes it (picks it from its list or leaves its box), not while it
// is typed, so that a longer name is never taken for a shorter one on the way;
// it is looked up again when the place changed after that. A code completed is
// looked up by code.
//
// A code shown from a stored record, typed or picked is the clerk's: a name
// completed afterwards never replaces or empties it. A code the names looked
// up is replaced by the next names' village, or emptied with the figures that
// came with it when the registry has no village of those names.
#include "session.h"
#include "villages.h"

#include <QObject>
#include <functional>

class QComboBox;

namespace bv {

class EntryForm;

// Said when the names completed have no registry village and the code they
// had looked up is emptied.
inline const QString missingVillageMessage = QStringLiteral("اين روستا در فهرست آبادي ها نيست");

class VillageChoice : public QObject {
    Q_OBJECT
public:
    struct Boxes {
        QComboBox *ostan = nullptr;  // none: the lists start at the counties
        QComboBox *city = nullptr;
        QComboBox *bakhsh = nullptr;
        QComboBox *dehestan = nullptr;
        QComboBox *rosta = nullptr;
        QComboBox *cod = nullptr;  // none: the window keeps no code
    };
    struct Options {
        bool lookUpCodes = true;       // false: a completed code is taken as it is
        bool codeSetsProvince = true;  // a code found shows its province too
        // The county list offers, and acceptPlace() accepts, only the counties
        // the user may write (WritableCounties), read by fillTop().
        bool userCounties = false;
    };
    VillageChoice(const Boxes &boxes, QObject *parent, Options options);
    VillageChoice(const Boxes &boxes, QObject *parent) : VillageChoice(boxes, parent, Options{}) {}

    // The registry's village of the names completed, when it has one; an
    // empty village when none has them and the code the names looked up
    // before was emptied. The code box then shows its code.
    std::function<void(const Village &)> villageFound;
    // The registry's village of the code completed (an empty village when no
    // village has it); the name boxes then show its place.
    std::function<void(const Village &)> codeFound;

    // Refills the top list (provinces, or counties) keeping what is typed;
    // with `codes` the code box's list of every code too. Reads the user's
    // counties when the choice keeps to them.
    void fillTop(bool codes = false);
    // Refills the lists below the top under what the boxes show now.
    void fillLower();
    // Shows a stored record's place: the boxes change with nothing looked up,
    // and the lists follow.
    void showPlace(const VillagePlace &place);
    // A stored record in the form's boxes, with its place shown as above.
    void showRecord(EntryForm &form, const Row &record);
    // "- - -": a village picked from the registry (its filters emptied first
    // with `emptyFilters`), taken by its code.
    void pickFromRegistry(bool emptyFilters = false);
    // What a person completing the village or the code box does.
    void completeVillage();
    void completeCode();
    // The province and county shown are one in the registry (always so without
    // a province box), and the county one the user may write where the choice
    // keeps to the user's counties; false after saying which is not.
    bool acceptPlace(const Db &db) const;

private:
    // Where the code shown came from.
    enum class CodeOrigin { Clerk, Names };
    void follow(int level);
    void refill(int level);
    VillagePlace placeAbove(int level) const;
    // The place's texts, level by level, to tell a changed place.
    QString placeKey() const;
    // Shows `code` as coming from `origin`, nothing looked up.
    void showCode(const QString &code, CodeOrigin origin);
    // Whether the code box holds a code the names must not replace.
    bool codeIsClerks() const;
    QList<QComboBox *> levels_;  // from the top list down to the village
    int top_ = 0;                // VillageLevel of levels_[0]
    QComboBox *cod_;
    Options options_;
    WritableCounties counties_;
    bool quiet_ = false;
    QString completedPlace_;     // the names last looked up or shown
    QString shownCode_;          // the code as this choice last showed it
    CodeOrigin codeOrigin_ = CodeOrigin::Clerk;
};

}  // namespace bv
