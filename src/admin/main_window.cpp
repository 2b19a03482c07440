/*
 * Builds the main window shown after login. The menu comes from the mainMenuItems table, and each
 * action sends its item name to trigger. trigger handles exit, about and the village search
 * itself; for other names found in the table it opens the page through pages::open, with a resize
 * rule from pageSize. A timer polls unread messages while the window is shown and marks the
 * message item's caption. Closing the window, once confirmed, also closes the login window.
 */
#include "main_window.h"

#include "accounts.h"
#include "dm.h"
#include "interaction.h"
#include "login.h"
#include "pages.h"
#include "session.h"
#include "windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

const std::vector<MainMenuItem> &mainMenuItems()
{
    // Order matters: the constructor nests menus by position, so moving an entry moves it between
    // the bar and the submenus. Each entry is an item name, a caption and the page key handed to
    // pages::open; some keys are empty.
    static const std::vector<MainMenuItem> items = {
        {"N27", QStringLiteral("درخواست برآورد"), "darkhast"},
        {"N1", QStringLiteral("نقشه برداري"), "naghshe"},
        {"N24", QStringLiteral("ثبتي"), "sabt"},
        {"N14", QStringLiteral("مطالعات"), "borvinat"},
        {"N23", QStringLiteral("مشاوران"), "moshaveran"},
        {"N20", QStringLiteral("گزارشات"), "rep"},
        {"N28", QStringLiteral("نماي کلي"), ""},
        {"N29", QStringLiteral("پرونده روستا"), ""},
        {"N11", QStringLiteral("پيام"), ""},
        {"N19", QStringLiteral("دفترچه تلفن"), "phone"},
        {"N4", QStringLiteral("تنظيمات"), "seting"},
        {"N6", QStringLiteral("نقشه برداري"), "arzyabi"},
        {"GIS1", QStringLiteral("GIS"), "arzyabi"},
        {"N16", QStringLiteral("طرح هادي"), "arzyabi"},
        {"N21", QStringLiteral("طرح هاي تفصيلي"), "arzyabi"},
        {"N17", QStringLiteral("نقشه پايه"), "arzyabi"},
        {"N18", QStringLiteral("مشاور و عامل چهارم"), "arzyabi"},
        {"N25", QStringLiteral("چک ليست تامين اعتبار نقشه برداري"), "arzyabi"},
        {"N26", QStringLiteral("انواع مقياس"), ""},
        {"N5", QStringLiteral("آبادي ها"), "abadiha"},
        {"N13", QStringLiteral("اعتبارات"), "etebarat"},
        {"N8", QStringLiteral("کاربران"), "karbaran"},
        {"N9", QStringLiteral("لاگ"), ""},
        {"N10", QStringLiteral("تهيه پشتيبان"), ""},
        {"N12", QStringLiteral("ضمائم"), "zamaem"},
        {"N22", QStringLiteral("مستندات"), "zamaem_n"},
        {"N7", QStringLiteral("درباره"), ""},
        {"N3", QStringLiteral("خروج"), ""},
    };
    return items;
}

QSize pageSize(const QString &itemName, const QSize &mainSize, const QSize &current)
{
    // Browser pages fill the main window less a margin; for a 1100×700 main window they become
    // 1070×650.
    static const QStringList browsers = {"N27", "N1", "N24", "N14", "N23", "N20"};
    // These pages keep their own width and take the main height less 50, for example 650 for a
    // 700-high window.
    static const QStringList heightOnly = {"N6", "GIS1", "N16", "N21", "N17", "N18", "N25", "N5"};
    if (browsers.contains(itemName))
        return {mainSize.width() - 30, mainSize.height() - 50};
    if (heightOnly.contains(itemName))
        return {current.width(), mainSize.height() - 50};
    // The users page keeps its width and takes the main height less 80.
    if (itemName == QLatin1String("N8"))
        return {current.width(), mainSize.height() - 80};
    // Every other page keeps its current size, so fit leaves it alone.
    return current;
}

QString aboutText(const Db &db)
{
    QString where;
    if (db.isOpen()) {
        const QSqlDatabase h = db.handle();
        switch (db.dialect().engine()) {
        case Engine::SQLite: where = QStringLiteral("SQLite: ") + h.databaseName(); break;
        case Engine::PostgreSQL:
            where = QStringLiteral("PostgreSQL: %1:%2 / %3").arg(h.hostName()).arg(h.port()).arg(h.databaseName());
            break;
        case Engine::SqlServer: {
            // Only the server and the catalog of the ODBC string: it also holds the password.
            auto attribute = [&](const char *name) {
                const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*(\\{[^}]*\\}|[^;]*)").arg(QLatin1String(name)),
                                            QRegularExpression::CaseInsensitiveOption);
                QString v = re.match(h.databaseName()).captured(1).trimmed();
                // Braced values may hold semicolons; the outer braces are stripped for display.
                if (v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
                    v = v.mid(1, v.size() - 2);
                return v;
            };
            where = QStringLiteral("SQL Server: %1 / %2").arg(attribute("SERVER"), attribute("DATABASE"));
            break;
        }
        }
    } else {
        where = QStringLiteral("متصل نيست");
    }
    return QStringLiteral("Borvinat\nنسخه %1\nبانک اطلاعاتي: %2").arg(programVersion).arg(where);
}

main::main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("صفحه اصلي"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    // The village search panel is added only when pages provides one.
    if (const pages::MainPanel *panel = pages::mainPanel()) {
        rosta_src = panel->make(central);
        layout->addWidget(rosta_src, 1);
    }
    auto *background = new QLabel(central);
    background->setAlignment(Qt::AlignCenter);
    background->setText(QStringLiteral("Borvinat"));
    background->setStyleSheet(QStringLiteral("font-size: 48pt; color: #c9d6e3;"));
    layout->addWidget(background, 1);
    setCentralWidget(central);

    QMenuBar *bar = menuBar();
    QMenu *baseData = nullptr;
    QMenu *evaluation = nullptr;
    // Menu placement follows table order. Entries before N19 go on the bar, N19 opens the
    // base-data menu, and N6 opens the evaluation submenu inside it. N26 returns to the base-data
    // menu, and N7 returns to the bar, so N7 and N3 end up on the bar.
    for (const MainMenuItem &entry : mainMenuItems()) {
        const QString name = QString::fromLatin1(entry.name);
        auto *action = new QAction(entry.caption, this);
        action->setObjectName(name);
        actions_[name] = action;
        connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
        if (name == QLatin1String("N19")) {
            baseData = bar->addMenu(QStringLiteral("اطلاعات پايه"));
        }
        // This relies on N19 coming before N6 in the table, since baseData is used here without a
        // check.
        if (name == QLatin1String("N6"))
            evaluation = baseData->addMenu(QStringLiteral("آيتم هاي ارزيابي"));
        if (name == QLatin1String("N26"))
            evaluation = nullptr;
        if (name == QLatin1String("N7"))
            baseData = nullptr;
        if (evaluation)
            evaluation->addAction(action);
        else if (baseData)
            baseData->addAction(action);
        else
            bar->addAction(action);
    }
    // Kept directly because its caption changes on every poll; at() throws if the table loses this
    // entry.
    N11 = actions_.at(QStringLiteral("N11"));
    // The standard Find key runs the village search.
    actions_.at(QStringLiteral("N29"))->setShortcut(QKeySequence::Find);
    messagePoll = new QTimer(this);
    // The timer is only set up here; showEvent and hideEvent start and stop it, so no poll runs
    // while the window is hidden.
    messagePoll->setInterval(messagePollMs);
    connect(messagePoll, &QTimer::timeout, this, &main::refreshUnreadMessages);
}

void main::showEvent(QShowEvent *event)
{
    messagePoll->start();
    QMainWindow::showEvent(event);
}

void main::hideEvent(QHideEvent *event)
{
    messagePoll->stop();
    QMainWindow::hideEvent(event);
}

void main::refreshUnreadMessages()
{
    // Skips silently before login or while the main connection is closed.
    if (!session().loggedIn() || !dm().main().isOpen())
        return;
    try {
        setUnreadMessages(unreadMessages(dm().main(), session().prsId));
    } catch (const DbError &) {
        // A poll does not interrupt the user: the caption waits for the next one.
    }
}

QAction *main::item(const QString &itemName) const
{
    const auto it = actions_.find(itemName);
    // Unknown names give nullptr instead of throwing.
    return it == actions_.end() ? nullptr : it->second;
}

void main::setUnreadMessages(int count)
{
    // Any nonzero count adds a star to the caption; zero restores the plain caption.
    N11->setText(count != 0 ? QStringLiteral("پيام*") : QStringLiteral("پيام"));
}

void main::trigger(const QString &itemName)
{
    // Exit goes through close, so the confirmation in closeEvent still applies.
    if (itemName == QLatin1String("N3")) {
        close();
        return;
    }
    if (itemName == QLatin1String("N7")) {
        ui().message(aboutText(dm().main()));
        return;
    }
    // The village search is open to every user; each file shows what the user may view.
    if (itemName == QLatin1String("N29")) {
        if (rosta_src)
            pages::mainPanel()->focus(rosta_src);
        else
            ui().message(pages::notAvailableMessage);
        return;
    }
    // fit is handed to pages::open as a callback on the page's dialog; it resizes only when
    // pageSize gives a size different from the current one.
    const auto fit = [this, itemName](QDialog &window) {
        const QSize size = pageSize(itemName, this->size(), window.size());
        if (size != window.size())
            window.resize(size);
    };
    // Only names present in the table open a page, using that entry's page key.
    for (const MainMenuItem &entry : mainMenuItems())
        if (itemName == QLatin1String(entry.name))
            pages::open(itemName, QString::fromLatin1(entry.pageKey), dm().main(), session(), fit);
}

void main::closeEvent(QCloseEvent *event)
{
    if (!ui().question(QStringLiteral("آيا مي خواهيد از برنامه خارج شويد"))) {
        event->ignore();
        return;
    }
    event->accept();
    // The login window is the application's main window, so closing it afterwards ends the
    // program.
    windows::get<login>().close();
}

}  // namespace bv
