#pragma once

#include "platform/platform_export.h"

#include <string>
#include <vector>

namespace mavren::sql {

// The statements a connection runs once, right after it opens, so that the translated SQL means
// on PostgreSQL what the Oracle text meant: our compatibility schema and orafce's Oracle
// functions ahead of PostgreSQL's own, Oracle's day/month/year order for date texts, standard
// strings (a backslash is an ordinary character, as in Oracle).
MAVREN_PLATFORM_EXPORT std::vector<std::string> sessionSetupStatements();

} // namespace mavren::sql
