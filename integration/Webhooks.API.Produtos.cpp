#include "integration/Webhooks.API.Produtos.h"

#include "integration/Webhooks.API.Conn.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"

#include <QString>

namespace mavren::integration {

using nlohmann::ordered_json;

double materialCode(const std::string& productId)
{
    bool ok = false;
    const double code = QString::fromStdString(productId).trimmed().toDouble(&ok);
    return ok ? code : 0.0;
}

namespace {

// The caller's text as it stands when it is a JSON number ("1234" stays 1234); otherwise the
// value it reads as, so that the document is always valid JSON ("01234" gives 1234).
ordered_json integrationId(const std::string& productId)
{
    const ordered_json parsed = ordered_json::parse(productId, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_number())
        return parsed;
    return jsonNumber(materialCode(productId));
}

const QString kApiName = QStringLiteral("ZelmarWebhooks");
const QString kResource = QStringLiteral("Produtos");

} // namespace

ordered_json productDocument(const std::string& operation, const std::string& productId, const ordered_json& data)
{
    ordered_json document = ordered_json::object();
    document["documento"] = "Produtos";
    document["operacao"] = operation;
    document["id_integracao"] = integrationId(productId);
    document["dados"] = data;
    return document;
}

TProdutos::TProdutos(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Produtos"));
    TProduto = new db::Query(this);
    TProduto->setObjectName(QStringLiteral("TProduto"));
    TProduto->setDatabaseName(QStringLiteral("Data_Base"));
    TProduto->setSql(QStringList{
        "select material.codigo_material       \"codigo_produto\",",
        "       material.nome                  \"nome\",",
        "       material.tipo_material         \"tipo\",",
        "       material.codigo_unidade_medida \"codigo_unidade_medida\",",
        "       material.codigo_almoxarifado   \"codigo_almoxarifado\",",
        "       material.codigo_familia        \"codigo_familia\",",
        "       material.codigo_grupo          \"codigo_grupo\"",
        "from mavren_mat.material material",
        "where material.codigo_material = :codigo_material",
    });
}

TProdutos::~TProdutos() = default;

QString TProdutos::Post_Produto(const QString& AId_Produto, const QString& AOperacao, const QString& AJsonRetorno)
{
    // The client logs on first; a failed log-on has already gone to the exception handler,
    // and the exchange below then fails with the database error.
    TConexao client;
    if (!client.RecursoHabilitado(kApiName, kResource))
        return QStringLiteral("OK");

    try {
        TProduto->close();
        TProduto->paramByName(QStringLiteral("codigo_material")).setAsFloat(materialCode(AId_Produto.toStdString()));
        TProduto->open();
        if (TProduto->isEmpty())
            throw WebhookError("Produto não foi encontrado, Verifique.");

        const QString operation = TConexao::RetornaOperacao(AOperacao);
        const QString service = client.RetornaNomeServico(kApiName, kResource);
        const ordered_json document = productDocument(operation.toStdString(), AId_Produto.toStdString(),
                                                      rowToJson(currentRow(*TProduto)));
        TProduto->close();

        // Always "I", hence POST; the log identifier follows the caller's operation.
        long statusCode = 0;
        return client.RequestJson(kApiName, QStringLiteral("I"), service, AId_Produto, document, statusCode, AOperacao,
                                  AJsonRetorno);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace mavren::integration
