#include "platform/db/session_setup.h"

namespace mavren::db {

// Stand-in until the translator's own list of session settings is available: orafce's
// functions and our compatibility schema come before pg_catalog, dates travel as ISO text.
const std::vector<std::string>& sessionSetupStatements()
{
    static const std::vector<std::string> statements = {
        "SET search_path = mavren_compat, oracle, pg_catalog, public",
        "SET DateStyle = ISO, DMY",
        "SET bytea_output = hex",
    };
    return statements;
}

} // namespace mavren::db
