#pragma once

#include "platform/platform_export.h"

#include <QString>

#include <cstddef>
#include <stdexcept>

namespace mavren::db {
class Database;
}

// Settings of the installation that must not be written into the code: the database login and
// its password, the role password, the server's name. Host, library, tests and scripts/db read
// them alike:
//   1. the environment variable of the same name, when set (set and empty reads as empty);
//   2. otherwise the line "NAME=value" of the settings file: the file that MAVREN_SETTINGS_FILE
//      names, or "mavren.conf" beside the program's executable.
// Lines starting with '#' are comments, blank lines are skipped, and blanks around the name and
// the value are dropped. A missing setting (or a missing file) reads as an empty text.
//
// A file that cannot be read, or holds a line that is not "NAME=value", is refused: reading a
// setting from it throws SettingsFileError, which names the file and says what is wrong (a
// line by its number only: it may hold a password).
//
// The settings file holds passwords. As ssh does with a private key and libpq with its password
// file, a settings file that its group or others may read, write or run is refused: reading a
// setting from it, or checkSettingsFile(), throws UnsafeSettingsFile, which names the file.
namespace mavren::settings {

class MAVREN_PLATFORM_EXPORT SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MAVREN_PLATFORM_EXPORT UnsafeSettingsFile : public SettingsFileError {
public:
    using SettingsFileError::SettingsFileError;
};

MAVREN_PLATFORM_EXPORT QString installationSetting(const QString& name);
// The same rule with another settings file (the tests read db/settings.conf).
MAVREN_PLATFORM_EXPORT QString installationSetting(const QString& name, const QString& settingsFile);

// A setting the program cannot do without: as installationSetting, but when neither the
// environment nor the file gives it, SettingsFileError names the file and whether it is missing
// or lacks the setting.
MAVREN_PLATFORM_EXPORT QString requiredSetting(const QString& name);

// The password of the role MAVREN_USER (MAVREN_USER_PASSWORD), a required setting.
MAVREN_PLATFORM_EXPORT QString rolePassword();

// The settings file in use (it need not exist).
MAVREN_PLATFORM_EXPORT QString settingsFilePath();

// Throws UnsafeSettingsFile when the settings file exists and others may reach it; the host
// calls it before it starts anything.
MAVREN_PLATFORM_EXPORT void checkSettingsFile();

// The time-out of a filter criterion (MAVREN_CRITERION_TIMEOUT, in seconds, 30 when not set or
// not a whole number above 0), in milliseconds.
MAVREN_PLATFORM_EXPORT int criterionTimeoutMilliseconds();

// Enables the installation's role MAVREN_USER in the session of `database` with its password,
// the setting MAVREN_USER_PASSWORD: "SET ROLE MAVREN_USER IDENTIFIED BY ..." with the password
// bound, never written into the text. Every connection of its own (the host's, the data
// module's, the webhook client's) enables the role here, once after its log-on.
MAVREN_PLATFORM_EXPORT void enableInstallationRole(mavren::db::Database& database);

// How long a statement waits for a lock that another session holds, in milliseconds:
// MAVREN_LOCK_TIMEOUT seconds, or 10 when that is empty or not a positive whole number. A
// statement that waits longer fails, and the user is told that the record is in use by another
// user, rather than see the window freeze. The self-numbering layouts' lock of the numbering
// table waits without this limit.
MAVREN_PLATFORM_EXPORT int lockTimeoutMilliseconds();

// How long a log-on waits for the server to answer, in seconds: MAVREN_CONNECT_TIMEOUT, or 10
// when that is empty or not a positive whole number. A server that accepts the connection and
// never answers would otherwise hang the program.
MAVREN_PLATFORM_EXPORT int connectTimeoutSeconds();

// The most of an integration API's reply that the webhook client reads, in bytes:
// MAVREN_WEBHOOK_MAX_REPLY_BYTES, or 1 MiB when that is empty or not a positive whole number.
// A longer reply fails the post; it would otherwise be held whole in memory and logged whole.
MAVREN_PLATFORM_EXPORT std::size_t webhookReplyLimitBytes();

} // namespace mavren::settings
