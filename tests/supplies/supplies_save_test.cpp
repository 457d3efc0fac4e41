// What a save of the material editor writes through the list's handlers, in the save's one
// transaction: the sales-product mirror, the row, the default stock row; a failing commit hook,
// a code another session took meanwhile, and the delete with its stock row.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/pg_session.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"

#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// 70 characters, several of them accented: the billing text keeps the first 60.
const QString LongName = QStringLiteral("AÇÚCAR CRISTAL ESPECIAL PARA INDÚSTRIA DE EMBUTIDOS E DEFUMADOS - SACO");

class SuppliesSaveTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        ASSERT_EQ(LongName.size(), 70);
    }

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    // The list shown on its materials, its editor working on the list's rows as it does when
    // the entry points show it.
    void openList()
    {
        showList();
        editor()->MainTable = list->Q_Material;
    }

    void editRow(double codigo, const QVariantMap& fields)
    {
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), codigo));
        list->Q_Material->edit();
        setFields(fields);
    }

    void newMaterial(const QVariantMap& fields)
    {
        list->Q_Material->insert();
        QVariantMap material = newMaterialFields();
        material.insert(QStringLiteral("HABILITA_FATURAMENTO"), 1);
        setFields(material);
        setFields(fields);
    }

    // Two products of material 1000 (enabled for invoicing) and one of material 1001.
    void insertProducts()
    {
        observer.exec("UPDATE mavren_mat.material SET habilita_faturamento = 1 WHERE codigo_material IN (1000, 1001)");
        observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, "
                      "descricao_faturamento) VALUES (1, 91000, 1000, 'ANTIGO', 'ANTIGO'), "
                      "(2, 92000, 1000, 'ANTIGO', 'ANTIGO'), (3, 91001, 1001, 'OUTRO', 'OUTRO')");
    }

    QStringList products()
    {
        return observer.rows("SELECT sequencial_produto, descricao, descricao_faturamento FROM mavren_ven.produto "
                             "ORDER BY sequencial_produto");
    }

    QStringList stockRows()
    {
        return observer.rows("SELECT codigo_material, codigo_almoxarifado FROM mavren_mat.estoque "
                             "ORDER BY codigo_material, codigo_almoxarifado");
    }
};

// --- the sales-product mirror

TEST_F(SuppliesSaveTest, NameChangeRenamesEveryProductOfTheMaterialAndCutsTheBillingText)
{
    insertMaterials(observer, 1000, 2);
    insertProducts();
    openList();
    editRow(1000, {{"NOME", LongName}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"PESO_LIQUIDO", 2.5}});
    editor()->Grava();
    const QString first60 = LongName.left(60);
    EXPECT_EQ(products(),
              (QStringList{"1:" + LongName + ":" + first60, "2:" + LongName + ":" + first60, "3:OUTRO:OUTRO"}));
    EXPECT_EQ(first60.size(), 60);
    EXPECT_EQ(observer.rows("SELECT codigo_unidade_medida || '/' || peso_liquido || '/' || codigo_identificacao "
                            "FROM mavren_ven.produto WHERE sequencial_produto = 1"),
              QStringList{"KG/2,5/1"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SuppliesSaveTest, ChangesThatKeepTheNameLeaveTheProducts)
{
    insertMaterials(observer, 1000, 2);
    insertProducts();
    openList();
    editRow(1000, {{"PESO_BRUTO", 7}, {"CODIGO_UNIDADE_MEDIDA", "KG"}});
    editor()->Grava();
    EXPECT_EQ(products(), (QStringList{"1:ANTIGO:ANTIGO", "2:ANTIGO:ANTIGO", "3:OUTRO:OUTRO"}));
    EXPECT_EQ(observer.rows("SELECT peso_bruto FROM mavren_mat.material WHERE codigo_material = 1000"),
              QStringList{"7"});

    // Not enabled for invoicing: its products do not follow, whatever changes.
    observer.exec("UPDATE mavren_mat.material SET habilita_faturamento = 0 WHERE codigo_material = 1001");
    list->MudaQueries();
    editRow(1001, {{"NOME", "NOVO NOME"}});
    editor()->Grava();
    EXPECT_EQ(products().last(), QStringLiteral("3:OUTRO:OUTRO"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- the default stock row

TEST_F(SuppliesSaveTest, DefaultStockRowIsCreatedOnceAndANewStoreroomAddsOne)
{
    openList();
    newMaterial({{"CODIGO_IDENTIFICACAO", QVariant()}});
    editor()->Grava();
    const QString codigo = list->Q_Material->fieldByName("CODIGO_MATERIAL").asString();
    EXPECT_EQ(stockRows(), QStringList{codigo + ":1"});
    EXPECT_EQ(observer.rows("SELECT codigo_unidade_medida || '/' || codigo_identificacao || '/' || "
                            "coalesce(xyz, '-') FROM mavren_mat.estoque"),
              QStringList{"UN/0/X"})
        << "a material without identification gets 0";

    list->Q_Material->edit();
    setFields({{"NOME", "MATERIAL NOVO RENOMEADO"}});
    editor()->Grava();
    EXPECT_EQ(stockRows(), QStringList{codigo + ":1"});

    list->Q_Material->edit();
    setFields({{"CODIGO_ALMOXARIFADO", 2}});
    editor()->Grava();
    EXPECT_EQ(stockRows(), (QStringList{codigo + ":1", codigo + ":2"}));
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"MATERIAL NOVO RENOMEADO"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- a failing commit hook

// Everything the handlers wrote goes back with the save; saving again writes the new row with
// the insert statement.
TEST_F(SuppliesSaveTest, FailingCommitHookLeavesNothingAndTheNextSaveInserts)
{
    insertMaterials(observer, 1000, 2);
    insertProducts();
    openList();
    int failures = 1;
    editor()->OnCommit = [&](std::uint8_t) {
        if (failures-- > 0)
            throw std::runtime_error("webhook recusado");
    };

    editRow(1000, {{"NOME", LongName}});
    EXPECT_THROW(editor()->Grava(), std::runtime_error);
    EXPECT_EQ(products(), (QStringList{"1:ANTIGO:ANTIGO", "2:ANTIGO:ANTIGO", "3:OUTRO:OUTRO"}));
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1000"),
              QStringList{"ITEM 1000"});
    EXPECT_EQ(list->Q_Material->state(), Query::State::Edit);
    editor()->Cancela();

    // A new material, with products waiting under its code.
    failures = 1;
    newMaterial({});
    const QString codigo = list->Q_Material->fieldByName("CODIGO_MATERIAL").asString();
    observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_material, descricao) VALUES (4, :1, 'X')",
                  {codigo.toDouble()});
    EXPECT_THROW(editor()->Grava(), std::runtime_error);
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material WHERE codigo_material = " + codigo),
              QStringList{"0"});
    EXPECT_EQ(stockRows(), (QStringList{"1000:1", "1001:1"}));
    EXPECT_EQ(observer.rows("SELECT descricao FROM mavren_ven.produto WHERE sequencial_produto = 4"), QStringList{"X"});
    EXPECT_NE(list->Q_Material->state(), Query::State::Browse);

    editor()->Grava();
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = " + codigo),
              QStringList{"MATERIAL NOVO"});
    EXPECT_EQ(stockRows(), (QStringList{"1000:1", "1001:1", codigo + ":1"}));
    EXPECT_EQ(observer.rows("SELECT descricao FROM mavren_ven.produto WHERE sequencial_produto = 4"),
              QStringList{"MATERIAL NOVO"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- a range code another session took

// Two users draw the same range code (it is read, not reserved). The first to save keeps it;
// the second save is refused with the duplicate-code message and writes nothing, and the user
// can save again under another code.
TEST_F(SuppliesSaveTest, SecondSaveOfTheSameRangeCodeIsRefusedAndWritesNothing)
{
    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    insertMaterials(observer, 1000, 41);
    openList();
    newMaterial({});
    EXPECT_EQ(list->Q_Material->fieldByName("CODIGO_MATERIAL").asString(), QStringLiteral("1041"));

    // The other user, on a connection of their own, draws the same code and saves first.
    DbSession other(TestDatabase::loginConninfo(), QStringLiteral("Outro"));
    other.prepareHostSession();
    const QVariant drawn = other.value(
        " select max(p.CODIGO_MATERIAL)+1 as CODIGO_MATERIAL from MAVREN_MAT.V_MATERIAL p "
        "  where p.CODIGO_MATERIAL <= (select a.FAIXA_NUMERICA_SUPRIMENTO_FIM from mavren.config_mavren a) "
        "    and p.CODIGO_MATERIAL >= (select a.FAIXA_NUMERICA_SUPRIMENTO_INI from mavren.config_mavren a) ");
    ASSERT_EQ(drawn, QVariant(1041.0));
    other.run("INSERT INTO mavren_mat.material (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo) "
              "VALUES (1041, 'M', 'DO OUTRO USUÁRIO', 1, 1)");
    other.run("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_material, descricao) "
              "VALUES (7, 1041, 'PRODUTO DO OUTRO')");
    other.commit();

    ModalHelper modals;
    modals.messageBox(QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"));
    EXPECT_THROW(editor()->Grava(), mavren::Abort);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1041"),
              QStringList{"DO OUTRO USUÁRIO"});
    EXPECT_EQ(observer.rows("SELECT descricao FROM mavren_ven.produto"), QStringList{"PRODUTO DO OUTRO"});
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.estoque WHERE codigo_material = 1041"), QStringList{"0"});
    EXPECT_EQ(list->Q_Material->state(), Query::State::Edit);

    setFields({{"CODIGO_MATERIAL", 1042}});
    editor()->Grava();
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1042"),
              QStringList{"MATERIAL NOVO"});
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.estoque WHERE codigo_material = 1042"), QStringList{"1"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- delete

class DeleteTest : public SuppliesSaveTest {
protected:
    void deleteRow(double codigo)
    {
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), codigo));
        ModalHelper modals;
        modals.next().is<QMessageBox>().text(QStringLiteral("Deseja excluir registro?")).click(QStringLiteral("Sim"));
        QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
        EXPECT_TRUE(modals.waitUntilDone());
    }

    // What the user reads for the error that reached the error dialog.
    QString userText(const QString& error)
    {
        return rows(host.db(),
                    QStringLiteral("SELECT mavren.pkg_erro.mensagem_erro('%1') FROM DUAL")
                        .arg(QString(error).replace(u'\'', QStringLiteral("''"))))
            .value(0);
    }
};

TEST_F(DeleteTest, DeleteRemovesTheMaterialWithItsStockRow)
{
    insertMaterials(observer, 1000, 2);
    openList();
    deleteRow(1000);
    EXPECT_EQ(observer.rows("SELECT codigo_material FROM mavren_mat.material"), QStringList{"1001"});
    EXPECT_EQ(stockRows(), QStringList{"1001:1"});
    EXPECT_EQ(listedCodes(), QStringList{"1001"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Only the first stock row goes; the one left holds the material, and the delete is refused
// with a readable message, nothing deleted.
TEST_F(DeleteTest, StockRowsInTwoStoreroomsKeepTheMaterial)
{
    insertMaterials(observer, 1000, 1);
    observer.exec("INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida) "
                  "VALUES (1000, 2, 'UN')");
    openList();
    deleteRow(1000);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().contains(QStringLiteral("current transaction is aborted")))
        << errors.first().toStdString();
    EXPECT_EQ(
        userText(errors.first()),
        QStringLiteral("O registro não pode ser excluído ou alterado: há registros que dependem dele em estoque."));
    EXPECT_EQ(stockRows(), (QStringList{"1000:1", "1000:2"}));
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material"), QStringList{"1"});
}

// A stock row that cannot be deleted is passed over without a message: the failed statement
// undoes only itself, and the material's own delete then reports what holds it, never a broken
// transaction.
TEST_F(DeleteTest, StockRowThatCannotBeDeletedIsPassedOverAndTheTransactionGoesOn)
{
    insertMaterials(observer, 1000, 2);
    PgSession::superuser().script(
        "CREATE OR REPLACE FUNCTION mavren_mat.t_estoque_preso() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN IF OLD.codigo_material = 1001 THEN RAISE EXCEPTION 'estoque preso'; END IF; RETURN OLD; END $$;"
        "DROP TRIGGER IF EXISTS t_estoque_preso ON mavren_mat.estoque;"
        "CREATE TRIGGER t_estoque_preso BEFORE DELETE ON mavren_mat.estoque FOR EACH ROW "
        "EXECUTE FUNCTION mavren_mat.t_estoque_preso();");
    openList();
    deleteRow(1001);
    PgSession::superuser().script("DROP TRIGGER t_estoque_preso ON mavren_mat.estoque;");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().contains(QStringLiteral("estoque preso"))) << "the stock row's failure is silent";
    EXPECT_FALSE(errors.first().contains(QStringLiteral("current transaction is aborted")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("estoque_material_fk"))) << errors.first().toStdString();
    EXPECT_EQ(stockRows(), (QStringList{"1000:1", "1001:1"}));
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material"), QStringList{"2"});

    // The session is sound: the next delete works.
    errors.clear();
    deleteRow(1000);
    EXPECT_EQ(observer.rows("SELECT codigo_material FROM mavren_mat.material"), QStringList{"1001"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
