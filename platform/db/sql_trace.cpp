/*
 * Logs statement text and frame-command text as debug messages in two categories. By default these
 * categories show warnings only, so both traces stay silent until enabled.
 */
#include "platform/db/sql_trace.h"

#include <QLoggingCategory>

namespace mavren::db {

Q_LOGGING_CATEGORY(sqlTrace, "mavren.db.sql", QtWarningMsg)
Q_LOGGING_CATEGORY(frameTrace, "mavren.db.frame", QtWarningMsg)

void traceStatement(const std::string& text)
{
    qCDebug(sqlTrace, "%s", text.c_str());
}

void traceFrameCommand(const std::string& text)
{
    qCDebug(frameTrace, "%s", text.c_str());
}

} // namespace mavren::db
