#pragma once
// The village boxes of an entry window: province (where the window has one),
// county, district, rural district, village and code. Each list follows the
// level above. A village is looked up when the person completes it (picks it
// from its list or leaves its box), not while it is typed, so that a longer
// name is never taken for a shorter one on the way; it is looked up again when
// its text changed after that. A code completed is looked up by code.
#include "villages.h"

#include <QObject>
#include <functional>

class QComboBox;

namespace bv {

class EntryForm;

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
        bool lookUpCodes = true;            // false: a completed code is taken as it is
        bool codeSetsProvince = true;       // a code found shows its province too
        bool missingVillageEmpties = false; // names no village has empty the code and figures
    };
    VillageChoice(const Boxes &boxes, QObject *parent, Options options);
    VillageChoice(const Boxes &boxes, QObject *parent) : VillageChoice(boxes, parent, Options{}) {}

    // The registry's village of the names completed, when it has one (an
    // empty village when none has them and the names empty); the code box
    // then shows its code.
    std::function<void(const Village &)> villageFound;
    // The registry's village of the code completed (an empty village when no
    // village has it); the name boxes then show its place.
    std::function<void(const Village &)> codeFound;

    // Refills the top list (provinces, or counties) keeping what is typed;
    // with `codes` the code box's list of every code too.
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
    // a province box); false after saying they are not.
    bool acceptProvince(const Db &db) const;

private:
    void follow(int level);
    void refill(int level);
    VillagePlace placeAbove(int level) const;
    void remember();
    // The place's texts, level by level, to tell a changed place.
    QString placeKey() const;
    QList<QComboBox *> levels_;  // from the top list down to the village
    int top_ = 0;                // VillageLevel of levels_[0]
    QComboBox *cod_;
    Options options_;
    bool quiet_ = false;
    QString lookedUpVillage_, lookedUpCode_, codeFromNames_;
};

}  // namespace bv
