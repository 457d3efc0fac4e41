#pragma once

// The webhook exchange as data: what a reply means, what is logged for it and what the poster
// gets back. TConexao runs the database side of it; everything here is pure.

#include <optional>
#include <string>
#include <vector>

namespace mavren::http {
class HttpResult;
}

namespace mavren::integration {

// Transport code logged when the peer's host refused the connection.
inline constexpr long kConnectionRefusedCode = 10061;
// Code logged for every failure that is not an HTTP answer or a refused connection.
inline constexpr long kFailureCode = 404;

// One row of the log status table, chosen by HTTP status code or transport code.
struct LogStatus {
    std::string statusText;
    std::string lastMessage;
    int pending = 1; // 1 = pending, 0 = settled
};
LogStatus logStatusFor(long code);

// The message of a transport failure: what happened in the system's words, then libcurl's
// own text as technical detail.
std::string transportFailureMessage(const http::HttpResult& httpResult);

// {"errorCode":"404","status":"Erro","message":<message>}, compact.
std::string RetornaJsonErro(const std::string& message);

// The kind of an operation letter: "I" insert, "U" change.
enum class OperationKind { Insert, Change, Unknown };
OperationKind RetornaMetodo(const std::string& letter);
// "insert" for "I", "update" for "U", empty for any other letter.
std::string RetornaOperacao(const std::string& letter);
// Log identifier: "INCLUSÃO" or "ALTERAÇÃO"; empty for an unknown kind.
std::string logIdentifier(OperationKind kind);

inline constexpr const char* kOffStandardMessage =
    "Atenção Json fora do padrão esperado pelo Zelmar ERP! Campos esperados: status e message, "
    "por favor verifique!";
inline constexpr const char* kInvalidJsonMessage = "Resposta da API não é um objeto JSON válido.";
inline constexpr const char* kPermissionDeniedMessage = "403 : Permissão negada";
inline constexpr const char* kNulByteMessage =
    "A resposta da API de integração contém o caractere NUL (byte 0) e não é um JSON válido.";

// The log row of a document that the API accepted inside a save that was then undone.
inline constexpr const char* kSaveUndoneStatus = "Integração Entregue, Gravação Desfeita";
inline constexpr const char* kSaveUndoneMessage =
    "O documento foi entregue à API de integração, mas a gravação no ERP foi desfeita.";
LogStatus saveUndoneStatus();

// The reply text as it can be logged and shown: each NUL byte written as the six characters
// of its JSON escape, backslash u0000 (a text column holds no NUL).
std::string withoutNul(const std::string& text);

// A reply body cut at the client's limit, as it is logged: whole UTF-8 characters only,
// followed by a note of the cut.
std::string truncatedCopy(const std::string& body);

// What a successful (2xx) reply's text says.
struct CheckedReply {
    enum class Verdict {
        Ok,          // "status" is "OK"
        Refused,     // "status" holds something else; mensagem is the reply's "message"
        NoStatus,    // both words occur but the object has no member "status"
        Unreadable,  // both words occur but the text is not a JSON object
        OffStandard, // "status" or "message" missing from the text
    };
    Verdict verdict = Verdict::OffStandard;
    std::string text;    // the reply after "mensagem" became "message"
    std::string message; // the failure's message, for Refused, Unreadable and OffStandard
};
CheckedReply checkReply(const std::string& reply);

// One integration log row to write: the code picks the status row of the table.
struct LogEntry {
    long code = 0;
    std::string replyText;
    std::string messageOverride; // logged in place of the reply text when not empty
    bool operator==(const LogEntry&) const = default;
};

// The whole outcome of one exchange: the rows to log in order, then either the result to
// return or the message to fail with.
struct ExchangeOutcome {
    long statusCode = 0; // the HTTP status, 0 when no answer arrived
    std::vector<LogEntry> rows;
    std::string result;
    std::optional<std::string> failure;
};
ExchangeOutcome assessExchange(const http::HttpResult& httpResult);

// The outcome of a failure raised before or outside the exchange (for instance while reading
// the API): logged with code 404 and the error object, then raised again.
ExchangeOutcome failureOutcome(const std::string& message);

} // namespace mavren::integration
