#pragma once

#include "platform/platform_export.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Oracle SQL in, PostgreSQL out. Every statement of the library is written in Oracle SQL and
// passes through here before the driver sends it.
namespace mavren::sql {

struct MAVREN_PLATFORM_EXPORT TranslatedStatement {
    enum class Kind {
        Sql,      // send `text` with its parameters
        Commit,   // a COMMIT inside a block: commits the session
        Rollback, // a ROLLBACK inside a block: rolls the session back
    };
    Kind kind = Kind::Sql;
    // PostgreSQL text; binds are $1..$n, one per occurrence of a name in the Oracle text.
    std::string text;
    // params[i] is the Oracle bind name (without the colon, as written) for $(i+1).
    std::vector<std::string> params;
    // The statement carries a secret (SET ROLE ... IDENTIFIED BY): it is never logged and
    // never put into an error text; `redacted` is what may be shown instead.
    bool carriesSecret = false;
    std::string redacted;
};

struct MAVREN_PLATFORM_EXPORT Translation {
    std::vector<TranslatedStatement> statements; // a BEGIN ... END; block gives several
};

// A construct the translator cannot turn into PostgreSQL; what() reads
// "not supported: <construct>". Nothing is ever sent for such a statement.
class MAVREN_PLATFORM_EXPORT TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cached by text; safe to call from any thread. The reference stays valid for the life of
// the process.
MAVREN_PLATFORM_EXPORT const Translation& translate(std::string_view oracleSql);
MAVREN_PLATFORM_EXPORT Translation translateUncached(std::string_view oracleSql);

} // namespace mavren::sql
