/*
 * Holds fixed lists that pair a title data set's columns with the bank-slip API's field names and
 * JSON value types, built once as namespace-scope constants and handed out by reference through
 * the accessor functions at the end. byColumn keys each entry by its column and stores both names.
 * byApiField keys each entry by the API field and leaves both names in the entry empty.
 * JsonFieldMap keeps items in insertion order, and find scans them for the first matching key.
 */
#include "integration/UDeDadosParaJSON.h"

#include <utility>

namespace mavren::integration {

// The strings are taken by value and moved into the members, so a caller passing temporaries or
// literals pays for one string build each.
TDeDadosParaJSON::TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : m_nomeColunaDataSet(std::move(ANomeColunaDataSet)), m_nomeColunaAPI(std::move(ANomeColunaAPI)),
      m_tipoDoCampoJSON(ATipoDoCampoJSon)
{}

// Appends without checking for an existing key, so duplicate keys are kept in order and find only
// ever reaches the first of them.
void JsonFieldMap::add(std::string key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    m_items.push_back({std::move(key), std::move(entry)});
}

// A linear scan in insertion order, so a lookup in the title list may compare up to 58 keys; a key
// that is absent returns null rather than throwing.
const TDeDadosParaJSON* JsonFieldMap::find(const std::string& key) const
{
    for (const Item& item : m_items) {
        if (item.key == key)
            return item.entry.get();
    }
    return nullptr;
}

namespace {

using T = TJSONTipoCampo;

struct FieldEntry {
    // byColumn uses this pointer both as the key and as the entry's column, so an empty column
    // here also means an empty key.
    const char* column; // empty: no column supplies it
    const char* api;
    TJSONTipoCampo type;
};

// Keyed by the column, as the title list is.
JsonFieldMap byColumn(std::initializer_list<FieldEntry> fields)
{
    // Each item's key and entry column come from the same text, so
    // find(column)->NomeColunaDataSet() always equals the column looked up.
    JsonFieldMap map;
    for (const FieldEntry& field : fields)
        map.add(field.column, std::make_unique<TDeDadosParaJSON>(field.column, field.api, field.type));
    return map;
}

// Keyed by the API field, with an empty entry.
JsonFieldMap byApiField(std::initializer_list<std::pair<const char*, TJSONTipoCampo>> fields)
{
    // Each entry gets empty column and API names, so only the key carries the field name and only
    // the type can be read from the entry.
    JsonFieldMap map;
    for (const auto& [field, type] : fields)
        map.add(field, std::make_unique<TDeDadosParaJSON>("", "", type));
    return map;
}

// Of the 58 items, 26 have an empty column and so share the empty key: find("") returns the
// TituloCodDesconto entry only, and the other 25 can be reached only by walking count() and at().
// Some columns repeat the API name, such as SacadoEnderecoPais, and VALOR is the only item typed
// as money.
const JsonFieldMap titleFields = byColumn({
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
    {"CEP", "SacadoEnderecoCep", T::tpString},
    {"CIDADE", "SacadoEnderecoCidade", T::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
    {"UF", "SacadoEnderecoUf", T::tpString},
    {"NOME_CLIENTE", "SacadoNome", T::tpString},
    {"SacadoTelefone", "SacadoTelefone", T::tpString},
    {"SacadoCelular", "SacadoCelular", T::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
    {"VALOR", "TituloValor", T::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
    {"", "TituloCodDesconto", T::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    {"", "TituloCodDesconto2", T::tpString},
    {"", "TituloDataDesconto2", T::tpString},
    {"", "TituloValorDescontoTaxa2", T::tpString},
    {"", "TituloCodigoJuros", T::tpString},
    {"", "TituloDataJuros", T::tpString},
    {"", "TituloValorJuros", T::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
    {"TituloDataMulta", "TituloDataMulta", T::tpString},
    {"MULTA", "TituloValorMultaTaxa", T::tpString},
    {"TituloCodProtesto", "TituloCodProtesto", T::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
    {"", "TituloCodBaixaDevolucao", T::tpString},
    {"", "TituloPrazoBaixa", T::tpString},
    {"", "TituloSacadorAvalista", T::tpString},
    {"", "TituloSacadorAvalistaEndereco", T::tpString},
    {"", "TituloSacadorAvalistaCidade", T::tpString},
    {"", "TituloSacadorAvalistaCEP", T::tpString},
    {"", "TituloSacadorAvalistaUF", T::tpString},
    {"", "TituloInscricaoSacadorAvalista", T::tpString},
    {"", "TituloEmissaoBoleto", T::tpString},
    {"", "TituloCategoria", T::tpString},
    {"", "TituloPostagemBoleto", T::tpString},
    {"", "TituloCodEmissaoBloqueto", T::tpString},
    {"", "TituloOutrosAcrescimos", T::tpString},
    {"", "TituloInformacoesAdicionais", T::tpString},
    {"", "TituloInstrucoes", T::tpString},
    {"", "TituloParcela", T::tpString},
    {"", "TituloVariacaoCarteira", T::tpString},
    {"", "TituloCodigoReferencia", T::tpString},
    {"", "TituloTipoCobranca", T::tpString},
});

// A single item, read as an integer rather than a string, unlike every title field.
const JsonFieldMap printTypeFields = byColumn({
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger},
});

// Eleven items, all typed as strings.
const JsonFieldMap assignorFields = byApiField({
    {"CedenteRazaoSocial", T::tpString},
    {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},
    {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},
    {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},
    {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},
    {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
});

// Ten items; ContaValidacaoAtiva and ContaImpressaoAtualizada are the only booleans.
const JsonFieldMap accountFields = byApiField({
    {"ContaCodigoBanco", T::tpString},
    {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},
    {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},
    {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString},
    {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},
    {"ContaImpressaoAtualizada", T::tpBoolean},
});

// Fifteen items mixing strings, booleans and integers; Conta and ConvenioDensidaDeRemessa are the
// integers.
const JsonFieldMap agreementFields = byApiField({
    {"ConvenioNumero", T::tpString},
    {"ConvenioDescricao", T::tpString},
    {"ConvenioCarteira", T::tpString},
    {"ConvenioEspecie", T::tpString},
    {"ConvenioPadraoCNAB", T::tpString},
    {"ConvenioReiniciarDiariamente", T::tpBoolean},
    {"ConvenioNumeroRemessa", T::tpString},
    {"ConvenioUtilizaVan", T::tpBoolean},
    {"Conta", T::tpInteger},
    {"ConvenioDensidaDeRemessa", T::tpInteger},
    {"ConvenioApiId", T::tpString},
    {"ConvenioApiKey", T::tpString},
    {"ConvenioApiSecret", T::tpString},
    {"ConvenioEstacao", T::tpString},
    {"ConvenioNossoNumeroBanco", T::tpBoolean},
});

} // namespace

// Returns the same constant object on every call, so callers share one list and can only read it.
const JsonFieldMap& titleFieldMap()
{
    return titleFields;
}
const JsonFieldMap& printTypeFieldMap()
{
    return printTypeFields;
}
const JsonFieldMap& assignorFieldMap()
{
    return assignorFields;
}
const JsonFieldMap& accountFieldMap()
{
    return accountFields;
}
const JsonFieldMap& agreementFieldMap()
{
    return agreementFields;
}

} // namespace mavren::integration
