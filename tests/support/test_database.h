#pragma once

#include <string>
#include <vector>

namespace mavren::test {

// The test program's own database: created lazily from the template the first time a test
// asks for it, dropped when the program ends.
//
// The server is the private cluster of scripts/db: MAVREN_PGHOST / MAVREN_PGPORT when set,
// otherwise the socket folder and port file under <source>/.pgdata.
class TestDatabase {
public:
    static void initialize(const char* programPath);
    static void finish();

    // libpq connection string of the program's own database, as the cluster's superuser
    // (for setting up rows; it bypasses row-level security).
    static std::string conninfo();

    // The same database reached as the installation's login (MAVREN_LOGIN_USER), which has no
    // rights until it enables mavren_user, as the host's session does.
    static std::string loginConninfo();
    // The same as the login of another ERP user (one of MAVREN_USER_LOGINS).
    static std::string loginConninfo(const std::string& user);
    // Every user login the cluster has (MAVREN_LOGIN_USER first, then MAVREN_USER_LOGINS).
    static std::vector<std::string> userLogins();
    // A user login other than MAVREN_LOGIN_USER.
    static std::string otherLogin();

    // The program's database name (creates it when it does not exist yet).
    static std::string name();

    // Where the cluster listens: its Unix socket folder and its port.
    static std::string serverHost();
    static std::string serverPort();

    // A setting of the installation, read as the library reads it
    // (platform/settings/installation_settings.h) from db/settings.conf.
    static std::string setting(const std::string& key);
};

} // namespace mavren::test
