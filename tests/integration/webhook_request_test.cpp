/*
 * Posts a JSON document to a configured API and checks both what reaches the server and how the
 * exchange is judged. Each test starts a local HTTP or HTTPS server and sends through postJson. It
 * then checks either the request the server recorded or the ExchangeOutcome that assessExchange
 * builds from the reply: status, result text, optional failure and log rows. The fixture names the
 * test CA through the setting before every test and removes it afterwards, so the trusted server
 * is accepted and the wrong-host and unknown-CA servers are refused.
 */
#include "integration/webhook_protocol.h"
#include "integration/webhook_request.h"
#include "tests/support/http/http_test_server.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace mavren::integration;
using mavren::http::HttpResult;
using mavren::test::HttpTestServer;
using mavren::test::TestCertificates;
using mavren::test::TestReply;

namespace {

// Every HTTPS test trusts the test CA the way an installation names its own: by the setting.
class WebhookRequest : public testing::Test {
protected:
    // The final argument 1 makes setenv overwrite any value already in the environment, so every
    // test sees the test CA file. TearDown removes it so the setting does not outlive the fixture.
    void SetUp() override { ::setenv("MAVREN_CA_FILE", TestCertificates::instance().caFile.c_str(), 1); }
    void TearDown() override { ::unsetenv("MAVREN_CA_FILE"); }

    // The password holds a colon, so the Authorization check below also covers a password that is
    // passed verbatim after the first separating colon.
    static ApiSettings api(const HttpTestServer& server) { return {server.baseUrl(), "zelmar", "p@ss:word"}; }
};

// The document carries non-ASCII text, so the body checks show the bytes arrive exactly as given,
// as UTF-8 and without a byte-order mark.
const std::string kDocumento =
    R"({"documento":"Produtos","operacao":"insert","id_integracao":1234,"dados":{"nome":"Açúcar"}})";

} // namespace

TEST_F(WebhookRequest, SendsTheHeadersAndBodyTheApiExpects)
{
    HttpTestServer server;
    const HttpResult result = postJson(api(server), "api/produtos", kDocumento);
    ASSERT_TRUE(result.isReply()) << result.errorText;
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/produtos");
    EXPECT_EQ(request.body, kDocumento);
    // A UTF-8 byte-order mark would make 0xEF the first byte, while the document itself starts
    // with '{'.
    EXPECT_NE(static_cast<unsigned char>(request.body.front()), 0xEF) << "byte-order mark sent";
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Content-Encoding"), "UTF-8");
    EXPECT_EQ(request.header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(request.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // The expected header is built from the same user and password that api() supplies, with the
    // colon in the password kept as it is.
    EXPECT_EQ(request.header("Authorization"), "Basic " + QByteArray("zelmar:p@ss:word").toBase64().toStdString());
}

TEST_F(WebhookRequest, UrlIsTheAddressASlashAndTheService)
{
    HttpTestServer server;
    ApiSettings TDadosAPI = api(server);
    TDadosAPI.url += "/base";
    // The configured address gains "/base", and the service name is joined to it with one slash,
    // so the server sees the path "/base/produtos".
    EXPECT_EQ(serviceUrl(TDadosAPI, "produtos"), server.baseUrl() + "/base/produtos");
    ASSERT_TRUE(postJson(TDadosAPI, "produtos", "{}").isReply());
    EXPECT_EQ(server.requests().front().path, "/base/produtos");
}

TEST_F(WebhookRequest, OverHttpsWithTheConfiguredAuthority)
{
    HttpTestServer server(HttpTestServer::Tls::Trusted);
    // Trusted TLS uses the certificate that the CA file from SetUp vouches for. A clean exchange
    // yields the result "OK" and no failure.
    const ExchangeOutcome d = assessExchange(postJson(api(server), "produtos", kDocumento));
    EXPECT_EQ(d.result, "OK");
    EXPECT_FALSE(d.failure);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().body, kDocumento);
}

namespace {

// One server reply and what assessExchange must make of it. The status and body are what the
// server sends; result, failure and the last log row's code are the expected outcome.
struct ServerCase {
    const char* name;
    int status;
    const char* body;
    long codigoLogado; // code of the last log row
    const char* result;
    bool failure;
};

// Derives from WebhookRequest so each reply case runs with the same CA setting and credentials.
class WebhookReply : public WebhookRequest, public testing::WithParamInterface<ServerCase> {};

} // namespace

TEST_P(WebhookReply, FromALocalServer)
{
    const ServerCase& c = GetParam();
    HttpTestServer server;
    server.setReply({c.status, c.body, "application/json"});
    const ExchangeOutcome d = assessExchange(postJson(api(server), "produtos", kDocumento));
    EXPECT_EQ(d.statusCode, c.status);
    EXPECT_EQ(d.result, c.result);
    EXPECT_EQ(d.failure.has_value(), c.failure);
    // At least one log row must exist before the last row's code can be compared.
    ASSERT_FALSE(d.rows.empty());
    EXPECT_EQ(d.rows.back().code, c.codigoLogado);
}

// For example, a 200 reply whose JSON has status OK but neither "message" nor "mensagem" counts as
// a failure logged with 404, and the body is its result. An empty 403 gets a built error JSON.
// Other non-200 statuses keep their body as the result and carry no failure. The lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Replies, WebhookReply,
    testing::Values(ServerCase{"Ok", 200, R"({"status":"OK","message":""})", 200, "OK", false},
                    ServerCase{"Mensagem", 200, R"({"status":"OK","mensagem":"gravado"})", 200, "OK", false},
                    ServerCase{"WithoutMessage", 200, R"({"status":"OK"})", 404, R"({"status":"OK"})", true},
                    ServerCase{"Refused", 200, R"({"status":"ERRO","message":"sem NCM"})", 404,
                               R"({"errorCode":"404","status":"Erro","message":"sem NCM"})", true},
                    ServerCase{"ForbiddenEmpty", 403, "", 403,
                               R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})", false},
                    ServerCase{"Unauthorized", 401, "credenciais", 401, "credenciais", false},
                    ServerCase{"Unprocessable", 422, "inválido", 422, "inválido", false},
                    ServerCase{"Unavailable", 503, "fora", 503, "fora", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WebhookRequest, RefusedConnectionIsLoggedWithTheSocketCode)
{
    // Nothing listens on the closed port, so the connect is refused before any HTTP is sent. The
    // password "segredo" is chosen so that its absence from the failure text can be checked.
    ApiSettings TDadosAPI{"http://127.0.0.1:" + std::to_string(mavren::test::closedLocalPort()), "u", "segredo"};
    const ExchangeOutcome d = assessExchange(postJson(TDadosAPI, "produtos", kDocumento));
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0].code, kConnectionRefusedCode);
    EXPECT_EQ(logStatusFor(d.rows[0].code).statusText, "Conexão Recusada (Servidor não está online)");
    ASSERT_TRUE(d.failure);
    EXPECT_EQ(d.failure->find("segredo"), std::string::npos);
    // For a transport failure, the result text is the error JSON that RetornaJsonErro builds from
    // the failure message.
    EXPECT_EQ(d.result, RetornaJsonErro(*d.failure));
}

class WebhookCertificate : public WebhookRequest, public testing::WithParamInterface<HttpTestServer::Tls> {};

TEST_P(WebhookCertificate, FailsTheExchangeLikeATransportError)
{
    // Each parameter gives a server whose certificate must be rejected: one for the wrong host, or
    // one from an unknown CA.
    HttpTestServer server(GetParam());
    const ExchangeOutcome d = assessExchange(postJson(api(server), "produtos", kDocumento));
    ASSERT_TRUE(d.failure);
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0].code, kFailureCode);
    // The handshake fails before any request, so there is no HTTP status and the server records
    // nothing.
    EXPECT_EQ(d.statusCode, 0);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(d.failure->find("p@ss:word"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Certificates, WebhookCertificate,
                         testing::Values(HttpTestServer::Tls::WrongHost, HttpTestServer::Tls::UnknownCa));
