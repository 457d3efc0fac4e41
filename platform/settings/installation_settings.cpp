/*
 * Reads installation settings: a variable set in the environment wins, otherwise the settings file
 * chosen by settingsFilePath() is parsed on every read. Each parse checks that the file's
 * permissions exclude group and others, and that every non-comment line has NAME=value form. A
 * malformed line throws SettingsFileError, and open permissions throw UnsafeSettingsFile. Numeric
 * settings fall back to fixed defaults when they are not a whole number above 0.
 */
#include "platform/settings/installation_settings.h"

#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace mavren::settings {

namespace {

constexpr int DefaultCriterionTimeoutSeconds = 30;
constexpr int DefaultLockTimeoutSeconds = 10;
constexpr std::size_t DefaultWebhookReplyLimitBytes = 1024 * 1024;

// No permission bit for the group or others, as libpq wants of its password file.
void requirePrivate(const QString& path, const struct stat& info)
{
    // Only the group and other bits are looked at, so 0600 and 0400 pass. The message shows the
    // mode in four octal digits, such as 0644.
    const mode_t open = info.st_mode & (S_IRWXG | S_IRWXO);
    if (open == 0)
        return;
    throw UnsafeSettingsFile(
        QStringLiteral("O arquivo de configuração %1 pode ser acessado por outros usuários (permissões %2) "
                       "e guarda senhas; restrinja-o ao dono: chmod 600 %1")
            .arg(path, QString::number(info.st_mode & 07777, 8).rightJustified(4, u'0'))
            .toStdString());
}

// Marked noreturn so callers can use it as the last statement of a path that must yield a value.
[[noreturn]] void refuseFile(const QString& path, const QString& what)
{
    throw SettingsFileError(QStringLiteral("O arquivo de configuração %1 %2").arg(path, what).toStdString());
}

QString readFailure(const QFile& file)
{
    switch (errno) {
    case EACCES:
        return QStringLiteral("não pode ser lido: sem permissão de leitura.");
    default:
        return QStringLiteral("não pode ser lido (%1).").arg(file.errorString());
    }
}

// The setting's value in the file, when the file holds it. A missing file holds nothing; any
// other file that cannot be read, or a line that is not NAME=value, is refused.
std::optional<QString> fileSetting(const QString& name, const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (QFileInfo(path).isDir())
        refuseFile(path, QStringLiteral("não pode ser lido: é uma pasta."));
    // errno is cleared first so that EACCES, if seen, comes from this open.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        refuseFile(path, readFailure(file));
    // The permission check runs on the opened handle, so it covers the file actually read. It is
    // skipped if fstat fails.
    struct stat info {};
    if (::fstat(file.handle(), &info) == 0)
        requirePrivate(path, info);
    QTextStream in(&file);
    std::optional<QString> found;
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The key must have at least one character before the first '='. "=x", "NAME" and "MY
        // NAME=x" are refused by number, while the value may itself hold '='. For example, "A =
        // b=c" gives key "A" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (key.isEmpty() || std::any_of(key.begin(), key.end(), [](QChar c) { return c.isSpace(); }))
            refuseFile(path, QStringLiteral("tem na linha %1 um texto fora da forma NOME=valor.").arg(number));
        // The first line for the name wins, but later lines are still checked for form.
        if (!found && key == name)
            found = line.mid(eq + 1).trimmed();
    }
    if (in.status() != QTextStream::Ok)
        refuseFile(path, QStringLiteral("não pôde ser lido até o fim (%1).").arg(file.errorString()));
    return found;
}

// A whole number of seconds above 0 from the setting `name`, else `fallback`, in milliseconds.
int millisecondsSetting(const QString& name, int fallback)
{
    bool ok = false;
    const int seconds = installationSetting(name).trimmed().toInt(&ok);
    // Seconds are capped at INT_MAX / 1000 so the product cannot overflow. "15" gives 15000; "0",
    // "-3" or "abc" give the fallback, so 30 becomes 30000.
    return (ok && seconds > 0 ? std::min(seconds, std::numeric_limits<int>::max() / 1000) : fallback) * 1000;
}

} // namespace

QString settingsFilePath()
{
    const QString named = qEnvironmentVariable("MAVREN_SETTINGS_FILE");
    if (!named.isEmpty())
        return named;
    // Without an application object the executable's folder is unknown, so the current folder is
    // used.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("mavren.conf"));
}

void checkSettingsFile()
{
    const QString path = settingsFilePath();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) // no file: nothing to protect
        requirePrivate(path, info);
}

QString installationSetting(const QString& name)
{
    return installationSetting(name, settingsFilePath());
}

QString installationSetting(const QString& name, const QString& path)
{
    // A variable that is set but empty still wins over the file.
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    return fileSetting(name, path).value_or(QString());
}

QString requiredSetting(const QString& name)
{
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    const QString path = settingsFilePath();
    // A line present in the file with an empty value is returned as an empty text, not refused.
    if (const std::optional<QString> value = fileSetting(name, path))
        return *value;
    // Only a missing file and a file without the setting are told apart here; other read failures
    // have already thrown in fileSetting().
    if (!QFile::exists(path))
        refuseFile(path, QStringLiteral("não existe, e %1 não está definido no ambiente.").arg(name));
    refuseFile(path, QStringLiteral("não define %1.").arg(name));
}

QString rolePassword()
{
    return requiredSetting(QStringLiteral("MAVREN_USER_PASSWORD"));
}

int criterionTimeoutMilliseconds()
{
    return millisecondsSetting(QStringLiteral("MAVREN_CRITERION_TIMEOUT"), DefaultCriterionTimeoutSeconds);
}

int lockTimeoutMilliseconds()
{
    return millisecondsSetting(QStringLiteral("MAVREN_LOCK_TIMEOUT"), DefaultLockTimeoutSeconds);
}

void enableInstallationRole(mavren::db::Database& database)
{
    mavren::db::Query role;
    role.setDatabase(&database);
    role.setSql(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :senha"));
    // The password is bound as a parameter, never written into the statement text.
    role.paramByName(QStringLiteral("senha")).setAsString(rolePassword());
    role.exec();
}

int connectTimeoutSeconds()
{
    bool ok = false;
    const int seconds = installationSetting(QStringLiteral("MAVREN_CONNECT_TIMEOUT")).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 10;
}

std::size_t webhookReplyLimitBytes()
{
    bool ok = false;
    const qulonglong bytes =
        installationSetting(QStringLiteral("MAVREN_WEBHOOK_MAX_REPLY_BYTES")).trimmed().toULongLong(&ok);
    // A value that does not parse, or is 0, gives 1048576 bytes.
    return ok && bytes > 0 ? std::size_t(bytes) : DefaultWebhookReplyLimitBytes;
}

} // namespace mavren::settings
