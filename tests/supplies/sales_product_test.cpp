// The sales product of a material on the editor's billing tab: the billing switch that starts a
// product row with its defaults and writes nothing more, the command that generates and then
// updates it, the insert-only columns, the copy to the material's products in other units, the
// fiscal class a material must have, and a failure part-way that leaves no product behind.
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "supplies/sales_product.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// The warning the generate button shows while the line or the ICMS group is missing; its trailing
// space is part of the box text the helper matches.
const QString Preencha = QStringLiteral("Preencha a \"Linha\" e o \"Grupo de ICMS\" ");

class SalesProductTest : public SuppliesTest {
protected:
    static void SetUpTestSuite()
    {
        SuppliesTest::SetUpTestSuite();
        bases::Observer observer;
        // ON CONFLICT DO NOTHING lets these inserts run again on a database that already holds
        // them.
        observer.exec("INSERT INTO mavren_ven.linha VALUES (1, '01', 'Embalagens') ON CONFLICT DO NOTHING");
        observer.exec(
            "INSERT INTO mavren_ven.grupo_icms VALUES (2, 20, 'Transferência isenta') ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_fis.situacao_tributaria VALUES ('040', 'Isenta'), ('000', 'Tributada') "
                      "ON CONFLICT DO NOTHING");
        observer.exec(
            "UPDATE mavren_mat.familia SET sequencial_linha = 1, tipo_produto = 'M' WHERE codigo_familia = 1");
    }

    void SetUp() override
    {
        SuppliesTest::SetUp();
        // Parameter rows and the refusing trigger of FailureSettingTheParametersLeavesNoProduct
        // are cleared before each test, so `parameters()` counts only this test's rows and a
        // failed run's trigger does not carry over.
        observer.exec("DELETE FROM mavren_ven.parametro_produto");
        observer.exec("DROP TRIGGER IF EXISTS recusa ON mavren_ven.parametro_produto");
        insertMaterials(observer, 1000, 1);
        observer.exec(
            "UPDATE mavren_mat.material SET codigo_ex_ipi = '01', forma_compra = 'PC' WHERE codigo_material = 1000");
        // Every save of the material needs its default conversion unit.
        observer.exec("INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
                      "fator_conversao, unidade_default) VALUES (1000, 'UN', 1, 1)");
        showList();
        // Taken after `showList()`, since the editor belongs to the list that call builds.
        sales = editor()->salesProduct;
    }

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    // Opens the editor on material 1000 on its billing tab, runs `steps` there and closes it;
    // `boxes` are the message boxes the steps open, in order.
    void onBillingTab(const std::function<void()>& steps, const QStringList& boxes = {},
                      const std::function<void(ModalHelper&)>& more = {})
    {
        // An ASSERT in a void helper returns from it at once, so with material 1000 missing no
        // editor is opened.
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1000.0));
        ModalHelper modals;
        // The editor is the first modal expected; its step runs `steps` on the billing tab and
        // then leaves through B_Sair.
        ModalHelper::Step& step = modals.next().is<TF_SuprimentosDetalhe>();
        step.call([this, steps](QWidget*) {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet7);
            // An exception from `steps` becomes a test failure instead of escaping, so B_Sair is
            // still clicked and the modal still closes.
            try {
                steps();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            editor()->B_Sair->click();
        });
        // Message boxes are expected after the editor step, in the order the steps open them.
        for (const QString& box : boxes)
            modals.messageBox(box);
        if (more)
            more(modals);
        // "U" opens the located row for change; the steps queued above run against the editor this
        // call shows.
        editor()->Tipo_Operacao = QStringLiteral("U");
        editor()->AlteraRegistro(list->Q_Material);
        // Fails when any queued step or box was not reached.
        EXPECT_TRUE(modals.allDone());
    }

    // Each product row as its columns joined by colons, e.g. "1000:1000:1:1:000: :M:1:PRODUTO
    // NOVO:1", ordered by sequencial_produto.
    QStringList products()
    {
        return observer.rows("SELECT codigo_material, codigo_produto, sequencial_linha, sequencial_grupo_icms, "
                             "codigo_situacao_tributaria, especie_volume, tipo, quantidade_caixa, descricao, "
                             "id_classificacao_fiscal FROM mavren_ven.produto ORDER BY sequencial_produto");
    }
    // The count of parameter rows as text, "1" after one generate.
    QString parameters() { return observer.rows("SELECT count(*) FROM mavren_ven.parametro_produto").value(0); }

    SalesProduct* sales = nullptr;
};

TEST_F(SalesProductTest, TickingTheBoxStartsTheProductRowAndWritesNoProduct)
{
    QStringList seen;
    onBillingTab([&] {
        // Ticking starts a product row in the dataset; the checks below read its defaults before
        // anything is saved.
        editor()->DBCheckBoxFaturamento->click();
        Query& p = *sales->Q_Produto;
        seen << (p.state() == Query::State::Insert ? "insert" : "not inserting")
             << p.fieldByName("CODIGO_LINHA").asString() + ":" + p.fieldByName("DESCRICAO_LINHA").asString() + ":"
                + p.fieldByName("SEQUENCIAL_LINHA").asString()
             << p.fieldByName("codigo_situacao_tributaria").asString()
             << p.fieldByName("sequencial_grupo_icms").asString() + ":" + p.fieldByName("CODIGO_GRUPO_ICMS").asString()
             << "[" + p.fieldByName("especie_volume").asString() + "]" << p.fieldByName("codigo_produto").asString()
             << p.fieldByName("tipo").asString() << p.fieldByName("quantidade_maxima_pecas").asString()
             << sales->SpeedButton7->text() + ":" + (sales->SpeedButton7->isEnabled() ? "on" : "off");
    });
    // "1:" is group sequence 1 with no ICMS group code yet, "[ ]" a single-space volume species,
    // and the product code is the material's own 1000.
    EXPECT_EQ(seen,
              (QStringList{"insert", "01:Embalagens:1", "000", "1:", "[ ]", "1000", "M", "99", "Gerar Produto:on"}));
    // No product is written although the material's flag is saved on leaving.
    EXPECT_TRUE(products().isEmpty());
    EXPECT_EQ(observer.rows("SELECT habilita_faturamento FROM mavren_mat.material").value(0), "1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SalesProductTest, GeneratesThenUpdatesTheProductWithItsParameters)
{
    QStringList afterWarning;
    onBillingTab(
        [&] {
            editor()->DBCheckBoxFaturamento->click();
            // The first click has no ICMS group, shows `Preencha` and must write no product.
            sales->SpeedButton7->click(); // no ICMS group yet
            afterWarning = products();
            // With DBEdit39 filled the second click generates the product and its parameters.
            typeInto(sales->DBEdit39, QStringLiteral("10"));
            sales->SpeedButton7->click();
            // The update writes what the modify writes and leaves the insert-only columns.
            sales->Q_Produto->fieldByName("DESCRICAO").setValue(QStringLiteral("PRODUTO NOVO"));
            sales->Q_Produto->fieldByName("CODIGO_EX_IPI").setValue(QStringLiteral("99"));
            sales->Q_Produto->fieldByName("FORMA_COMPRA").setValue(QStringLiteral("DI"));
            sales->SpeedButton7->click();
        },
        {Preencha, QStringLiteral("Produto gerado! "), QStringLiteral("Produto atualizado! ")});
    EXPECT_TRUE(afterWarning.isEmpty());
    EXPECT_EQ(products(), (QStringList{"1000:1000:1:1:000: :M:1:PRODUTO NOVO:1"}));
    // situacao, usuario_aprovacao and aliquota_icms start at 0 and principal at 1 when the product
    // is generated.
    EXPECT_EQ(observer.rows("SELECT codigo_ex_ipi, forma_compra, situacao, usuario_aprovacao, aliquota_icms, "
                            "principal FROM mavren_ven.produto"),
              (QStringList{"01:PC:0:0:0:1"}));
    // Generate and update together leave exactly one parameter row.
    EXPECT_EQ(parameters(), "1");
    EXPECT_EQ(sales->SpeedButton7->text(), QStringLiteral("Atualizar Produto"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SalesProductTest, MaterialWithoutFiscalClassCannotGenerateAServiceCan)
{
    // EFD type 07 needs no NCM, so the material itself saves without a fiscal class.
    observer.exec("UPDATE mavren_mat.material SET id_classificacao_fiscal = NULL, habilita_faturamento = 1, "
                  "id_tipo_item_efd = 8");
    // Reloads the list so it sees the row changed above.
    list->AtualizaLista();
    onBillingTab(
        [&] {
            typeInto(sales->DBEdit39, QStringLiteral("10"));
            typeInto(sales->DBEdit35, QStringLiteral("01"));
            sales->SpeedButton7->click();
        },
        {},
        [](ModalHelper& m) {
            // The fiscal-class warning is its own modal after the editor, with its title and text
            // checked.
            m.next()
                .title(QStringLiteral(".:: Advertência ::."))
                .text(QStringLiteral("É obrigatório informar o campo \"Classificação Fiscal\" na aba \"Geral\"!"))
                .click(QStringLiteral("OK"));
        });
    EXPECT_TRUE(products().isEmpty());

    // The same material as a service with unit 'SV'; RadioButton3 switches the list to services
    // before it reloads.
    observer.exec("UPDATE mavren_mat.material SET tipo_material = 'S', codigo_unidade_medida = 'SV'");
    list->RadioButton3->click();
    list->AtualizaLista();
    onBillingTab(
        [&] {
            typeInto(sales->DBEdit39, QStringLiteral("10"));
            typeInto(sales->DBEdit35, QStringLiteral("01"));
            sales->SpeedButton7->click();
        },
        {QStringLiteral("Produto gerado! ")});
    // The service generates its product without a fiscal class.
    EXPECT_EQ(products().size(), 1);
}

// The product in the material's own unit passes its values to the products in other units
// only with one item a box.
TEST_F(SalesProductTest, CopiesToTheOtherProductsOnlyWithOneItemABox)
{
    // Box quantity 1 copies to the other products and 2 does not; the loop runs both on a fresh
    // product table.
    for (const double caixa : {1.0, 2.0}) {
        SCOPED_TRACE(caixa);
        observer.exec("DELETE FROM mavren_ven.produto");
        observer.exec("UPDATE mavren_mat.material SET habilita_faturamento = 1");
        // Product 1 takes the loop's box quantity; product 2, in KG with 10 a box, starts with its
        // own weight 1, group 1 and species 'SC'.
        observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_material, codigo_produto, "
                      "codigo_unidade_medida, quantidade_caixa, sequencial_linha, sequencial_grupo_icms, peso_bruto, "
                      "especie_volume) VALUES (1, 1000, 1000, 'UN', :1, 1, 1, 1, 'CX'), "
                      "(2, 1000, 1001, 'KG', 10, 1, 1, 1, 'SC')",
                      {caixa});
        list->AtualizaLista();
        onBillingTab(
            [&] {
                // Only product 1 is edited: weight 7.5 and ICMS group sequence 2.
                sales->Q_Produto->edit();
                sales->Q_Produto->fieldByName("PESO_BRUTO").setValue(7.5);
                sales->Q_Produto->fieldByName("SEQUENCIAL_GRUPO_ICMS").setValue(2.0);
                sales->SpeedButton7->click();
            },
            {QStringLiteral("Produto atualizado! ")});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // With 1 a box product 2 takes 7,5, group 2, species CX and fiscal class 1 from product 1;
        // with 2 it keeps "1:1:SC" and no class.
        EXPECT_EQ(observer.rows("SELECT sequencial_produto, peso_bruto, sequencial_grupo_icms, especie_volume, "
                                "id_classificacao_fiscal FROM mavren_ven.produto ORDER BY 1"),
                  caixa == 1.0 ? (QStringList{"1:7,5:2:CX:1", "2:7,5:2:CX:1"})
                               : (QStringList{"1:7,5:2:CX:1", "2:1:1:SC:"}));
    }
}

// The parameters fail to be set up: the product written just before goes with them, the
// material's own save stays, and once the server accepts them a second try generates both.
TEST_F(SalesProductTest, FailureSettingTheParametersLeavesNoProduct)
{
    // The trigger raises on every insert into the parameter table, so the first generate fails
    // after the product itself has been written.
    observer.exec("CREATE OR REPLACE FUNCTION mavren_ven.recusa_parametro() RETURNS trigger LANGUAGE plpgsql AS "
                  "'BEGIN RAISE EXCEPTION ''parâmetros recusados''; END'");
    observer.exec("CREATE TRIGGER recusa BEFORE INSERT ON mavren_ven.parametro_produto FOR EACH ROW "
                  "EXECUTE FUNCTION mavren_ven.recusa_parametro()");
    QStringList between;
    onBillingTab(
        [&] {
            editor()->DBCheckBoxFaturamento->click();
            typeInto(sales->DBEdit39, QStringLiteral("10"));
            sales->SpeedButton7->click();
            // Read while the trigger still stands: the product written before the failure must be
            // gone.
            between = products();
            // Dropped within the test so the second click succeeds; SetUp drops it again in any
            // case.
            observer.exec("DROP TRIGGER recusa ON mavren_ven.parametro_produto");
            // The failed row is gone from the dataset too: the user fills the product in again.
            typeInto(sales->DBEdit35, QStringLiteral("01"));
            typeInto(sales->DBEdit39, QStringLiteral("10"));
            sales->SpeedButton7->click();
        },
        {QStringLiteral("Produto gerado! ")});
    EXPECT_TRUE(between.isEmpty()) << between.join(' ').toStdString();
    // The failed generate reports one error, carrying the server's message.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("parâmetros recusados"))) << errors.first().toStdString();
    EXPECT_EQ(observer.rows("SELECT habilita_faturamento FROM mavren_mat.material").value(0), "1");
    // Only the second try's product and parameters remain.
    EXPECT_EQ(products().size(), 1);
    EXPECT_EQ(parameters(), "1");
}

TEST_F(SalesProductTest, UntickingTheBoxDeletesTheProductAtOnce)
{
    // A material already billed, with one product, so the editor opens in update mode.
    observer.exec("UPDATE mavren_mat.material SET habilita_faturamento = 1");
    observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_material, codigo_produto, "
                  "codigo_unidade_medida) VALUES (1, 1000, 1000, 'UN')");
    list->AtualizaLista();
    QString caption;
    onBillingTab([&] {
        // "Atualizar Produto" shows the editor found the existing product.
        caption = sales->SpeedButton7->text();
        editor()->DBCheckBoxFaturamento->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Atualizar Produto"));
    // Unticking deletes the product without any other click, and the material's flag is saved as
    // 0.
    EXPECT_TRUE(products().isEmpty());
    EXPECT_EQ(observer.rows("SELECT habilita_faturamento FROM mavren_mat.material").value(0), "0");
}

} // namespace
