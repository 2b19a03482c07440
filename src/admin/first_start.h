#pragma once
// The first start: offered by the login window while no connection is
// configured. Three ways on: the office's server (the connection settings
// window), a new database on this computer, or the sample office. Each ends
// with the connection saved and the login window waiting.
#include "window_parts.h"
#include <QDialog>

namespace bv {

class first_start : public QDialog {
    Q_OBJECT
public:
    explicit first_start(QWidget *parent = nullptr);

    // "ادامه": goes the chosen way; the window closes once a connection is saved.
    void proceed();
    // The account to log in with after a new or sample database; empty after the server way.
    QString userName() const { return userName_; }

    QRadioButton *rbServer, *rbLocal, *rbSample;
    QLineEdit *AdminPassword, *AdminPassword2;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void connectToServer();
    void createLocal();
    void openSample();
    QString userName_;
};

}  // namespace bv
