#include "integration/Webhooks.API.Conn.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/test_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mavren::integration;
using mavren::db::Database;
using mavren::db::Query;
using mavren::test::HttpTestServer;
using mavren::test::TestDatabase;
using mavren::test::TestReply;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The host's session ("Data_Base", the installation's login with the role enabled) and a
// superuser connection that sets up and checks the rows, as a third session.
class WebhookClient : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("MAVREN_USER_PASSWORD", TestDatabase::setting("MAVREN_USER_PASSWORD").c_str(), 1);
        host = std::make_unique<Database>(QStringLiteral("Data_Base"));
        host->setParams({"SERVER NAME=" + q(TestDatabase::loginConninfo()), "USER NAME=" + q(TestDatabase::setting("MAVREN_LOGIN_USER")), "PASSWORD=", "DEFAULT COMPANY=1"});
        host->setAfterConnect([](Database& db) {
            Query role;
            role.setDatabase(&db);
            role.setSql(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :SENHA"));
            role.paramByName("SENHA").setAsString(q(TestDatabase::setting("MAVREN_USER_PASSWORD")));
            role.exec();
        });
        host->open();
        admin = std::make_unique<Database>();
        admin->setSession(nullptr);
        admin->setParams({"SERVER NAME=" + q(TestDatabase::conninfo())});
        admin->open();
        run("delete from mavren_mat.integracao_log");
        run("delete from mavren_mat.integracao_recurso");
        run("delete from mavren_mat.integracao_api");
    }
    void TearDown() override { ::unsetenv("MAVREN_USER_PASSWORD"); }

    void run(const QString& sql)
    {
        Query x;
        x.setDatabase(admin.get());
        x.setSql(sql);
        x.exec();
        admin->commit();
    }
    QVariant value(const QString& sql)
    {
        Query x;
        x.setDatabase(admin.get());
        x.setSql(sql);
        x.open();
        const QVariant v = x.isEmpty() ? QVariant() : x.field(0).value();
        admin->commit();
        return v;
    }
    void configure(const std::string& url)
    {
        run("insert into mavren_mat.integracao_api values (1, 'ZelmarWebhooks', '" + q(url) + "/', ' zelmar ', ' segredo ')");
        run("insert into mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) values (1, 1, 'Produtos', 'produtos')");
    }
    QString post(const QString& chave, const QString& metodo = "I")
    {
        TConexao conexao;
        long status = 0;
        return conexao.RequestJson("ZelmarWebhooks", "I", "produtos", chave, nlohmann::ordered_json{{"a", 1}}, status, metodo, "N");
    }

    std::unique_ptr<Database> host;
    std::unique_ptr<Database> admin;
};

} // namespace

TEST_F(WebhookClient, SuccessIsLoggedAndOutlivesTheHostsRollback)
{
    HttpTestServer server;
    configure(server.baseUrl());
    host->startTransaction();
    EXPECT_EQ(post("1234"), "OK");
    host->rollback();
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().path, "/produtos");  // the stored trailing slash is dropped
    EXPECT_EQ(server.requests().front().header("Authorization"), "Basic " + QByteArray("zelmar:segredo").toBase64().toStdString());
    EXPECT_EQ(value("select count(*) from mavren_mat.integracao_log").toDouble(), 1);
    EXPECT_EQ(value("select situacao from mavren_mat.integracao_log").toString(), "Integração Concluida");
    EXPECT_EQ(value("select identificador from mavren_mat.integracao_log").toString(), "INCLUSÃO");
    EXPECT_EQ(value("select resolve_integracao from mavren_mat.integracao_log").toDouble(), 0);
    EXPECT_EQ(value("select ultima_mensagem from mavren_mat.integracao_recurso").toString(), "Integração OK");
}

TEST_F(WebhookClient, RefusedConnectionIsLoggedPendingAndSettledByALaterSuccess)
{
    configure("http://127.0.0.1:" + std::to_string(mavren::test::closedLocalPort()));
    EXPECT_THROW(post("77", "U"), WebhookError);
    EXPECT_EQ(value("select situacao from mavren_mat.integracao_log").toString(), "Conexão Recusada (Servidor não está online)");
    EXPECT_EQ(value("select ultima_mensagem from mavren_mat.integracao_recurso").toString(), "Não Houve Integração");
    EXPECT_EQ(value("select json_retorno from mavren_mat.integracao_log").toString().contains("segredo"), false);

    HttpTestServer server;
    run("update mavren_mat.integracao_api set url = '" + q(server.baseUrl()) + "'");
    EXPECT_EQ(post("77", "U"), "OK");
    EXPECT_EQ(value("select count(*) from mavren_mat.integracao_log where resolve_integracao = 1").toDouble(), 0);
    EXPECT_EQ(value("select count(*) from mavren_mat.integracao_log l where l.id_resolve_integracao = (select max(id_integracao_log) from mavren_mat.integracao_log)").toDouble(), 1);
    // The last message stays as the failure wrote it.
    EXPECT_EQ(value("select ultima_mensagem from mavren_mat.integracao_recurso").toString(), "Não Houve Integração");
}

TEST_F(WebhookClient, ExactApiNameIsNeededForThePost)
{
    HttpTestServer server;
    run("insert into mavren_mat.integracao_api values (1, 'ZelmarWebhooksProd', '" + q(server.baseUrl()) + "', 'u', 'p')");
    run("insert into mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure) values (1, 1, 'Produtos', 'produtos')");
    TConexao conexao;
    EXPECT_TRUE(conexao.RecursoHabilitado("zelmarwebhooks", "PRODUTOS"));
    EXPECT_EQ(post("1"), q(RetornaJsonErro("URL API não informado.")));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(value("select count(*) from mavren_mat.integracao_log").toDouble(), 0);
}
