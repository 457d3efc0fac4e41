// A new item's code and defaults, the row's validation before it is posted (with the message,
// the tab and the focused control the user is shown), and whether the save posts the product
// webhook document.
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/message_box.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// `newCode()` starts a new row the way the editor does, reads its code and cancels it, so the list
// keeps its rows.
class SuppliesCodesTest : public SuppliesTest {
protected:
    // A new row of the list's current kind, as the editor starts one: its code and defaults.
    QVariant newCode()
    {
        list->Q_Material->insert();
        const QVariant code = list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value();
        // Cancelling does not return a code taken from the sequence: two calls in a row give two
        // codes, as SequenceGivesTheCodeOfBothKindsWhenRangesAreOff shows.
        list->Q_Material->cancel();
        return code;
    }
};

// --- codes

TEST_F(SuppliesCodesTest, RangeCodeIsOneMoreThanTheHighestInTheRange)
{
    Config config;
    // With ranges on, the material range is 1000 to 1999 and the service range 900000 to 999999,
    // as the refusal messages below state.
    config.faixaAtivar = 1;
    setConfig(observer, config);
    // 1000 to 1040 make the highest code in the range 1040, so the next is 1041.
    insertMaterials(observer, 1000, 41); // 1000 to 1040
    insertMaterials(observer, 2500, 3);  // outside the range: not counted
    showList();
    EXPECT_EQ(newCode(), QVariant(1041.0));
}

// A range with no item yet starts at its first code (the range query alone yields none).
TEST_F(SuppliesCodesTest, EmptyRangeGivesItsFirstCode)
{
    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    // Codes 500 and 501 lie below the range and do not count, so the first code, 1000, is given.
    insertMaterials(observer, 500, 2); // below the material range
    showList();
    EXPECT_EQ(newCode(), QVariant(1000.0));
    // RadioButton3 switches the list to services, whose empty range starts at 900000.
    QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
    EXPECT_EQ(newCode(), QVariant(900000.0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// With the range full the code lies past its end, and the save refuses it with the range's
// message.
TEST_F(SuppliesCodesTest, FullRangeCodeIsRefusedWhenSaved)
{
    Config config;
    config.faixaAtivar = 1;
    setConfig(observer, config);
    // With 1999 the highest, the next code is 2000, one past the range's end.
    insertMaterials(observer, 1999, 1);
    showList();
    list->Q_Material->insert();
    EXPECT_EQ(list->Q_Material->fieldByName("CODIGO_MATERIAL").value(), QVariant(2000.0));
    setFields({{"NOME", "NOVO"},
               {"CODIGO_FAMILIA", 1},
               {"CODIGO_GRUPO", 1},
               {"CODIGO_ALMOXARIFADO", 1},
               {"PESO_LIQUIDO", 1},
               {"PESO_BRUTO", 1},
               {"CODIGO_TIPO_EFD", "07"}});
    ModalHelper modals;
    // Queued before the post, because the post shows the box and waits on it.
    modals.messageBox(
        QStringLiteral("ATENÇÃO: Não é permitido gravar este Suprimento! O Código: 2000 está fora da faixa "
                       "permitida 1000 a 1999. Verifique nos Parâmetros de Suprimentos."));
    // After the box the post aborts and the row stays in insert until it is cancelled below.
    EXPECT_THROW(list->Q_Material->post(), mavren::Abort);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(list->Q_Material->state(), Query::State::Insert);
    list->Q_Material->cancel();
}

TEST_F(SuppliesCodesTest, SequenceGivesTheCodeOfBothKindsWhenRangesAreOff)
{
    // With the default config ranges are off and codes come from mavren_mat.sq_codigo_material for
    // both kinds.
    insertMaterials(observer, 1000, 3);
    showList();
    const double material = newCode().toDouble();
    QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
    const double servico = newCode().toDouble();
    EXPECT_GE(material, 100000);
    // Materials and services share the sequence: each call takes the next value whichever kind is
    // shown.
    EXPECT_EQ(servico, material + 1);
    QTest::mouseClick(list->RadioButton1, Qt::LeftButton);
    EXPECT_EQ(newCode().toDouble(), material + 2);
}

// Without the sequence the new item stops with its message, and no half-made row stays in the
// list.
TEST_F(SuppliesCodesTest, MissingSequenceStopsTheNewItem)
{
    insertMaterials(observer, 1000, 2);
    showList();
    // Renamed only around the click, so the lookup fails and later tests still find the sequence.
    observer.exec("ALTER SEQUENCE mavren_mat.sq_codigo_material RENAME TO sq_codigo_material_fora");
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    observer.exec("ALTER SEQUENCE mavren_mat.sq_codigo_material_fora RENAME TO sq_codigo_material");
    // The message names the sequence in upper case.
    EXPECT_EQ(errors, QStringList{"Sequence MAVREN_MAT.SQ_CODIGO_MATERIAL não existe!"});
    EXPECT_EQ(list->Q_Material->state(), Query::State::Browse);
    // The list still shows only the two rows inserted above.
    EXPECT_EQ(list->grdMaterial->model()->rowCount(), 2);
}

TEST_F(SuppliesCodesTest, NewItemsTakeTheDefaultsOfTheirKind)
{
    showList();
    struct Expected {
        const char* field;
        QVariant material;
        QVariant servico;
    };
    // Expected value of each field on a new row of each kind; a null for a service means the field
    // is left empty.
    const Expected expected[] = {
        {"periodo_utilizacao", "C", "C"},
        {"xyz", "X", "X"},
        {"tipo_material", "M", "S"},
        {"aplicacao_direta", 0.0, 1.0},
        {"permitir_alteracao_Compra", "N", "N"},
        {"forma_compra", "PC", "PC"},
        {"minimo_participante", 3.0, 3.0},
        {"estoque_minimo", 0.0, 0.0},
        {"estoque_maximo", 0.0, 0.0},
        {"preco_vista", 0.0, 0.0},
        {"preco_prazo", 0.0, 0.0},
        {"preco_atacado", 0.0, 0.0},
        {"custo_mercado", 0.0, 0.0},
        {"utiliza_lote_validade", "N", "N"},
        {"durabilidade_epi", 0.0, 0.0},
        {"tipo_validacao_durabilidade", "M", "M"},
        {"lote_economico", 1.0, 1.0},
        {"HABILITA_FATURAMENTO", 0.0, 0.0},
        {"DESTACA_IPI_BASE_CALCULO_ICMS", 0.0, 0.0},
        {"PAPEL_IMUNE", 0.0, 0.0},
        {"padrao_codigo_barra", "UI", QVariant()},
    };
    for (const bool servico : {false, true}) {
        if (servico)
            QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
        // Set to "S" before the insert so the check below proves the insert resets it to "N".
        list->F_SuprimentosDetalhe->EnviaWebHooks = QStringLiteral("S");
        list->Q_Material->insert();
        for (const Expected& e : expected) {
            const QVariant value = list->Q_Material->fieldByName(QString::fromLatin1(e.field)).value();
            const QVariant want = servico ? e.servico : e.material;
            // Compared as text, so a number's type does not matter and a null matches only a null.
            EXPECT_EQ(mavren::db::valueToString(value), mavren::db::valueToString(want))
                << e.field << (servico ? " (service)" : " (material)");
        }
        EXPECT_EQ(list->F_SuprimentosDetalhe->EnviaWebHooks, QStringLiteral("N"));
        list->Q_Material->cancel();
    }
}

// --- validation before post, in the order of its checks

struct ValidationCase {
    const char* name;
    Config config;
    bool servico = false;
    // Only the fields that make this check fail; `validMaterial()` supplies the rest.
    QVariantMap fields;   // over a valid new material
    const char* startTab; // the tab the user is on when saving
    const char* message;
    // Empty means the box's title is not checked.
    const char* title; // empty: the box's default title
    const char* tab;   // the tab shown afterwards
    const char* focus; // the control focused afterwards
};

Config rangesOn()
{
    Config c;
    c.faixaAtivar = 1;
    return c;
}

// Case "T" needs the NCM even with EFD type 07; case "O" needs it only for EFD types other than
// 07, 08, 09, 10 and 99.
Config ncm(const char* rule)
{
    Config c;
    c.obrigatorioNcm = QString::fromLatin1(rule);
    return c;
}

// Each case breaks one thing in a valid material, listed in the order the save runs its checks.
std::vector<ValidationCase> validationCases()
{
    return {
        {"layout inativo",
         Config{},
         false,
         {{"ID_LAYOUT_EXP", 2}},
         "TabSheet1",
         "O Layout (2) encontra-se inativo! Por favor, verifique! ",
         "",
         "TabSheet1",
         "DBEdit18"},
        {"fora da faixa",
         rangesOn(),
         false,
         {{"CODIGO_MATERIAL", 2000}},
         "TabSheet1",
         "ATENÇÃO: Não é permitido gravar este Suprimento! O Código: 2000 está fora da faixa permitida 1000 a 1999. "
         "Verifique nos Parâmetros de Suprimentos.",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"serviço fora da faixa",
         rangesOn(),
         true,
         {{"CODIGO_MATERIAL", 5}},
         "TabSheet1",
         "ATENÇÃO: Não é permitido gravar este Serviço! O Código: 5 está fora da faixa permitida 900000 a 999999. "
         "Verifique nos Parâmetros de Suprimentos.",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"grupo inativo",
         Config{},
         false,
         {{"CODIGO_GRUPO", 2}},
         "TabSheet1",
         "ATENÇÃO: O grupo informado não está ativo !",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"tipo de devolução",
         Config{},
         false,
         {{"CODIGO_TIPO_DEVOLUCAO", 99}},
         "TabSheet1",
         "ATENÇÃO: Tipo de Devolução inexistente ou a empresa não tem permissão !",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"sem almoxarifado",
         Config{},
         false,
         {{"CODIGO_ALMOXARIFADO", QVariant()}},
         "TabSheet1",
         "É obrigatório informar o Almoxarifado Padrão!",
         ".:: Advertência ::.",
         "TabSheet3",
         "DBEdit13"},
        {"ANP de 8 posições",
         Config{},
         false,
         {{"CODIGO_PRODUTO_ANP", 12345678}},
         "TabSheet9",
         "O código de produto ANP deve ter 9 posições! Por favor, verifique!",
         "",
         "TabSheet9",
         "DBEditANP"},
        {"peso líquido zero",
         Config{},
         false,
         {{"PESO_LIQUIDO", 0}},
         "TabSheet3",
         "O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!",
         ".:: Advertência ::.",
         "TabSheet1",
         "DBEdit20"},
        {"peso bruto vazio",
         Config{},
         false,
         {{"PESO_BRUTO", QVariant()}},
         "TabSheet3",
         "O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!",
         ".:: Advertência ::.",
         "TabSheet1",
         "DBEdit19"},
        {"sem tipo EFD",
         Config{},
         false,
         {{"CODIGO_TIPO_EFD", QVariant()}},
         "TabSheet1",
         "É necessário informar o campo Tipo na Aba EFD. Por favor, verifique!",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"NCM obrigatório",
         ncm("T"),
         false,
         {{"CODIGO_TIPO_EFD", "07"}, {"CODIGO_NCM", QVariant()}},
         "TabSheet1",
         "Campo Código NCM não preenchido! É necessário informar a Classificação Fiscal na Aba Geral. Por favor, "
         "verifique!",
         "",
         "TabSheet1",
         "DBEdit1"},
        {"NCM pelo tipo EFD",
         ncm("O"),
         false,
         {{"CODIGO_NCM", QVariant()}},
         "TabSheet1",
         "Para Materiais do Tipo EFD diferente de  07, 08, 09, 10 e 99, o preenchimento do Campo NCM é obrigatório! "
         "Por favor, informe a Classificação Fiscal na Aba Geral!",
         "",
         "TabSheet1",
         "DBEdit1"},
        // Past the checks before the post: a service without an EFD type is stopped after it.
        {"serviço sem tipo EFD",
         Config{},
         true,
         {{"CODIGO_TIPO_EFD", QVariant()}},
         "TabSheet1",
         "O campo \"TIPO\" da aba EFD precisa ser informado, verifique !",
         "",
         "TabSheet9",
         "DBEdit25"},
    };
}

// A new material every check lets through with the default config; each case overrides some of
// these fields.
QVariantMap validMaterial()
{
    return {{"NOME", "MATERIAL NOVO"},  {"CODIGO_FAMILIA", 1},
            {"CODIGO_GRUPO", 1},        {"CODIGO_UNIDADE_MEDIDA", "UN"},
            {"CODIGO_ALMOXARIFADO", 1}, {"PESO_LIQUIDO", 1},
            {"PESO_BRUTO", 1.1},        {"CODIGO_TIPO_EFD", "00"},
            {"ID_TIPO_ITEM_EFD", 1},    {"CODIGO_CLASSIFICACAO_FISCAL", 4819},
            {"CODIGO_NCM", "48191000"}};
}

class ValidationTest : public SuppliesCodesTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationTest, FailingCheckShowsItsMessageTabAndControlAndKeepsTheRowInEditing)
{
    const ValidationCase& c = GetParam();
    setConfig(observer, c.config);
    showList();
    // The kind is chosen before the editor opens, so the new row takes that kind's defaults.
    if (c.servico)
        QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
    TF_SuprimentosDetalhe* editor = list->F_SuprimentosDetalhe;

    QVariantMap fields = validMaterial();
    // An override with a null QVariant clears the valid value.
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
        fields[it.key()] = it.value();
    QString tab, focus;
    ModalHelper modals;
    // The first modal is the editor: the row is filled, the starting tab shown and save clicked.
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        setFields(fields);
        editor->PageControl1->setCurrentWidget(editor->findChild<QWidget*>(QString::fromLatin1(c.startTab)));
        QTest::mouseClick(editor->B_Grava, Qt::LeftButton);
    });
    ModalHelper::Step& box = modals.next().is<QMessageBox>().text(QString::fromUtf8(c.message));
    if (*c.title)
        box.title(QString::fromUtf8(c.title));
    box.click(QStringLiteral("OK"));
    // After the box the editor is expected again, still open; its tab and focused control are read
    // and the editor is closed.
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
        tab = editor->PageControl1->currentWidget()->objectName();
        focus = editor->focusWidget() ? editor->focusWidget()->objectName() : QString();
        EXPECT_NE(list->Q_Material->state(), Query::State::Browse) << "the row stays in editing";
        editor->close();
    });
    // Every modal step above runs from this click, which opens the editor on a new row.
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_TRUE(modals.waitUntilDone(20000));
    EXPECT_EQ(tab, QString::fromLatin1(c.tab));
    EXPECT_EQ(focus, QString::fromLatin1(c.focus));
    // Nothing may reach the table when a check fails.
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material"), QStringList{"0"}) << "nothing written";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachCheckInOrder, ValidationTest, ::testing::ValuesIn(validationCases()),
                         [](const ::testing::TestParamInfo<ValidationCase>& param) {
                             return "case" + std::to_string(param.index);
                         });

// Rows the checks let through, and what the checks derive or clear on the way.
TEST_F(SuppliesCodesTest, RowsThatPassAreSavedWithTheirKeys)
{
    struct Case {
        const char* name;
        Config config;
        bool servico;
        QVariantMap fields;
        const char* check; // a query on the saved row
        const char* expected;
    };
    const Case cases[] = {
        {"serviço sem pesos",
         Config{},
         true,
         {{"PESO_LIQUIDO", QVariant()}, {"PESO_BRUTO", QVariant()}, {"CODIGO_TIPO_EFD", "09"}},
         "SELECT tipo_material FROM mavren_mat.material",
         "S"},
        {"tipo EFD 07 sem NCM",
         ncm("O"),
         false,
         {{"CODIGO_TIPO_EFD", "07"}, {"CODIGO_NCM", QVariant()}},
         "SELECT tipo_material FROM mavren_mat.material",
         "M"},
        {"grupo que a família não tem",
         Config{},
         false,
         {{"CODIGO_GRUPO", 9}},
         "SELECT codigo_grupo FROM mavren_mat.material",
         "9"},
        {"chaves dos códigos",
         Config{},
         false,
         {{"CODIGO_TIPO_DEVOLUCAO", 1}, {"CODIGO_GRUPO_ICMS", 10}, {"CODIGO_CLASSIFICACAO_FISCAL", 4819}},
         "SELECT tipo_devolucao_default || '/' || sequencial_grupo_icms || '/' || id_classificacao_fiscal "
         "FROM mavren_mat.material",
         "1/1/1"},
        {"ANP vazio limpa mistura e descrição",
         Config{},
         false,
         {{"ANP_PERCENTUAL_MIXGN", 12.5},
          {"DESCRICAO_PRODUTO_ANP", "GLP"},
          {"PAPEL_IMUNE", 0},
          {"NUMERO_RECOPI", "123"}},
         "SELECT coalesce(to_char(anp_percentual_mixgn), 'nulo') || coalesce(descricao_produto_anp, 'nulo') || "
         "coalesce(numero_recopi, 'nulo') FROM mavren_mat.material",
         "nulonulonulo"},
        {"papel imune nulo não guarda RECOPI",
         Config{},
         false,
         {{"PAPEL_IMUNE", QVariant()}, {"NUMERO_RECOPI", "123"}},
         "SELECT coalesce(numero_recopi, 'nulo') FROM mavren_mat.material",
         "nulo"},
        {"papel imune guarda o RECOPI",
         Config{},
         false,
         {{"PAPEL_IMUNE", 1}, {"NUMERO_RECOPI", "123"}},
         "SELECT coalesce(numero_recopi, 'nulo') FROM mavren_mat.material",
         "123"},
        {"ANP de 9 posições",
         Config{},
         false,
         {{"CODIGO_PRODUTO_ANP", 210203001}, {"ANP_PERCENTUAL_MIXGN", 12.5}},
         "SELECT codigo_produto_anp || '/' || anp_percentual_mixgn FROM mavren_mat.material",
         "210203001/12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and a list built after its config is set.
        deleteMaterials(observer);
        setConfig(observer, c.config);
        delete list.data();
        showList();
        if (c.servico)
            QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
        TF_SuprimentosDetalhe* editor = list->F_SuprimentosDetalhe;
        // Lets `Grava()` work on the list's dataset without the editor being shown.
        editor->MainTable = list->Q_Material;
        list->Q_Material->insert();
        QVariantMap fields = validMaterial();
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            fields[it.key()] = it.value();
        setFields(fields);
        // Called directly, so no modal steps are needed.
        editor->Grava();
        EXPECT_EQ(observer.rows(QString::fromLatin1(c.check)), QStringList{QString::fromUtf8(c.expected)});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// --- webhook flags

TEST_F(SuppliesCodesTest, WebhookFlagsFollowTheMainDataOfMaterialsOnly)
{
    insertMaterials(observer, 1000, 1);
    showList();
    TF_SuprimentosDetalhe* editor = list->F_SuprimentosDetalhe;
    editor->MainTable = list->Q_Material;
    // Each change starts from the saved row as update with the flag off; EFD type and NCM are set
    // so the post passes, and the rollback and `MudaQueries()` undo the change for the next call.
    const auto changeAndPost = [&](const QVariantMap& fields) {
        editor->Tipo_Operacao = QStringLiteral("U");
        editor->EnviaWebHooks = QStringLiteral("N");
        list->Q_Material->edit();
        setFields(fields);
        setFields({{"CODIGO_TIPO_EFD", "00"}, {"CODIGO_NCM", "48191000"}});
        list->Q_Material->post();
        host.db().rollback();
        list->MudaQueries();
        // Operation and flag joined, e.g. "US" when the change sends the webhook.
        return editor->Tipo_Operacao + editor->EnviaWebHooks;
    };
    // Barcode and gross weight are not main data and leave the flag off.
    EXPECT_EQ(changeAndPost({{"CODIGO_BARRA", "7890000000001"}}), QStringLiteral("UN")) << "barcode only";
    EXPECT_EQ(changeAndPost({{"PESO_BRUTO", 9}}), QStringLiteral("UN")) << "weight only";
    // Name, warehouse and unit of measure are, and switch it on.
    EXPECT_EQ(changeAndPost({{"NOME", "OUTRO NOME"}}), QStringLiteral("US"));
    EXPECT_EQ(changeAndPost({{"CODIGO_ALMOXARIFADO", 2}}), QStringLiteral("US"));
    EXPECT_EQ(changeAndPost({{"CODIGO_UNIDADE_MEDIDA", "KG"}}), QStringLiteral("US"));

    // A new material posts "I"; a new service never posts.
    for (const bool servico : {false, true}) {
        if (servico)
            QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
        editor->Tipo_Operacao = QStringLiteral("I");
        list->Q_Material->insert();
        setFields(validMaterial());
        // A service needs an EFD type of its own to pass, as in the "serviço sem pesos" case.
        if (servico)
            setFields({{"CODIGO_TIPO_EFD", "09"}});
        list->Q_Material->post();
        host.db().rollback();
        // "IS" for the material, "IN" for the service.
        EXPECT_EQ(editor->Tipo_Operacao + editor->EnviaWebHooks, servico ? QStringLiteral("IN") : QStringLiteral("IS"));
        list->MudaQueries();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
