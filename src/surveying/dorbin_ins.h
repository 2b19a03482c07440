#pragma once
// The entry window of a surveying instrument: a new one, or the edit of the
// browser's current one.
#include "cameras.h"
#include "rowguard.h"
#include "session.h"
#include "window_parts.h"

#include <QDialog>

namespace bv {

class dorbin_ins : public QDialog {
    Q_OBJECT
public:
    explicit dorbin_ins(QWidget *parent = nullptr);

    void startNew();
    // Captures the listed instrument's id: the edit writes to it whatever is
    // listed later. False, having said so, when another clerk has deleted it
    // since it was listed.
    bool startEdit(const Row &camera);
    // "ثبت" / "ويرايش"; true when written.
    bool insert();
    bool edit();

    QComboBox *city;
    QLineEdit *typ, *cod, *prs, *cmt;
    QPushButton *ins_btn, *edit_btn;

signals:
    void saved();

private:
    // The counties the user may write, read with them.
    void fillCounties();
    survey::CameraEntry typed() const;
    // The fields filled and the county one the user may write; false after a message.
    bool acceptTyped() const;
    EntryForm *form_;
    qint64 editedId_ = 0;
    WritableCounties counties_;
    RowGuard guard_{QStringLiteral("dorbin"), {"city", "typ", "cod", "prs", "cmt"}};
};

}  // namespace bv
