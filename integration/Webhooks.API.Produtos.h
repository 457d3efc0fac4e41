#pragma once

// TProdutos: the product document of one material, posted to the integration API through
// the webhook client. The material is read in the host's session ("Data_Base"), so the
// document shows the save in progress.

#include "integration/row_json.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>

namespace mavren::db {
class Query;
}

namespace mavren::integration {

// The material code the caller passes as text, read as a number; 0 when it is not one.
double materialCode(const std::string& productId);

// {"documento":"Produtos","operacao":<word>,"id_integracao":<code>,"dados":<row>}. The code
// is written as the bare number the caller's text holds.
nlohmann::ordered_json productDocument(const std::string& operation, const std::string& productId,
                                       const nlohmann::ordered_json& data);

// The data module "Produtos". The caller creates it, calls Post_Produto once and frees it.
class TProdutos : public QObject {
public:
    explicit TProdutos(QObject* parent = nullptr);
    ~TProdutos() override;

    // Posts the material AId_Produto ("I" insert or "U" change; always with POST, the
    // operation travels in "operacao"). "OK" when the post succeeded or no product resource
    // is configured; otherwise the error text. Only a failure of the configuration check
    // itself is raised.
    QString Post_Produto(const QString& AId_Produto, const QString& AOperacao, const QString& AJsonRetorno);

    db::Query* TProduto;
};

} // namespace mavren::integration
