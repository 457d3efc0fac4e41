#include "integration/Webhooks.API.Produtos.h"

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
ordered_json idIntegracao(const std::string& idProduto)
{
    const ordered_json parsed = ordered_json::parse(idProduto, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_number())
        return parsed;
    return jsonNumber(codigoMaterial(idProduto));
}

} // namespace

ordered_json documentoProduto(const std::string& operacao, const std::string& idProduto, const ordered_json& dados)
{
    ordered_json documento = ordered_json::object();
    documento["documento"] = "Produtos";
    documento["operacao"] = operacao;
    documento["id_integracao"] = idIntegracao(idProduto);
    documento["dados"] = dados;
    return documento;
}

} // namespace mavren::integration
