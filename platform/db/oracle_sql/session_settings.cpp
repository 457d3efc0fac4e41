#include "platform/db/oracle_sql/session_settings.h"

namespace mavren::sql {

std::vector<std::string> sessionSetupStatements()
{
    return {
        // mavren_compat (db/routines/00_oracle_compat.sql): null-tolerant ||, implicit number and
        // date to text; oracle: orafce's DUAL, SUBSTR, TRUNC, TO_CHAR...
        "SET search_path = mavren_compat, oracle, pg_catalog, public",
        // Date texts bound to date columns read as Oracle's DD/MM/YYYY; output stays ISO.
        "SET DateStyle = 'ISO, DMY'",
        "SET standard_conforming_strings = on",
        "SET client_encoding = 'UTF8'",
        // Blobs (the company logo) come back as hex text, whatever the server's default.
        "SET bytea_output = hex",
    };
}

} // namespace mavren::sql
