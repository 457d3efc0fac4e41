#include "platform/settings/installation_settings.h"

#include "platform/db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

namespace mavren::settings {

namespace {

constexpr int DefaultCriterionTimeoutSeconds = 30;

// No permission bit for the group or others, as libpq wants of its password file.
void requirePrivate(const QString& path, const struct stat& info)
{
    const mode_t open = info.st_mode & (S_IRWXG | S_IRWXO);
    if (open == 0)
        return;
    throw UnsafeSettingsFile(
        QStringLiteral("O arquivo de configuração %1 pode ser acessado por outros usuários (permissões %2) "
                       "e guarda senhas; restrinja-o ao dono: chmod 600 %1")
            .arg(path, QString::number(info.st_mode & 07777, 8).rightJustified(4, u'0'))
            .toStdString());
}

} // namespace

QString settingsFilePath()
{
    const QString named = qEnvironmentVariable("MAVREN_SETTINGS_FILE");
    if (!named.isEmpty())
        return named;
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
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    struct stat info {};
    if (::fstat(file.handle(), &info) == 0)
        requirePrivate(path, info);
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == name)
            return line.mid(eq + 1);
    }
    return {};
}

int criterionTimeoutMilliseconds()
{
    bool ok = false;
    const int seconds = installationSetting(QStringLiteral("MAVREN_CRITERION_TIMEOUT")).trimmed().toInt(&ok);
    return (ok && seconds > 0 ? std::min(seconds, std::numeric_limits<int>::max() / 1000)
                              : DefaultCriterionTimeoutSeconds)
           * 1000;
}

void enableInstallationRole(mavren::db::Database& database)
{
    mavren::db::Query role;
    role.setDatabase(&database);
    role.setSql(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :senha"));
    role.paramByName(QStringLiteral("senha")).setAsString(installationSetting(QStringLiteral("MAVREN_USER_PASSWORD")));
    role.exec();
}

int connectTimeoutSeconds()
{
    bool ok = false;
    const int seconds = installationSetting(QStringLiteral("MAVREN_CONNECT_TIMEOUT")).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 10;
}

} // namespace mavren::settings
