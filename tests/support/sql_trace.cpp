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

// What a statement of the error dialog's paths does, by a piece of its text.
const std::pair<const char*, const char*> KnownStatements[] = {
    {"pkg_erro__mensagem_erro", "mensagem_erro"},
    {"pkg_inconsistencia_contabil__grava_inconsistencia", "grava_inconsistencia"},
    {"pkg_inconsistencia_contabil__zera_inconsistencia", "zera_inconsistencia"},
    {"DELETE FROM MAVREN_FIS.INCONSISTENCIA_CONTABILIZACAO", "delete inconsistencias"},
    {"from mavren_fis.inconsistencia_contabilizacao i", "lista inconsistencias"},
    {"RAZAO_SOCIAL", "GetNomeEmpresa"},
    {"pkg_mavren__get_empresa", "GetEmpresaAtual"},
    {"\"Data\"", "DataServidor"},
};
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

QStringList SqlTrace::namedSince(int from) const
{
    QStringList named;
    const QStringList all = statements();
    for (int i = from; i < all.size(); ++i) {
        QString name = all.at(i);
        for (const auto& [piece, what] : KnownStatements)
            if (all.at(i).contains(QLatin1String(piece), Qt::CaseInsensitive)) {
                name = QString::fromLatin1(what);
                break;
            }
        named << name;
    }
    return named;
}

} // namespace mavren::test
