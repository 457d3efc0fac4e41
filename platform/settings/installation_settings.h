#pragma once

#include "platform/platform_export.h"

#include <QString>

// Settings of the installation that must not be written into the code: the database login and
// its password, the role password, the server's name. Host, library, tests and scripts/db read
// them alike:
//   1. the environment variable of the same name, when it is set and not empty (an empty
//      variable counts as not set);
//   2. otherwise the line "NAME=value" of the settings file: the file that MAVREN_SETTINGS_FILE
//      names, or "mavren.conf" beside the program's executable.
// Lines starting with '#' are comments. A missing setting reads as an empty text.
namespace mavren::settings {

MAVREN_PLATFORM_EXPORT QString installationSetting(const QString& name);
// The same rule with another settings file (the tests read db/settings.conf).
MAVREN_PLATFORM_EXPORT QString installationSetting(const QString& name, const QString& settingsFile);

// The settings file in use (it need not exist).
MAVREN_PLATFORM_EXPORT QString settingsFilePath();

} // namespace mavren::settings
