#include "integration/Webhooks.API.Conn.h"

#include "integration/delivery_scope.h"
#include "framework/U_Global_Routines.h"
#include "framework/save_lookups.h"
#include "integration/webhook_request.h"

#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/settings/installation_settings.h"
#include "platform/ui/event_guard.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace mavren::integration {

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace

TConexao::TConexao(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Conexao"));
    // DataModuleCreate: the log-on, made once per library instance and checked here, again
    // when the session was lost. A failure goes to the library's exception handler (the error
    // dialog) and the client stays unconnected: the exchange that follows fails with the
    // database error.
    try {
        m_link = &WebhookConnection::instance();
        m_conexao = &m_link->database();
        m_link->ensureOpen();
    } catch (const Abort&) {
        throw;
    } catch (...) {
        if (!m_conexao) {
            m_unconnectedSession = std::make_unique<db::Session>(QStringLiteral("Conexao"));
            m_unconnected = std::make_unique<db::Database>();
            m_unconnected->setSession(m_unconnectedSession.get());
            m_unconnected->setDatabaseName(QStringLiteral("Conexao"));
            m_conexao = m_unconnected.get();
        }
        ui::handleEventException(this, std::current_exception());
        return;
    }
    // What earlier posts could not log goes in first, so that each chain stays in order. When
    // that fails again the rows keep waiting, and the next log write reports it.
    try {
        writeUnwritten();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
    }
}

TConexao::~TConexao() = default;

bool TConexao::RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso)
{
    if (framework::SaveLookups::active())
        return framework::integrationResource(ANomeApi, ANomeRecurso).found;
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(QStringList{
        "select 1",
        "from mavren_mat.integracao_recurso ir",
        ",    mavren_mat.integracao_api     ia",
        "where upper(ir.nome_recurso) = upper(:NomeRecurso)",
        "and ir.id_integracao_api   = ia.id_integracao_api",
        "and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')",
        "and ia.url                 is not null",
    });
    q.paramByName("NomeRecurso").setAsString(ANomeRecurso);
    q.paramByName("nomeApi").setAsString(ANomeApi);
    q.open();
    return !q.isEmpty();
}

QString TConexao::RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso)
{
    const framework::IntegrationResource resource = framework::integrationResource(ANomeApi, ANomeRecurso);
    return resource.found ? resource.service : ANomeRecurso;
}

// Part of the log write: read over the client's own session, like everything of the log.
QString TConexao::RetornaNomeRecurso(const QString& apiName, const QString& serviceName)
{
    db::Query q;
    q.setDatabase(m_conexao);
    q.setSql(QStringList{
        "select ir.nome_recurso Recurso",
        "from mavren_mat.integracao_recurso ir",
        ",    mavren_mat.integracao_api     ia",
        "where upper(ir.stored_procedure) = upper(:NomeServico)",
        "and ir.id_integracao_api   = ia.id_integracao_api",
        "and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')",
        "and ia.url                 is not null",
    });
    q.paramByName("NomeServico").setAsString(serviceName);
    q.paramByName("nomeApi").setAsString(apiName);
    q.open();
    return q.isEmpty() ? serviceName : q.fieldByName("Recurso").asString();
}

QString TConexao::RetornaOperacao(const QString& AOperacao)
{
    return text(integration::RetornaOperacao(utf8(AOperacao)));
}

double TConexao::RetornaSequencial(const QString& sequenceName)
{
    const QString name = sequenceName.trimmed();
    try {
        db::Query q;
        q.setDatabase(m_conexao);
        q.setSql(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (const db::ConnectionError&) {
        throw; // a lost session, not a missing sequence
    } catch (const std::exception&) {
        throw WebhookError(utf8(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!")));
    }
}

QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                              const QString& Aid_integracao, const nlohmann::ordered_json& AJson, long& AStatusCode,
                              const QString& AMetodoLog, const QString& /*AJsonRetorno*/)
{
    const std::string body = AJson.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const QString requestText = text(body);
    const OperationKind logKind = RetornaMetodo(utf8(AMetodoLog));
    (void)AOperacao; // every poster sends "I": the document always goes with POST

    ApiSettings api;
    try {
        // Read-only: the read leaves no transaction open on the session while the API is
        // waited for. The credentials are no column the role may select: the server hands
        // them out for the role's password.
        db::Query TDadosAPI;
        TDadosAPI.setDatabase(m_conexao);
        TDadosAPI.setReadOnly(true);
        TDadosAPI.setSql(QStringList{
            "SELECT api.id_integracao_api,",
            "api.nome,",
            "CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN substr(api.url, 1, length(api.url) - 1)",
            "ELSE api.url END url,",
            "trim(api.usuario) usuario,",
            "trim(api.senha) senha",
            "FROM mavren_mat.integration_api_credentials(:nome_api, :role_password) api",
            "WHERE UPPER(nome) = :nome_api",
        });
        TDadosAPI.paramByName("nome_api").setAsString(ANomeApi.toUpper());
        TDadosAPI.paramByName("role_password").setAsString(settings::rolePassword());
        TDadosAPI.open();
        if (TDadosAPI.isEmpty() || TDadosAPI.fieldByName("url").isNull())
            return text(RetornaJsonErro("URL API não informado."));
        api.url = utf8(TDadosAPI.fieldByName("url").asString());
        api.user = utf8(TDadosAPI.fieldByName("usuario").asString());
        api.password = utf8(TDadosAPI.fieldByName("senha").asString());
    } catch (const std::exception& error) {
        const ExchangeOutcome failure = failureOutcome(error.what());
        logExchange(failure, AServico, logKind, ANomeApi, requestText, Aid_integracao, false, 0);
        throw;
    }

    const http::HttpResult httpResult = postJson(api, utf8(AServico), body);
    const ExchangeOutcome outcome = assessExchange(httpResult);
    AStatusCode = outcome.statusCode;
    static std::uint64_t exchanges = 0;
    const std::uint64_t exchange = ++exchanges;
    // The API keeps an accepted document whatever happens next here: the save around the post
    // is told, also when the log could not be written.
    const bool accepted = !outcome.failure && outcome.result == "OK";
    try {
        logExchange(outcome, AServico, logKind, ANomeApi, requestText, Aid_integracao, httpResult.isReply(), exchange);
    } catch (...) {
        if (accepted)
            DeliveryScope::accepted(exchange);
        throw;
    }
    if (accepted)
        DeliveryScope::accepted(exchange);
    if (outcome.failure)
        throw WebhookError(*outcome.failure);
    return text(outcome.result);
}

std::vector<LogRow>& TConexao::unwritten()
{
    return m_link ? m_link->unwritten() : m_unwrittenHere;
}

void TConexao::logExchange(const ExchangeOutcome& outcome, const QString& service, OperationKind kind,
                           const QString& apiName, const QString& requestText, const QString& key, bool delivered,
                           std::uint64_t exchange)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const LogEntry& row : outcome.rows)
        unwritten().push_back({service, kind, text(row.messageOverride), apiName, text(row.replyText), requestText, key,
                               row.code, now, std::nullopt, exchange});
    try {
        writeUnwritten();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        if (!delivered)
            throw;
        // The API has the document: say so, so that nobody posts it again without looking.
        const bool waiting = unwritten().size() >= outcome.rows.size();
        throw WebhookError(
            utf8(QStringLiteral("O documento foi entregue à API (resposta HTTP %1), mas o log da integração não pôde "
                                "ser gravado: %2. ")
                     .arg(outcome.statusCode)
                     .arg(QString::fromUtf8(error.what()).trimmed())
                 + (waiting ? QStringLiteral("O log será gravado quando a conexão com o banco de dados voltar. ")
                            : QString())
                 + QStringLiteral("Confira a integração antes de enviar o documento de novo.")));
    }
}

void TConexao::writeUnwritten()
{
    std::vector<LogRow>& rows = unwritten();
    if (rows.empty() && !(m_link && m_link->undoneMarksWaiting()))
        return;
    if (m_link) {
        m_link->ensureOpen(); // the session may have gone while the API answered
        m_link->writeUndoneMarks();
    }
    bool retried = false;
    while (!rows.empty()) {
        try {
            GravaLogIntegracao(rows.front());
            if (rows.front().id)
                DeliveryScope::written(rows.front().exchange, *rows.front().id);
        } catch (const db::ConnectionError&) {
            // Lost between the check and the write: once more on a new log-on, then the rows wait.
            if (retried || !m_link)
                throw;
            retried = true;
            m_link->ensureOpen();
            continue;
        } catch (const Abort&) {
            throw;
        } catch (...) {
            rows.erase(rows.begin());
            throw;
        }
        rows.erase(rows.begin());
    }
}

namespace {

// The steps of GravaLogIntegracao, each one statement on the client's own session.

// The resource the exchange belongs to; none when the API has no such resource.
std::optional<double> logResource(db::Database& database, const QString& resourceName, const QString& service)
{
    db::Query resource;
    resource.setDatabase(&database);
    resource.setSql(QStringList{
        "select id_integracao_recurso,",
        "id_integracao_api,",
        "nome_recurso,",
        "stored_procedure,",
        "frequencia,",
        "id_job,",
        "ponteiro_integracao,",
        "ultima_mensagem,",
        "resolve_automatico",
        "from mavren_mat.integracao_recurso r",
        "where upper(r.nome_recurso) = upper( :nome_recurso )",
        "and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')",
        "and rownum <= 1",
    });
    resource.paramByName("nome_recurso").setAsString(resourceName);
    resource.paramByName("stored_procedure").setAsString(service.toUpper());
    resource.open();
    if (resource.isEmpty())
        return std::nullopt;
    return resource.fieldByName("id_integracao_recurso").asFloat();
}

// A row that waited is written once: a retry after a lost commit finds it there.
bool logRowWritten(db::Database& database, double id)
{
    db::Query written;
    written.setDatabase(&database);
    written.setSql(QStringLiteral("select 1 from mavren_mat.integracao_log where id_integracao_log = :id"));
    written.paramByName("id").setAsFloat(id);
    written.open();
    return !written.isEmpty();
}

// The earlier rows of the same document that still wait to be settled.
std::vector<double> unsettledRows(db::Database& database, double resourceId, double newId, const QString& identifier,
                                  const QString& key)
{
    db::Query pending;
    pending.setDatabase(&database);
    pending.setSql(QStringList{
        "select id_integracao_log,",
        "id_integracao_recurso,",
        "timestamp_log,",
        "identificador,",
        "chave,",
        "situacao,",
        "json_envio,",
        "json_retorno,",
        "mensagem_retorno,",
        "resolve_integracao,",
        "id_resolve_integracao",
        "from mavren_mat.integracao_log il",
        "where il.id_integracao_recurso = :id_integracao_recurso",
        "and il.id_integracao_log     < :id_integracao_log",
        "and il.identificador         = :identificador",
        "and il.resolve_integracao    = 1",
        "and il.chave                 = :chave",
    });
    pending.paramByName("id_integracao_recurso").setAsFloat(resourceId);
    pending.paramByName("id_integracao_log").setAsFloat(newId);
    pending.paramByName("identificador").setAsString(identifier);
    pending.paramByName("chave").setAsString(key);
    pending.open();
    std::vector<double> ids;
    for (pending.first(); !pending.eof(); pending.next())
        ids.push_back(pending.fieldByName("id_integracao_log").asFloat());
    return ids;
}

// The new row; a row without its id yet draws it from the log sequence in the same statement
// (and keeps it, for a retry after a commit that was not confirmed).
void insertLogRow(db::Database& database, LogRow& row, double resourceId, const QString& identifier,
                  const LogStatus& status)
{
    const QString message = row.messageOverride.isEmpty() ? row.replyText : row.messageOverride;
    db::Query log;
    log.setDatabase(&database);
    if (row.id) {
        log.setSql(QStringList{
            "insert into mavren_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,",
            "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)",
            "values (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,",
            ":json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)",
        });
        log.paramByName("id_integracao_log").setAsFloat(*row.id);
    } else {
        log.setSql(QStringList{
            "insert into mavren_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,",
            "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)",
            "values (mavren_mat.sq_integracao_log.nextval, :id_integracao_recurso, :timestamp_log, :identificador,",
            ":chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)",
            "returning id_integracao_log",
        });
    }
    log.paramByName("id_integracao_recurso").setAsFloat(resourceId);
    log.paramByName("timestamp_log").setAsDateTime(row.loggedAt);
    log.paramByName("identificador").setAsString(identifier);
    log.paramByName("chave").setAsString(row.key);
    log.paramByName("situacao").setAsString(text(status.statusText));
    log.paramByName("json_envio").setAsString(row.requestText);
    log.paramByName("json_retorno").setAsString(row.replyText);
    log.paramByName("mensagem_retorno").setAsString(message);
    log.paramByName("resolve_integracao").setAsFloat(status.pending);
    if (row.id) {
        log.exec();
        return;
    }
    const QString sequence = QStringLiteral("mavren_mat.sq_integracao_log");
    try {
        log.open();
    } catch (const db::DatabaseError& error) {
        if (error.sqlState() != u"42P01" || !QString::fromUtf8(error.what()).contains(u"sq_integracao_log"))
            throw;
        throw WebhookError(utf8(QStringLiteral("Sequence ") + sequence + QStringLiteral(" não existe!")));
    }
    row.id = log.fieldByName("id_integracao_log").asFloat();
}

// The earlier rows point at the row that settles them.
void settleRows(db::Database& database, const std::vector<double>& ids, double newId)
{
    for (const double id : ids) {
        db::Query settle;
        settle.setDatabase(&database);
        settle.setSql(QStringList{"update mavren_mat.integracao_log",
                                  "set id_resolve_integracao = :id_resolve_integracao, resolve_integracao = 0",
                                  "where id_integracao_log = :id_integracao_log"});
        settle.paramByName("id_resolve_integracao").setAsFloat(newId);
        settle.paramByName("id_integracao_log").setAsFloat(id);
        settle.exec();
    }
}

void moveResourcePointer(db::Database& database, double resourceId, const QDateTime& loggedAt, const LogStatus& status)
{
    db::Query pointer;
    pointer.setDatabase(&database);
    pointer.setSql(QStringList{"update mavren_mat.integracao_recurso",
                               "set ponteiro_integracao = :ponteiro_integracao, ultima_mensagem = :ultima_mensagem",
                               "where id_integracao_recurso = :id_integracao_recurso"});
    pointer.paramByName("ponteiro_integracao").setAsDateTime(loggedAt);
    pointer.paramByName("ultima_mensagem").setAsString(text(status.lastMessage));
    pointer.paramByName("id_integracao_recurso").setAsFloat(resourceId);
    pointer.exec();
}

} // namespace

void TConexao::GravaLogIntegracao(LogRow& row)
{
    try {
        const std::optional<double> resourceId = logResource(*m_conexao, RetornaNomeRecurso(row.apiName, row.service),
                                                             row.service);
        if (!resourceId) {
            m_conexao->commit();
            return;
        }
        if (row.id) {
            if (logRowWritten(*m_conexao, *row.id)) {
                if (row.saveUndone)
                    markLogRowSaveUndone(*m_conexao, *row.id);
                m_conexao->commit();
                return;
            }
        }
        const QString identifier = text(logIdentifier(row.kind));
        const LogStatus status = row.saveUndone ? saveUndoneStatus() : logStatusFor(row.code);
        // The new row goes in first: it draws its id, and the rows it settles (those of the
        // chain before it, with smaller ids) point at it (id_resolve_integracao refers to it).
        insertLogRow(*m_conexao, row, *resourceId, identifier, status);
        const std::vector<double> pending = unsettledRows(*m_conexao, *resourceId, *row.id, identifier, row.key);
        settleRows(*m_conexao, pending, *row.id);
        if (pending.empty())
            moveResourcePointer(*m_conexao, *resourceId, row.loggedAt, status);
        // One commit for the exchange's row and what it settles: committed at once, it outlives
        // the host's rollback, and it is never left half written.
        m_conexao->commit();
    } catch (...) {
        // Nothing of a failed write stays open on the session.
        if (m_conexao->isOpen() && m_conexao->connection()->pendingWork()) {
            try {
                m_conexao->rollback();
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

} // namespace mavren::integration
