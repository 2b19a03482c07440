/*
 * A backup dialog in which a tree of the local folders fills a text field, and the button passes
 * that text with today's Jalali date to makeBackup on the main connection, then reports the
 * outcome.
 */
#include "backup.h"

#include "backupfile.h"
#include "dates.h"
#include "dm.h"
#include "interaction.h"
#include "widgets.h"

#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace bv {

backup::backup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("backup"));
    setWindowTitle(QStringLiteral("تهيه پشتيبان"));

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path lists the drives and folders from the top.
    model_->setRootPath(QString());
    folders = new QTreeView(this);
    folders->setModel(model_);
    // Every column but the name (size, type, date) is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folders->hideColumn(column);
    folders->setHeaderHidden(true);
    folder = new QLineEdit(this);
    folder->setLayoutDirection(Qt::LeftToRight);
    ins_btn = pushButton(QStringLiteral("ايجاد فايل"), this, [this] { createFile(); });

    columnOf({grown(folders), folder, ins_btn}, this);

    connect(folders, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { folder->setText(model_->filePath(index)); });
}

void backup::createFile()
{
    // The wait cursor covers the blocking backup and is restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BackupResult result = makeBackup(dm().main(), folder->text().trimmed(), jalaliToday());
    QGuiApplication::restoreOverrideCursor();
    if (result.ok) {
        ui().message(QStringLiteral("فايل پشتيبان تهيه شد"));
        return;
    }
    QString text = QStringLiteral("خطا! لطفا از مسير داده شده مطمئن شويد");
    // An empty folder gives ok false with no error text, so only the general message shows;
    // otherwise the reason goes on a second line.
    if (!result.error.isEmpty())
        text += QLatin1Char('\n') + result.error;
    ui().message(text, MessageKind::Error);
}

}  // namespace bv
