/*
 * Table-driven tests of the webhook protocol functions, which run without a network or a database.
 * logStatusFor maps an HTTP or transport code to the log's status text, last message and pending
 * flag. checkReply judges a reply body and normalises its "mensagem" key. assessExchange turns an
 * HttpResult into log rows, the caller's answer and an optional failure text. Small builders
 * (replied, redirected, cut, failed) put together the HttpResult each case needs, and the expected
 * texts are composed from the same Portuguese fragments the code is expected to produce.
 */
#include "integration/webhook_protocol.h"

#include "platform/http/http_client.h"

#include <gtest/gtest.h>

using namespace mavren::integration;
using mavren::http::HttpResult;

namespace {

// settle is compared with LogStatus::pending; 0 means the row counts as concluded and 1 means it
// stays pending.
struct StatusCase {
    long code;
    const char* statusText;
    const char* lastMessage;
    int settle;
};

const char* const kConcluida = "Integração Concluida";
const char* const kCliente = "Integração Pendente (Cliente)";
const char* const kServidor = "Integração Pendente (Servidor)";
const char* const kRecusada = "Conexão Recusada (Servidor não está online)";
const char* const kDesconhecido = "ERRO DESCONHECIDO";
const char* const kOk = "Integração OK";
const char* const kPendencias = "Integração com pendências";
const char* const kNaoHouve = "Não Houve Integração";

class StatusTable : public testing::TestWithParam<StatusCase> {};

} // namespace

TEST_P(StatusTable, GivesTheLogStatusOfACode)
{
    const StatusCase& c = GetParam();
    // For example, 404 gives the client-pending text with settle 1, while 415, also a 4xx code,
    // falls through to the unknown-error text.
    const LogStatus status = logStatusFor(c.code);
    EXPECT_EQ(status.statusText, c.statusText) << c.code;
    EXPECT_EQ(status.lastMessage, c.lastMessage) << c.code;
    EXPECT_EQ(status.pending, c.settle) << c.code;
}

// The values sit on the edges of each band: 200 to 299 concluded with settle 0; 300 to 414
// client-pending; 500 to 511 server-pending; 10061 connection refused, with its own last message.
// Everything else, including 0, 1xx, 415 to 499, 512 and up, 10060 and -1, is unknown. Only the
// 2xx rows have settle 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusTable,
    testing::Values(StatusCase{0, kDesconhecido, kPendencias, 1}, StatusCase{100, kDesconhecido, kPendencias, 1},
                    StatusCase{199, kDesconhecido, kPendencias, 1}, StatusCase{200, kConcluida, kOk, 0},
                    StatusCase{204, kConcluida, kOk, 0}, StatusCase{299, kConcluida, kOk, 0},
                    StatusCase{300, kCliente, kPendencias, 1}, StatusCase{403, kCliente, kPendencias, 1},
                    StatusCase{404, kCliente, kPendencias, 1}, StatusCase{414, kCliente, kPendencias, 1},
                    StatusCase{415, kDesconhecido, kPendencias, 1}, StatusCase{422, kDesconhecido, kPendencias, 1},
                    StatusCase{499, kDesconhecido, kPendencias, 1}, StatusCase{500, kServidor, kPendencias, 1},
                    StatusCase{511, kServidor, kPendencias, 1}, StatusCase{512, kDesconhecido, kPendencias, 1},
                    StatusCase{599, kDesconhecido, kPendencias, 1}, StatusCase{10061, kRecusada, kNaoHouve, 1},
                    StatusCase{10060, kDesconhecido, kPendencias, 1}, StatusCase{-1, kDesconhecido, kPendencias, 1}));

TEST(WebhookProtocol, ErrorObjectHasItsThreeMembersInOrder)
{
    // errorCode is always the text "404" whatever the message. Quotes and backslashes in the
    // message come out escaped, so the object stays valid JSON.
    EXPECT_EQ(RetornaJsonErro("URL API não informado."),
              R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
    EXPECT_EQ(RetornaJsonErro("aspas \" e \\ barra"),
              R"({"errorCode":"404","status":"Erro","message":"aspas \" e \\ barra"})");
}

TEST(WebhookProtocol, OperationLetters)
{
    EXPECT_EQ(RetornaOperacao("I"), "insert");
    EXPECT_EQ(RetornaOperacao("U"), "update");
    // Operation letters are matched case-sensitively: lower-case "i" yields an empty operation,
    // and an unknown letter yields OperationKind::Unknown.
    EXPECT_EQ(RetornaOperacao("i"), "");
    EXPECT_EQ(logIdentifier(RetornaMetodo("I")), "INCLUSÃO");
    EXPECT_EQ(logIdentifier(RetornaMetodo("U")), "ALTERAÇÃO");
    EXPECT_EQ(RetornaMetodo("X"), OperationKind::Unknown);
}

namespace {

using V = CheckedReply::Verdict;

struct ReplyCase {
    const char* name;
    const char* reply;
    V verdict;
    // A null text means checkReply is expected to return the reply unchanged.
    const char* text; // null: unchanged
    const char* message;
};

class ReplyCheck : public testing::TestWithParam<ReplyCase> {};

} // namespace

TEST_P(ReplyCheck, JudgesTheReplyText)
{
    const ReplyCase& c = GetParam();
    const CheckedReply v = checkReply(c.reply);
    EXPECT_EQ(v.verdict, c.verdict);
    // With a null c.text, the expected text falls back to the input, so unchanged replies need no
    // second copy in the table.
    EXPECT_EQ(v.text, c.text ? c.text : c.reply);
    EXPECT_EQ(v.message, c.message);
}

// Only the first quoted "mensagem" key is renamed to "message". "OK" is matched exactly, so "ok"
// or true is Refused, with the message as text; 42 becomes "42". A reply missing either quoted
// key, or using capitalised keys, is OffStandard. The words appearing only inside a value gives
// NoStatus with an empty message. Text that is not JSON, or a JSON array, is Unreadable.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCheck,
    testing::Values(ReplyCase{"Ok", R"({"status":"OK","message":"gravado"})", V::Ok, nullptr, ""},
                    ReplyCase{"OkWithEmptyMessage", R"({"status":"OK","message":""})", V::Ok, nullptr, ""},
                    ReplyCase{"MensagemAccepted", R"({"status":"OK","mensagem":"x"})", V::Ok,
                              R"({"status":"OK","message":"x"})", ""},
                    ReplyCase{"OnlyFirstMensagemRenamed", R"({"status":"ERRO","mensagem":"a","b":{"mensagem":1}})",
                              V::Refused, R"({"status":"ERRO","message":"a","b":{"mensagem":1}})", "a"},
                    ReplyCase{"MensagemWithoutBothQuotesIsNotRenamed", R"({"status":"OK","x":"sem mensagem"})",
                              V::OffStandard, nullptr, kOffStandardMessage},
                    ReplyCase{"NoMessageWordEvenWithOk", R"({"status":"OK"})", V::OffStandard, nullptr,
                              kOffStandardMessage},
                    ReplyCase{"NoStatusWord", R"({"message":"x"})", V::OffStandard, nullptr, kOffStandardMessage},
                    ReplyCase{"StatusIsCaseSensitiveText", R"({"Status":"OK","Message":"x"})", V::OffStandard, nullptr,
                              kOffStandardMessage},
                    ReplyCase{"EmptyReply", "", V::OffStandard, nullptr, kOffStandardMessage},
                    ReplyCase{"OtherStatusFailsWithItsMessage", R"({"status":"ERRO","message":"NCM inválido"})",
                              V::Refused, nullptr, "NCM inválido"},
                    ReplyCase{"LowerCaseOkIsNotOk", R"({"status":"ok","message":"m"})", V::Refused, nullptr, "m"},
                    ReplyCase{"NonTextStatus", R"({"status":true,"message":"m"})", V::Refused, nullptr, "m"},
                    ReplyCase{"NumericMessage", R"({"status":"ERRO","message":42})", V::Refused, nullptr, "42"},
                    ReplyCase{"WordsOnlyInsideValues", R"({"resultado":"status message"})", V::NoStatus, nullptr, ""},
                    ReplyCase{"NotJson", "status: OK, message: fine", V::Unreadable, nullptr, kInvalidJsonMessage},
                    ReplyCase{"JsonArray", R"(["status","message"])", V::Unreadable, nullptr, kInvalidJsonMessage}),
    [](const auto& param) { return std::string(param.param.name); });

namespace {

HttpResult replied(long status, std::string body)
{
    // A reply with no failure set; only the outcome, status and body are filled in.
    HttpResult r;
    r.outcome = HttpResult::Outcome::Replied;
    r.statusCode = status;
    r.body = std::move(body);
    return r;
}

HttpResult redirected(long status, std::string body, std::string location)
{
    HttpResult r = replied(status, std::move(body));
    // The Location target travels in redirectUrl; an empty string stands for a redirect that names
    // no target.
    r.redirectUrl = std::move(location);
    return r;
}

// A body the client cut at its limit of `limit` bytes.
HttpResult cut(long status, std::string body, std::size_t limit)
{
    HttpResult r = replied(status, std::move(body));
    // The body passed in is the part already read; bodyLimit is the byte count the limit message
    // reports.
    r.bodyTruncated = true;
    r.bodyLimit = limit;
    return r;
}

// The length 31 is given explicitly: 27 bytes before the NUL, the NUL itself, then b"} for the
// last 3. Without it, the string would end at the NUL.
const std::string kNul(R"({"status":"OK","message":"a)"
                       "\0"
                       R"(b"})",
                       31);
const std::string kNulEscaped = R"({"status":"OK","message":"a\u0000b"})";

std::string redirectMessage(const std::string& status, const std::string& target)
{
    // target is either "para" followed by the URL, or "sem dizer para onde" when the redirect
    // names no location.
    return "A API de integração respondeu com um redirecionamento (HTTP " + status + ") " + target
        + ", que não é seguido: confira o endereço da API.";
}

std::string limitMessage(const std::string& status)
{
    // The 8 in the text matches the limit that every cut case below uses.
    return "A resposta da API de integração (HTTP " + status
        + ") passou do limite de 8 bytes (MAVREN_WEBHOOK_MAX_REPLY_BYTES) e não foi lida até o fim.";
}

HttpResult failed(HttpResult::Outcome outcome, HttpResult::Failure failure, std::string text)
{
    // No status code is set, so statusCode keeps its default; the Exchange test checks that the
    // outcome passes it through unchanged.
    HttpResult r;
    r.outcome = outcome;
    r.failure = failure;
    r.errorText = std::move(text);
    return r;
}

// The failure's message: the Portuguese text, then libcurl's as the technical detail.
std::string transporte(const std::string& text, const std::string& curl)
{
    return text + " Detalhe técnico: " + curl;
}

const std::string kRecusou = "O servidor da API de integração recusou a conexão (servidor não está online).";
const std::string kCertificado = "O certificado do servidor da API de integração não é válido.";
const std::string kInterrompida = "A conexão com o servidor da API de integração foi interrompida antes da resposta.";

// rows are the log entries expected in order, each holding a code, the logged text and a return
// message. result is the answer handed back to the caller, and failure, when set, is the error the
// post reports.
struct ExchangeCase {
    const char* name;
    HttpResult httpResult;
    std::vector<LogEntry> rows;
    std::string result;
    std::optional<std::string> failure;
};

class Exchange : public testing::TestWithParam<ExchangeCase> {};

// Expected for a 403 whose body is blank: the error object replaces the whitespace body as both
// the log text and the answer.
const std::string kPermissao = R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})";

} // namespace

TEST_P(Exchange, LogsAndAnswersAsTheReplyRequires)
{
    const ExchangeCase& c = GetParam();
    const ExchangeOutcome d = assessExchange(c.httpResult);
    // Comparing whole vectors also checks the number of rows and their order, not just that each
    // expected row is present.
    EXPECT_EQ(d.rows, c.rows);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.failure, c.failure);
    EXPECT_EQ(d.statusCode, c.httpResult.statusCode);
    // No answer that is not "OK" leaves a row that reads as concluded.
    if (d.result != "OK") {
        for (const LogEntry& r : d.rows)
            EXPECT_EQ(logStatusFor(r.code).pending, 1) << r.code;
    }
}

// RefusedAnswer and Unparsable log two 404 rows, first the raw reply and then the error object,
// and they answer with that object. NonConforming logs one row carrying kOffStandardMessage and
// answers with the raw body. For non-2xx codes the body is logged under its own code without being
// judged, so NotFound's "OK" body is ignored and 422 keeps "mensagem". Transport failures append
// libcurl's text as a detail; only a refused connection logs 10061.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Exchange,
    testing::Values(
        ExchangeCase{"Ok",
                     replied(200, R"({"status":"OK","message":""})"),
                     {{200, R"({"status":"OK","message":""})", ""}},
                     "OK",
                     std::nullopt},
        ExchangeCase{"OkCreated",
                     replied(201, R"({"status":"OK","mensagem":"criado"})"),
                     {{201, R"({"status":"OK","message":"criado"})", ""}},
                     "OK",
                     std::nullopt},
        ExchangeCase{"RefusedAnswer",
                     replied(200, R"({"status":"ERRO","message":"Família inexistente"})"),
                     {{404, R"({"status":"ERRO","message":"Família inexistente"})", ""},
                      {404, RetornaJsonErro("Família inexistente"), ""}},
                     RetornaJsonErro("Família inexistente"),
                     "Família inexistente"},
        ExchangeCase{"NonConforming",
                     replied(200, R"({"ok":true})"),
                     {{404, R"({"ok":true})", kOffStandardMessage}},
                     R"({"ok":true})",
                     kOffStandardMessage},
        ExchangeCase{"Unparsable",
                     replied(200, "status=OK message=x"),
                     {{404, "status=OK message=x", ""}, {404, RetornaJsonErro(kInvalidJsonMessage), ""}},
                     RetornaJsonErro(kInvalidJsonMessage),
                     kInvalidJsonMessage},
        ExchangeCase{"NoStatusMember",
                     replied(200, R"({"r":"status message"})"),
                     {{404, R"({"r":"status message"})", ""}},
                     R"({"r":"status message"})",
                     std::nullopt},
        ExchangeCase{"Forbidden", replied(403, " \r\n"), {{403, kPermissao, ""}}, kPermissao, std::nullopt},
        ExchangeCase{"ForbiddenWithText",
                     replied(403, "token expirado"),
                     {{403, "token expirado", ""}},
                     "token expirado",
                     std::nullopt},
        ExchangeCase{"NotFound",
                     replied(404, R"({"status":"OK","message":"ignored"})"),
                     {{404, R"({"status":"OK","message":"ignored"})", ""}},
                     R"({"status":"OK","message":"ignored"})",
                     std::nullopt},
        ExchangeCase{"ServerError", replied(500, "falhou"), {{500, "falhou", ""}}, "falhou", std::nullopt},
        // An answer that says nothing, or points elsewhere, says its status in words.
        ExchangeCase{"BareServerError",
                     replied(500, ""),
                     {{500, RetornaJsonErro("A API de integração respondeu HTTP 500 sem conteúdo."), ""}},
                     RetornaJsonErro("A API de integração respondeu HTTP 500 sem conteúdo."),
                     std::nullopt},
        ExchangeCase{"Redirect",
                     redirected(302, "Moved", "https://outro.exemplo/api/produtos"),
                     {{302, RetornaJsonErro(redirectMessage("302", "para https://outro.exemplo/api/produtos")), ""}},
                     RetornaJsonErro(redirectMessage("302", "para https://outro.exemplo/api/produtos")),
                     std::nullopt},
        ExchangeCase{"RedirectToNowhere",
                     redirected(301, "", ""),
                     {{301, RetornaJsonErro(redirectMessage("301", "sem dizer para onde")), ""}},
                     RetornaJsonErro(redirectMessage("301", "sem dizer para onde")),
                     std::nullopt},
        // A NUL byte: no JSON text holds one. Logged with the byte escaped, never as delivered.
        ExchangeCase{"NulInAnOkReply",
                     replied(200, kNul),
                     {{404, kNulEscaped, kNulByteMessage}},
                     RetornaJsonErro(kNulByteMessage),
                     kNulByteMessage},
        ExchangeCase{"NulInAnError", replied(500, kNul), {{500, kNulEscaped, ""}}, kNulEscaped, std::nullopt},
        // A body past the limit fails the post, with the part read logged and marked as cut.
        ExchangeCase{"PastTheLimit",
                     cut(200, "{\"status", 8),
                     {{404, "{\"status [... resposta cortada em 8 bytes]", limitMessage("200")}},
                     RetornaJsonErro(limitMessage("200")),
                     limitMessage("200")},
        ExchangeCase{"ErrorPastTheLimit",
                     cut(500, "erro gra", 8),
                     {{500, "erro gra [... resposta cortada em 8 bytes]", limitMessage("500")}},
                     RetornaJsonErro(limitMessage("500")),
                     limitMessage("500")},
        ExchangeCase{"UnprocessableKeepsMensagem",
                     replied(422, R"({"mensagem":"x"})"),
                     {{422, R"({"mensagem":"x"})", ""}},
                     R"({"mensagem":"x"})",
                     std::nullopt},
        ExchangeCase{"ConnectionRefused",
                     failed(HttpResult::Outcome::ConnectionRefused, HttpResult::Failure::ConnectionRefused,
                            "Connection refused"),
                     {{10061, RetornaJsonErro(transporte(kRecusou, "Connection refused")), ""}},
                     RetornaJsonErro(transporte(kRecusou, "Connection refused")),
                     transporte(kRecusou, "Connection refused")},
        ExchangeCase{"CertificateRejected",
                     failed(HttpResult::Outcome::CertificateRejected, HttpResult::Failure::CertificateRejected,
                            "SSL certificate problem"),
                     {{404, RetornaJsonErro(transporte(kCertificado, "SSL certificate problem")), ""}},
                     RetornaJsonErro(transporte(kCertificado, "SSL certificate problem")),
                     transporte(kCertificado, "SSL certificate problem")},
        ExchangeCase{"NetworkError",
                     failed(HttpResult::Outcome::NetworkError, HttpResult::Failure::ConnectionLost,
                            "Recv failure: Connection reset by peer"),
                     {{404, RetornaJsonErro(transporte(kInterrompida, "Recv failure: Connection reset by peer")), ""}},
                     RetornaJsonErro(transporte(kInterrompida, "Recv failure: Connection reset by peer")),
                     transporte(kInterrompida, "Recv failure: Connection reset by peer")}),
    [](const auto& param) { return std::string(param.param.name); });

// A cut inside a character keeps the characters before it whole.
TEST(WebhookProtocol, TruncatedCopyEndsOnAWholeCharacter)
{
    // "ação" takes 6 bytes (a 1, ç 2, ã 2, o 1); nothing is dropped, and the note reports all 6.
    EXPECT_EQ(truncatedCopy("ação"), "ação [... resposta cortada em 6 bytes]");
    // The trailing lone lead byte is dropped, leaving the 3 bytes of "aç", and the note counts
    // those 3.
    EXPECT_EQ(truncatedCopy(std::string("aç\xc3", 4)), "aç [... resposta cortada em 3 bytes]");
    // An incomplete three-byte sequence is dropped whole, so only the 1 byte of "a" survives.
    EXPECT_EQ(truncatedCopy(std::string("a\xe2\x82", 3)), "a [... resposta cortada em 1 bytes]");
    // The count is taken from the input bytes kept, 2, before the NUL grows into its six-character
    // escape.
    EXPECT_EQ(truncatedCopy(std::string("\0x", 2)), "\\u0000x [... resposta cortada em 2 bytes]");
}

TEST(WebhookProtocol, FailureOutsideTheExchangeIsLoggedWithTheErrorObject)
{
    // For an error raised outside the HTTP exchange, such as a database message, the result is one
    // 404 row holding the error object, and the failure is the raw text as given.
    const ExchangeOutcome d = failureOutcome("ORA-00942");
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0], (LogEntry{404, RetornaJsonErro("ORA-00942"), ""}));
    EXPECT_EQ(d.failure, "ORA-00942");
}
