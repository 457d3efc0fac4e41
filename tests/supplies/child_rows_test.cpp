// The defaults and before-post checks of the rows the material editor's row dialogs edit:
// conversions, suppliers, storage rows, equivalent units and observations.
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QMessageBox>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// Tests the defaults that the material editor's child queries fill on insert and the checks that
// refuse their posts; each test reopens one child query for material 1000 and inserts a row into
// it. The suite setup seeds suppliers, a second company with its own warehouse, the login user's
// link to company 1 and three addresses of warehouse 2. Each test's setup adds material 1000 with
// a 'F-1' link to supplier 1, shows the list and hands its located query to the editor. post()
// queues an optional expected message box, posts, and turns an Abort into "abort", so each refusal
// is checked by its text and by the abort.
class ChildRowsTest : public SuppliesTest {
protected:
    static void SetUpTestSuite()
    {
        SuppliesTest::SetUpTestSuite();
        bases::Observer observer;
        observer.exec(
            "INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (1, 'UM'), (2, 'DOIS') "
            "ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Alheia') "
                      "ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES "
                      "(3, 'Alheio', 2) ON CONFLICT DO NOTHING");
        // Links the login user to company 1 only, so warehouse 3, which belongs to company 2,
        // counts as not permitted in the storage test.
        observer.exec("INSERT INTO mavren.usuario_empresa VALUES (:1, 1) ON CONFLICT DO NOTHING", {loginUser()});
        // Three addresses of warehouse 2 whose last column is 1, 0 and NULL; the storage test
        // refuses 'RUA B' and accepts the other two.
        observer.exec("INSERT INTO mavren_mat.endereco_almoxarifado VALUES (1, 2, 'RUA A', 1), (2, 2, 'RUA B', 0), "
                      "(3, 2, 'RUA C', NULL) ON CONFLICT DO NOTHING");
    }

    void SetUp() override
    {
        SuppliesTest::SetUp();
        insertMaterials(observer, 1000, 1);
        // Sets 'Y' on every material, so the storage row's XYZ default can be seen to come from
        // the material.
        observer.exec("UPDATE mavren_mat.material SET xyz = 'Y'");
        // The existing link that the supplier test repeats to trigger the duplicate refusal.
        observer.exec("INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
                      "codigo_material, codigo_material_fornecedor) VALUES (1, 1, 1000, 'F-1')");
        showList();
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1000.0));
        // Gives the editor the list's query, already positioned on material 1000 by the locate
        // above.
        editor()->MainTable = list->Q_Material;
    }

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    // Each child query names its material parameter differently, so the caller passes the name;
    // the query is closed first so the new value takes effect on open.
    Query& opened(Query* q, const char* param)
    {
        q->close();
        q->paramByName(QLatin1String(param)).setAsFloat(1000);
        q->open();
        return *q;
    }

    // The post's refusal text, empty when it went through.
    QString post(Query& q, const QString& box = {})
    {
        ModalHelper modals;
        if (!box.isEmpty())
            modals.next().is<QMessageBox>().text(box).click(QStringLiteral("OK"));
        QString result;
        try {
            q.post();
        } catch (const mavren::Abort&) {
            result = QStringLiteral("abort");
        }
        EXPECT_TRUE(modals.waitUntilDone());
        return result;
    }
};

TEST_F(ChildRowsTest, ConversionNeedsAFactorAboveZero)
{
    Query& q = opened(editor()->Q_Conversao_Unidade, "CODIGO_MATERIAL");
    q.insert();
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asString(), "1000");
    EXPECT_EQ(q.fieldByName("UNIDADE_DEFAULT").asString(), "0");
    q.fieldByName("UNIDADE_MEDIDA_CONVERSAO").setValue(QStringLiteral("KG"));
    const QString refused = QStringLiteral("Atenção! O Fator de Conversão tem que ser maior que zero");
    // Null, zero and negative factors are each refused. The row stays in insert, so the next value
    // can be tried on the same row.
    for (const QVariant& factor : {QVariant(), QVariant(0.0), QVariant(-2.0)}) {
        q.fieldByName("FATOR_CONVERSAO").setValue(factor);
        EXPECT_EQ(post(q, refused), QStringLiteral("abort")) << factor.toString().toStdString();
        EXPECT_EQ(q.state(), Query::State::Insert);
    }
    q.fieldByName("FATOR_CONVERSAO").setValue(2.5);
    q.fieldByName("UNIDADE_DEFAULT").setValue(1.0);
    EXPECT_EQ(post(q), QString());
    // Posting with UNIDADE_DEFAULT 1 makes DESCRICAO_DEFAULT read "Sim"; the insert started it at
    // 0.
    EXPECT_EQ(q.fieldByName("DESCRICAO_DEFAULT").asString(), QStringLiteral("Sim"));
}

TEST_F(ChildRowsTest, SupplierMayHoldTheMaterialOnceUnderEachItemCode)
{
    Query& q = opened(editor()->Q_Fornecimento, "codigo_material");
    q.insert();
    EXPECT_GE(q.fieldByName("SEQUENCIAL_MATERIAL_FORNECEDOR").asFloat(), 1000);
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asString(), "1000");
    // The supplier's item code starts as the material's own code, "1000".
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL_FORNECEDOR").asString(), "1000");
    q.fieldByName("CODIGO_FORNECEDOR").setValue(1.0);
    q.fieldByName("CODIGO_MATERIAL_FORNECEDOR").setValue(QStringLiteral("F-1"));
    EXPECT_EQ(post(q,
                   QStringLiteral("Atenção! Este material já está cadastrado para este fornecedor! Por favor, "
                                  "verifique!")),
              QStringLiteral("abort"));
    // With the same supplier and material, only the repeated 'F-1' code was refused; a new code
    // posts.
    q.fieldByName("CODIGO_MATERIAL_FORNECEDOR").setValue(QStringLiteral("F-2"));
    EXPECT_EQ(post(q), QString());
}

TEST_F(ChildRowsTest, StorageRowNeedsAPermittedWarehouseAndAnActiveAddress)
{
    Query& q = opened(editor()->Q_Enderecamento, "MATERIAL");
    q.insert();
    EXPECT_EQ(q.fieldByName("CODIGO_MATERIAL").asString() + "/" + q.fieldByName("ESTOQUE_MINIMO").asString() + "/"
                  + q.fieldByName("ESTOQUE_MAXIMO").asString() + "/" + q.fieldByName("ATIVO").asString() + "/"
                  + q.fieldByName("CODIGO_IDENTIFICACAO").asString() + "/" + q.fieldByName("XYZ").asString(),
              QStringLiteral("1000/0/0/1/1/Y"));
    q.fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(QStringLiteral("UN"));
    const QString noWarehouse = QStringLiteral("ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !");
    for (const double warehouse : {77.0, 3.0}) { // missing; of a company the user may not use
        q.fieldByName("CODIGO_ALMOXARIFADO").setValue(warehouse);
        EXPECT_EQ(post(q, noWarehouse), QStringLiteral("abort")) << warehouse;
    }
    q.fieldByName("CODIGO_ALMOXARIFADO").setValue(2.0);
    q.fieldByName("ENDERECAMENTO").setValue(QStringLiteral("RUA B"));
    EXPECT_EQ(post(q, QStringLiteral("ATENÇÃO: Endereçamento RUA B, não está ativo no Sistema. Por favor verifique!")),
              QStringLiteral("abort"));
    // Each case gives an address and the id the posted row should take. 'RUA A' and 'RUA C' take
    // their ids 1 and 3, while 'RUA Z', unknown to warehouse 2, still posts, with an empty id.
    // Only a known address like 'RUA B' is refused.
    const struct {
        const char* address;
        const char* id;
    } cases[] = {{"RUA A", "1"}, {"RUA C", "3"}, {"RUA Z", ""}};
    for (const auto& c : cases) {
        // After the first successful post the query is in browse, so each later case edits the row
        // again.
        if (q.state() == Query::State::Browse)
            q.edit();
        q.fieldByName("ENDERECAMENTO").setValue(QString::fromLatin1(c.address));
        EXPECT_EQ(post(q), QString()) << c.address;
        EXPECT_EQ(q.fieldByName("ID_ENDERECO_ALMOXARIFADO").asString(), QLatin1String(c.id)) << c.address;
    }
}

TEST_F(ChildRowsTest, EquivalentUnitAndObservationTakeTheirKeysAndTheMaterial)
{
    Query& e = opened(editor()->Q_Unidade_Equivalente, "CODIGO_MATERIAL");
    e.insert();
    EXPECT_GE(e.fieldByName("ID_UNIDADE_EQUIVALENTE").asFloat(), 1000);
    EXPECT_EQ(e.fieldByName("CODIGO_MATERIAL").asString() + "/" + e.fieldByName("FATOR_CONVERSAO").asString() + "/"
                  + e.fieldByName("METODO_CONVERSAO_UNIDADE").asString(),
              QStringLiteral("1000/0/E"));
    // Cancel discards the inserted row, so nothing is posted for either query.
    e.cancel();
    Query& o = opened(editor()->Q_Observacao_Material, "CODIGO_MATERIAL");
    o.insert();
    EXPECT_GE(o.fieldByName("ID_OBSERVACAO_MATERIAL").asFloat(), 1000);
    EXPECT_EQ(o.fieldByName("CODIGO_MATERIAL").asString(), "1000");
    o.cancel();
}

} // namespace
