#pragma once

#include "platform/platform_export.h"

#include <string_view>

namespace mavren::sql {

// Whether a name in the text starts with one of the server packages (schema.package, quoted
// parts as PostgreSQL folds them): the translator calls schema.package.routine even when it is
// written without parentheses, so such a name in a text spliced into a statement is a call.
// Text the tokenizer refuses raises TranslationError.
MAVREN_PLATFORM_EXPORT bool namesServerPackage(std::string_view sql);

} // namespace mavren::sql
