#pragma once
// The contractor of a job in its entry window: the name shown, the hidden key,
// the link that picks a contractor (green under the pointer) and the link that
// removes it (red). No contractor shows the name "?" and the key "0", and is
// stored as no name.
#include "contractor_kinds.h"
#include "typed_row.h"
#include "window_parts.h"

#include <QObject>

namespace bv {

class RowGuard;

class JobContractor : public QObject {
    Q_OBJECT
public:
    // Makes the four widgets into the window's members; the guard names the
    // key "پيمانکار" in its notices.
    JobContractor(QWidget *window, RowGuard &guard, QLabel *&name, QLabel *&id, ClickLabel *&choose,
                  ClickLabel *&remove);

    // The contractor picked; a pick without a name keeps the name shown.
    void take(const PickedContractor &picked);
    void clear();
    void show(qint64 id, const QString &name);
    // The name to store: empty when none is chosen.
    QString name() const;
    // The key and, with `withName`, the name ("peymankar_id", "peymankar").
    void addTo(TypedTexts &typed, bool withName = true) const;

    static const QString noName;

private:
    QLabel *name_;
    QLabel *id_;
};

}  // namespace bv
