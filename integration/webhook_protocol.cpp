/*
 * Turns the HTTP client's result into an ExchangeOutcome: the text handed back to the caller, the
 * log rows with their codes, and a failure message when the exchange failed. assessExchange checks
 * the result in a fixed order: transport failure, cut body, HTTP error status, NUL byte, then the
 * body itself through checkReply. Helpers map codes to log statuses, operation letters to methods,
 * operation words and log identifiers, and build the error JSON.
 */
#include "integration/webhook_protocol.h"

#include "platform/http/http_client.h"

#include <nlohmann/json.hpp>

namespace mavren::integration {

using nlohmann::ordered_json;

// Ranges are inclusive. For example, 404 gives the client-pending status and 503 the
// server-pending one. 418 or 512 fall past every range and read as unknown. Only the 2xx range
// carries pending 0.
LogStatus logStatusFor(long code)
{
    if (code >= 200 && code <= 299)
        return {"Integração Concluida", "Integração OK", 0};
    if (code >= 300 && code <= 414)
        return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (code >= 500 && code <= 511)
        return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    // Tested after the ranges, so it applies only if the code lies outside them.
    if (code == kConnectionRefusedCode)
        return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

LogStatus saveUndoneStatus()
{
    return {kSaveUndoneStatus, "Integração com pendências", 1};
}

// errorCode is the fixed text "404" whatever the cause. The replace handler turns invalid UTF-8 in
// the message into replacement characters instead of throwing.
std::string RetornaJsonErro(const std::string& message)
{
    ordered_json error;
    error["errorCode"] = "404";
    error["status"] = "Erro";
    error["message"] = message;
    return error.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Only the exact strings "I" and "U" match; lower case or surrounding spaces give Unknown.
OperationKind RetornaMetodo(const std::string& letter)
{
    if (letter == "I")
        return OperationKind::Insert;
    if (letter == "U")
        return OperationKind::Change;
    return OperationKind::Unknown;
}

std::string RetornaOperacao(const std::string& letter)
{
    switch (RetornaMetodo(letter)) {
    case OperationKind::Insert:
        return "insert";
    case OperationKind::Change:
        return "update";
    case OperationKind::Unknown:
        return {};
    }
    // Reached only by an enum value outside the three listed.
    return {};
}

std::string logIdentifier(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Insert:
        return "INCLUSÃO";
    case OperationKind::Change:
        return "ALTERAÇÃO";
    case OperationKind::Unknown:
        return {};
    }
    return {};
}

namespace {

// A string gives its content without quotes, and null gives empty. Anything else gives compact
// JSON text, so the number 5 gives "5".
std::string textOf(const ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string trimmed(const std::string& text)
{
    // Text made only of whitespace comes back empty.
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// The status line of an answer whose body says nothing, or that points elsewhere.
std::string emptyOrRedirectMessage(const http::HttpResult& httpResult)
{
    const std::string status = "HTTP " + std::to_string(httpResult.statusCode);
    // Any 3xx counts as a redirect, with or without a target address.
    if (httpResult.statusCode >= 300 && httpResult.statusCode <= 399) {
        const std::string target = httpResult.redirectUrl.empty() ? std::string("sem dizer para onde")
                                                                  : "para " + httpResult.redirectUrl;
        return "A API de integração respondeu com um redirecionamento (" + status + ") " + target
            + ", que não é seguido: confira o endereço da API.";
    }
    return "A API de integração respondeu " + status + " sem conteúdo.";
}

std::string limitMessage(const http::HttpResult& httpResult)
{
    return "A resposta da API de integração (HTTP " + std::to_string(httpResult.statusCode) + ") passou do limite de "
        + std::to_string(httpResult.bodyLimit) + " bytes (MAVREN_WEBHOOK_MAX_REPLY_BYTES) e não foi lida até o fim.";
}

} // namespace

std::string withoutNul(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\0')
            out += "\\u0000";
        else
            out += c;
    }
    return out;
}

std::string truncatedCopy(const std::string& body)
{
    // Back to the start of the last character when the cut fell inside it.
    size_t end = body.size();
    size_t lead = end;
    // Steps back over trailing UTF-8 continuation bytes, at most four, to find the lead byte of
    // the last character.
    while (lead > 0 && end - lead < 4 && (static_cast<unsigned char>(body[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(body[lead - 1]);
        // The lead byte gives the character's length. For a body "ab" followed by E2 82, the lead
        // E2 needs 3 bytes but only 2 remain, so end drops to 2 and the copy says it was cut at 2
        // bytes.
        const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (end - (lead - 1) < length)
            end = lead - 1;
    }
    return withoutNul(body.substr(0, end)) + " [... resposta cortada em " + std::to_string(end) + " bytes]";
}

CheckedReply checkReply(const std::string& reply)
{
    CheckedReply checked;
    checked.text = reply;
    // Some peers name the member in Portuguese; only the first occurrence is renamed.
    const std::string portugueseName = "\"mensagem\"";
    // The renamed text is both what is checked and what is logged.
    if (const auto at = checked.text.find(portugueseName); at != std::string::npos)
        checked.text.replace(at, portugueseName.size(), "\"message\"");

    // A plain substring test before parsing: the words pass wherever they occur, in a key or a
    // value. Valid JSON without either word is still off-standard.
    if (checked.text.find("status") == std::string::npos || checked.text.find("message") == std::string::npos) {
        checked.verdict = CheckedReply::Verdict::OffStandard;
        checked.message = kOffStandardMessage;
        return checked;
    }

    // Parses without throwing; bad input yields a discarded value.
    const ordered_json object = ordered_json::parse(checked.text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        checked.verdict = CheckedReply::Verdict::Unreadable;
        checked.message = kInvalidJsonMessage;
        return checked;
    }
    const auto status = object.find("status");
    // Reached when "status" appears in the text but not as a top-level member; no message is set.
    if (status == object.end()) {
        checked.verdict = CheckedReply::Verdict::NoStatus;
        return checked;
    }
    // Only the exact string "OK" succeeds; "ok" or a number reads as refused.
    if (status->is_string() && status->get<std::string>() == "OK") {
        checked.verdict = CheckedReply::Verdict::Ok;
        return checked;
    }
    checked.verdict = CheckedReply::Verdict::Refused;
    const auto message = object.find("message");
    // A missing message gives an empty text rather than failing.
    checked.message = message == object.end() ? std::string() : textOf(*message);
    return checked;
}

ExchangeOutcome failureOutcome(const std::string& message)
{
    ExchangeOutcome outcome;
    outcome.result = RetornaJsonErro(message);
    // One log row with the failure code, holding the error JSON itself as its text.
    outcome.rows.push_back({kFailureCode, outcome.result, {}});
    outcome.failure = message;
    return outcome;
}

std::string transportFailureMessage(const http::HttpResult& httpResult)
{
    using Failure = http::HttpResult::Failure;
    std::string text;
    switch (httpResult.failure) {
    case Failure::BadAddress:
        text = "O endereço da API de integração não é válido.";
        break;
    case Failure::HostNotFound:
        text = "O servidor da API de integração não foi encontrado.";
        break;
    case Failure::ConnectionRefused:
        text = "O servidor da API de integração recusou a conexão (servidor não está online).";
        break;
    case Failure::Unreachable:
        text = "Não foi possível conectar ao servidor da API de integração.";
        break;
    case Failure::SecureChannelFailed:
        text = "Não foi possível estabelecer a conexão segura com o servidor da API de integração.";
        break;
    case Failure::CertificateRejected:
        text = "O certificado do servidor da API de integração não é válido.";
        break;
    case Failure::ConnectionLost:
        text = "A conexão com o servidor da API de integração foi interrompida antes da resposta.";
        break;
    case Failure::TimedOut:
        text = "O servidor da API de integração deixou de responder.";
        break;
    case Failure::None:
    case Failure::Other:
        text = "Falha na comunicação com a API de integração.";
        break;
    }
    // The client's own error text follows the sentence, when there is one.
    if (!httpResult.errorText.empty())
        text += " Detalhe técnico: " + httpResult.errorText;
    return text;
}

ExchangeOutcome assessExchange(const http::HttpResult& httpResult)
{
    using Outcome = http::HttpResult::Outcome;
    ExchangeOutcome outcome;

    if (httpResult.outcome != Outcome::Replied) {
        // Only a refused connection gets kConnectionRefusedCode, which logStatusFor maps to its
        // own status. Every other transport failure uses kFailureCode.
        const long code = httpResult.outcome == Outcome::ConnectionRefused ? kConnectionRefusedCode : kFailureCode;
        const std::string message = transportFailureMessage(httpResult);
        outcome.result = RetornaJsonErro(message);
        outcome.rows.push_back({code, outcome.result, {}});
        outcome.failure = message;
        return outcome;
    }

    outcome.statusCode = httpResult.statusCode;
    if (httpResult.bodyTruncated) {
        // Never read whole (nor kept whole in memory): a failure, logged with the part read.
        const std::string message = limitMessage(httpResult);
        outcome.result = RetornaJsonErro(message);
        // A cut body under a 2xx status is logged with the failure code so it does not read as
        // concluded. Under any other status, the HTTP code is kept.
        outcome.rows.push_back({httpResult.isSuccessStatus() ? kFailureCode : httpResult.statusCode,
                                truncatedCopy(httpResult.body), message});
        outcome.failure = message;
        return outcome;
    }
    if (!httpResult.isSuccessStatus()) {
        // An HTTP error answer is the result as the server sent it, without failing; one that
        // says nothing, or points elsewhere, is given its status in words.
        const bool redirect = httpResult.statusCode >= 300 && httpResult.statusCode <= 399;
        // A blank 403 gets the permission text. Any other blank answer, or any 3xx, gets its
        // status in words. Otherwise the body goes back as sent, and no failure is set.
        if (httpResult.statusCode == 403 && trimmed(httpResult.body).empty())
            outcome.result = RetornaJsonErro(kPermissionDeniedMessage);
        else if (redirect || trimmed(httpResult.body).empty())
            outcome.result = RetornaJsonErro(emptyOrRedirectMessage(httpResult));
        else
            outcome.result = withoutNul(httpResult.body);
        outcome.rows.push_back({httpResult.statusCode, outcome.result, {}});
        return outcome;
    }
    // Only successful answers reach this test, since error answers returned above.
    if (httpResult.body.find('\0') != std::string::npos) {
        // No JSON text holds a NUL byte: the reply is non-conforming, and logged as received
        // with the byte escaped.
        outcome.rows.push_back({kFailureCode, withoutNul(httpResult.body), kNulByteMessage});
        outcome.result = RetornaJsonErro(kNulByteMessage);
        outcome.failure = kNulByteMessage;
        return outcome;
    }

    const CheckedReply checked = checkReply(httpResult.body);
    using Verdict = CheckedReply::Verdict;
    switch (checked.verdict) {
    case Verdict::Ok:
        // Logged with the real 2xx status and the text after the rename; the caller receives just
        // "OK".
        outcome.rows.push_back({httpResult.statusCode, checked.text, {}});
        outcome.result = "OK";
        return outcome;
    case Verdict::NoStatus:
        // Handed back as it came; since it is not "OK" it is logged as pending, not concluded.
        outcome.rows.push_back({kFailureCode, checked.text, {}});
        outcome.result = checked.text;
        return outcome;
    case Verdict::Refused:
    case Verdict::Unreadable: {
        // The answer as received, then the failure. A refused answer travels with a 2xx code,
        // but it is logged with the failure's code so that it never reads as a success.
        outcome.rows.push_back({kFailureCode, checked.text, {}});
        ExchangeOutcome failure = failureOutcome(checked.message);
        outcome.rows.push_back(failure.rows.front());
        outcome.result = failure.result;
        outcome.failure = failure.failure;
        return outcome;
    }
    case Verdict::OffStandard:
        outcome.rows.push_back({kFailureCode, checked.text, checked.message});
        // The caller receives the reply text itself, not error JSON, although a failure is set.
        outcome.result = checked.text;
        outcome.failure = checked.message;
        return outcome;
    }
    // Reached only by a verdict outside those listed, giving an outcome with no rows.
    return outcome;
}

} // namespace mavren::integration
