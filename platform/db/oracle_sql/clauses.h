#pragma once

#include "platform/platform_export.h"

#include <cstddef>
#include <string_view>

namespace mavren::sql {

// Where a statement's own WHERE and ORDER BY stand, as byte offsets into its UTF-8 text; npos
// when absent. Only words outside every parenthesis count, and strings, quoted names and comments
// are never looked into, so a sub-select's or an OVER (... ORDER BY ...)'s clauses are not taken
// for the statement's. The first of each counts.
struct MAVREN_PLATFORM_EXPORT OuterClauses {
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t where = npos;      // the W of WHERE
    std::size_t order = npos;      // the O of ORDER
    std::size_t orderByEnd = npos; // just after BY
};

// Reads the text with the translator's tokenizer: text it refuses (an unterminated string or
// comment, a database link...) raises TranslationError. An unbalanced parenthesis is not an
// error here; a ")" with none open is ignored.
MAVREN_PLATFORM_EXPORT OuterClauses findOuterClauses(std::string_view sql);

} // namespace mavren::sql
