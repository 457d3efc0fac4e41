#include "integration/Webhooks.API.Conn.h"

#include "integration/delivery_scope.h"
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

std::string utf8(const QString& text) { return text.toStdString(); }

QString text(const std::string& value) { return QString::fromStdString(value); }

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
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(QStringList{
        "select ir.stored_procedure Servico",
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
    return q.isEmpty() ? ANomeRecurso : q.fieldByName("Servico").asString();
}

// Part of the log write: read over the client's own session, like everything of the log.
QString TConexao::RetornaNomeRecurso(const QString& nomeApi, const QString& nomeServico)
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
    q.paramByName("NomeServico").setAsString(nomeServico);
    q.paramByName("nomeApi").setAsString(nomeApi);
    q.open();
    return q.isEmpty() ? nomeServico : q.fieldByName("Recurso").asString();
}

QString TConexao::RetornaOperacao(const QString& AOperacao)
{
    return text(integration::RetornaOperacao(utf8(AOperacao)));
}

double TConexao::RetornaSequencial(const QString& nomeSequencia)
{
    const QString nome = nomeSequencia.trimmed();
    try {
        db::Query q;
        q.setDatabase(m_conexao);
        q.setSql(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (const db::ConnectionError&) {
        throw; // a lost session, not a missing sequence
    } catch (const std::exception&) {
        throw WebhookError(utf8(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!")));
    }
}

QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                              const QString& Aid_integracao, const nlohmann::ordered_json& AJson,
                              long& AStatusCode, const QString& AMetodoLog, const QString& /*AJsonRetorno*/)
{
    const std::string corpo = AJson.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const QString envio = text(corpo);
    const Metodo metodoLog = RetornaMetodo(utf8(AMetodoLog));
    (void)AOperacao;  // every poster sends "I": the document always goes with POST

    ApiSettings api;
    try {
        // Read-only: the read leaves no transaction open on the session while the API is
        // waited for. The credentials are no column the role may select: the server hands
        // them out for the role's password.
        db::Query dados;
        dados.setDatabase(m_conexao);
        dados.setReadOnly(true);
        dados.setSql(QStringList{
            "SELECT api.id_integracao_api,",
            "api.nome,",
            "CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN substr(api.url, 1, length(api.url) - 1)",
            "ELSE api.url END url,",
            "trim(api.usuario) usuario,",
            "trim(api.senha) senha",
            "FROM mavren_mat.integration_api_credentials(:nome_api, :role_password) api",
            "WHERE UPPER(nome) = :nome_api",
        });
        dados.paramByName("nome_api").setAsString(ANomeApi.toUpper());
        dados.paramByName("role_password").setAsString(settings::rolePassword());
        dados.open();
        if (dados.isEmpty() || dados.fieldByName("url").isNull())
            return text(RetornaJsonErro("URL API não informado."));
        api.url = utf8(dados.fieldByName("url").asString());
        api.usuario = utf8(dados.fieldByName("usuario").asString());
        api.senha = utf8(dados.fieldByName("senha").asString());
    } catch (const std::exception& error) {
        const ExchangeOutcome falha = failureOutcome(error.what());
        grava(falha, AServico, metodoLog, ANomeApi, envio, Aid_integracao, false, 0);
        throw;
    }

    const http::HttpResult troca = postJson(api, utf8(AServico), corpo);
    const ExchangeOutcome desfecho = assessExchange(troca);
    AStatusCode = desfecho.statusCode;
    static std::uint64_t exchanges = 0;
    const std::uint64_t exchange = ++exchanges;
    // The API keeps an accepted document whatever happens next here: the save around the post
    // is told, also when the log could not be written.
    const bool accepted = !desfecho.falha && desfecho.resultado == "OK";
    try {
        grava(desfecho, AServico, metodoLog, ANomeApi, envio, Aid_integracao, troca.isReply(), exchange);
    } catch (...) {
        if (accepted)
            DeliveryScope::accepted(exchange);
        throw;
    }
    if (accepted)
        DeliveryScope::accepted(exchange);
    if (desfecho.falha)
        throw WebhookError(*desfecho.falha);
    return text(desfecho.resultado);
}

std::vector<LogRow>& TConexao::unwritten()
{
    return m_link ? m_link->unwritten() : m_unwrittenHere;
}

void TConexao::grava(const ExchangeOutcome& desfecho, const QString& servico, Metodo metodo, const QString& nomeApi,
                     const QString& jsonEnvio, const QString& chave, bool entregue, std::uint64_t exchange)
{
    const QDateTime agora = QDateTime::currentDateTime();
    for (const LogEntry& registro : desfecho.registros)
        unwritten().push_back({servico, metodo, text(registro.mensagemSobreposta), nomeApi, text(registro.jsonRetorno),
                               jsonEnvio, chave, registro.codigo, agora, std::nullopt, exchange});
    try {
        writeUnwritten();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        if (!entregue)
            throw;
        // The API has the document: say so, so that nobody posts it again without looking.
        const bool waiting = unwritten().size() >= desfecho.registros.size();
        throw WebhookError(utf8(
            QStringLiteral("O documento foi entregue à API (resposta HTTP %1), mas o log da integração não pôde "
                           "ser gravado: %2. ")
                .arg(desfecho.statusCode)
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
std::optional<double> logResource(db::Database& database, const QString& nomeRecurso, const QString& servico)
{
    db::Query recurso;
    recurso.setDatabase(&database);
    recurso.setSql(QStringList{
        "select id_integracao_recurso,", "id_integracao_api,", "nome_recurso,", "stored_procedure,", "frequencia,",
        "id_job,", "ponteiro_integracao,", "ultima_mensagem,", "resolve_automatico",
        "from mavren_mat.integracao_recurso r", "where upper(r.nome_recurso) = upper( :nome_recurso )",
        "and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')", "and rownum <= 1",
    });
    recurso.paramByName("nome_recurso").setAsString(nomeRecurso);
    recurso.paramByName("stored_procedure").setAsString(servico.toUpper());
    recurso.open();
    if (recurso.isEmpty())
        return std::nullopt;
    return recurso.fieldByName("id_integracao_recurso").asFloat();
}

// A row that waited is written once: a retry after a lost commit finds it there.
bool logRowWritten(db::Database& database, double id)
{
    db::Query escrito;
    escrito.setDatabase(&database);
    escrito.setSql(QStringLiteral("select 1 from mavren_mat.integracao_log where id_integracao_log = :id"));
    escrito.paramByName("id").setAsFloat(id);
    escrito.open();
    return !escrito.isEmpty();
}

// The earlier rows of the same document that still wait to be settled.
std::vector<double> unsettledRows(db::Database& database, double idRecurso, double novoId,
                                  const QString& identificador, const QString& chave)
{
    db::Query pendentes;
    pendentes.setDatabase(&database);
    pendentes.setSql(QStringList{
        "select id_integracao_log,", "id_integracao_recurso,", "timestamp_log,", "identificador,", "chave,",
        "situacao,", "json_envio,", "json_retorno,", "mensagem_retorno,", "resolve_integracao,",
        "id_resolve_integracao", "from mavren_mat.integracao_log il",
        "where il.id_integracao_recurso = :id_integracao_recurso", "and il.id_integracao_log     < :id_integracao_log",
        "and il.identificador         = :identificador", "and il.resolve_integracao    = 1",
        "and il.chave                 = :chave",
    });
    pendentes.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    pendentes.paramByName("id_integracao_log").setAsFloat(novoId);
    pendentes.paramByName("identificador").setAsString(identificador);
    pendentes.paramByName("chave").setAsString(chave);
    pendentes.open();
    std::vector<double> ids;
    for (pendentes.first(); !pendentes.eof(); pendentes.next())
        ids.push_back(pendentes.fieldByName("id_integracao_log").asFloat());
    return ids;
}

void insertLogRow(db::Database& database, const LogRow& registro, double idRecurso, const QString& identificador,
                  const LogStatus& status)
{
    const QString mensagem =
        registro.mensagemSobreposta.isEmpty() ? registro.jsonRetorno : registro.mensagemSobreposta;
    db::Query log;
    log.setDatabase(&database);
    log.setSql(QStringList{
        "insert into mavren_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,",
        "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)",
        "values (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,",
        ":json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)",
    });
    log.paramByName("id_integracao_log").setAsFloat(*registro.id);
    log.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    log.paramByName("timestamp_log").setAsDateTime(registro.momento);
    log.paramByName("identificador").setAsString(identificador);
    log.paramByName("chave").setAsString(registro.chave);
    log.paramByName("situacao").setAsString(text(status.situacao));
    log.paramByName("json_envio").setAsString(registro.jsonEnvio);
    log.paramByName("json_retorno").setAsString(registro.jsonRetorno);
    log.paramByName("mensagem_retorno").setAsString(mensagem);
    log.paramByName("resolve_integracao").setAsFloat(status.resolveIntegracao);
    log.exec();
}

// The earlier rows point at the row that settles them.
void settleRows(db::Database& database, const std::vector<double>& ids, double novoId)
{
    for (const double id : ids) {
        db::Query resolve;
        resolve.setDatabase(&database);
        resolve.setSql(QStringList{"update mavren_mat.integracao_log",
                                   "set id_resolve_integracao = :id_resolve_integracao, resolve_integracao = 0",
                                   "where id_integracao_log = :id_integracao_log"});
        resolve.paramByName("id_resolve_integracao").setAsFloat(novoId);
        resolve.paramByName("id_integracao_log").setAsFloat(id);
        resolve.exec();
    }
}

void moveResourcePointer(db::Database& database, double idRecurso, const QDateTime& momento,
                         const LogStatus& status)
{
    db::Query ultima;
    ultima.setDatabase(&database);
    ultima.setSql(QStringList{"update mavren_mat.integracao_recurso",
                              "set ponteiro_integracao = :ponteiro_integracao, ultima_mensagem = :ultima_mensagem",
                              "where id_integracao_recurso = :id_integracao_recurso"});
    ultima.paramByName("ponteiro_integracao").setAsDateTime(momento);
    ultima.paramByName("ultima_mensagem").setAsString(text(status.ultimaMensagem));
    ultima.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    ultima.exec();
}

} // namespace

void TConexao::GravaLogIntegracao(LogRow& registro)
{
    try {
        const std::optional<double> idRecurso =
            logResource(*m_conexao, RetornaNomeRecurso(registro.nomeApi, registro.servico), registro.servico);
        if (!idRecurso) {
            m_conexao->commit();
            return;
        }
        if (registro.id) {
            if (logRowWritten(*m_conexao, *registro.id)) {
                if (registro.saveUndone)
                    markLogRowSaveUndone(*m_conexao, *registro.id);
                m_conexao->commit();
                return;
            }
        } else {
            registro.id = RetornaSequencial(QStringLiteral("mavren_mat.sq_integracao_log"));
        }
        const QString identificador = text(logIdentifier(registro.metodo));
        const LogStatus status = registro.saveUndone ? saveUndoneStatus() : logStatusFor(registro.codigo);
        const std::vector<double> pendentes =
            unsettledRows(*m_conexao, *idRecurso, *registro.id, identificador, registro.chave);
        // The new row goes in before the rows it settles point at it (id_resolve_integracao
        // refers to it).
        insertLogRow(*m_conexao, registro, *idRecurso, identificador, status);
        settleRows(*m_conexao, pendentes, *registro.id);
        if (pendentes.empty())
            moveResourcePointer(*m_conexao, *idRecurso, registro.momento, status);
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
