/*
 * Keeps the per-user connection values in a QSettings store, either an INI file or the platform's
 * native per-user settings, split into a local group, an Internet group and a group of notes
 * already shown. Reads go through read(), which scans one group's keys for a case-insensitive
 * match. Writes go through store(), which reuses the stored spelling of a key, and then saved(),
 * which syncs and narrows the file to its owner. Passwords are scrambled by reversing the text and
 * shifting each character down by one, and unscrambled by reversing and shifting up.
 */
#include "config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

namespace bv {

namespace {
// Each read and store enters exactly one of these groups, so local values, Internet values and
// told notes never mix.
const QString localGroup = QStringLiteral("zelmarkan");
const QString internetGroup = QStringLiteral("internet");
const QString toldGroup = QStringLiteral("told");
// Every file written is narrowed to ownerOnly. The others set holds every group and other-user
// bit, so any one of them set on an existing file triggers the narrowing in the constructor.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Shifts every character of the reversed text by `delta`, as bytes of code page
// 1256 where the converter knows it, else as Unicode code units.
QString shifted(const QString &text, int delta)
{
    // Reverses first. For example, scramble("xyz") reverses to "zyx" and shifts down to "yxw";
    // unscramble("yxw") reverses to "wxy" and shifts up to "xyz".
    QString reversed(text.size(), QChar());
    std::reverse_copy(text.begin(), text.end(), reversed.begin());
    QStringEncoder encode("windows-1256");
    QStringDecoder decode("windows-1256");
    // The code page converter may be unavailable, and hasError() catches text holding characters
    // the code page cannot encode. Either case falls through to the per-code-unit shift below.
    if (encode.isValid() && decode.isValid()) {
        QByteArray bytes = encode(reversed);
        if (!encode.hasError()) {
            // Each shifted value is converted back to char, so it wraps within eight bits: 0x00
            // lowered by one becomes 0xFF.
            for (char &b : bytes)
                b = char(static_cast<unsigned char>(b) + delta);
            return decode(bytes);
        }
    }
    // Shifts UTF-16 code units directly, so a surrogate pair is shifted half by half.
    for (QChar &c : reversed)
        c = QChar(ushort(c.unicode() + delta));
    return reversed;
}
}  // namespace

AuthKind authKindOf(const QString &stored)
{
    // The match is exact, letter case included, unlike value names. Any other text, the empty one
    // too, gives Unknown.
    if (stored == QLatin1String("SQL Server"))
        return AuthKind::SqlServer;
    if (stored == QLatin1String("Windows"))
        return AuthKind::Windows;
    if (stored == QLatin1String("Access"))
        return AuthKind::Access;
    if (stored == QLatin1String("SQLite"))
        return AuthKind::SQLite;
    if (stored == QLatin1String("PostgreSQL"))
        return AuthKind::PostgreSQL;
    return AuthKind::Unknown;
}

// Gives back the text authKindOf() accepts for every known kind. Unknown gives the empty text,
// which authKindOf() maps back to Unknown.
QString authText(AuthKind kind)
{
    switch (kind) {
    case AuthKind::SqlServer: return QStringLiteral("SQL Server");
    case AuthKind::Windows: return QStringLiteral("Windows");
    case AuthKind::Access: return QStringLiteral("Access");
    case AuthKind::SQLite: return QStringLiteral("SQLite");
    case AuthKind::PostgreSQL: return QStringLiteral("PostgreSQL");
    case AuthKind::Unknown: break;
    }
    return {};
}

QString scramble(const QString &plain)
{
    return shifted(plain, -1);
}

QString unscramble(const QString &stored)
{
    return shifted(stored, +1);
}

ConnectionConfig::ConnectionConfig(const QString &path)
{
    // On Windows, without the environment variable, defaultPath() is empty, so the native per-user
    // settings are used instead of a file.
    const QString file = path.isEmpty() ? defaultPath() : path;
    if (file.isEmpty())
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("zelmarkan"), QStringLiteral("Borvinat"));
    else
        settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // An older file, or one copied in, may be readable by others.
    if (!file.isEmpty() && QFileInfo(file).isFile() && (QFile::permissions(file) & others))
        QFile::setPermissions(file, ownerOnly);
}

ConnectionConfig::~ConnectionConfig() = default;

QString ConnectionConfig::defaultPath()
{
    // The environment variable wins on every platform. Outside Windows, the file lies under the
    // generic per-user config directory.
    const QByteArray env = qgetenv("BORVINAT_CONFIG");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef Q_OS_WIN
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/zelmarkan/Borvinat.conf");
#endif
}

QString ConnectionConfig::path() const
{
    return settings_->fileName();
}

bool ConnectionConfig::exists() const
{
    // Syncs first, so values written to the same store by another instance are seen. Only the
    // local group counts, so Internet values or told notes alone do not make the configuration
    // exist.
    settings_->sync();
    settings_->beginGroup(localGroup);
    const bool any = !settings_->childKeys().isEmpty();
    settings_->endGroup();
    return any;
}

QString ConnectionConfig::read(const QString &group, const QString &name) const
{
    settings_->beginGroup(group);
    QString result;
    const QStringList keys = settings_->childKeys();
    // A key stored as "UserName" is found when asked for as "username". The first match wins, and
    // a missing key gives the empty text.
    for (const QString &key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            result = settings_->value(key).toString();
            break;
        }
    }
    settings_->endGroup();
    return result;
}

QString ConnectionConfig::value(const QString &name) const
{
    return read(localGroup, name);
}

QString ConnectionConfig::internetValue(const QString &name) const
{
    return read(internetGroup, name);
}

bool ConnectionConfig::store(const QString &group, const std::vector<std::pair<QString, QString>> &values)
{
    // Refuses before touching the file or any group when the store is read-only.
    if (!settings_->isWritable())
        return false;
    // The file may hold passwords: it is made readable by its owner before the
    // first value reaches it, and rewrites keep its permissions.
    if (settings_->format() == QSettings::IniFormat && !QFileInfo::exists(settings_->fileName())) {
        QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
        QFile file(settings_->fileName());
        // Opening with a permission set creates the empty file with those permissions. A failure
        // here ends the store before any value is set.
        if (!file.open(QIODevice::WriteOnly, ownerOnly))
            return false;
    }
    settings_->beginGroup(group);
    const QStringList keys = settings_->childKeys();
    for (const auto &[name, text] : values) {
        QString key = name;
        // Writing "username" over an existing "UserName" replaces that key instead of adding a
        // second one. When several stored keys differ only in case, the last one wins.
        for (const QString &existing : keys)
            if (existing.compare(name, Qt::CaseInsensitive) == 0)
                key = existing;
        settings_->setValue(key, text);
    }
    settings_->endGroup();
    return saved();
}

bool ConnectionConfig::saved()
{
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        return false;
    // A native store whose file name is not a file, such as a registry path, is left alone. An INI
    // file is narrowed again after every sync.
    if (settings_->format() == QSettings::IniFormat || QFileInfo(settings_->fileName()).isFile())
        QFile::setPermissions(settings_->fileName(), ownerOnly);
    return true;
}

bool ConnectionConfig::remove(const QStringList &names)
{
    if (!settings_->isWritable())
        return false;
    settings_->beginGroup(localGroup);
    const QStringList keys = settings_->childKeys();
    // Names are compared case-insensitively within the local group only. Names absent from the
    // store are skipped, and the result is still the sync status.
    for (const QString &key : keys)
        if (names.contains(key, Qt::CaseInsensitive))
            settings_->remove(key);
    settings_->endGroup();
    return saved();
}

bool ConnectionConfig::told(const QString &note) const
{
    // Any nonempty value counts as told. markTold() stores "1" and drops the write result.
    return !read(toldGroup, note).isEmpty();
}

void ConnectionConfig::markTold(const QString &note)
{
    store(toldGroup, {{note, QStringLiteral("1")}});
}

bool ConnectionConfig::write(const std::vector<std::pair<QString, QString>> &values)
{
    return store(localGroup, values);
}

bool ConnectionConfig::writeInternet(const std::vector<std::pair<QString, QString>> &values)
{
    return store(internetGroup, values);
}

}  // namespace bv
