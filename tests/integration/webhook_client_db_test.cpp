#include "integration/Webhooks.API.Conn.h"
#include "tests/integration/webhook_fixture.h"
#include "tests/support/http/http_test_server.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/library_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace mavren::integration;
using mavren::db::Query;
using mavren::test::HangingUpPeer;
using mavren::test::HttpTestServer;
using mavren::test::TestReply;

namespace {

const nlohmann::ordered_json kDocumento = {{"documento", "Produtos"}, {"id_integracao", 900001}};
const QString kEnvio = QStringLiteral(R"({"documento":"Produtos","id_integracao":900001})");

const char* const kConcluida = "Integração Concluida";
const char* const kCliente = "Integração Pendente (Cliente)";
const char* const kServidor = "Integração Pendente (Servidor)";
const char* const kRecusada = "Conexão Recusada (Servidor não está online)";
const char* const kDesconhecido = "ERRO DESCONHECIDO";
const char* const kOk = "Integração OK";
const char* const kPendencias = "Integração com pendências";
const char* const kNaoHouve = "Não Houve Integração";

// What one post through the client gave: its result, or the message it failed with.
struct Post {
    QString result;
    std::optional<QString> failure;
    long statusCode = -1;
};

class WebhookClient : public WebhookDatabase {
protected:
    Post post(const QString& key, const QString& kind = QStringLiteral("I"))
    {
        TConexao client;
        Post p;
        try {
            p.result = client.RequestJson("ZelmarWebhooks", "I", "produtos", key, kDocumento, p.statusCode, kind, "N");
        } catch (const WebhookError& error) {
            p.failure = QString::fromUtf8(error.what());
        }
        return p;
    }

    // The post made inside the host's transaction, next to a write of the host's own, and the
    // transaction then rolled back, as a failed save does.
    Post postRolledBack(const QString& key, const QString& kind = QStringLiteral("I"))
    {
        host().startTransaction();
        Query material;
        material.setDatabaseName(QStringLiteral("Data_Base"));
        material.setSql(QStringLiteral("insert into mavren_mat.material (codigo_material, nome) values (:c, 'x')"));
        material.paramByName("c").setAsFloat(key.toDouble());
        material.exec();
        const Post p = post(key, kind);
        host().rollback();
        EXPECT_EQ(value("select count(*) from mavren_mat.material where codigo_material = " + key).toDouble(), 0)
            << "the host's write was not rolled back";
        return p;
    }
};

// The peer the API's address leads to.
enum class Peer { Http, Https, WrongHost, UnknownCa, Refused, HangsUp };

struct ExchangeCase {
    const char* name;
    Peer peer;
    int status;
    const char* body;
    bool failure;
    const char* result; // nullptr: the error object of the failure's message
    const char* statusText;
    int settle;
    const char* lastMessage;
    const char* logado = nullptr;  // the reply text logged, when it is not the result
    const char* falhaPt = nullptr; // how the failure's message opens: the system's words
};

class WebhookExchange : public WebhookClient, public testing::WithParamInterface<ExchangeCase> {};

} // namespace

// Each kind of outcome end to end: the request over the client, its one log row and the
// resource's last message, all still there after the host's rollback (read from a third
// connection).
TEST_P(WebhookExchange, IsLoggedByItsStatusAndOutlivesTheHostsRollback)
{
    const ExchangeCase& c = GetParam();
    std::optional<HttpTestServer> server;
    std::optional<HangingUpPeer> hangsUp;
    std::string url;
    switch (c.peer) {
    case Peer::Http:
        server.emplace();
        break;
    case Peer::Https:
        server.emplace(HttpTestServer::Tls::Trusted);
        break;
    case Peer::WrongHost:
        server.emplace(HttpTestServer::Tls::WrongHost);
        break;
    case Peer::UnknownCa:
        server.emplace(HttpTestServer::Tls::UnknownCa);
        break;
    case Peer::Refused:
        url = "http://127.0.0.1:" + std::to_string(mavren::test::closedLocalPort());
        break;
    case Peer::HangsUp:
        hangsUp.emplace();
        url = hangsUp->baseUrl();
        break;
    }
    if (server) {
        server->setReply({c.status, c.body, "application/json"});
        url = server->baseUrl();
    }
    configure(url);

    const Post p = postRolledBack("900001");

    EXPECT_EQ(p.failure.has_value(), c.failure) << (p.failure ? p.failure->toStdString() : p.result.toStdString());
    const QString result = c.result
        ? QString::fromUtf8(c.result)
        : QString::fromStdString(RetornaJsonErro(p.failure.value_or(QString()).toStdString()));
    if (p.failure) {
        EXPECT_FALSE(p.failure->isEmpty());
        EXPECT_FALSE(p.failure->contains(kSenhaApi));
        if (c.falhaPt) {
            EXPECT_TRUE(p.failure->startsWith(QString::fromUtf8(c.falhaPt))) << p.failure->toStdString();
            EXPECT_TRUE(p.failure->contains(QStringLiteral(" Detalhe técnico: "))) << p.failure->toStdString();
        }
    } else {
        EXPECT_EQ(p.result, result);
        EXPECT_EQ(p.statusCode, c.status);
    }
    if (server) {
        const bool delivered = c.peer == Peer::Http || c.peer == Peer::Https;
        EXPECT_EQ(server->requestCount(), delivered ? 1u : 0u);
    }

    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].statusText, QString::fromUtf8(c.statusText));
    EXPECT_EQ(rows[0].settle, c.settle);
    EXPECT_EQ(rows[0].identifier, QStringLiteral("INCLUSÃO"));
    EXPECT_EQ(rows[0].key, QStringLiteral("900001"));
    EXPECT_EQ(rows[0].requestText, kEnvio);
    const QString logado = c.logado ? QString::fromUtf8(c.logado) : result;
    EXPECT_EQ(rows[0].replyText, logado);
    EXPECT_EQ(rows[0].mensagemRetorno, logado);
    EXPECT_EQ(lastMessage(), QString::fromUtf8(c.lastMessage));
    EXPECT_TRUE(senhaNaoGravada());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WebhookExchange,
    testing::Values(
        ExchangeCase{"Ok", Peer::Http, 200, R"({"status":"OK","message":""})", false, "OK", kConcluida, 0, kOk,
                     R"({"status":"OK","message":""})"},
        ExchangeCase{"OkOverHttps", Peer::Https, 200, R"({"status":"OK","message":"gravado"})", false, "OK", kConcluida,
                     0, kOk, R"({"status":"OK","message":"gravado"})"},
        // Only the first "mensagem" is renamed.
        ExchangeCase{"OkWithMensagem", Peer::Http, 201, R"({"status":"OK","mensagem":"gravado","x":"mensagem"})", false,
                     "OK", kConcluida, 0, kOk, R"({"status":"OK","message":"gravado","x":"mensagem"})"},
        // Logged as the reply after "mensagem" became "message": the row says what was read.
        ExchangeCase{"NoStatusMember", Peer::Http, 200, R"({"message":"status desconhecido"})", false,
                     R"({"message":"status desconhecido"})", kCliente, 1, kPendencias},
        // A redirect is not followed; its status is said in words (where it pointed: below).
        ExchangeCase{"Redirect", Peer::Http, 302, "movido", false,
                     R"({"errorCode":"404","status":"Erro","message":"A API de integração respondeu com um )"
                     R"(redirecionamento (HTTP 302) sem dizer para onde, que não é seguido: confira o endereço )"
                     R"(da API."})",
                     kCliente, 1, kPendencias},
        ExchangeCase{"ForbiddenEmpty", Peer::Http, 403, "  ", false,
                     R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})", kCliente, 1,
                     kPendencias},
        ExchangeCase{"ForbiddenWithText", Peer::Http, 403, "proibido", false, "proibido", kCliente, 1, kPendencias},
        ExchangeCase{"NotFound", Peer::Http, 404, "nada aqui", false, "nada aqui", kCliente, 1, kPendencias},
        ExchangeCase{"UriTooLong", Peer::Http, 414, "longa", false, "longa", kCliente, 1, kPendencias},
        ExchangeCase{"UnsupportedMedia", Peer::Http, 415, "tipo", false, "tipo", kDesconhecido, 1, kPendencias},
        ExchangeCase{"Unprocessable", Peer::Http, 422, "inválido", false, "inválido", kDesconhecido, 1, kPendencias},
        ExchangeCase{"ServerError", Peer::Http, 500, "falhou", false, "falhou", kServidor, 1, kPendencias},
        ExchangeCase{"BareServerError", Peer::Http, 500, "", false,
                     R"({"errorCode":"404","status":"Erro","message":"A API de integração respondeu HTTP 500 sem )"
                     R"(conteúdo."})",
                     kServidor, 1, kPendencias},
        ExchangeCase{"Unavailable", Peer::Http, 503, "fora do ar", false, "fora do ar", kServidor, 1, kPendencias},
        ExchangeCase{"NetworkAuthentication", Peer::Http, 511, "rede", false, "rede", kServidor, 1, kPendencias},
        ExchangeCase{"BeyondTheServerRange", Peer::Http, 599, "estranho", false, "estranho", kDesconhecido, 1,
                     kPendencias},
        ExchangeCase{"RefusedConnection", Peer::Refused, 0, "", true, nullptr, kRecusada, 1, kNaoHouve, nullptr,
                     "O servidor da API de integração recusou a conexão (servidor não está online)."},
        // A peer that takes the connection and hangs up is a network error, not a refusal.
        ExchangeCase{"PeerHangsUp", Peer::HangsUp, 0, "", true, nullptr, kCliente, 1, kPendencias, nullptr,
                     "A conexão com o servidor da API de integração foi interrompida antes da resposta."},
        ExchangeCase{"CertificateForAnotherHost", Peer::WrongHost, 0, "", true, nullptr, kCliente, 1, kPendencias,
                     nullptr, "O certificado do servidor da API de integração não é válido."},
        ExchangeCase{"CertificateFromAnUnknownAuthority", Peer::UnknownCa, 0, "", true, nullptr, kCliente, 1,
                     kPendencias, nullptr, "O certificado do servidor da API de integração não é válido."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WebhookClient, SendsTheDocumentToTheAddressWithoutItsTrailingSlash)
{
    HttpTestServer server;
    configure(server.baseUrl());
    EXPECT_EQ(post("900001").result, "OK");
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/produtos");
    EXPECT_EQ(QString::fromStdString(request.body), kEnvio);
    // The stored credentials are trimmed.
    EXPECT_EQ(request.header("Authorization"),
              "Basic " + QByteArray("zelmar:").append(kSenhaApi).toBase64().toStdString());
}

// A reply whose status is not "OK" fails the post with its message and leaves two rows; the
// first, the reply as received, is not logged as a success although it came with 200.
TEST_F(WebhookClient, RefusedAnswerFailsWithItsMessageAndIsNeverLoggedAsASuccess)
{
    HttpTestServer server;
    server.setReply({200, R"({"status":"ERRO","mensagem":"NCM não informado"})", "application/json"});
    configure(server.baseUrl());

    const Post p = postRolledBack("900002", "U");
    ASSERT_TRUE(p.failure);
    EXPECT_EQ(*p.failure, QStringLiteral("NCM não informado"));

    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].replyText, QStringLiteral(R"({"status":"ERRO","message":"NCM não informado"})"));
    EXPECT_EQ(rows[0].statusText, kCliente);
    EXPECT_EQ(rows[1].replyText, QString::fromStdString(RetornaJsonErro("NCM não informado")));
    EXPECT_EQ(rows[1].mensagemRetorno, rows[1].replyText);
    EXPECT_EQ(rows[1].statusText, kCliente);
    EXPECT_EQ(rows[1].settle, 1);
    EXPECT_EQ(rows[1].identifier, QStringLiteral("ALTERAÇÃO"));
    // The failure row is the one left pending in the record's chain.
    EXPECT_EQ(rows[0].settle, 0);
    EXPECT_EQ(rows[0].idResolve.toDouble(), rows[1].id);
    EXPECT_EQ(lastMessage(), kPendencias);
}

// Where a redirect pointed is said, without a user or password the address held.
TEST_F(WebhookClient, RedirectSaysWhereItPointed)
{
    HttpTestServer server;
    server.setReply(
        {301, "", "text/html", {{"Location", "https://zelmar:segredo-do-destino@outro.exemplo/api/produtos"}}});
    configure(server.baseUrl());
    const Post p = post("900010");
    ASSERT_FALSE(p.failure);
    EXPECT_EQ(p.statusCode, 301);
    const QString expected = QString::fromStdString(RetornaJsonErro(
        "A API de integração respondeu com um redirecionamento (HTTP 301) para https://outro.exemplo/api/produtos, "
        "que não é seguido: confira o endereço da API."));
    EXPECT_EQ(p.result, expected);
    EXPECT_EQ(server.requestCount(), 1u) << "the redirect was followed";
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].replyText, expected);
    EXPECT_EQ(rows[0].statusText, kCliente);
    EXPECT_FALSE(rows[0].replyText.contains(QStringLiteral("segredo-do-destino")));
}

// A reply with a NUL byte is the non-conforming reply it is: logged once, with the byte
// escaped, and the post fails saying so (not that the document was delivered and its log lost).
TEST_F(WebhookClient, ReplyWithANulByteIsLoggedEscapedAsNonConforming)
{
    HttpTestServer server;
    server.setReply({200,
                     std::string(R"({"status":"OK","message":"a)"
                                 "\0"
                                 R"(b"})",
                                 31),
                     "application/json"});
    configure(server.baseUrl());
    const Post p = post("900011");
    ASSERT_TRUE(p.failure);
    EXPECT_EQ(p.failure->toStdString(), kNulByteMessage);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].replyText, QStringLiteral(R"({"status":"OK","message":"a\u0000b"})"));
    EXPECT_EQ(rows[0].mensagemRetorno.toStdString(), kNulByteMessage);
    EXPECT_EQ(rows[0].statusText, kCliente);
    EXPECT_EQ(rows[0].settle, 1);
    EXPECT_EQ(lastMessage(), kPendencias);
}

// A reply past the limit (1 MiB unless the setting says otherwise) is not read whole: the post
// fails naming the limit, and the log holds the first part of it, marked as cut.
TEST_F(WebhookClient, ReplyPastTheLimitFailsAndIsLoggedCut)
{
    const std::string head = R"({"status":"OK","message":")";
    const std::string huge = head + std::string(20 * 1024 * 1024, 'a') + R"("})";
    HttpTestServer server;
    server.setReply({200, huge, "application/json"});
    configure(server.baseUrl());

    const struct {
        const char* setting; // nullptr: not set
        std::size_t limit;
    } limits[] = {{nullptr, 1024 * 1024}, {"1000", 1000}, {"não é número", 1024 * 1024}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.limit);
        run("delete from mavren_mat.integracao_log");
        if (l.setting)
            ::setenv("MAVREN_WEBHOOK_MAX_REPLY_BYTES", l.setting, 1);
        const Post p = post("900012");
        ::unsetenv("MAVREN_WEBHOOK_MAX_REPLY_BYTES");
        ASSERT_TRUE(p.failure);
        EXPECT_EQ(*p.failure,
                  QStringLiteral("A resposta da API de integração (HTTP 200) passou do limite de %1 bytes "
                                 "(MAVREN_WEBHOOK_MAX_REPLY_BYTES) e não foi lida até o fim.")
                      .arg(l.limit));
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1u);
        const QString cutNote = QStringLiteral(" [... resposta cortada em %1 bytes]").arg(l.limit);
        EXPECT_EQ(rows[0].replyText.size(), qsizetype(l.limit) + cutNote.size());
        EXPECT_TRUE(rows[0].replyText.startsWith(QString::fromStdString(head) + "aaaa"));
        EXPECT_TRUE(rows[0].replyText.endsWith(cutNote));
        EXPECT_EQ(rows[0].mensagemRetorno, *p.failure);
        EXPECT_EQ(rows[0].statusText, kCliente);
        EXPECT_EQ(rows[0].settle, 1);
    }
}

TEST_F(WebhookClient, NonConformingReplyFailsAndIsLoggedOnceAsReceived)
{
    for (const char* body : {R"({"status":"OK"})", "gravado com sucesso", R"({"msg":"OK"})"}) {
        SCOPED_TRACE(body);
        run("delete from mavren_mat.integracao_log");
        run("delete from mavren_mat.integracao_recurso");
        run("delete from mavren_mat.integracao_api");
        HttpTestServer server;
        server.setReply({200, body, "application/json"});
        configure(server.baseUrl());

        const Post p = postRolledBack("900003");
        ASSERT_TRUE(p.failure);
        EXPECT_EQ(p.failure->toStdString(), kOffStandardMessage);
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].replyText, QString::fromUtf8(body));
        EXPECT_EQ(rows[0].mensagemRetorno.toStdString(), kOffStandardMessage);
        EXPECT_EQ(rows[0].statusText, kCliente);
        EXPECT_EQ(rows[0].settle, 1);
    }
}

// The chain is per resource, identifier and key: a new row settles every earlier pending row
// of its chain, whatever its own outcome, and leaves other chains alone.
TEST_F(WebhookClient, PendingChainIsSettledByALaterPostOfTheSameRecord)
{
    configure("http://127.0.0.1:" + std::to_string(mavren::test::closedLocalPort()));
    ASSERT_TRUE(post("77", "U").failure); // row 1
    ASSERT_TRUE(post("77", "U").failure); // row 2 settles row 1
    ASSERT_TRUE(post("77", "I").failure); // row 3: another identifier
    EXPECT_EQ(lastMessage(), kNaoHouve);

    HttpTestServer server;
    setUrl(server.baseUrl());
    EXPECT_EQ(postRolledBack("78", "U").result, "OK"); // row 4: another key, nothing to settle
    EXPECT_EQ(lastMessage(), kOk);
    run("update mavren_mat.integracao_recurso set ultima_mensagem = 'antes'");
    EXPECT_EQ(postRolledBack("77", "U").result, "OK"); // row 5 settles row 2

    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].settle, 0);
    EXPECT_EQ(rows[0].idResolve.toDouble(), rows[1].id);
    EXPECT_EQ(rows[1].settle, 0);
    EXPECT_EQ(rows[1].idResolve.toDouble(), rows[4].id);
    EXPECT_EQ(rows[2].settle, 1) << "a change's success settled an insert's failure";
    EXPECT_FALSE(rows[2].idResolve.isValid());
    EXPECT_EQ(rows[3].settle, 0);
    EXPECT_EQ(rows[4].statusText, kConcluida);
    EXPECT_EQ(rows[4].settle, 0);
    // A post that settled something leaves the last message as it was.
    EXPECT_EQ(lastMessage(), QStringLiteral("antes"));
}

TEST_F(WebhookClient, ExactApiNameIsNeededForThePost)
{
    HttpTestServer server;
    configure(server.baseUrl(), QStringLiteral("ZelmarWebhooksProd"));
    TConexao client;
    EXPECT_TRUE(client.RecursoHabilitado("zelmarwebhooks", "PRODUTOS"));
    const Post p = post("900004");
    EXPECT_FALSE(p.failure);
    EXPECT_EQ(p.result, QString::fromStdString(RetornaJsonErro("URL API não informado.")));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}

TEST_F(WebhookClient, ApiWithoutAddressIsNotPosted)
{
    configure("x");
    run("update mavren_mat.integracao_api set url = null");
    TConexao client;
    EXPECT_FALSE(client.RecursoHabilitado("ZelmarWebhooks", "Produtos"));
    EXPECT_EQ(post("900005").result, QString::fromStdString(RetornaJsonErro("URL API não informado.")));
    EXPECT_TRUE(logRows().empty());
}

TEST_F(WebhookClient, ServiceNameComesFromTheResource)
{
    configure("http://127.0.0.1:1");
    run("update mavren_mat.integracao_recurso set stored_procedure = 'api/v2/produtos'");
    TConexao client;
    EXPECT_EQ(client.RetornaNomeServico("Zelmar", "produtos"), "api/v2/produtos");
    EXPECT_EQ(client.RetornaNomeServico("Zelmar", "Clientes"), "Clientes");
}

// The client's session is its own: it enables the role and sets no company, and its log-on
// comes from the data module's parameters.
TEST_F(WebhookClient, OwnSessionHasTheRoleAndNoCompany)
{
    TConexao client;
    Query session;
    session.setDatabase(&client.Conexao());
    session.setSql(QStringLiteral("select current_user u, mavren.pkg_mavren.get_empresa e, pg_backend_pid() p"));
    session.open();
    EXPECT_EQ(session.fieldByName("u").asString(), QStringLiteral("mavren_user"));
    EXPECT_TRUE(session.fieldByName("e").isNull());

    Query hostSession;
    hostSession.setDatabaseName(QStringLiteral("Data_Base"));
    hostSession.setSql(QStringLiteral("select pg_backend_pid() p"));
    hostSession.open();
    EXPECT_NE(hostSession.fieldByName("p").asFloat(), session.fieldByName("p").asFloat());
    EXPECT_EQ(client.Conexao().param("SERVER NAME"), host().param("SERVER NAME"));
    EXPECT_EQ(client.Conexao().param("DEFAULT COMPANY"), QStringLiteral("1"));
}

// A failed log-on goes to the library's exception handler, once; the exchange that follows
// fails with the database error, sends nothing and logs nothing. No text carries the password.
TEST_F(WebhookClient, FailedLogOnIsReportedAndTheExchangeFailsWithTheDatabaseError)
{
    HttpTestServer server;
    configure(server.baseUrl());
    mavren::ui::LibraryApplication application;
    QStringList reported;
    application.setExceptionHandler(
        [&](QObject*, const std::exception& error) { reported << QString::fromUtf8(error.what()); });
    const char* const wrong = "senha-errada-do-papel";
    ::setenv("MAVREN_USER_PASSWORD", wrong, 1);

    TConexao client;
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FALSE(reported.front().contains(wrong)) << reported.front().toStdString();
    EXPECT_FALSE(client.Conexao().isOpen());

    long status = 0;
    try {
        client.RequestJson("ZelmarWebhooks", "I", "produtos", "900006", kDocumento, status, "I", "N");
        ADD_FAILURE() << "the exchange did not fail";
    } catch (const mavren::db::DatabaseError& error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(wrong));
        EXPECT_FALSE(error.statement().contains(wrong));
    }
    ::unsetenv("MAVREN_USER_PASSWORD");
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}
