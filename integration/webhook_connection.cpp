/*
 * Owns the webhook client's separate database session, parented to the library data module and
 * found again among its direct children, so each data module has one. ensureOpen copies the log-on
 * parameters from the shared module's database. It reuses the connection only while that
 * connection is the one whose log-on succeeded, with the same parameters, and still alive.
 * markSaveUndone flags waiting log rows in memory and queues the ids of written rows in
 * m_unmarked. writeUndoneMarks then updates the queued rows in one transaction and keeps the queue
 * when that fails.
 */
#include "integration/webhook_connection.h"

#include "framework/U_Datamodule_Library.h"
#include "platform/settings/installation_settings.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QLoggingCategory>

#include <algorithm>

namespace mavren::integration {

namespace {

Q_LOGGING_CATEGORY(webhookLog, "mavren.webhook")

} // namespace

WebhookConnection& WebhookConnection::instance()
{
    if (!DataModule_Library)
        throw db::UsageError(QStringLiteral("Conexao: o módulo de dados da biblioteca não existe."));
    // The search covers direct children only. A new instance is parented to the data module, so it
    // is freed with that module.
    if (auto* kept = DataModule_Library->findChild<WebhookConnection*>(QString(), Qt::FindDirectChildrenOnly))
        return *kept;
    return *new WebhookConnection(DataModule_Library.data());
}

WebhookConnection::WebhookConnection(QObject* dataModule)
    : QObject(dataModule), m_session(std::make_unique<db::Session>(QStringLiteral("Conexao")))
{
    setObjectName(QStringLiteral("WebhookConnection"));
    m_database = new db::Database(this);
    m_database->setObjectName(QStringLiteral("Conexao"));
    m_database->setSession(m_session.get());
    m_database->setDatabaseName(QStringLiteral("Conexao"));
    // ConexaoAfterConnect: the role only; the session gets no company.
    m_database->setAfterConnect([](db::Database& database) { settings::enableInstallationRole(database); });
}

WebhookConnection::~WebhookConnection()
{
    if (!m_unwritten.empty())
        qCWarning(webhookLog, "%d integration log row(s) of delivered or failed posts could not be written",
                  int(m_unwritten.size()));
    // Deleted here explicitly because the session, a member, is destroyed right after this body,
    // while QObject would free the child database only later.
    delete m_database; // before the session it belongs to
}

// DataModuleCreate: the log-on parameters of the shared data module.
QStringList WebhookConnection::logOnParams()
{
    const db::Database* shared = DataModule_Library->Database1;
    QStringList params;
    // The four values are read from the shared module's database at each check, so a change there
    // is seen at the next post.
    for (const char* name : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
        params << QString::fromLatin1(name) + u'=' + shared->param(QString::fromLatin1(name));
    return params;
}

void WebhookConnection::ensureOpen()
{
    if (!DataModule_Library)
        throw db::UsageError(QStringLiteral("Conexao: o módulo de dados da biblioteca não existe."));
    const QStringList params = logOnParams();
    db::Connection* connection = m_database->connection();
    // m_ready is set only after a complete log-on, role included, so a connection whose role
    // failed is never reused. The QPointer also turns null if that connection object is deleted.
    if (connection && connection == m_ready && params == m_loggedOnWith && connection->isAlive())
        return;
    // Closed before the parameters are replaced, so the new ones take effect at the open below.
    m_database->close();
    m_ready = nullptr;
    m_database->setParams(params);
    try {
        // The timeout is set after setParams, since setParams replaces the whole parameter list.
        m_database->setParam(QStringLiteral("CONNECT TIMEOUT"), QString::number(settings::connectTimeoutSeconds()));
        m_database->open();
    } catch (...) {
        // Without its role the session is of no use: the next post logs on again.
        m_database->close();
        throw;
    }
    // Recorded only after a successful open, so a failed log-on is retried at the next call.
    m_loggedOnWith = params;
    m_ready = m_database->connection();
    // Every write here is one transaction that a failure rolls back whole (the log row with
    // what it settles, the marks): its statements need no savepoint each.
    m_ready->setStatementRollback(false);
}

void markLogRowSaveUndone(db::Database& database, double id)
{
    const LogStatus status = saveUndoneStatus();
    // Not committed here; writeUndoneMarks commits all the marks together.
    db::Query mark;
    mark.setDatabase(&database);
    mark.setSql(QStringList{
        "update mavren_mat.integracao_log", "set situacao = :situacao, mensagem_retorno = :mensagem_retorno,",
        "resolve_integracao = :resolve_integracao", "where id_integracao_log = :id_integracao_log"});
    mark.paramByName(QStringLiteral("situacao")).setAsString(QString::fromStdString(status.statusText));
    mark.paramByName(QStringLiteral("mensagem_retorno")).setAsString(QString::fromUtf8(kSaveUndoneMessage));
    mark.paramByName(QStringLiteral("resolve_integracao")).setAsFloat(status.pending);
    mark.paramByName(QStringLiteral("id_integracao_log")).setAsFloat(id);
    mark.exec();
}

bool WebhookConnection::markSaveUndone(const std::vector<std::uint64_t>& exchanges, const std::vector<double>& logIds)
{
    // Waiting rows of these exchanges get the flag and message now and carry both when they are
    // written later.
    for (LogRow& row : m_unwritten) {
        if (std::find(exchanges.begin(), exchanges.end(), row.exchange) != exchanges.end()) {
            row.saveUndone = true;
            row.messageOverride = QString::fromUtf8(kSaveUndoneMessage);
        }
    }
    // Appended, so ids left from an earlier failed attempt stay queued beside the new ones.
    m_unmarked.insert(m_unmarked.end(), logIds.begin(), logIds.end());
    try {
        // On failure the waiting rows are still flagged and the ids stay queued; only the return
        // value reports it.
        writeUndoneMarks();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void WebhookConnection::writeUndoneMarks()
{
    if (m_unmarked.empty())
        return;
    ensureOpen();
    try {
        for (const double id : m_unmarked)
            markLogRowSaveUndone(*m_database, id);
        m_database->commit();
        // Cleared only after the commit, so a failure leaves every id queued for the next attempt.
        m_unmarked.clear();
    } catch (...) {
        // Rolls back only an open connection with uncommitted work. A rollback error is dropped so
        // that the original error is the one passed on.
        if (m_database->isOpen() && m_database->connection()->pendingWork()) {
            try {
                m_database->rollback();
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

} // namespace mavren::integration
