#include "integration/webhook_protocol.h"

#include "platform/http/http_client.h"

#include <nlohmann/json.hpp>

namespace mavren::integration {

using nlohmann::ordered_json;

LogStatus logStatusFor(long code)
{
    if (code >= 200 && code <= 299)
        return {"Integração Concluida", "Integração OK", 0};
    if (code >= 300 && code <= 414)
        return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (code >= 500 && code <= 511)
        return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (code == kCodigoConexaoRecusada)
        return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

LogStatus saveUndoneStatus() { return {kSituacaoGravacaoDesfeita, "Integração com pendências", 1}; }

std::string RetornaJsonErro(const std::string& message)
{
    ordered_json erro;
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = message;
    return erro.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

Metodo RetornaMetodo(const std::string& letra)
{
    if (letra == "I")
        return Metodo::Inclusao;
    if (letra == "U")
        return Metodo::Alteracao;
    return Metodo::Desconhecido;
}

std::string RetornaOperacao(const std::string& letra)
{
    switch (RetornaMetodo(letra)) {
    case Metodo::Inclusao:
        return "insert";
    case Metodo::Alteracao:
        return "update";
    case Metodo::Desconhecido:
        return {};
    }
    return {};
}

std::string logIdentifier(Metodo metodo)
{
    switch (metodo) {
    case Metodo::Inclusao:
        return "INCLUSÃO";
    case Metodo::Alteracao:
        return "ALTERAÇÃO";
    case Metodo::Desconhecido:
        return {};
    }
    return {};
}

namespace {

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
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// The status line of an answer whose body says nothing, or that points elsewhere.
std::string emptyOrRedirectMessage(const http::HttpResult& troca)
{
    const std::string status = "HTTP " + std::to_string(troca.statusCode);
    if (troca.statusCode >= 300 && troca.statusCode <= 399) {
        const std::string target =
            troca.redirectUrl.empty() ? std::string("sem dizer para onde") : "para " + troca.redirectUrl;
        return "A API de integração respondeu com um redirecionamento (" + status + ") " + target
            + ", que não é seguido: confira o endereço da API.";
    }
    return "A API de integração respondeu " + status + " sem conteúdo.";
}

std::string limitMessage(const http::HttpResult& troca)
{
    return "A resposta da API de integração (HTTP " + std::to_string(troca.statusCode) + ") passou do limite de "
        + std::to_string(troca.bodyLimit) + " bytes (MAVREN_WEBHOOK_MAX_REPLY_BYTES) e não foi lida até o fim.";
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
    while (lead > 0 && end - lead < 4 && (static_cast<unsigned char>(body[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(body[lead - 1]);
        const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (end - (lead - 1) < length)
            end = lead - 1;
    }
    return withoutNul(body.substr(0, end)) + " [... resposta cortada em " + std::to_string(end) + " bytes]";
}

CheckedReply checkReply(const std::string& resposta)
{
    CheckedReply verificada;
    verificada.texto = resposta;
    // Some peers name the member in Portuguese; only the first occurrence is renamed.
    const std::string portugues = "\"mensagem\"";
    if (const auto at = verificada.texto.find(portugues); at != std::string::npos)
        verificada.texto.replace(at, portugues.size(), "\"message\"");

    if (verificada.texto.find("status") == std::string::npos
        || verificada.texto.find("message") == std::string::npos) {
        verificada.verdict = CheckedReply::Verdict::OffStandard;
        verificada.mensagem = kMensagemForaDoPadrao;
        return verificada;
    }

    const ordered_json objeto = ordered_json::parse(verificada.texto, nullptr, false);
    if (objeto.is_discarded() || !objeto.is_object()) {
        verificada.verdict = CheckedReply::Verdict::Unreadable;
        verificada.mensagem = kMensagemJsonInvalido;
        return verificada;
    }
    const auto status = objeto.find("status");
    if (status == objeto.end()) {
        verificada.verdict = CheckedReply::Verdict::NoStatus;
        return verificada;
    }
    if (status->is_string() && status->get<std::string>() == "OK") {
        verificada.verdict = CheckedReply::Verdict::Ok;
        return verificada;
    }
    verificada.verdict = CheckedReply::Verdict::Refused;
    const auto message = objeto.find("message");
    verificada.mensagem = message == objeto.end() ? std::string() : textOf(*message);
    return verificada;
}

ExchangeOutcome failureOutcome(const std::string& mensagem)
{
    ExchangeOutcome desfecho;
    desfecho.resultado = RetornaJsonErro(mensagem);
    desfecho.registros.push_back({kCodigoFalha, desfecho.resultado, {}});
    desfecho.falha = mensagem;
    return desfecho;
}

std::string transportFailureMessage(const http::HttpResult& troca)
{
    using Failure = http::HttpResult::Failure;
    std::string texto;
    switch (troca.failure) {
    case Failure::BadAddress:
        texto = "O endereço da API de integração não é válido.";
        break;
    case Failure::HostNotFound:
        texto = "O servidor da API de integração não foi encontrado.";
        break;
    case Failure::ConnectionRefused:
        texto = "O servidor da API de integração recusou a conexão (servidor não está online).";
        break;
    case Failure::Unreachable:
        texto = "Não foi possível conectar ao servidor da API de integração.";
        break;
    case Failure::SecureChannelFailed:
        texto = "Não foi possível estabelecer a conexão segura com o servidor da API de integração.";
        break;
    case Failure::CertificateRejected:
        texto = "O certificado do servidor da API de integração não é válido.";
        break;
    case Failure::ConnectionLost:
        texto = "A conexão com o servidor da API de integração foi interrompida antes da resposta.";
        break;
    case Failure::TimedOut:
        texto = "O servidor da API de integração deixou de responder.";
        break;
    case Failure::None:
    case Failure::Other:
        texto = "Falha na comunicação com a API de integração.";
        break;
    }
    if (!troca.errorText.empty())
        texto += " Detalhe técnico: " + troca.errorText;
    return texto;
}

ExchangeOutcome assessExchange(const http::HttpResult& troca)
{
    using Outcome = http::HttpResult::Outcome;
    ExchangeOutcome desfecho;

    if (troca.outcome != Outcome::Replied) {
        const long codigo = troca.outcome == Outcome::ConnectionRefused ? kCodigoConexaoRecusada : kCodigoFalha;
        const std::string mensagem = transportFailureMessage(troca);
        desfecho.resultado = RetornaJsonErro(mensagem);
        desfecho.registros.push_back({codigo, desfecho.resultado, {}});
        desfecho.falha = mensagem;
        return desfecho;
    }

    desfecho.statusCode = troca.statusCode;
    if (troca.bodyTruncated) {
        // Never read whole (nor kept whole in memory): a failure, logged with the part read.
        const std::string mensagem = limitMessage(troca);
        desfecho.resultado = RetornaJsonErro(mensagem);
        desfecho.registros.push_back(
            {troca.isSuccessStatus() ? kCodigoFalha : troca.statusCode, truncatedCopy(troca.body), mensagem});
        desfecho.falha = mensagem;
        return desfecho;
    }
    if (!troca.isSuccessStatus()) {
        // An HTTP error answer is the result as the server sent it, without failing; one that
        // says nothing, or points elsewhere, is given its status in words.
        const bool redirect = troca.statusCode >= 300 && troca.statusCode <= 399;
        if (troca.statusCode == 403 && trimmed(troca.body).empty())
            desfecho.resultado = RetornaJsonErro(kMensagemPermissaoNegada);
        else if (redirect || trimmed(troca.body).empty())
            desfecho.resultado = RetornaJsonErro(emptyOrRedirectMessage(troca));
        else
            desfecho.resultado = withoutNul(troca.body);
        desfecho.registros.push_back({troca.statusCode, desfecho.resultado, {}});
        return desfecho;
    }
    if (troca.body.find('\0') != std::string::npos) {
        // No JSON text holds a NUL byte: the reply is non-conforming, and logged as received
        // with the byte escaped.
        desfecho.registros.push_back({kCodigoFalha, withoutNul(troca.body), kMensagemNul});
        desfecho.resultado = RetornaJsonErro(kMensagemNul);
        desfecho.falha = kMensagemNul;
        return desfecho;
    }

    const CheckedReply verificada = checkReply(troca.body);
    using Verdict = CheckedReply::Verdict;
    switch (verificada.verdict) {
    case Verdict::Ok:
        desfecho.registros.push_back({troca.statusCode, verificada.texto, {}});
        desfecho.resultado = "OK";
        return desfecho;
    case Verdict::NoStatus:
        // Handed back as it came; since it is not "OK" it is logged as pending, not concluded.
        desfecho.registros.push_back({kCodigoFalha, verificada.texto, {}});
        desfecho.resultado = verificada.texto;
        return desfecho;
    case Verdict::Refused:
    case Verdict::Unreadable: {
        // The answer as received, then the failure. A refused answer travels with a 2xx code,
        // but it is logged with the failure's code so that it never reads as a success.
        desfecho.registros.push_back({kCodigoFalha, verificada.texto, {}});
        ExchangeOutcome falha = failureOutcome(verificada.mensagem);
        desfecho.registros.push_back(falha.registros.front());
        desfecho.resultado = falha.resultado;
        desfecho.falha = falha.falha;
        return desfecho;
    }
    case Verdict::OffStandard:
        desfecho.registros.push_back({kCodigoFalha, verificada.texto, verificada.mensagem});
        desfecho.resultado = verificada.texto;
        desfecho.falha = verificada.mensagem;
        return desfecho;
    }
    return desfecho;
}

} // namespace mavren::integration
