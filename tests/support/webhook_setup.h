#pragma once

#include <QString>

#include <string>

namespace mavren::db {
class Database;
}

namespace mavren::test {

// What a webhook post of a test needs besides its peer: the installation's settings file,
// which gives the client the role's password, and the host's connection parameters, which the
// client logs on with (the installation's login on the private cluster, company 1). The
// settings file is named while the object lives.
class WebhookEnvironment {
public:
    explicit WebhookEnvironment(db::Database& host);
    ~WebhookEnvironment();
    WebhookEnvironment(const WebhookEnvironment&) = delete;
    WebhookEnvironment& operator=(const WebhookEnvironment&) = delete;
};

// Removes every integration API with its resources and log rows; committed on `admin`.
void clearIntegrations(db::Database& admin);

// The API `name` at `url` (stored with a trailing slash) with `user` and `password`, and its
// resource "Produtos" on the service "produtos"; committed on `admin`.
void configureProductsApi(db::Database& admin, const std::string& url, const QString& user = QStringLiteral("zelmar"),
                          const QString& password = QStringLiteral("segredo"),
                          const QString& name = QStringLiteral("ZelmarWebhooks"));

} // namespace mavren::test
