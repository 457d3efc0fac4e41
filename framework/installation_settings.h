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

} // namespace mavren::settings
