#pragma once

#include <QString>

// Settings of the installation that must not be written into the code: the database login and
// its password, the role password, the server's name. Host and library read them alike:
//   1. the environment variable of the same name, when set;
//   2. otherwise the line "NAME=value" of the settings file: the file that MAVREN_SETTINGS_FILE
//      names, or "mavren.conf" beside the program's executable.
// Lines starting with '#' are comments. A missing setting reads as an empty text.
namespace mavren::settings {

QString installationSetting(const QString& name);

// The settings file in use (it need not exist).
QString settingsFilePath();

// How long a log-on waits for the server to answer, in seconds: MAVREN_CONNECT_TIMEOUT, or 10
// when that is empty or not a positive whole number. A server that accepts the connection and
// never answers would otherwise hang the program.
int connectTimeoutSeconds();

} // namespace mavren::settings
