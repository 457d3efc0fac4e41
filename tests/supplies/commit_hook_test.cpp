// What a save of the material editor does inside its transaction through its commit hook: the
// suppliers of the family and group linked once, the default conversion unit required outside
// the editor's own saves, and the product document posted to a local integration API for a new
// material and for changes of its main data, never for a service; a failed post rolls the whole
// save back, keeps its log rows and leaves the row pending for the next save.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/pg_session.h"
#include "tests/support/sql_trace.h"
#include "tests/support/webhook_setup.h"

#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"

#include <QMessageBox>

#include <nlohmann/json.hpp>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

const QString SemPadrao = QStringLiteral("É necessário ter uma unidade conversão marcada como default !");

// What a posted product document says it is: "insert" or "update".
std::string operationOf(const std::string& body)
{
    const auto document = nlohmann::ordered_json::parse(body, nullptr, false);
    return document.is_object() && document.contains("operacao") && document["operacao"].is_string()
        ? document["operacao"].get<std::string>()
        : "(no operacao in " + body + ")";
}

class CommitHookTest : public SuppliesTest {
protected:
    static void SetUpTestSuite()
    {
        SuppliesTest::SetUpTestSuite();
        bases::Observer observer;
        observer.exec("INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social) VALUES "
                      "(1, 'FORNECEDOR UM'), (2, 'FORNECEDOR DOIS'), (3, 'FORNECEDOR TRÊS'), (4, 'FORNECEDOR QUATRO') "
                      "ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.grupo VALUES (1, 3, 'GRUPO NOVO', 1) ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, manutencao) "
                      "VALUES (:1, 1, 3, 1) ON CONFLICT DO NOTHING",
                      {loginUser()});
        observer.exec("INSERT INTO mavren_mat.grupo_fornecedor VALUES (1, 1, 1), (1, 1, 2), (1, 1, 3), (1, 3, 4) "
                      "ON CONFLICT DO NOTHING");
    }

    void SetUp() override
    {
        SuppliesTest::SetUp();
        // The webhook client logs on with the host's parameters.
        webhook.emplace(*host.module().Database1);
        clearIntegrations(observer.db());
        showList();
        // The hook as the editor's show installs it.
        editor()->MainTable = list->Q_Material;
        editor()->OnCommit = [e = editor()](std::uint8_t operacao) { e->CommitSuprimento(operacao); };
    }

    void TearDown() override
    {
        SuppliesTest::TearDown();
        webhook.reset();
    }

    std::optional<WebhookEnvironment> webhook;

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    void defaultUnit(int codigo)
    {
        observer.exec("INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
                      "fator_conversao, unidade_default) VALUES (:1, 'UN', 1, 1)",
                      {double(codigo)});
    }

    // A new material as the editor inserts it, "I" and "S" set as the list sets them.
    void newMaterial(const QString& tipo = QStringLiteral("M"))
    {
        editor()->Tipo_Operacao = QStringLiteral("I");
        list->Q_Material->insert();
        QVariantMap fields = newMaterialFields();
        fields.insert(QStringLiteral("TIPO_MATERIAL"), tipo);
        fields.insert(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), tipo == u"S" ? "SV" : "UN");
        setFields(fields);
    }

    void edit(double codigo, const QVariantMap& fields)
    {
        editor()->Tipo_Operacao = QStringLiteral("U");
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), codigo));
        list->Q_Material->edit();
        setFields(fields);
    }

    // The save's error text, empty when it went through.
    QString save()
    {
        try {
            editor()->Grava();
            return {};
        } catch (const mavren::Abort&) {
            return QStringLiteral("abort");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    QString codigo() { return list->Q_Material->fieldByName("CODIGO_MATERIAL").asString(); }
    QStringList links(const QString& material)
    {
        return observer.rows("SELECT codigo_fornecedor, descricao, codigo_unidade_medida, codigo_material_fornecedor "
                             "FROM mavren_mat.material_fornecedor WHERE codigo_material = "
                             + material + " ORDER BY 1");
    }
};

TEST_F(CommitHookTest, SuppliersOfTheFamilyAndGroupAreLinkedOnTheFirstSaveOnly)
{
    newMaterial();
    editor()->Tag = 1; // the purchase tab's save: no default unit yet
    EXPECT_EQ(save(), QString());
    editor()->Tag = 0;
    const QString material = codigo();
    EXPECT_EQ(links(material),
              (QStringList{"1:MATERIAL NOVO:UN:" + material, "2:MATERIAL NOVO:UN:" + material,
                           "3:MATERIAL NOVO:UN:" + material}));
    EXPECT_EQ(editor()->Q_Fornecimento->recordCount(), 3) << "the grid is read again";
    EXPECT_FALSE(editor()->DBEdit1->isEnabled()) << "the code is locked after the first save";

    defaultUnit(material.toInt());
    list->Q_Material->edit();
    setFields({{"CODIGO_GRUPO", 3}});
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(links(material).size(), 3) << "a material with links gets no more";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CommitHookTest, DefaultConversionUnitIsRequiredOutsideTheEditorsOwnSaves)
{
    insertMaterials(observer, 1000, 1);
    list->AtualizaLista();
    edit(1000, {{"NOME", "RENOMEADO"}});
    // First without any conversion, then with conversions of which none is marked, as every
    // new one starts: a conversion row is no default unit.
    for (const bool withConversions : {false, true}) {
        SCOPED_TRACE(withConversions ? "conversions, none the default" : "no conversion");
        if (withConversions)
            observer.exec("INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
                          "fator_conversao, unidade_default) VALUES (1000, 'UN', 1, 0), (1000, 'KG', 2, 0)");
        ModalHelper modals;
        modals.next().is<QMessageBox>().text(SemPadrao).click(QStringLiteral("OK"));
        EXPECT_EQ(save(), QStringLiteral("abort"));
        EXPECT_TRUE(modals.waitUntilDone());
        EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"ITEM 1000"});
        EXPECT_TRUE(links("1000").isEmpty()) << "the links of the failed save are rolled back too";
        EXPECT_EQ(list->Q_Material->state(), mavren::db::Query::State::Edit);
    }

    editor()->Tag = 1;
    EXPECT_EQ(save(), QString());
    editor()->Tag = 0;
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"RENOMEADO"});

    observer.exec("UPDATE mavren_mat.conversao_unidade SET unidade_default = 1 "
                  "WHERE codigo_material = 1000 AND unidade_medida_conversao = 'KG'");
    list->Q_Material->edit();
    setFields({{"NOME", "COM PADRÃO"}});
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"COM PADRÃO"});
}

// Main data changes post "U"; other changes post nothing.
TEST_F(CommitHookTest, ChangesOfTheMainDataPostTheProduct)
{
    insertMaterials(observer, 1000, 1);
    defaultUnit(1000);
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    list->AtualizaLista();
    const struct {
        const char* field;
        QVariant value;
        bool posts;
    } cases[] = {
        {"PESO_BRUTO", 5, false},         {"NOME", "OUTRO NOME", true},          {"CODIGO_GRUPO", 3, true},
        {"CODIGO_ALMOXARIFADO", 2, true}, {"CODIGO_UNIDADE_MEDIDA", "KG", true},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        edit(1000, {{c.field, c.value}});
        EXPECT_EQ(save(), QString());
        expected += c.posts ? 1 : 0;
        ASSERT_EQ(server.requestCount(), expected);
        if (c.posts) {
            const std::string body = server.requests().back().body;
            EXPECT_NE(body.find(R"("id_integracao":1000)"), std::string::npos) << body;
            EXPECT_EQ(operationOf(body), "update");
            EXPECT_EQ(editor()->EnviaWebHooks, QStringLiteral("N"));
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// What one save of a name change sends, its frame included: each setting read once (the
// configuration row, the integration resource in the host's session), the supplier links read
// once, the log row's id drawn by its own insert, and no more commands than the save needs.
TEST_F(CommitHookTest, SaveOfANameChangeReadsEachSettingOnce)
{
    insertMaterials(observer, 1000, 1);
    defaultUnit(1000);
    observer.exec("INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
                  "codigo_material, descricao) VALUES (900, 1, 1000, 'ITEM 1000')");
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    list->AtualizaLista();
    // The first post logs the client's session on; the save after it is what every save sends.
    edit(1000, {{"NOME", "PRIMEIRO NOME"}});
    ASSERT_EQ(save(), QString());
    edit(1000, {{"NOME", "NOME NOVO"}});
    mavren::test::SqlTrace trace(true);
    ASSERT_EQ(save(), QString());
    const QStringList sent = trace.statements();
    const auto count = [&](const QString& part) {
        return std::count_if(sent.begin(), sent.end(),
                             [&](const QString& s) { return s.contains(part, Qt::CaseInsensitive); });
    };
    const QString all = sent.join(QStringLiteral("\n---\n"));
    EXPECT_EQ(count(QStringLiteral("FROM MAVREN.CONFIG_MAVREN")), 1) << all.toStdString();
    EXPECT_EQ(count(QStringLiteral("FROM MAVREN_MAT.V_MATERIAL_FORNECEDOR")), 1) << all.toStdString();
    // The resource in the host's session, then the log's look-up of its name in the client's.
    EXPECT_EQ(count(QStringLiteral("from mavren_mat.integracao_recurso ir")), 2) << all.toStdString();
    EXPECT_EQ(count(QStringLiteral("sq_integracao_log")), 1) << all.toStdString();
    EXPECT_EQ(count(QStringLiteral("insert into mavren_mat.integracao_log")), 1) << all.toStdString();
    const qsizetype commands = sent.size() + trace.frameCommands().size();
    EXPECT_LE(commands, 45) << all.toStdString() << "\nframe:\n" << trace.frameCommands().join('\n').toStdString();

    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(operationOf(server.requests().back().body), "update");
    EXPECT_NE(server.requests().back().body.find(R"("nome":"NOME NOVO")"), std::string::npos);
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1000"),
              QStringList{"NOME NOVO"});
    EXPECT_EQ(observer.rows("SELECT identificador, chave, situacao, resolve_integracao FROM mavren_mat.integracao_log "
                            "ORDER BY id_integracao_log"),
              (QStringList{"ALTERAÇÃO:1000:Integração Concluida:0", "ALTERAÇÃO:1000:Integração Concluida:0"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CommitHookTest, NewMaterialIsPostedANewServiceNever)
{
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    newMaterial();
    editor()->Tag = 1;
    EXPECT_EQ(save(), QString());
    ASSERT_EQ(server.requestCount(), 1u);
    const std::string body = server.requests().front().body;
    EXPECT_NE(body.find(R"("id_integracao":)" + codigo().toStdString()), std::string::npos) << body;
    EXPECT_EQ(operationOf(body), "insert");
    EXPECT_EQ(server.requests().front().method, "POST");

    list->RadioButton3->click(); // the services
    newMaterial(QStringLiteral("S"));
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material").value(0), "2");
}

// A new material whose first save fails after its row was posted is still to be inserted: the
// save that then goes through posts it as an insert and logs an insert, and its code stays
// free in between, whatever refused the first save.
TEST_F(CommitHookTest, NewMaterialRefusedOnceIsPostedAndLoggedAsAnInsert)
{
    const struct {
        const char* name;
        int firstTag;         // the first save's Tag (0: the default unit is required)
        bool refuseFirstPost; // the API refuses the first post
        bool codeTaken;       // another session takes the code before the first save
    } cases[] = {
        {"no default unit", 0, false, false},
        {"refused post", 1, true, false},
        {"code already taken", 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearIntegrations(observer.db());
        deleteMaterials(observer);
        list->AtualizaLista();
        HttpTestServer server;
        configureProductsApi(observer.db(), server.baseUrl());
        int replies = 0;
        server.setHandler([&](const RecordedRequest&) {
            if (c.refuseFirstPost && replies++ == 0)
                return TestReply{200, R"({"status":"ERRO","message":"produto recusado"})"};
            return TestReply{};
        });

        newMaterial();
        if (c.codeTaken) {
            // Taken by another user after this one left the code, which its check let through.
            insertMaterials(observer, codigo().toInt(), 1, QStringLiteral("M"), QStringLiteral("OUTRO "));
        }
        ModalHelper modals;
        if (c.firstTag == 0)
            modals.next().is<QMessageBox>().text(SemPadrao).click(QStringLiteral("OK"));
        if (c.codeTaken)
            modals.next()
                .is<QMessageBox>()
                .text(QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"))
                .click(QStringLiteral("OK"));
        editor()->Tag = c.firstTag;
        EXPECT_NE(save(), QString());
        EXPECT_TRUE(modals.waitUntilDone());
        EXPECT_TRUE(editor()->DBEdit1->isEnabled()) << "the code of a material not yet saved stays free";
        EXPECT_FALSE(editor()->rgTipoMaterial->isReadOnly());
        if (c.codeTaken)
            setFields({{"CODIGO_MATERIAL", codigo().toInt() + 1}});

        editor()->Tag = 1; // as the purchase tab saves
        EXPECT_EQ(save(), QString());
        editor()->Tag = 0;
        const QString saved = codigo();
        EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = " + saved),
                  QStringList{"MATERIAL NOVO"});
        const std::vector<RecordedRequest> posts = server.requests();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(operationOf(posts.back().body), "insert");
        EXPECT_EQ(nlohmann::json::parse(posts.back().body).value("id_integracao", 0.0), saved.toDouble());
        EXPECT_EQ(observer
                      .rows("SELECT identificador FROM mavren_mat.integracao_log WHERE chave = '" + saved
                            + "' ORDER BY id_integracao_log DESC")
                      .value(0),
                  QStringLiteral("INCLUSÃO"));
        EXPECT_FALSE(editor()->DBEdit1->isEnabled()) << "saved: the code is locked";

        // Once on the server, a change of its name is an update.
        defaultUnit(saved.toInt());
        list->Q_Material->edit();
        setFields({{"NOME", "NOME NOVO"}});
        EXPECT_EQ(save(), QString());
        EXPECT_EQ(operationOf(server.requests().back().body), "update");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A refused, failed or unreachable post rolls the save back; the client's log rows stay, the
// row stays pending, and the save after the API recovers posts and commits.
TEST_F(CommitHookTest, FailedPostRollsTheSaveBackAndTheNextSavePosts)
{
    const struct {
        const char* name;
        int status;
        const char* body;
        bool down;
    } cases[] = {
        {"refused", 200, R"({"status":"ERRO","message":"produto recusado"})", false},
        {"server error", 500, R"({"status":"ERRO","message":"falha interna"})", false},
        {"server down", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearIntegrations(observer.db());
        deleteMaterials(observer);
        insertMaterials(observer, 1000, 1);
        defaultUnit(1000);
        list->AtualizaLista();
        auto server = std::make_unique<HttpTestServer>();
        const std::string url = server->baseUrl();
        server->setReply(TestReply{c.status, c.body});
        if (c.down)
            server.reset(); // nothing listens on its port any more
        configureProductsApi(observer.db(), url);

        edit(1000, {{"NOME", "NOME NOVO"}});
        const QString error = save();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Erro ao comunicar com o WebHooks "))) << error.toStdString();
        EXPECT_GT(error.size(), QStringLiteral("Erro ao comunicar com o WebHooks ").size());
        EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"ITEM 1000"});
        EXPECT_GE(observer.rows("SELECT count(*) FROM mavren_mat.integracao_log").value(0).toInt(), 1)
            << "the log rows of the exchange stay";
        EXPECT_EQ(list->Q_Material->state(), mavren::db::Query::State::Edit);
        EXPECT_TRUE(list->Q_Material->updatesPending() || list->Q_Material->isModified());

        // The API recovers.
        HttpTestServer recovered;
        observer.exec("UPDATE mavren_mat.integracao_api SET url = :1",
                      {QString::fromStdString(recovered.baseUrl()) + "/"});
        EXPECT_EQ(save(), QString());
        EXPECT_EQ(recovered.requestCount(), 1u);
        EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"NOME NOVO"});
    }
}

// The API takes the document, and the host's connection is lost before the save commits: the
// material is not saved, the error says in Portuguese that the document was delivered and the
// save undone, and the post's log row says so too (pending, not "Concluida"), so that it can be
// reconciled.
TEST_F(CommitHookTest, DeliveredPostWhoseSaveIsUndoneIsToldApart)
{
    insertMaterials(observer, 1000, 1);
    defaultUnit(1000);
    HttpTestServer server;
    configureProductsApi(observer.db(), server.baseUrl());
    list->AtualizaLista();
    const int hostPid = host.connection().backendPid();
    server.setHandler([hostPid](const RecordedRequest&) {
        terminateBackend(hostPid);
        return TestReply{};
    });

    edit(1000, {{"NOME", "NOME ENTREGUE"}});
    const QString error = save();
    EXPECT_TRUE(error.startsWith(QStringLiteral("O documento foi entregue à API de integração, mas a gravação no ERP "
                                                "foi desfeita. A conexão com o banco de dados foi perdida.")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("O log da integração registra o envio como desfeito")))
        << error.toStdString();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"ITEM 1000"});
    EXPECT_EQ(observer.rows("SELECT situacao || '|' || resolve_integracao || '|' || mensagem_retorno || '|' || "
                            "json_retorno FROM mavren_mat.integracao_log"),
              QStringList{QStringLiteral("Integração Entregue, Gravação Desfeita|1|O documento foi entregue à API de "
                                         "integração, mas a gravação no ERP foi desfeita.|")
                          + TestReply{}.body.c_str()});
}

// Through the editor as the user saves: the error reaches the error handler, the editor stays
// open with the row being edited and the code still locked.
TEST_F(CommitHookTest, FailedPostFromGravaIsShownAndTheEditorStaysOpen)
{
    insertMaterials(observer, 1000, 1);
    defaultUnit(1000);
    HttpTestServer server;
    server.setReply(TestReply{500, R"({"status":"ERRO","message":"produto recusado"})"});
    configureProductsApi(observer.db(), server.baseUrl());
    list->AtualizaLista();
    ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1000.0));
    QStringList seen;
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget* w) {
        auto* e = static_cast<TF_SuprimentosDetalhe*>(w);
        list->Q_Material->fieldByName("NOME").setValue(QStringLiteral("NOME RECUSADO"));
        e->B_Grava->click();
        seen << (e->isVisible() ? "open" : "closed")
             << (list->Q_Material->state() == mavren::db::Query::State::Edit ? "editing" : "not editing")
             << (e->DBEdit1->isEnabled() ? "code free" : "code locked");
        e->B_Sair->click();
    });
    editor()->Tipo_Operacao = QStringLiteral("U");
    editor()->AlteraRegistro(list->Q_Material);
    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(seen, (QStringList{"open", "editing", "code locked"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Erro ao comunicar com o WebHooks ")))
        << errors.first().toStdString();
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material"), QStringList{"ITEM 1000"});
}

} // namespace
