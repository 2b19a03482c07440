#pragma once
// The estimate request window: a new request, the surveying approval or the
// studies approval, as the browser chose; only that stage's inputs are open.
#include "darkhast_requests.h"
#include "rowguard.h"
#include "window_parts.h"

#include <QDialog>
#include <functional>

namespace bv {

class VillageChoice;

class darkhast_ins : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Request, Survey, Studies };

    explicit darkhast_ins(QWidget *parent = nullptr);

    // "ثبت درخواست برآورد": empty village, today's request date, zero figures.
    void startRequest();
    // The approvals of the stored request `row`, dated today. False, having
    // said so, when another clerk has deleted it since it was listed.
    bool startSurvey(const Row &row);
    bool startStudies(const Row &row);
    Kind kind() const { return kind_; }
    // "ثبت": true when written.
    bool save();

    JalaliDateEdit *dat_darkhast, *dat_naghshe, *dat_borvinat;
    QComboBox *city, *bakhsh, *dehestan, *rosta, *cod;
    QLineEdit *masahat_por, *masahat_khali, *cmt, *cmt2;
    MonEdit *mablagh;
    QGroupBox *typ;
    QRadioButton *typRequest, *typSurvey, *typStudies;
    ClickLabel *Label7, *Label12;  // clear the surveying and the studies approval date
    QPushButton *ins_btn;

signals:
    void saved(qint64 id);

private:
    void setKind(Kind kind);
    bool load(const Row &row);
    // False, with the refusals shown, when the request is gone or its stage closed.
    bool stageOpen(const Db &db, const std::function<QStringList(const QString &, const QString &)> &refusals);
    void fillLists();
    Kind kind_ = Kind::Request;
    qint64 id_ = 0;
    // The approvals another clerk may give meanwhile.
    RowGuard guard_{QStringLiteral("baravord"),
                    {QStringLiteral("dat_naghshe"), QStringLiteral("masahat_por"), QStringLiteral("masahat_khali"),
                     QStringLiteral("mablagh"), QStringLiteral("cmt"), QStringLiteral("dat_borvinat"),
                     QStringLiteral("cmt2")}};
    EntryForm *form_;
    VillageChoice *village_;
};

}  // namespace bv
