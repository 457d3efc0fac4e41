#pragma once

// The product document posted to the integration API for one material.

#include "integration/row_json.h"

#include <nlohmann/json.hpp>

#include <string>

namespace mavren::integration {

// The material code the caller passes as text, read as a number; 0 when it is not one.
double codigoMaterial(const std::string& idProduto);

// {"documento":"Produtos","operacao":<word>,"id_integracao":<code>,"dados":<row>}. The code
// is written as the bare number the caller's text holds.
nlohmann::ordered_json documentoProduto(const std::string& operacao, const std::string& idProduto,
                                        const nlohmann::ordered_json& dados);

} // namespace mavren::integration
