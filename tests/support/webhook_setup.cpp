/*
 * Prepares the database side of webhook tests. A WebhookEnvironment sets the settings file
 * variable to the source tree's db/settings.conf for as long as it lives and gives the host
 * database its login parameters. The two free functions empty or fill the integration tables
 * through `admin`, committing each change.
 */
#include "tests/support/webhook_setup.h"

#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/database.h"

#include <cstdlib>

namespace mavren::test {

WebhookEnvironment::WebhookEnvironment(db::Database& host)
{
    ::setenv("MAVREN_SETTINGS_FILE", MAVREN_SOURCE_DIR "/db/settings.conf", 1);
    // The password is left empty because, per the header, the client takes it from the settings
    // file named just above, so the variable must be set before the client logs on.
    host.setParams({
        "SERVER NAME=" + QString::fromStdString(TestDatabase::loginConninfo()),
        "USER NAME=" + QString::fromStdString(TestDatabase::setting("MAVREN_LOGIN_USER")),
        "PASSWORD=",
        "DEFAULT COMPANY=1",
    });
}

WebhookEnvironment::~WebhookEnvironment()
{
    ::unsetenv("MAVREN_SETTINGS_FILE");
}

void clearIntegrations(db::Database& admin)
{
    run(admin, QStringLiteral("DELETE FROM mavren_mat.integracao_log"));
    run(admin, QStringLiteral("DELETE FROM mavren_mat.integracao_recurso"));
    run(admin, QStringLiteral("DELETE FROM mavren_mat.integracao_api"));
    admin.commit();
}

void configureProductsApi(db::Database& admin, const std::string& url, const QString& user, const QString& password,
                          const QString& name)
{
    run(admin, QStringLiteral("INSERT INTO mavren_mat.integracao_api VALUES (1, :1, :2, :3, :4)"),
        {name, QString::fromStdString(url) + u'/', user, password});
    run(admin,
        QStringLiteral("INSERT INTO mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
                       "nome_recurso, stored_procedure) VALUES (1, 1, 'Produtos', 'produtos')"));
    admin.commit();
}

} // namespace mavren::test
