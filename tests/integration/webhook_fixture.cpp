#include "tests/integration/webhook_fixture.h"

#include "tests/support/http/http_test_server.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <cstdlib>

using mavren::db::Database;
using mavren::db::Query;
using mavren::test::TestCertificates;
using mavren::test::TestDatabase;

void WebhookDatabase::SetUp()
{
    ::setenv("MAVREN_SETTINGS_FILE", MAVREN_SOURCE_DIR "/db/settings.conf", 1);
    ::setenv("MAVREN_CA_FILE", TestCertificates::instance().caFile.c_str(), 1);

    m_dataModule = std::make_unique<TDataModule_Library>();
    DataModule_Library = m_dataModule.get();
    host().setParams({
        "SERVER NAME=" + QString::fromStdString(TestDatabase::loginConninfo()),
        "USER NAME=" + QString::fromStdString(TestDatabase::setting("MAVREN_LOGIN_USER")),
        "PASSWORD=",
        "DEFAULT COMPANY=1",
    });
    host().open();

    m_admin = std::make_unique<Database>();
    m_admin->setSession(nullptr);
    m_admin->setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
    m_admin->open();
    run("delete from mavren_mat.integracao_log");
    run("delete from mavren_mat.integracao_recurso");
    run("delete from mavren_mat.integracao_api");
    run("delete from mavren_mat.material where codigo_material >= 900000");
}

void WebhookDatabase::TearDown()
{
    m_admin.reset();
    m_dataModule.reset();
    ::unsetenv("MAVREN_CA_FILE");
    ::unsetenv("MAVREN_SETTINGS_FILE");
}

void WebhookDatabase::run(const QString& sql)
{
    mavren::test::run(*m_admin, sql);
    m_admin->commit();
}

QVariant WebhookDatabase::value(const QString& sql)
{
    const QVariant v = mavren::test::value(*m_admin, sql);
    m_admin->commit();
    return v;
}

void WebhookDatabase::configure(const std::string& url, const QString& apiName)
{
    run("insert into mavren_mat.integracao_api values (1, '" + apiName + "', '" + QString::fromStdString(url) + "/', ' zelmar ', ' "
        + kSenhaApi + " ')");
    run("insert into mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
        "stored_procedure) values (1, 1, 'Produtos', 'produtos')");
}

void WebhookDatabase::setUrl(const std::string& url)
{
    run("update mavren_mat.integracao_api set url = '" + QString::fromStdString(url) + "'");
}

std::vector<WebhookDatabase::LogRow> WebhookDatabase::logRows()
{
    Query x;
    x.setDatabase(m_admin.get());
    x.setSql(QStringLiteral("select id_integracao_log, identificador, chave, situacao, json_envio, json_retorno, "
                            "mensagem_retorno, resolve_integracao, id_resolve_integracao "
                            "from mavren_mat.integracao_log order by id_integracao_log"));
    x.open();
    std::vector<LogRow> rows;
    for (x.first(); !x.eof(); x.next()) {
        rows.push_back({x.field(0).asFloat(), x.field(1).asString(), x.field(2).asString(), x.field(3).asString(),
                        x.field(4).asString(), x.field(5).asString(), x.field(6).asString(), x.field(7).asFloat(),
                        x.field(8).value()});
    }
    m_admin->commit();
    return rows;
}

QString WebhookDatabase::lastMessage()
{
    return value(QStringLiteral("select ultima_mensagem from mavren_mat.integracao_recurso")).toString();
}

bool WebhookDatabase::senhaNaoGravada()
{
    const QString like = QStringLiteral("'%") + kSenhaApi + QStringLiteral("%'");
    return value("select count(*) from mavren_mat.integracao_log where coalesce(json_envio, '') || "
                 "coalesce(json_retorno, '') || coalesce(mensagem_retorno, '') || coalesce(situacao, '') like "
                 + like)
               .toDouble()
        == 0
        && value("select count(*) from mavren_mat.integracao_recurso where coalesce(ultima_mensagem, '') like "
                 + like)
                   .toDouble()
        == 0;
}
