#include "integration/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace mavren::integration;
using T = TJSONTipoCampo;

namespace {

struct Position {
    size_t index; // counted from 1
    const char* key;
    const char* column;
    const char* api;
    TJSONTipoCampo type;
};

void expectAt(const JsonFieldMap& map, const Position& p)
{
    SCOPED_TRACE(p.index);
    const auto& item = map.at(p.index - 1);
    EXPECT_EQ(item.key, p.key);
    EXPECT_EQ(item.entry->NomeColunaDataSet(), p.column);
    EXPECT_EQ(item.entry->NomeColunaAPI(), p.api);
    EXPECT_EQ(item.entry->TipoDoCampoJSON(), p.type);
}

} // namespace

TEST(BankSlipFieldMap, ListSizes)
{
    EXPECT_EQ(titleFieldMap().count(), 58u);
    EXPECT_EQ(printTypeFieldMap().count(), 1u);
    EXPECT_EQ(assignorFieldMap().count(), 11u);
    EXPECT_EQ(accountFieldMap().count(), 10u);
    EXPECT_EQ(agreementFieldMap().count(), 15u);
}

TEST(BankSlipFieldMap, TitleListInOrder)
{
    for (const Position& p : {
             Position{1, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
             Position{14, "SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
             Position{23, "VALOR", "VALOR", "TituloValor", T::tpMoney},
             Position{25, "TituloDocEspecie", "TituloDocEspecie", "TituloDocEspecie", T::tpString},
             Position{26, "", "", "TituloCodDesconto", T::tpString},
             Position{28, "DESCONTO", "DESCONTO", "TituloValorDescontoTaxa", T::tpString},
             Position{37, "MULTA", "MULTA", "TituloValorMultaTaxa", T::tpString},
             Position{39, "DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
             Position{40, "", "", "TituloCodBaixaDevolucao", T::tpString},
             Position{58, "", "", "TituloTipoCobranca", T::tpString},
         })
        expectAt(titleFieldMap(), p);
}

TEST(BankSlipFieldMap, OnlyTheValueIsMoney)
{
    size_t money = 0;
    for (size_t i = 0; i < titleFieldMap().count(); ++i) {
        if (titleFieldMap().at(i).entry->TipoDoCampoJSON() == T::tpMoney) {
            ++money;
            EXPECT_EQ(titleFieldMap().at(i).key, "VALOR");
        } else {
            EXPECT_EQ(titleFieldMap().at(i).entry->TipoDoCampoJSON(), T::tpString);
        }
    }
    EXPECT_EQ(money, 1u);
}

TEST(BankSlipFieldMap, KeyedListsCarryOnlyTheirType)
{
    expectAt(printTypeFieldMap(),
             {1, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger});
    expectAt(assignorFieldMap(), {1, "CedenteRazaoSocial", "", "", T::tpString});
    expectAt(assignorFieldMap(), {11, "CedenteEmail", "", "", T::tpString});
    expectAt(accountFieldMap(), {8, "ContaCodigoEmpresa", "", "", T::tpString});
    expectAt(accountFieldMap(), {9, "ContaValidacaoAtiva", "", "", T::tpBoolean});
    expectAt(accountFieldMap(), {10, "ContaImpressaoAtualizada", "", "", T::tpBoolean});
    expectAt(agreementFieldMap(), {6, "ConvenioReiniciarDiariamente", "", "", T::tpBoolean});
    expectAt(agreementFieldMap(), {7, "ConvenioNumeroRemessa", "", "", T::tpString});
    expectAt(agreementFieldMap(), {9, "Conta", "", "", T::tpInteger});
    expectAt(agreementFieldMap(), {10, "ConvenioDensidaDeRemessa", "", "", T::tpInteger});
    expectAt(agreementFieldMap(), {15, "ConvenioNossoNumeroBanco", "", "", T::tpBoolean});
}

TEST(BankSlipFieldMap, FindByKey)
{
    ASSERT_NE(titleFieldMap().find("CEP"), nullptr);
    EXPECT_EQ(titleFieldMap().find("CEP")->NomeColunaAPI(), "SacadoEnderecoCep");
    EXPECT_EQ(titleFieldMap().find("NAO_EXISTE"), nullptr);
    ASSERT_NE(agreementFieldMap().find("ConvenioApiSecret"), nullptr);
}

TEST(BankSlipFieldMap, EntryPropertiesAreWritable)
{
    TDeDadosParaJSON entry("A", "B", T::tpDate);
    entry.setNomeColunaDataSet("C");
    entry.setNomeColunaAPI("D");
    entry.setTipoDoCampoJSON(T::tpDateTime);
    EXPECT_EQ(entry.NomeColunaDataSet(), "C");
    EXPECT_EQ(entry.NomeColunaAPI(), "D");
    EXPECT_EQ(entry.TipoDoCampoJSON(), T::tpDateTime);
}
