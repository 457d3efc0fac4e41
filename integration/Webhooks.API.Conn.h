#pragma once

// TConexao: the webhook client. One per post: it logs on over a connection of its own (from
// the parameters of the shared database "Data_Base"), reads the API's address and credentials
// there, posts the document, and writes the integration log there, committed at once, so that
// the log stays when the host's save rolls back. The switch and the service name are read in
// the host's session.

#include "integration/webhook_protocol.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace mavren::db {
class Database;
class Session;
}

namespace mavren::integration {

// A failure of the exchange, passed on to the poster with its message.
class WebhookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TConexao : public QObject {
public:
    // Logs on at once from the data module's Database1 parameters; a failed log-on is passed
    // to the library's exception handler and leaves the client unconnected.
    explicit TConexao(QObject* parent = nullptr);
    ~TConexao() override;

    bool RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso);
    QString RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso);
    static QString RetornaOperacao(const QString& AOperacao);
    QString RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                        const QString& Aid_integracao, const nlohmann::ordered_json& AJson, long& AStatusCode,
                        const QString& AMetodoLog, const QString& AJsonRetorno);

    db::Database& Conexao() const { return *m_conexao; }

private:
    QString RetornaNomeRecurso(const QString& nomeApi, const QString& nomeServico);
    double RetornaSequencial(const QString& nomeSequencia);
    void GravaLogIntegracao(const QString& servico, Metodo metodo, const QString& mensagemSobreposta,
                            const QString& nomeApi, const QString& jsonRetorno, const QString& jsonEnvio,
                            const QString& chave, long codigo);
    void grava(const DesfechoTroca& desfecho, const QString& servico, Metodo metodo, const QString& nomeApi,
               const QString& jsonEnvio, const QString& chave);

    std::unique_ptr<db::Session> m_session;
    db::Database* m_conexao = nullptr;
};

} // namespace mavren::integration
