#include "filesafety.h"

#include "progress.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace bv {

QString safeExtension(const QString &stored)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.[A-Za-z0-9]{1,10}$"));
    const QString trimmed = stored.trimmed();
    return pattern.match(trimmed).hasMatch() ? trimmed : QString();
}

QString safeFileName(const QString &description)
{
    QString name = description;
    // Separators, characters Windows refuses, and direction overrides that would
    // show a name otherwise than it is.
    static const QRegularExpression refused(
        QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f\\x7f\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]"));
    name.replace(refused, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    // Most file systems allow 255 bytes; room is left for a suffix and a copy number.
    while (name.toUtf8().size() > 200 || (!name.isEmpty() && name.back().isHighSurrogate()))
        name.chop(1);
    // Windows drops trailing dots and spaces, and reserves the device names.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        name.prepend(QLatin1Char('_'));
    return name.isEmpty() ? QStringLiteral("file") : name;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString failed = writeFileInSteps(path, [&](QIODevice &file) {
        file.write(bytes);
        return true;
    });
    if (!failed.isEmpty() && error)
        *error = failed;
    return failed.isEmpty();
}

QString writeFileInSteps(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // The content goes to a temporary file beside `path`, renamed over it by commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file)) {
        file.cancelWriting();
        return writingCancelled;
    }
    // A failed write is remembered and refuses the commit.
    return file.commit() ? QString() : file.errorString();
}

}  // namespace bv
