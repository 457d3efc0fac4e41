#pragma once

// Internal to platform/db: the trace of statements sent (category "mavren.db.sql", off by
// default; QT_LOGGING_RULES="mavren.db.sql.debug=true" shows it). Statements that carry a
// secret are traced in their redacted form only.

#include <string>

namespace mavren::db {

void traceStatement(const std::string& text);
// The commands that frame them (BEGIN, savepoints and their releases, undoing a failed
// statement, DEALLOCATE): category "mavren.db.frame", also off by default.
void traceFrameCommand(const std::string& text);

} // namespace mavren::db
