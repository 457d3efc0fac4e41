#pragma once

// Internal to platform/db: the statements every new connection runs before it is used.

#include <string>
#include <vector>

namespace mavren::db {

const std::vector<std::string>& sessionSetupStatements();

} // namespace mavren::db
