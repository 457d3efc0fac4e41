#include "integration/Webhooks.API.Produtos.h"

#include "integration/Webhooks.API.Conn.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"

#include <QString>

namespace mavren::integration {

using nlohmann::ordered_json;

double codigoMaterial(const std::string& idProduto)
{
    bool ok = false;
    const double codigo = QString::fromStdString(idProduto).trimmed().toDouble(&ok);
    return ok ? codigo : 0.0;
}

namespace {

// The caller's text as it stands when it is a JSON number ("1234" stays 1234); otherwise the
// value it reads as, so that the document is always valid JSON ("01234" gives 1234).
ordered_json integrationId(const std::string& idProduto)
{
    const ordered_json parsed = ordered_json::parse(idProduto, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_number())
        return parsed;
    return jsonNumber(codigoMaterial(idProduto));
}

const QString kNomeApi = QStringLiteral("ZelmarWebhooks");
const QString kRecurso = QStringLiteral("Produtos");

} // namespace

ordered_json productDocument(const std::string& operacao, const std::string& idProduto, const ordered_json& dados)
{
    ordered_json documento = ordered_json::object();
    documento["documento"] = "Produtos";
    documento["operacao"] = operacao;
    documento["id_integracao"] = integrationId(idProduto);
    documento["dados"] = dados;
    return documento;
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
    TConexao conexao;
    if (!conexao.RecursoHabilitado(kNomeApi, kRecurso))
        return QStringLiteral("OK");

    try {
        TProduto->close();
        TProduto->paramByName(QStringLiteral("codigo_material")).setAsFloat(codigoMaterial(AId_Produto.toStdString()));
        TProduto->open();
        if (TProduto->isEmpty())
            throw WebhookError("Produto não foi encontrado, Verifique.");

        const QString operacao = TConexao::RetornaOperacao(AOperacao);
        const QString servico = conexao.RetornaNomeServico(kNomeApi, kRecurso);
        const ordered_json documento =
            productDocument(operacao.toStdString(), AId_Produto.toStdString(), rowToJson(currentRow(*TProduto)));
        TProduto->close();

        // Always "I", hence POST; the log identifier follows the caller's operation.
        long statusCode = 0;
        return conexao.RequestJson(kNomeApi, QStringLiteral("I"), servico, AId_Produto, documento, statusCode,
                                   AOperacao, AJsonRetorno);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace mavren::integration
