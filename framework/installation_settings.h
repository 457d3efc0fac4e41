#pragma once

#include <QString>

#include <stdexcept>

namespace mavren::db {
class Database;
}

// Settings of the installation that must not be written into the code: the database login and
// its password, the role password, the server's name. Host and library read them alike:
//   1. the environment variable of the same name, when set;
//   2. otherwise the line "NAME=value" of the settings file: the file that MAVREN_SETTINGS_FILE
//      names, or "mavren.conf" beside the program's executable.
// Lines starting with '#' are comments. A missing setting reads as an empty text.
//
// The settings file holds passwords. As ssh does with a private key and libpq with its password
// file, a settings file that its group or others may read, write or run is refused: reading a
// setting from it, or checkSettingsFile(), throws UnsafeSettingsFile, which names the file.
namespace mavren::settings {

class UnsafeSettingsFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString installationSetting(const QString& name);

// The settings file in use (it need not exist).
QString settingsFilePath();

// Throws UnsafeSettingsFile when the settings file exists and others may reach it; the host
// calls it before it starts anything.
void checkSettingsFile();

// The time-out of a filter criterion (MAVREN_CRITERION_TIMEOUT, in seconds, 30 when not set or
// not a whole number above 0), in milliseconds.
int criterionTimeoutMilliseconds();

// Enables the installation's role MAVREN_USER in the session of `database` with its password,
// the setting MAVREN_USER_PASSWORD: "SET ROLE MAVREN_USER IDENTIFIED BY ..." with the password
// bound, never written into the text. Every connection of its own (the host's, the data
// module's, the webhook client's) enables the role here, once after its log-on.
void enableInstallationRole(mavren::db::Database& database);

// How long a log-on waits for the server to answer, in seconds: MAVREN_CONNECT_TIMEOUT, or 10
// when that is empty or not a positive whole number. A server that accepts the connection and
// never answers would otherwise hang the program.
int connectTimeoutSeconds();

} // namespace mavren::settings
