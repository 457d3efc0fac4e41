#include "platform/settings/installation_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace mavren::settings {

QString settingsFilePath()
{
    const QString named = qEnvironmentVariable("MAVREN_SETTINGS_FILE");
    if (!named.isEmpty())
        return named;
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("mavren.conf"));
}

QString installationSetting(const QString& name)
{
    return installationSetting(name, settingsFilePath());
}

QString installationSetting(const QString& name, const QString& settingsFile)
{
    const QString fromEnvironment = qEnvironmentVariable(name.toLocal8Bit().constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QFile file(settingsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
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

} // namespace mavren::settings
