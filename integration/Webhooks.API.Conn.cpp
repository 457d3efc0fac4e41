#include "integration/Webhooks.API.Conn.h"

#include "integration/webhook_request.h"

#include "framework/U_Datamodule_Library.h"
#include "platform/settings/installation_settings.h"

#include "platform/db/abort.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/event_guard.h"

#include <QDateTime>

namespace mavren::integration {

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

std::string utf8(const QString& text) { return text.toStdString(); }

QString text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

TConexao::TConexao(QObject* parent)
    : QObject(parent)
    , m_session(std::make_unique<db::Session>(QStringLiteral("Conexao")))
{
    setObjectName(QStringLiteral("Conexao"));
    m_conexao = new db::Database(this);
    m_conexao->setObjectName(QStringLiteral("Conexao"));
    m_conexao->setSession(m_session.get());
    m_conexao->setDatabaseName(QStringLiteral("Conexao"));
    // ConexaoAfterConnect: the role only, with the same setting as the data module's; the
    // session gets no company. The password travels as a bound value, never in the text.
    m_conexao->setAfterConnect([](db::Database& database) {
        db::Query role;
        role.setDatabase(&database);
        role.setSql(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :SENHA"));
        role.paramByName(QStringLiteral("SENHA"))
            .setAsString(settings::installationSetting(QStringLiteral("MAVREN_USER_PASSWORD")));
        role.exec();
    });

    // DataModuleCreate: the log-on parameters of the shared data module, then the log-on. A
    // failure goes to the library's exception handler (the error dialog) and the client stays
    // unconnected: the exchange that follows fails with the database error.
    try {
        if (!DataModule_Library)
            throw db::UsageError(QStringLiteral("Conexao: o módulo de dados da biblioteca não existe."));
        const db::Database* shared = DataModule_Library->Database1;
        for (const char* name : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
            m_conexao->setParam(QString::fromLatin1(name), shared->param(QString::fromLatin1(name)));
        m_conexao->open();
    } catch (const Abort&) {
        m_conexao->close();
        throw;
    } catch (...) {
        m_conexao->close();
        ui::handleEventException(this, std::current_exception());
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

QString TConexao::RetornaNomeRecurso(const QString& nomeApi, const QString& nomeServico)
{
    db::Query q;
    q.setDatabaseName(kDataBase);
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
        q.setDatabaseName(kDataBase);
        q.setSql(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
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

    DadosApi api;
    try {
        db::Query dados;
        dados.setDatabase(m_conexao);
        dados.setSql(QStringList{
            "SELECT api.id_integracao_api,",
            "api.nome,",
            "CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN substr(api.url, 1, length(api.url) - 1)",
            "ELSE api.url END url,",
            "trim(api.usuario) usuario,",
            "trim(api.senha) senha",
            "FROM mavren_mat.integracao_api api",
            "WHERE UPPER(nome) = :nome_api",
        });
        dados.paramByName("nome_api").setAsString(ANomeApi.toUpper());
        dados.open();
        if (dados.isEmpty() || dados.fieldByName("url").isNull())
            return text(RetornaJsonErro("URL API não informado."));
        api.url = utf8(dados.fieldByName("url").asString());
        api.usuario = utf8(dados.fieldByName("usuario").asString());
        api.senha = utf8(dados.fieldByName("senha").asString());
    } catch (const std::exception& error) {
        const DesfechoTroca falha = desfechoFalha(error.what());
        grava(falha, AServico, metodoLog, ANomeApi, envio, Aid_integracao);
        throw;
    }

    const DesfechoTroca desfecho = avaliaTroca(enviaJson(api, utf8(AServico), corpo));
    AStatusCode = desfecho.statusCode;
    grava(desfecho, AServico, metodoLog, ANomeApi, envio, Aid_integracao);
    if (desfecho.falha)
        throw WebhookError(*desfecho.falha);
    return text(desfecho.resultado);
}

void TConexao::grava(const DesfechoTroca& desfecho, const QString& servico, Metodo metodo, const QString& nomeApi,
                     const QString& jsonEnvio, const QString& chave)
{
    for (const RegistroLog& registro : desfecho.registros)
        GravaLogIntegracao(servico, metodo, text(registro.mensagemSobreposta), nomeApi, text(registro.jsonRetorno),
                           jsonEnvio, chave, registro.codigo);
}

void TConexao::GravaLogIntegracao(const QString& servico, Metodo metodo, const QString& mensagemSobreposta,
                                  const QString& nomeApi, const QString& jsonRetorno, const QString& jsonEnvio,
                                  const QString& chave, long codigo)
{
    const QString identificador = text(identificadorLog(metodo));
    const StatusIntegracao status = statusPorCodigo(codigo);
    const QString mensagem = mensagemSobreposta.isEmpty() ? jsonRetorno : mensagemSobreposta;

    db::Query recurso;
    recurso.setDatabase(m_conexao);
    recurso.setSql(QStringList{
        "select id_integracao_recurso,", "id_integracao_api,", "nome_recurso,", "stored_procedure,", "frequencia,",
        "id_job,", "ponteiro_integracao,", "ultima_mensagem,", "resolve_automatico",
        "from mavren_mat.integracao_recurso r", "where upper(r.nome_recurso) = upper( :nome_recurso )",
        "and upper(r.stored_procedure) like ('%'||upper(:stored_procedure)||'%')", "and rownum <= 1",
    });
    recurso.paramByName("nome_recurso").setAsString(RetornaNomeRecurso(nomeApi, servico));
    recurso.paramByName("stored_procedure").setAsString(servico.toUpper());
    recurso.open();
    if (recurso.isEmpty())
        return;
    const double idRecurso = recurso.fieldByName("id_integracao_recurso").asFloat();
    const double novoId = RetornaSequencial(QStringLiteral("mavren_mat.sq_integracao_log"));
    const QDateTime agora = QDateTime::currentDateTime();

    db::Query pendentes;
    pendentes.setDatabase(m_conexao);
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
    const bool encontrouPendentes = !pendentes.isEmpty();

    db::Query log;
    log.setDatabase(m_conexao);
    log.setSql(QStringList{
        "insert into mavren_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,",
        "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)",
        "values (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,",
        ":json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao)",
    });
    log.paramByName("id_integracao_log").setAsFloat(novoId);
    log.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    log.paramByName("timestamp_log").setAsDateTime(agora);
    log.paramByName("identificador").setAsString(identificador);
    log.paramByName("chave").setAsString(chave);
    log.paramByName("situacao").setAsString(text(status.situacao));
    log.paramByName("json_envio").setAsString(jsonEnvio);
    log.paramByName("json_retorno").setAsString(jsonRetorno);
    log.paramByName("mensagem_retorno").setAsString(mensagem);
    log.paramByName("resolve_integracao").setAsFloat(status.resolveIntegracao);
    log.exec();
    m_conexao->commit();

    // The new row goes in before the rows it settles point at it (id_resolve_integracao refers
    // to it). Each write is committed at once on this connection: the log outlives the host's
    // rollback.
    for (pendentes.first(); !pendentes.eof(); pendentes.next()) {
        db::Query resolve;
        resolve.setDatabase(m_conexao);
        resolve.setSql(QStringList{"update mavren_mat.integracao_log",
                                   "set id_resolve_integracao = :id_resolve_integracao, resolve_integracao = 0",
                                   "where id_integracao_log = :id_integracao_log"});
        resolve.paramByName("id_resolve_integracao").setAsFloat(novoId);
        resolve.paramByName("id_integracao_log").setAsFloat(pendentes.fieldByName("id_integracao_log").asFloat());
        resolve.exec();
        m_conexao->commit();
    }

    if (!encontrouPendentes) {
        db::Query ultima;
        ultima.setDatabase(m_conexao);
        ultima.setSql(QStringList{"update mavren_mat.integracao_recurso",
                                  "set ponteiro_integracao = :ponteiro_integracao, ultima_mensagem = :ultima_mensagem",
                                  "where id_integracao_recurso = :id_integracao_recurso"});
        ultima.paramByName("ponteiro_integracao").setAsDateTime(agora);
        ultima.paramByName("ultima_mensagem").setAsString(text(status.ultimaMensagem));
        ultima.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
        ultima.exec();
        m_conexao->commit();
    }
}

} // namespace mavren::integration
