/*
 * Reads an installation setting by name. An environment variable of that name wins. Otherwise the
 * settings file is scanned line by line, and the value of the first "name=value" line whose
 * trimmed name matches is returned. connectTimeoutSeconds reads its value through the same lookup.
 */
#include "framework/installation_settings.h"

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
    // Without an application object the executable's folder cannot be asked for, so the working
    // folder is used instead.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("mavren.conf"));
}

QString installationSetting(const QString& name)
{
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    QFile file(settingsFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // A line with eq at 0 (an empty name) is skipped. The value keeps its spaces, so the line
        // "A = 5" gives " 5" for name A.
        if (eq > 0 && line.left(eq).trimmed() == name)
            return line.mid(eq + 1);
    }
    return {};
}

int connectTimeoutSeconds()
{
    bool ok = false;
    const int seconds = installationSetting(QStringLiteral("MAVREN_CONNECT_TIMEOUT")).trimmed().toInt(&ok);
    // A value of " 25 " gives 25 after trimming, while "abc", "0" or "-3" give 10.
    return ok && seconds > 0 ? seconds : 10;
}

} // namespace mavren::settings
