/*
 * Tracks, for the innermost live scope, which webhook exchanges wrote a log row and which were
 * accepted by the API. A file-level pointer makes this work: each constructor pushes its scope and
 * each destructor pops it. The static written and accepted hooks record into whatever scope is
 * current, so the client needs no reference to it. When the save fails, undone pairs each accepted
 * exchange with its log id, hands both lists to the shared connection for marking, and builds the
 * user's message from the failure.
 */
#include "integration/delivery_scope.h"

#include "integration/webhook_connection.h"
#include "integration/webhook_protocol.h"

#include "platform/db/abort.h"
#include "platform/db/errors.h"

#include <algorithm>

namespace mavren::integration {

namespace {

// The innermost scope alive: saves run on the user-interface thread, one at a time.
DeliveryScope* s_current = nullptr;

// Rethrows the captured failure so the handlers can pick a text by its type, tried in order: a
// lost database connection and an Abort get their own wording before the generic std::exception
// branch.
QString failureInWords(std::exception_ptr failure)
{
    if (!failure)
        return QStringLiteral("A gravação foi interrompida.");
    try {
        std::rethrow_exception(failure);
    } catch (const db::ConnectionError& error) {
        return QStringLiteral("A conexão com o banco de dados foi perdida. Detalhe técnico: ")
            + QString::fromUtf8(error.what()).trimmed();
    } catch (const Abort&) {
        return QStringLiteral("A gravação foi interrompida.");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what()).trimmed();
    } catch (...) {
        return QStringLiteral("A gravação falhou.");
    }
}

} // namespace

DeliveryScope::DeliveryScope() : m_outer(s_current)
{
    // Scopes nest: the new one keeps the scope it hides in m_outer.
    s_current = this;
}

DeliveryScope::~DeliveryScope()
{
    // Restores the hidden scope, so scopes must end in the reverse order they began, as stack
    // objects do.
    s_current = m_outer;
}

void DeliveryScope::written(std::uint64_t exchange, double logId)
{
    // Only the innermost scope records; an outer scope never sees exchanges made while an inner
    // one lives.
    if (s_current)
        s_current->m_logIds[exchange] = logId;
}

void DeliveryScope::accepted(std::uint64_t exchange)
{
    if (s_current)
        s_current->m_delivered.push_back(exchange);
}

QString DeliveryScope::undone(std::exception_ptr failure)
{
    if (m_delivered.empty())
        return {};
    std::vector<double> logIds;
    std::vector<std::uint64_t> waiting;
    // An exchange whose log row was already written is passed by row id. One without a row id
    // still waits in the connection, so it is passed by exchange number and its row is flagged
    // there instead.
    for (const std::uint64_t exchange : m_delivered) {
        if (const auto found = m_logIds.find(exchange); found != m_logIds.end())
            logIds.push_back(found->second);
        else
            waiting.push_back(exchange);
    }
    // Cleared before marking is tried, so a second call returns an empty message.
    m_delivered.clear();
    bool marked = false;
    // A marking failure is swallowed; marked stays false and the message then says the log will be
    // marked once the connection is back.
    try {
        marked = WebhookConnection::instance().markSaveUndone(waiting, logIds);
    } catch (const std::exception&) {
    }
    return QString::fromUtf8(kSaveUndoneMessage) + u' ' + failureInWords(failure) + u' '
        + (marked ? QStringLiteral("O log da integração registra o envio como desfeito; confira a integração antes "
                                   "de gravar de novo.")
                  : QStringLiteral("O log da integração será marcado quando a conexão com o banco de dados voltar; "
                                   "confira a integração antes de gravar de novo."));
}

} // namespace mavren::integration
