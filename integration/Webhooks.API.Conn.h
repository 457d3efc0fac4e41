#pragma once

// TConexao: the webhook client. One per post, over the session of its own that the library
// keeps (WebhookConnection: logged on from the parameters of the shared database "Data_Base",
// checked at each post): it reads the API's address and credentials there, posts the
// document, and reads and writes the integration log there, committed at once, so that the
// log stays when the host's save rolls back. No transaction stays open on that session while
// the API is waited for. The switch and the service name are read in the host's session.

#include "integration/webhook_connection.h"
#include "integration/webhook_protocol.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mavren::db {
class Database;
class Session;
} // namespace mavren::db

namespace mavren::integration {

// A failure of the exchange, passed on to the poster with its message.
class WebhookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TConexao : public QObject {
public:
    // Checks the kept session at once, logging on from the data module's Database1 parameters
    // when it is not there; a failed log-on is passed to the library's exception handler and
    // leaves the client unconnected. Log rows left over from earlier posts are written then.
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
    QString RetornaNomeRecurso(const QString& apiName, const QString& serviceName);
    double RetornaSequencial(const QString& sequenceName);
    // Writes one log row, settles the earlier pending rows of its chain and sets the
    // resource's last message, in one transaction of the client's session. A row that already
    // has its id may have been written by an attempt whose commit was not confirmed: it is
    // written only when it is not there.
    void GravaLogIntegracao(LogRow& row);
    // Logs the exchange's rows. When the API answered and they cannot be written, the error
    // says that the document was delivered.
    void logExchange(const ExchangeOutcome& outcome, const QString& service, OperationKind kind, const QString& apiName,
                     const QString& requestText, const QString& key, bool delivered, std::uint64_t exchange);
    // Writes the waiting rows, oldest first, logging on again first when the session was lost.
    // Rows that fail because the session is gone (or cannot be logged on again) stay waiting;
    // any other failure drops the row it hit. Either failure is passed on.
    void writeUnwritten();
    std::vector<LogRow>& unwritten();

    WebhookConnection* m_link = nullptr;
    // Without a data module: a database that never connects, so that the exchange fails with
    // the database error, as after a failed log-on.
    std::unique_ptr<db::Session> m_unconnectedSession;
    std::unique_ptr<db::Database> m_unconnected;
    std::vector<LogRow> m_unwrittenHere;
    db::Database* m_conexao = nullptr;
};

} // namespace mavren::integration
