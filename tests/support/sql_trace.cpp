#include "tests/support/sql_trace.h"

#include <QLoggingCategory>
#include <QMutex>

namespace mavren::test {

namespace {
QMutex g_traceMutex;
QStringList g_trace;
QtMessageHandler g_previous = nullptr;

void traceHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "mavren.db.sql") == 0) {
        QMutexLocker lock(&g_traceMutex);
        g_trace << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

SqlTrace::SqlTrace()
{
    {
        QMutexLocker lock(&g_traceMutex);
        g_trace.clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("mavren.db.sql.debug=true"));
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

} // namespace mavren::test
