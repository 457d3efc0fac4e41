// The copy dialog on the real database with a local integration API: the blocks and the
// product post in one transaction, sequence and range codes, the refusals, the first product
// only, the blocked copy, the refused post, and the statements a large copy sends.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/sql_trace.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/pg_session.h"
#include "tests/support/webhook_setup.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/controls/NumEdit.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "supplies/U_Copiar_Materiais.h"
#include "supplies/U_Motivo_Bloqueio.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <iostream>
#include <optional>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

const QString Success = QStringLiteral("Operação concluída com sucesso! \nNovo Material cadastrado.");

class CopyTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        // The webhook client logs on with the host's parameters.
        webhook.emplace(*host.module().Database1);
        clearIntegrations(observer.db());
        observer.exec("DELETE FROM mavren_ven.cota_venda");
        observer.exec("INSERT INTO mavren_ven.cota_venda VALUES (1, 'Cota de teste')");
        observer.exec("SELECT setval('mavren_mat.sq_codigo_material', 100000, false)");
    }

    void TearDown() override
    {
        dialog.reset();
        SuppliesTest::TearDown();
        webhook.reset();
    }

    std::optional<WebhookEnvironment> webhook;

    // Material 1000 with two products (500 first, then 501) and rows of every block: `rows` of
    // each kind that can have many.
    void originWithRows(int rows = 2)
    {
        insertMaterials(observer, 1000, 1, QStringLiteral("M"), QStringLiteral("ORIGEM "));
        observer.exec("UPDATE mavren_mat.material SET codigo_barra = '789000', observacao = 'nota' "
                      "WHERE codigo_material = 1000");
        // Every column of the rows that a copy takes over holds a value, so that a column left out
        // of a copy shows.
        observer.exec("INSERT INTO mavren_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, "
                      "descricao) VALUES (71, 1, 'RUA A') ON CONFLICT DO NOTHING");
        observer.exec("UPDATE mavren_mat.estoque SET id_endereco_almoxarifado = 71, ativo = 1, estoque_minimo = 3, "
                      "estoque_maximo = 9, codigo_identificacao = 1, xyz = 'Y' WHERE codigo_material = 1000");
        observer.exec(
            "INSERT INTO mavren_mat.unidade_equivalente VALUES (1, 1000, 'KG', 2, 'M'), (2, 1000, 'UN', 1, 'D')");
        observer.exec("INSERT INTO mavren_mat.observacao_material VALUES (1, 1000, timestamp '2024-01-02 00:00:00', "
                      "'ADMIN', 'primeira')");
        observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, "
                      "codigo_barra, aliquota_icms) VALUES (500, 777, 1000, 'PRIMEIRO', '111', 12)");
        observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, "
                      "codigo_barra) VALUES (501, 778, 1000, 'SEGUNDO', '222')");
        for (const char* sql :
             {"INSERT INTO mavren_ven.composicao (sequencial_composicao, sequencial_produto, quantidade, "
              "sequencial_produto_filho, codigo_almoxarifado, baixa_estoque, bonificado, percentual_financeiro, "
              "percentual_peso) SELECT n, 500, n, 501, 1, 'S', 'N', n + 10, n + 20 FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.composicao_rastreabilidade SELECT n, 500, 501 FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.grupo_produto SELECT n, 500, 501 FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.produto_pcp SELECT n, 500, 1, 'PCP ' || n, 'MIN' FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.composicao_certificado SELECT n, 500, 'CERT', 1, 2 FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.tabela_nutricional SELECT n, 500, 'NUT ' || n, '1g', '2%', n "
              "FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.produto_similar_pallet SELECT n, 500, 501 FROM generate_series(1, :1) n",
              "INSERT INTO mavren_ven.cota_venda_produto SELECT n, 500, 1 FROM generate_series(1, :1) n"})
            observer.exec(sql, {double(rows)});
        observer.exec("INSERT INTO mavren_ven.composicao (sequencial_composicao, sequencial_produto, quantidade) "
                      "VALUES (100000, 501, 9)");
    }

    TF_Copiar_Materiais* open(const QString& kind = QStringLiteral("Material"))
    {
        dialog = std::make_unique<TF_Copiar_Materiais>(nullptr, kind);
        EXPECT_TRUE(showActive(dialog.get()));
        return dialog.get();
    }

    // Types the origin and leaves the field with Tab, as the user does.
    void typeOrigin(double codigo)
    {
        // Offscreen, nothing gives the dialog back the activation after a message box.
        EXPECT_TRUE(showActive(dialog.get()));
        dialog->edt_CodigoOrigem->setFocus();
        dialog->edt_CodigoOrigem->selectAll();
        QTest::keyClicks(dialog->edt_CodigoOrigem, QString::number(qint64(codigo)));
        QTest::keyClick(dialog->edt_CodigoOrigem, Qt::Key_Tab);
    }

    void copy() { dialog->SpeedButton2->click(); }

    int count(const QString& sql) { return observer.rows(sql).value(0).toInt(); }

    // Rows of every copied table that belong to item `codigo` (through its products).
    QStringList copiedCounts(int codigo)
    {
        const QString c = QString::number(codigo);
        const QString produto = "(SELECT sequencial_produto FROM mavren_ven.produto WHERE codigo_material = " + c + ")";
        QStringList out;
        out << observer.rows("SELECT count(*) FROM mavren_mat.material WHERE codigo_material = " + c)
            << observer.rows("SELECT count(*) FROM mavren_mat.unidade_equivalente WHERE codigo_material = " + c)
            << observer.rows("SELECT count(*) FROM mavren_mat.estoque WHERE codigo_material = " + c)
            << observer.rows("SELECT count(*) FROM mavren_mat.observacao_material WHERE codigo_material = " + c)
            << observer.rows("SELECT count(*) FROM mavren_ven.produto WHERE codigo_material = " + c);
        for (const char* table :
             {"composicao", "composicao_rastreabilidade", "grupo_produto", "produto_pcp", "composicao_certificado",
              "tabela_nutricional", "produto_similar_pallet", "cota_venda_produto"})
            out << observer.rows(QStringLiteral("SELECT count(*) FROM mavren_ven.%1 WHERE sequencial_produto IN ")
                                     .arg(QString::fromLatin1(table))
                                 + produto);
        return out;
    }

    // The rows of every copied block that belong to item `codigo` (its first product's, for the
    // product's blocks), each with all its columns but the keys that a copy gives anew, in order.
    QStringList copiedRows(int codigo)
    {
        const QString c = QString::number(codigo);
        const QString material = "codigo_material = " + c;
        const QString produto = "sequencial_produto = (SELECT min(sequencial_produto) FROM mavren_ven.produto "
                                "WHERE codigo_material = "
            + c + ")";
        const struct {
            const char* table;
            QStringList keys;
            const QString& owner;
        } blocks[] = {
            {"mavren_mat.unidade_equivalente", {"id_unidade_equivalente", "codigo_material"}, material},
            {"mavren_mat.estoque", {"codigo_material"}, material},
            {"mavren_mat.observacao_material", {"id_observacao_material", "codigo_material"}, material},
            {"mavren_ven.composicao", {"sequencial_composicao", "sequencial_produto"}, produto},
            {"mavren_ven.composicao_rastreabilidade", {"id_composicao_rastreabilidade", "sequencial_produto"}, produto},
            {"mavren_ven.grupo_produto", {"id_grupo_produto", "sequencial_produto"}, produto},
            {"mavren_ven.produto_pcp", {"id_produto_pcp", "sequencial_produto"}, produto},
            {"mavren_ven.composicao_certificado", {"id_composicao_certificado", "sequencial_produto"}, produto},
            {"mavren_ven.tabela_nutricional", {"id_tabela_nutricional", "sequencial_produto"}, produto},
            {"mavren_ven.produto_similar_pallet", {"id_produto_similar_pallet", "sequencial_produto"}, produto},
            {"mavren_ven.cota_venda_produto", {"id_cota_venda_produto", "sequencial_produto"}, produto},
        };
        QStringList out;
        for (const auto& b : blocks) {
            QString row = QStringLiteral("to_jsonb(t)");
            for (const QString& key : b.keys)
                row += " - '" + key + "'";
            for (const QString& line : observer.rows("SELECT " + row + " FROM " + QString::fromLatin1(b.table)
                                                     + " t WHERE " + b.owner + " ORDER BY 1"))
                out << QString::fromLatin1(b.table) + ' ' + line;
        }
        return out;
    }

    std::unique_ptr<TF_Copiar_Materiais> dialog;
};

// Sequence mode: the exit draws the next free code (a used one is skipped), OK copies every
// block and posts the new material while its rows are still uncommitted, then commits; the
// dialog stays open and the next exit draws another code.
TEST_F(CopyTest, SequenceCopyRunsEveryBlockAndThePostInOneTransaction)
{
    originWithRows();
    insertMaterials(observer, 100000, 1, QStringLiteral("M"), QStringLiteral("OCUPADO "));
    HttpTestServer server;
    std::atomic<int> visibleDuringPost{-1};
    server.setHandler([&](const RecordedRequest&) {
        // Another connection, on the server's thread, outside every session of the test.
        mavren::db::Database other;
        other.setSession(nullptr);
        other.setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
        other.open();
        visibleDuringPost = int(rows(other,
                                     "SELECT count(*) FROM mavren_mat.material "
                                     "WHERE codigo_material = 100001")
                                    .value(0)
                                    .toInt());
        other.rollback();
        return TestReply{};
    });
    configureProductsApi(observer.db(), server.baseUrl());

    open();
    typeOrigin(1000);
    EXPECT_EQ(dialog->txt_DescricaoOrigem->text(), QStringLiteral("ORIGEM 1000"));
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 100001) << "100000 is taken";
    EXPECT_EQ(dialog->vSQ_Material, 100001);
    typeOrigin(1000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 100001) << "kept until a copy";

    ModalHelper modals;
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());

    EXPECT_EQ(visibleDuringPost, 0) << "the post runs inside the copy's transaction";
    ASSERT_EQ(server.requestCount(), 1u);
    const std::string body = server.requests().front().body;
    EXPECT_NE(body.find("\"id_integracao\":100001"), std::string::npos) << body;
    EXPECT_NE(body.find("\"operacao\":\"insert\""), std::string::npos) << body;

    EXPECT_EQ(copiedCounts(100001), (QStringList{"1", "2", "1", "1", "1", "2", "2", "2", "2", "2", "2", "2", "2"}));
    EXPECT_EQ(copiedRows(100001), copiedRows(1000)) << "each copied row holds the origin's values";
    EXPECT_TRUE(copiedRows(100001).contains(
        R"(mavren_mat.unidade_equivalente {"fator_conversao": 2.000000, "codigo_unidade_medida": "KG", )"
        R"("metodo_conversao_unidade": "M"})"))
        << copiedRows(100001).join('\n').toStdString();
    EXPECT_EQ(observer.rows("SELECT nome, codigo_barra, observacao, situacao FROM mavren_mat.material "
                            "WHERE codigo_material = 100001"),
              QStringList{"ORIGEM 1000:789000:nota:D"});
    // Only the first product, with the new code as product code and barcode.
    EXPECT_EQ(observer.rows("SELECT codigo_produto, codigo_barra, descricao, aliquota_icms FROM mavren_ven.produto "
                            "WHERE codigo_material = 100001"),
              QStringList{"100001:100001:PRIMEIRO:12"});
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_ven.produto WHERE codigo_material = 1000"), QStringList{"2"});

    EXPECT_TRUE(dialog->isVisible()) << "stays open for another copy";
    EXPECT_TRUE(dialog->geraNumero);
    typeOrigin(1000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 100002);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Range mode: every exit gives one more than the highest code of the range. The range is
// checked on the code the origin's exit drew when OK is pressed with the focus still there.
TEST_F(CopyTest, RangeCodeIsDrawnByTheExitThatOkRunsAndCheckedThen)
{
    Config config;
    config.faixaAtivar = 1;
    config.suprimentoIni = 1000;
    config.suprimentoFim = 1003;
    setConfig(observer, config);
    originWithRows();
    insertMaterials(observer, 1001, 1);
    open();
    dialog->edt_CodigoOrigem->setFocus();
    QTest::keyClicks(dialog->edt_CodigoOrigem, QStringLiteral("1000"));
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 0);
    ModalHelper modals;
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(copiedCounts(1002).value(0), "1");

    typeOrigin(1000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 1003);
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());

    // The range is full: the drawn code lies outside it.
    typeOrigin(1000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 1004);
    modals.messageBox(QStringLiteral("ATENÇÃO: Não é permitido gravar este Suprimento! O Código: 1004 está fora da "
                                     "faixa permitida 1000 a 1003. Verifique nos Parâmetros de Suprimentos."));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(copiedCounts(1004).value(0), "0");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CopyTest, TypedCodeAlreadyUsedIsRefusedAndNothingIsWritten)
{
    originWithRows();
    insertMaterials(observer, 1001, 1);
    open();
    typeOrigin(1000);
    dialog->edt_NovoCodigo->setFocus();
    dialog->edt_NovoCodigo->selectAll();
    QTest::keyClicks(dialog->edt_NovoCodigo, QStringLiteral("1001"));
    copy();
    EXPECT_EQ(errors, QStringList{"Código digitado já existe."});
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.unidade_equivalente WHERE codigo_material = 1001"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM mavren_ven.produto"), 2);
}

TEST_F(CopyTest, OriginMissingOrNotGivenIsRefused)
{
    originWithRows();
    open();
    ModalHelper modals;
    modals.next()
        .title(QStringLiteral(".:: Informação ::."))
        .text(QStringLiteral("Material não cadastrado."))
        .click(QStringLiteral("OK"));
    typeOrigin(4242);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(dialog->edt_CodigoOrigem->value(), 0);
    modals.next()
        .title(QStringLiteral(".:: Adivertência ::."))
        .text(QStringLiteral("Operação não realizada!\nCadastro de origem deve ser informado."))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.material"), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The origin's name is shown whole beside its code.
TEST_F(CopyTest, OriginNameIsShownWhole)
{
    const QString name = QStringLiteral("CAIXA DE PAPELÃO ONDULADO 10X15CM MARCA B");
    insertMaterials(observer, 1000, 1);
    observer.exec("UPDATE mavren_mat.material SET nome = :1 WHERE codigo_material = 1000", {name});
    open();
    typeOrigin(1000);
    QLabel* label = dialog->txt_DescricaoOrigem;
    EXPECT_EQ(label->text(), name);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(name));
    EXPECT_LE(label->mapTo(dialog.get(), QPoint(label->width(), 0)).x(), dialog->width());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The user copies only what the list shows him: items of the families and groups granted to
// him for maintenance. The search offers no other origin, and a typed one is refused as one
// that does not exist, in sequence and in range mode, also when named by its product's code.
TEST_F(CopyTest, OriginOutsideTheUsersGrantsIsNeitherOfferedNorCopied)
{
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = app.adopt(new TF_PesquisaGlobal5(&app));
    originWithRows();
    insertMaterials(observer, 2000, 1, QStringLiteral("M"), QStringLiteral("ALHEIO "), 2); // family 2: not granted
    observer.exec("INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao) "
                  "VALUES (600, 888, 2000, 'ALHEIO')");
    open();
    QStringList offered;
    ModalHelper modals;
    modals.next().is<TF_PesquisaGlobal5>().call([&](QWidget*) {
        mavren::db::Query* q = F_PesquisaGlobal5->Query;
        for (q->first(); !q->eof(); q->next())
            offered << q->field(0).asString();
        F_PesquisaGlobal5->B_Cancela->click();
    });
    dialog->b_CodigoOrigem->click();
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(offered, QStringList{"1000"});

    modals.next()
        .title(QStringLiteral(".:: Informação ::."))
        .text(QStringLiteral("Material não cadastrado."))
        .click(QStringLiteral("OK"));
    typeOrigin(2000);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(dialog->edt_CodigoOrigem->value(), 0);

    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    for (double origem : {2000.0, 888.0}) {
        SCOPED_TRACE(origem);
        typeOrigin(origem);
        modals.next()
            .title(QStringLiteral(".:: Informação ::."))
            .text(QStringLiteral("O código de origem informado não é Material válido."))
            .click(QStringLiteral("OK"));
        copy();
        EXPECT_TRUE(modals.waitUntilDone());
    }
    EXPECT_EQ(observer.rows("SELECT codigo_material FROM mavren_mat.material ORDER BY 1"),
              (QStringList{"1000", "2000"}));

    // A granted origin is still copied.
    typeOrigin(1000);
    modals.next().text(Success).click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material NOT IN (1000, 2000)"),
              QStringList{"ORIGEM 1000"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Ranges on (the exit lets any origin through): an origin known only as a product code
// counts as valid but has no material to copy. It is refused and rolled back, and not posted.
TEST_F(CopyTest, OriginThatIsOnlyAProductCodeIsRefusedAndRolledBack)
{
    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    originWithRows();
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    open();
    typeOrigin(777);
    ModalHelper modals;
    modals.next()
        .title(QStringLiteral(".:: Erro ::."))
        .text(QStringLiteral("Problemas ao Copiar Material\nNão há Material com o código de origem 777: o código "
                             "informado é de um produto."))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(copiedCounts(1001).value(0), "0");
    EXPECT_EQ(count("SELECT count(*) FROM mavren_ven.produto"), 2);
    EXPECT_FALSE(host.db().inTransaction());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Services are never posted: neither a copy in the services dialog nor a service origin that
// the materials dialog copies.
TEST_F(CopyTest, ServiceCopiesAreNeverPosted)
{
    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    insertMaterials(observer, 900000, 1, QStringLiteral("S"), QStringLiteral("SERVIÇO "));
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());

    open(QStringLiteral("Serviço"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Copiar Serviço"));
    typeOrigin(900000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 900001);
    ModalHelper modals;
    modals.messageBox(QStringLiteral("Operação concluída com sucesso! \nNovo Serviço cadastrado."));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());

    open();
    typeOrigin(900000);
    EXPECT_EQ(dialog->edt_NovoCodigo->value(), 1000) << "the material range's first code";
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());

    EXPECT_EQ(observer.rows("SELECT codigo_material, tipo_material FROM mavren_mat.material ORDER BY 1"),
              (QStringList{"1000:S", "900000:S", "900001:S"}));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CopyTest, BlockedOriginGivesABlockedCopy)
{
    originWithRows();
    observer.exec("INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1) "
                  "ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren_mat.historico_bloqueio_material VALUES "
                  "(1, 1000, timestamp '2024-05-01 10:00:00', 'Fora de linha', 'B', 'ADMIN', 1)");
    open();
    typeOrigin(1000);
    ModalHelper modals;
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(observer.rows("SELECT situacao FROM mavren_mat.material WHERE codigo_material = 100000"),
              QStringList{"B"});
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.historico_bloqueio_material WHERE codigo_material = 100000"), 0)
        << "the history is not copied";
}

// A block still pending in the session when a copy fails is undone with the copy's rollback:
// once the copy's error is answered, the list shows the item unblocked again and says so.
TEST_F(CopyTest, ABlockPendingWhenACopyFailsIsUndoneAndTheListSaysSo)
{
    originWithRows();
    observer.exec("INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1) "
                  "ON CONFLICT DO NOTHING");
    showList();
    ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1000));
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("1"))
        .click(QStringLiteral("B_OK"));
    list->b_bloquear->click();
    ASSERT_TRUE(modals.waitUntilDone());
    ASSERT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));

    HttpTestServer server;
    server.setReply(TestReply{500, R"({"status":"ERRO","message":"produto recusado"})"});
    configureProductsApi(observer.db(), server.baseUrl());
    open();
    typeOrigin(1000);
    modals.next()
        .title(QStringLiteral(".:: Erro ::."))
        .textMatches(QRegularExpression(QStringLiteral("^Problemas ao Copiar Material\n"),
                                        QRegularExpression::DotMatchesEverythingOption))
        .click(QStringLiteral("OK"));
    modals.next()
        .title(QStringLiteral(".:: Advertência ::."))
        .text(QStringLiteral("Atenção! O bloqueio do item 1000 ainda não estava gravado e foi desfeito com a "
                             "transação cancelada. A lista foi atualizada; repita a operação se necessário."))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.historico_bloqueio_material WHERE codigo_material = 1000"), 0);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 1000);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("D"));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("&Bloquear"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A refused post rolls every block back; the exchange's log row, written by the client's own
// connection, stays. The dialog stays open and the next copy goes through.
TEST_F(CopyTest, RefusedPostRollsTheCopyBackAndTheLogRowStays)
{
    originWithRows();
    HttpTestServer server;
    server.setReply(TestReply{500, R"({"status":"ERRO","message":"produto recusado"})"});
    configureProductsApi(observer.db(), server.baseUrl());
    open();
    typeOrigin(1000);
    ModalHelper modals;
    modals.next()
        .title(QStringLiteral(".:: Erro ::."))
        .textMatches(QRegularExpression(QStringLiteral("^Problemas ao Copiar Material\nErro ao comunicar com o "
                                                       "WebHooks \n.+"),
                                        QRegularExpression::DotMatchesEverythingOption))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(copiedCounts(100000), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.integracao_log WHERE chave = '100000'"), 1);
    EXPECT_TRUE(dialog->isVisible());

    server.setReply(TestReply{});
    modals.messageBox(Success);
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(copiedCounts(100000).value(0), "1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The API takes the copy's document, then the host's connection is lost before the copy
// commits: nothing is copied, the message says that the document was delivered and the copy
// undone, and the log row tells it apart from a concluded post.
TEST_F(CopyTest, DeliveredPostWhoseCopyIsUndoneIsToldApart)
{
    originWithRows();
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    open();
    typeOrigin(1000);
    const int hostPid = host.connection().backendPid();
    server.setHandler([hostPid](const RecordedRequest&) {
        terminateBackend(hostPid);
        return TestReply{};
    });
    ModalHelper modals;
    modals.next()
        .title(QStringLiteral(".:: Erro ::."))
        .textMatches(QRegularExpression(QStringLiteral("^Problemas ao Copiar Material\nO documento foi entregue à API "
                                                       "de integração, mas a gravação no ERP foi desfeita\\. A conexão "
                                                       "com o banco de dados foi perdida\\..+"),
                                        QRegularExpression::DotMatchesEverythingOption))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(copiedCounts(100000).value(0), "0");
    EXPECT_EQ(observer.rows("SELECT situacao || '|' || resolve_integracao FROM mavren_mat.integracao_log "
                            "WHERE chave = '100000'"),
              QStringList{QStringLiteral("Integração Entregue, Gravação Desfeita|1")});
}

// Hundreds of storage, composition and nutrition rows: one INSERT ... SELECT per block.
TEST_F(CopyTest, LargeCopySendsOneStatementPerBlock)
{
    constexpr int Rows = 400;
    observer.exec("INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
                  "SELECT n, 'A' || n, 1 FROM generate_series(10, 9 + :1) n ON CONFLICT DO NOTHING",
                  {double(Rows)});
    originWithRows(Rows);
    observer.exec("INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado) "
                  "SELECT 1000, n FROM generate_series(10, 9 + :1) n",
                  {double(Rows)});
    open();
    typeOrigin(1000);
    ModalHelper modals;
    modals.messageBox(Success);
    SqlTrace trace;
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    const QStringList statements = trace.statements();
    const auto inserts = std::count_if(statements.begin(), statements.end(), [](const QString& s) {
        return s.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive);
    });
    std::cout << "[ statements ] copy of " << Rows << " rows per child table: " << statements.size() << " statements, "
              << inserts << " of them INSERT ... SELECT" << std::endl;
    RecordProperty("statements", int(statements.size()));
    EXPECT_EQ(inserts, 13) << statements.join('\n').toStdString();
    EXPECT_LT(statements.size(), 30) << statements.join('\n').toStdString();
    const QString n = QString::number(Rows);
    EXPECT_EQ(copiedCounts(100000),
              (QStringList{"1", "2", QString::number(Rows + 1), "1", "1", n, n, n, n, n, n, n, n}));
}

} // namespace

namespace {

// The copy's statements give up on another user's lock after the installation's lock time-out.
class CopyLockTest : public CopyTest {
protected:
    static void SetUpTestSuite()
    {
        CopyTest::SetUpTestSuite();
        qputenv("MAVREN_LOCK_TIMEOUT", "1");
    }
    static void TearDownTestSuite() { qunsetenv("MAVREN_LOCK_TIMEOUT"); }
};

// Another session holds a table that the copy writes: the copy is refused in the user's words,
// not the server's English, and nothing of it stays.
TEST_F(CopyLockTest, AnotherUsersLockIsToldInTheUsersWordsAndNothingIsCopied)
{
    originWithRows();
    PgSession other = PgSession::superuser();
    other.script("BEGIN; LOCK TABLE mavren_mat.unidade_equivalente IN EXCLUSIVE MODE");
    open();
    typeOrigin(1000);
    ModalHelper modals;
    modals.next()
        .title(QStringLiteral(".:: Erro ::."))
        .text(QStringLiteral("Problemas ao Copiar Material\nO registro está em uso por outro usuário. Tente novamente "
                             "em instantes."))
        .click(QStringLiteral("OK"));
    copy();
    EXPECT_TRUE(modals.waitUntilDone());
    other.script("ROLLBACK");
    EXPECT_EQ(count("SELECT count(*) FROM mavren_mat.material WHERE codigo_material = 100000"), 0);
}

} // namespace
