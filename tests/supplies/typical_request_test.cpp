// The typical request of the supplies register, end to end through Ex_F_Suprimentos with real
// widgets, the private database and a local integration API: the list, "Novo" with its code,
// the tabs, the saves with their validation, stock row, supplier links and product posts
// answered "OK" and logged, the commits, and the new row in the list.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/webhook_setup.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

class TypicalRequestTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        // The webhook client logs on with the host's parameters.
        webhook.emplace(*host.module().Database1);
        observer.exec("INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social) VALUES "
                      "(1, 'FORNECEDOR UM'), (2, 'FORNECEDOR DOIS') ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.grupo_fornecedor VALUES (1, 1, 1), (1, 1, 2) ON CONFLICT DO NOTHING");
        // Family 1 has every default its editor requires, so that leaving the family field opens
        // nothing on the way.
        observer.exec("INSERT INTO mavren_mat.marca VALUES (1, 'GENÉRICA') ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES "
                      "(1, '01', 'Embalagens') ON CONFLICT DO NOTHING");
        observer.exec(
            "UPDATE mavren_mat.familia SET codigo_identificacao = 1, codigo_marca = 1, "
            "codigo_unidade_medida = 'UN', codigo_almoxarifado = 1, id_tipo_item_efd = 8, "
            "sequencial_linha = 1, sequencial_grupo_icms = 1, especie_volume = 'CAIXA' WHERE codigo_familia = 1");
        clearIntegrations(observer.db());
        configureProductsApi(observer.db(), server.baseUrl());
        observer.exec("SELECT setval('mavren_mat.sq_codigo_material', 100000, false)");
        insertMaterials(observer, 1000, 3);
    }

    void TearDown() override
    {
        SuppliesTest::TearDown();
        webhook.reset();
    }

    std::optional<WebhookEnvironment> webhook;

    // Types over the field and leaves it with Tab.
    static void enter(QLineEdit* edit, const QString& text)
    {
        typeInto(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    HttpTestServer server;
};

TEST_F(TypicalRequestTest, NewMaterialFromTheListIsSavedPostedLoggedAndListed)
{
    QStringList afterPurchaseTab, listed;
    QString codigo;
    ModalHelper modals;
    modals.next()
        .is<TF_Suprimentos>()
        .check([](QWidget* w) {
            auto* l = static_cast<TF_Suprimentos*>(w);
            return l->Q_Material->recordCount() == 3 ? QString() : QStringLiteral("first page not open");
        })
        .call([](QWidget* w) { static_cast<TF_Suprimentos*>(w)->B_Novo->click(); });
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget* w) {
        auto* e = static_cast<TF_SuprimentosDetalhe*>(w);
        codigo = e->MainTable->fieldByName("CODIGO_MATERIAL").asString();
        enter(e->DBEditDesc, QStringLiteral("LUVA NITRÍLICA"));
        enter(e->DBEdit4, QStringLiteral("1"));
        enter(e->DBEdit5, QStringLiteral("1"));
        enter(e->DBEdit11, QStringLiteral("UN"));
        enter(e->DBEdit19, QStringLiteral("1,2"));
        enter(e->DBEdit20, QStringLiteral("1"));
        enter(e->DBEdit10, QStringLiteral("4819"));
        e->PageControl1->setCurrentWidget(e->TabSheet3);
        enter(e->DBEdit13, QStringLiteral("1"));
        e->PageControl1->setCurrentWidget(e->TabSheet9);
        enter(e->DBEdit25, QStringLiteral("07"));
        // Entering "Compra" saves the new material (no default unit needed yet) and posts it.
        e->PageControl1->setCurrentWidget(e->TabSheet5);
        afterPurchaseTab << observer.rows(
            "SELECT codigo_material, nome FROM mavren_mat.material WHERE codigo_material >= 100000")
                         << observer.rows("SELECT codigo_fornecedor FROM mavren_mat.material_fornecedor ORDER BY 1")
                         << QString::number(server.requestCount());
        // The conversion dialog adds the default unit (its own save, committed).
        observer.exec("INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
                      "fator_conversao, unidade_default) VALUES (:1, 'UN', 1, 1)",
                      {codigo.toDouble()});
        enter(e->DBEditDesc, QStringLiteral("LUVA NITRÍLICA AZUL"));
        e->B_Grava->click();
    });
    modals.next().is<TF_Suprimentos>().again().call([&](QWidget* w) {
        auto* l = static_cast<TF_Suprimentos*>(w);
        for (int row = 0; row < l->Q_Material->recordCount(); ++row)
            listed << l->Q_Material->displayTextAt(row, l->Q_Material->fieldIndex("CODIGO_MATERIAL")) + ":"
                    + l->Q_Material->displayTextAt(row, l->Q_Material->fieldIndex("NOME"));
        l->B_Sair->click();
    });
    Ex_F_Suprimentos(nullptr, true);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    ASSERT_EQ(codigo, QStringLiteral("100000"));
    EXPECT_EQ(afterPurchaseTab, (QStringList{"100000:LUVA NITRÍLICA", "1", "2", "1"}));
    EXPECT_EQ(observer.rows("SELECT nome, codigo_familia, codigo_grupo, codigo_almoxarifado, id_classificacao_fiscal "
                            "FROM mavren_mat.material WHERE codigo_material = 100000"),
              QStringList{"LUVA NITRÍLICA AZUL:1:1:1:1"});
    EXPECT_EQ(observer.rows("SELECT codigo_almoxarifado, codigo_unidade_medida FROM mavren_mat.estoque "
                            "WHERE codigo_material = 100000"),
              QStringList{"1:UN"});
    EXPECT_EQ(observer.rows("SELECT codigo_fornecedor, codigo_material_fornecedor FROM mavren_mat.material_fornecedor "
                            "ORDER BY 1"),
              (QStringList{"1:100000", "2:100000"}));
    // The insert at the first save, the change of name at the second, both answered "OK".
    ASSERT_EQ(server.requestCount(), 2u);
    const auto requests = server.requests();
    EXPECT_NE(requests[0].body.find(R"("operacao":"insert")"), std::string::npos) << requests[0].body;
    EXPECT_NE(requests[1].body.find(R"("operacao":"update")"), std::string::npos) << requests[1].body;
    EXPECT_NE(requests[0].body.find("LUVA NITR"), std::string::npos) << requests[0].body;
    EXPECT_NE(requests[1].body.find("LUVA NITR\xc3\x8d"
                                    "LICA AZUL"),
              std::string::npos)
        << requests[1].body;
    EXPECT_NE(requests[0].body, requests[1].body);
    EXPECT_EQ(observer.rows("SELECT chave, identificador FROM mavren_mat.integracao_log ORDER BY id_integracao_log"),
              (QStringList{"100000:INCLUSÃO", "100000:ALTERAÇÃO"}));
    EXPECT_TRUE(listed.contains(QStringLiteral("100000:LUVA NITRÍLICA AZUL"))) << listed.join(' ').toStdString();
}

} // namespace
