#pragma once

#include "framework/U_Datamodule_Library.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/webhook_setup.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The three sessions of a webhook post against the private cluster:
// - the host's session: the data module's Database1 ("Data_Base"), logged on as the
//   installation's login with the role enabled, whose parameters the client copies;
// - the client's own connection, opened by each TConexao;
// - a superuser connection (`admin`) that sets the rows up and reads them back, outside both
//   transactions.
// The installation's settings (role password) come from the project's settings file, and
// HTTPS peers are checked against the test authority.
class WebhookDatabase : public testing::Test {
protected:
    static constexpr const char* kSenhaApi = "segredo-da-api";

    void SetUp() override;
    void TearDown() override;

    mavren::db::Database& host() { return *m_dataModule->Database1; }
    // Frees the data module as LibExit does.
    void freeDataModule() { m_dataModule.reset(); }

    void run(const QString& sql);
    QVariant value(const QString& sql);

    // The API "ZelmarWebhooks" at `url` (stored with a trailing slash) with user " zelmar " and
    // password kSenhaApi padded with blanks, and its resource "Produtos" on the service
    // "produtos".
    void configure(const std::string& url, const QString& apiName = QStringLiteral("ZelmarWebhooks"));
    void setUrl(const std::string& url);

    struct LogRow {
        double id = 0;
        QString identifier;
        QString key;
        QString statusText;
        QString requestText;
        QString replyText;
        QString mensagemRetorno;
        double settle = -1;
        QVariant idResolve; // Null while nothing settled the row
    };
    // Every log row, oldest first, read from the superuser connection.
    std::vector<LogRow> logRows();
    QString lastMessage();
    // True when no column of the log or of the resource holds the API's password.
    bool senhaNaoGravada();

private:
    std::unique_ptr<TDataModule_Library> m_dataModule;
    std::unique_ptr<mavren::db::Database> m_admin;
    std::unique_ptr<mavren::test::WebhookEnvironment> m_environment;
};
