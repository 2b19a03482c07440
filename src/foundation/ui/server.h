#pragma once
// The connection settings window: the main database on the right, the contracts
// register on the left.
#include "config.h"
#include "window_parts.h"

#include <QDialog>

namespace bv {

class server : public QDialog {
    Q_OBJECT
public:
    explicit server(QWidget *parent = nullptr);

    // Loads the stored values into the boxes (what showing the window does).
    void loadFromConfig();
    // The change-database link: the stored main server, database, user name and
    // password, whatever the stored authentication.
    void prefillMainFromConfig();
    // The confirm button: validates, stores and closes.
    void confirm();

    QLineEdit *SqlServerName, *DataBase, *UserName, *Password;
    QLineEdit *SqlServerName2, *DataBase2, *UserName2, *Password2;
    QRadioButton *rbWindows, *rbSQL, *rbSQLite, *rbPostgreSQL;
    QRadioButton *rbWindows2, *rbSQL2, *rbSQLite2, *rbPostgreSQL2;
    // A PostgreSQL server's encryption and the authority that signed its certificate.
    QComboBox *TlsMode, *TlsMode2;
    QLineEdit *CaFile, *CaFile2;
    QPushButton *CaBrowse, *CaBrowse2;
    QPushButton *Button1, *Button2;
    ClickLabel *Label9;

    static const QString defaultServer;

signals:
    // The ". . ." label: run the schema builder.
    void builderRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The boxes of one side and the prefix of its stored values.
    struct Side {
        QString prefix;
        QLineEdit *server, *database, *user, *password, *caFile;
        QComboBox *tls;
    };
    Side side(bool mainSide) const;
    // The stored server, database and user name of `s`.
    static void showNames(const ConnectionConfig &config, const Side &s);
    QString chosenAuth(bool mainSide) const;
    void selectAuth(bool mainSide, const QString &stored);
    QButtonGroup *group1_, *group2_;
};

}  // namespace bv
