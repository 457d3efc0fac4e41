/*
 * Builds and inspects the database state that the webhook integration tests run against. SetUp
 * points MAVREN_CA_FILE at the test authority's file. It then creates the data module, publishes
 * it through the global DataModule_Library and opens the host session. Last, it opens a separate
 * superuser connection, which clears the integrations and the test materials. run, value and
 * logRows each commit on that connection as soon as they finish, so their writes are visible to
 * the host and client sessions, and their reads see what those sessions committed.
 */
#include "tests/integration/webhook_fixture.h"

#include "tests/support/http/http_test_server.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"
#include "tests/support/webhook_setup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <cstdlib>

using mavren::db::Database;
using mavren::db::Query;
using mavren::test::clearIntegrations;
using mavren::test::configureProductsApi;
using mavren::test::TestCertificates;
using mavren::test::TestDatabase;
using mavren::test::WebhookEnvironment;

// Set before anything else in SetUp, so that everything built later in the fixture finds the test
// authority's file already in place.
void WebhookDatabase::SetUp()
{
    ::setenv("MAVREN_CA_FILE", TestCertificates::instance().caFile.c_str(), 1);

    m_dataModule = std::make_unique<TDataModule_Library>();
    // The global is set before the environment is built, because host() dereferences the data
    // module that this pointer exposes.
    DataModule_Library = m_dataModule.get();
    m_environment = std::make_unique<WebhookEnvironment>(host());
    host().open();

    m_admin = std::make_unique<Database>();
    m_admin->setSession(nullptr);
    m_admin->setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
    m_admin->open();
    clearIntegrations(*m_admin);
    // Removes material rows with codes of 900000 and up, so rows that an earlier test inserted in
    // that range do not carry into this one.
    run("delete from mavren_mat.material where codigo_material >= 900000");
}

void WebhookDatabase::TearDown()
{
    // The admin connection goes first, then the data module, then the environment; the CA variable
    // is removed only after all three are gone.
    m_admin.reset();
    m_dataModule.reset();
    m_environment.reset();
    ::unsetenv("MAVREN_CA_FILE");
}

void WebhookDatabase::run(const QString& sql)
{
    mavren::test::run(*m_admin, sql);
    // The commit makes the statement visible to the other sessions at once instead of leaving it
    // inside the admin transaction.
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
    // User and password are padded with blanks on both sides, so the values stored are not the
    // bare credentials.
    configureProductsApi(*m_admin, url, QStringLiteral(" zelmar "),
                         QStringLiteral(" ") + QString::fromLatin1(kSenhaApi) + u' ', apiName);
}

void WebhookDatabase::setUrl(const std::string& url)
{
    // Has no where clause, so every configured API row gets the new URL.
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
    // Columns are read by position in the select's order; the last column is kept as a raw value
    // so that a null reaches LogRow as a null QVariant.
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
    // The pattern wraps the password in % wildcards, so it matches the password anywhere inside
    // the text.
    const QString like = QStringLiteral("'%") + kSenhaApi + QStringLiteral("%'");
    // Each column is coalesced to an empty string, so one null column does not make the whole
    // concatenation null and hide a match in the others; the result is true only when both counts
    // are zero.
    return value("select count(*) from mavren_mat.integracao_log where coalesce(json_envio, '') || "
                 "coalesce(json_retorno, '') || coalesce(mensagem_retorno, '') || coalesce(situacao, '') like "
                 + like)
               .toDouble()
        == 0
        && value("select count(*) from mavren_mat.integracao_recurso where coalesce(ultima_mensagem, '') like " + like)
               .toDouble()
        == 0;
}
