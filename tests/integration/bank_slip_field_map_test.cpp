#include "integration/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace mavren::integration;
using T = TJSONTipoCampo;

namespace {

struct Position {
    size_t index;  // counted from 1
    const char* chave;
    const char* coluna;
    const char* api;
    TJSONTipoCampo tipo;
};

void expectAt(const ListaDeDadosParaJSON& lista, const Position& p)
{
    SCOPED_TRACE(p.index);
    const auto& item = lista.at(p.index - 1);
    EXPECT_EQ(item.chave, p.chave);
    EXPECT_EQ(item.entrada->NomeColunaDataSet(), p.coluna);
    EXPECT_EQ(item.entrada->NomeColunaAPI(), p.api);
    EXPECT_EQ(item.entrada->TipoDoCampoJSON(), p.tipo);
}

} // namespace

TEST(BankSlipFieldMap, ListSizes)
{
    EXPECT_EQ(ListaTitulo().count(), 58u);
    EXPECT_EQ(ListaTipoImpressao().count(), 1u);
    EXPECT_EQ(ListaCedente().count(), 11u);
    EXPECT_EQ(ListaConta().count(), 10u);
    EXPECT_EQ(ListaConvenio().count(), 15u);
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
        expectAt(ListaTitulo(), p);
}

TEST(BankSlipFieldMap, OnlyTheValueIsMoney)
{
    size_t money = 0;
    for (size_t i = 0; i < ListaTitulo().count(); ++i) {
        if (ListaTitulo().at(i).entrada->TipoDoCampoJSON() == T::tpMoney) {
            ++money;
            EXPECT_EQ(ListaTitulo().at(i).chave, "VALOR");
        } else {
            EXPECT_EQ(ListaTitulo().at(i).entrada->TipoDoCampoJSON(), T::tpString);
        }
    }
    EXPECT_EQ(money, 1u);
}

TEST(BankSlipFieldMap, KeyedListsCarryOnlyTheirType)
{
    expectAt(ListaTipoImpressao(), {1, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao",
                                    T::tpInteger});
    expectAt(ListaCedente(), {1, "CedenteRazaoSocial", "", "", T::tpString});
    expectAt(ListaCedente(), {11, "CedenteEmail", "", "", T::tpString});
    expectAt(ListaConta(), {8, "ContaCodigoEmpresa", "", "", T::tpString});
    expectAt(ListaConta(), {9, "ContaValidacaoAtiva", "", "", T::tpBoolean});
    expectAt(ListaConta(), {10, "ContaImpressaoAtualizada", "", "", T::tpBoolean});
    expectAt(ListaConvenio(), {6, "ConvenioReiniciarDiariamente", "", "", T::tpBoolean});
    expectAt(ListaConvenio(), {7, "ConvenioNumeroRemessa", "", "", T::tpString});
    expectAt(ListaConvenio(), {9, "Conta", "", "", T::tpInteger});
    expectAt(ListaConvenio(), {10, "ConvenioDensidaDeRemessa", "", "", T::tpInteger});
    expectAt(ListaConvenio(), {15, "ConvenioNossoNumeroBanco", "", "", T::tpBoolean});
}

TEST(BankSlipFieldMap, FindByKey)
{
    ASSERT_NE(ListaTitulo().find("CEP"), nullptr);
    EXPECT_EQ(ListaTitulo().find("CEP")->NomeColunaAPI(), "SacadoEnderecoCep");
    EXPECT_EQ(ListaTitulo().find("NAO_EXISTE"), nullptr);
    ASSERT_NE(ListaConvenio().find("ConvenioApiSecret"), nullptr);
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
