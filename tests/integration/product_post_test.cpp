#include "integration/Webhooks.API.Produtos.h"
#include "integration/webhook_protocol.h"
#include "tests/integration/webhook_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/http/http_test_server.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/library_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace mavren::integration;
using mavren::db::Query;
using mavren::test::HttpTestServer;
using mavren::test::TestReply;

namespace {

class ProductPost : public WebhookDatabase {
protected:
    // The material written in the host's open transaction, as the editor's save has it when
    // its commit hook posts.
    void hostWrites(const QString& sql)
    {
        if (!host().inTransaction())
            host().startTransaction();
        Query write;
        write.setDatabaseName(QStringLiteral("Data_Base"));
        write.setSql(sql);
        write.exec();
    }

    static QString postProduto(const QString& id, const QString& operation)
    {
        TProdutos produtos;
        return produtos.Post_Produto(id, operation, QStringLiteral("N"));
    }
};

} // namespace

// The document is read in the host's session (the uncommitted save shows), Nulls become "" and
// 0, and a change goes out with POST and "operacao" "update", logged as a change.
TEST_F(ProductPost, ChangeIsPostedWithPostAsTheGoldenDocument)
{
    HttpTestServer server;
    configure(server.baseUrl());
    hostWrites("insert into mavren_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, "
               "codigo_almoxarifado, codigo_familia, codigo_grupo) values (1234, null, 'M', null, 3, null, null)");

    EXPECT_EQ(postProduto("1234", "U"), "OK");
    host().rollback();

    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/produtos");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body,
              mavren::test::readFixture(QStringLiteral("integration/produto_com_nulos.json")).toStdString());

    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identifier, QStringLiteral("ALTERAÇÃO"));
    EXPECT_EQ(rows[0].key, QStringLiteral("1234"));
    EXPECT_EQ(rows[0].requestText.toStdString(),
              mavren::test::readFixture(QStringLiteral("integration/produto_com_nulos.json")).toStdString());
    EXPECT_EQ(rows[0].statusText, QStringLiteral("Integração Concluida"));
}

TEST_F(ProductPost, InsertIsPostedAsAnInsert)
{
    HttpTestServer server;
    configure(server.baseUrl());
    hostWrites("insert into mavren_mat.material (codigo_material, nome, tipo_material, codigo_unidade_medida, "
               "codigo_almoxarifado, codigo_familia, codigo_grupo) values (900010, 'Feijão Preto', 'M', 'KG', 1, "
               "20, 5)");

    EXPECT_EQ(postProduto("900010", "I"), "OK");
    host().rollback();

    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().method, "POST");
    EXPECT_EQ(server.requests().front().body,
              R"({"documento":"Produtos","operacao":"insert","id_integracao":900010,"dados":{"codigo_produto":900010,)"
              R"("nome":"Feijão Preto","tipo":"M","codigo_unidade_medida":"KG","codigo_almoxarifado":1,)"
              R"("codigo_familia":20,"codigo_grupo":5}})");
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identifier, QStringLiteral("INCLUSÃO"));
}

TEST_F(ProductPost, GoesToTheResourcesServicePath)
{
    HttpTestServer server;
    configure(server.baseUrl());
    run("update mavren_mat.integracao_recurso set stored_procedure = 'api/v1/produtos'");
    hostWrites("insert into mavren_mat.material (codigo_material, nome) values (900011, 'Sal')");
    EXPECT_EQ(postProduto("900011", "I"), "OK");
    host().rollback();
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().path, "/api/v1/produtos");
    EXPECT_EQ(logRows().size(), 1u);
}

TEST_F(ProductPost, UnknownMaterialIsNotSent)
{
    HttpTestServer server;
    configure(server.baseUrl());
    for (const char* id : {"900099", "abc", ""}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(postProduto(id, "I"), QStringLiteral("Produto não foi encontrado, Verifique."));
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}

namespace {

struct SwitchCase {
    const char* name;
    const char* setup; // run after the API and its resource exist; nullptr: no API at all
};

class ProductPostSwitchedOff : public ProductPost, public testing::WithParamInterface<SwitchCase> {};

} // namespace

TEST_P(ProductPostSwitchedOff, GivesOkAndSendsNothing)
{
    HttpTestServer server;
    if (GetParam().setup) {
        configure(server.baseUrl());
        run(GetParam().setup);
    }
    hostWrites("insert into mavren_mat.material (codigo_material, nome) values (900012, 'Sal')");
    EXPECT_EQ(postProduto("900012", "I"), "OK");
    host().rollback();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, ProductPostSwitchedOff,
    testing::Values(SwitchCase{"NoApi", nullptr},
                    SwitchCase{"AnotherResource", "update mavren_mat.integracao_recurso set nome_recurso = 'Clientes'"},
                    SwitchCase{"ApiWithoutAddress", "update mavren_mat.integracao_api set url = null"},
                    SwitchCase{"AnotherApi", "update mavren_mat.integracao_api set nome = 'OutraApi'"}),
    [](const auto& param) { return std::string(param.param.name); });

// The client logs on before the switch is read: even with nothing configured, a failed log-on
// is reported once, and the result is still "OK".
TEST_F(ProductPost, SwitchedOffStillLogsOnOnce)
{
    mavren::ui::LibraryApplication application;
    int reported = 0;
    application.setExceptionHandler([&](QObject*, const std::exception&) { ++reported; });
    ::setenv("MAVREN_USER_PASSWORD", "senha-errada", 1);
    const QString result = postProduto("900013", "I");
    ::unsetenv("MAVREN_USER_PASSWORD");
    EXPECT_EQ(result, "OK");
    EXPECT_EQ(reported, 1);
}

namespace {

struct FailureCase {
    const char* name;
    std::function<std::string(HttpTestServer&)> peer; // sets the reply up; gives the API's address
    std::function<bool(const QString&)> result;
    size_t requests;
    size_t logRows;
    HttpTestServer::Tls tls = HttpTestServer::Tls::None;
};

class ProductPostFailure : public ProductPost, public testing::WithParamInterface<FailureCase> {};

std::function<std::string(HttpTestServer&)> replying(int status, std::string body)
{
    return [status, body](HttpTestServer& server) {
        server.setReply({status, body, "application/json"});
        return server.baseUrl();
    };
}

std::function<bool(const QString&)> equals(std::string expected)
{
    return [expected](const QString& result) { return result.toStdString() == expected; };
}

} // namespace

// Every failure after the switch arrives as the result text, which the caller's save then
// refuses; none is "OK".
TEST_P(ProductPostFailure, ArrivesAsTheResult)
{
    const FailureCase& c = GetParam();
    HttpTestServer server(c.tls);
    configure(c.peer(server));
    hostWrites("insert into mavren_mat.material (codigo_material, nome) values (900014, 'Sal')");
    const QString result = postProduto("900014", "I");
    host().rollback();
    EXPECT_TRUE(c.result(result)) << result.toStdString();
    EXPECT_NE(result, "OK");
    EXPECT_FALSE(result.contains(kSenhaApi));
    EXPECT_EQ(server.requestCount(), c.requests);
    EXPECT_EQ(logRows().size(), c.logRows);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProductPostFailure,
    testing::Values(
        FailureCase{"RefusedAnswer", replying(200, R"({"status":"ERRO","message":"sem NCM"})"), equals("sem NCM"), 1,
                    2},
        FailureCase{"NonConformingReply", replying(200, R"({"status":"OK"})"), equals(kOffStandardMessage), 1, 1},
        FailureCase{"ServerErrorText", replying(503, "fora do ar"), equals("fora do ar"), 1, 1},
        FailureCase{"ForbiddenWithoutText", replying(403, ""), equals(RetornaJsonErro(kPermissionDeniedMessage)), 1, 1},
        FailureCase{
            "RefusedConnection",
            [](HttpTestServer&) { return "http://127.0.0.1:" + std::to_string(mavren::test::closedLocalPort()); },
            [](const QString& r) { return !r.isEmpty(); }, 0, 1},
        FailureCase{"CertificateFromAnUnknownAuthority", replying(200, R"({"status":"OK","message":""})"),
                    [](const QString& r) { return !r.isEmpty(); }, 0, 1, HttpTestServer::Tls::UnknownCa}),
    [](const auto& param) { return std::string(param.param.name); });

// The switch finds the API by containment; the post needs its exact name.
TEST_F(ProductPost, ApiNameOnlyContainingTheWordGivesTheMissingAddressError)
{
    HttpTestServer server;
    configure(server.baseUrl(), QStringLiteral("ZelmarWebhooksHomologacao"));
    hostWrites("insert into mavren_mat.material (codigo_material, nome) values (900015, 'Sal')");
    EXPECT_EQ(postProduto("900015", "I"), QString::fromStdString(RetornaJsonErro("URL API não informado.")));
    host().rollback();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}

// A client that could not log on fails the exchange with the database error, as the result.
TEST_F(ProductPost, FailedLogOnGivesTheDatabaseErrorAsTheResult)
{
    HttpTestServer server;
    configure(server.baseUrl());
    hostWrites("insert into mavren_mat.material (codigo_material, nome) values (900016, 'Sal')");
    mavren::ui::LibraryApplication application;
    int reported = 0;
    application.setExceptionHandler([&](QObject*, const std::exception&) { ++reported; });
    ::setenv("MAVREN_USER_PASSWORD", "senha-errada", 1);
    const QString result = postProduto("900016", "I");
    ::unsetenv("MAVREN_USER_PASSWORD");
    host().rollback();
    EXPECT_EQ(reported, 1);
    EXPECT_NE(result, "OK");
    EXPECT_FALSE(result.isEmpty());
    EXPECT_FALSE(result.contains("senha-errada"));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logRows().empty());
}
