/*
 * While a SqlTrace exists, its handler collects the debug messages of the two database categories
 * into process-wide lists behind a mutex. Every other message goes to the handler that was
 * installed before.
 */
#include "tests/support/sql_trace.h"

#include <QLoggingCategory>
#include <QMutex>

namespace mavren::test {

namespace {
QMutex g_traceMutex;
QStringList g_trace;
QStringList g_frame;
QtMessageHandler g_previous = nullptr;

void traceHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Captured messages stop here and are not forwarded, so they never reach the previous handler.
    if (context.category && qstrcmp(context.category, "mavren.db.sql") == 0) {
        QMutexLocker lock(&g_traceMutex);
        g_trace << message;
        return;
    }
    if (context.category && qstrcmp(context.category, "mavren.db.frame") == 0) {
        QMutexLocker lock(&g_traceMutex);
        g_frame << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

SqlTrace::SqlTrace(bool withFrame)
{
    {
        QMutexLocker lock(&g_traceMutex);
        // Each trace starts empty, dropping whatever an earlier one collected.
        g_trace.clear();
        g_frame.clear();
    }
    // Turns on the categories' debug output; the destructor clears these rules again.
    QLoggingCategory::setFilterRules(withFrame ? QStringLiteral("mavren.db.sql.debug=true\nmavren.db.frame.debug=true")
                                               : QStringLiteral("mavren.db.sql.debug=true"));
    g_previous = qInstallMessageHandler(traceHandler);
}

SqlTrace::~SqlTrace()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

QStringList SqlTrace::statements() const
{
    QMutexLocker lock(&g_traceMutex);
    return g_trace;
}

QStringList SqlTrace::frameCommands() const
{
    QMutexLocker lock(&g_traceMutex);
    return g_frame;
}

} // namespace mavren::test
