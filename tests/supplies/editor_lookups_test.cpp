// The material editor's code fields as a user meets them: leaving a field shows what its code
// stands for (and Null for a code no row has), F3 opens the field's search with its columns,
// and the row chosen there comes back into the field with its description.
#include "tests/supplies/editor_fixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_grid.h"
#include "supplies/U_Familia.h"
#include "supplies/U_Familia_Detalhe.h"
#include "supplies/editor_lookups.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;
using mavren::ui::DataEdit;

namespace {

// Describes one code field of the editor and its run: type code and check described, type unknown
// and check unknownShows, then press F3, choose pick in the search, and check the field and
// picked.
struct LookupCase {
    const char* label;
    // This is a pointer to member, read as editor()->*page to bring the field's tab to the front
    // before typing.
    QWidget* TF_SuprimentosDetalhe::*page; // the tab the field is on; null for the header
    const char* edit;
    // The button is only checked to exist; the search is opened with F3 in the field.
    const char* button;
    // checkSearch checks it with a qobject_cast to TF_PesquisaGlobal2.
    bool byColumn; // F_PesquisaGlobal2, else F_PesquisaGlobal
    // These are compared, in order, with the header texts of every column of the search grid.
    QStringList titles;
    QString code;
    Values described;
    // A code that no row has: the field keeps it while its descriptions turn Null.
    QString unknown;
    Values unknownShows;
    // When true, a message step with GroupMessage is queued ahead of the case's search step.
    bool unknownComplains; // the group's message
    // An empty list skips the check, but pick must be listed either way.
    QStringList listed;    // the codes the search lists, when the case checks them
    QString pick;
    Values picked;
};

// The message step matches this text as it stands, including the space before the exclamation
// mark.
const QString GroupMessage = QStringLiteral("ATENÇÃO: O grupo informado não está ativo !");

// The loop after the editor step queues one search step per case in this order, which is the order
// in which the editor's call opens the searches.
const LookupCase lookupCases[] = {
    {"Família",
     nullptr,
     "DBEdit4",
     "b_familia",
     false,
     {"Nome", "Código"},
     "2",
     {{"FAMILIA", "FAMÍLIA ALHEIA"}},
     "99",
     {{"FAMILIA", "FAMÍLIA ALHEIA"}},
     false,
     {},
     "1",
     {{"FAMILIA", "FAMÍLIA DE TESTE"}}},
    {"Grupo",
     nullptr,
     "DBEdit5",
     "b_grupo",
     false,
     {"Nome", "Código"},
     "1",
     {{"GRUPO", "GRUPO ATIVO"}},
     "7",
     {{"GRUPO", ""}},
     true,
     {"1"},
     "1",
     {{"GRUPO", "GRUPO ATIVO"}}},
    {"Identificação",
     &TF_SuprimentosDetalhe::TabSheet1,
     "DBEdit3",
     "b_identificacao",
     false,
     {"Descrição", "Código"},
     "2",
     {{"DESCRICAO_IDENTIFICACAO", "Embalagem"}},
     "77",
     {{"DESCRICAO_IDENTIFICACAO", ""}},
     false,
     {},
     "1",
     {{"DESCRICAO_IDENTIFICACAO", "Consumo"}}},
    {"Marca",
     &TF_SuprimentosDetalhe::TabSheet1,
     "DBEdit15",
     "b_marca",
     false,
     {"Nome", "Código"},
     "1",
     {{"DESCRICAO_MARCA", "GENÉRICA"}},
     "8",
     {{"DESCRICAO_MARCA", ""}},
     false,
     {},
     "2",
     {{"DESCRICAO_MARCA", "BROLVAN"}}},
    {"Unidade Principal",
     &TF_SuprimentosDetalhe::TabSheet1,
     "DBEdit11",
     "b_unidade",
     false,
     {"Descrição", "Código"},
     "KG",
     {{"UNIDADE_MEDIDA", "Quilograma"}},
     "ZZ",
     {{"UNIDADE_MEDIDA", ""}},
     false,
     {},
     "UN",
     {{"UNIDADE_MEDIDA", "Unidade"}}},
    {"Classificação Fiscal",
     &TF_SuprimentosDetalhe::TabSheet1,
     "DBEdit10",
     "b_classificacao_fiscal",
     true,
     {"Código", "Código NCM", "Descrição"},
     "3402",
     {{"DESCRICAO_CLASSIFICACAO_FISCAL", "Preparações para limpeza"},
      {"CODIGO_NCM", "34022000"},
      {"ID_CLASSIFICACAO_FISCAL", "2"}},
     "1111",
     {{"DESCRICAO_CLASSIFICACAO_FISCAL", ""}, {"CODIGO_NCM", ""}},
     false,
     {},
     "4819",
     {{"DESCRICAO_CLASSIFICACAO_FISCAL", "Caixas de papel"},
      {"CODIGO_NCM", "48191000"},
      {"ID_CLASSIFICACAO_FISCAL", "1"}}},
    // Storeroom 3 is the other company's: typed by hand it shows no name, and the search omits it.
    {"Almoxarifado Padrão",
     &TF_SuprimentosDetalhe::TabSheet3,
     "DBEdit13",
     "b_almoxarifado",
     false,
     {"Nome", "Código"},
     "2",
     {{"NOME_ALMOXARIFADO", "Manutenção"}},
     "3",
     {{"NOME_ALMOXARIFADO", ""}},
     false,
     {"1", "2"},
     "1",
     {{"NOME_ALMOXARIFADO", "Central"}}},
    // Code 1 is a return type of both companies: the current company's is shown.
    {"Tipo de Devolução",
     &TF_SuprimentosDetalhe::TabSheet3,
     "DBEdit37",
     "b_Devolucao",
     true,
     {"Código", "Descrição", "Empresa"},
     "1",
     {{"DESCRICAO_TIPO_DEVOLUCAO", "Devolução ao fornecedor"}},
     "3",
     {{"DESCRICAO_TIPO_DEVOLUCAO", ""}},
     false,
     {"1", "2"},
     "2",
     {{"DESCRICAO_TIPO_DEVOLUCAO", "Devolução ao estoque"}}},
    {"Grupo ICMS",
     &TF_SuprimentosDetalhe::TabSheet3,
     "DBEdit24",
     "B_ICMS",
     false,
     {"Descrição", "Código"},
     "20",
     {{"DESCRICAO", "Transferência isenta"}},
     "99",
     {{"DESCRICAO", ""}},
     false,
     {},
     "10",
     {{"DESCRICAO", "Transferência tributada"}}},
    {"Tipo (EFD)",
     &TF_SuprimentosDetalhe::TabSheet9,
     "DBEdit25",
     "SpeedButton10",
     true,
     {"Código", "Descrição"},
     "07",
     {{"DESC_TIPO_EFD", "Material de Uso e Consumo"}, {"ID_TIPO_ITEM_EFD", "8"}},
     "X1",
     {{"DESC_TIPO_EFD", ""}, {"ID_TIPO_ITEM_EFD", ""}},
     false,
     {},
     "09",
     {{"DESC_TIPO_EFD", "Serviços"}, {"ID_TIPO_ITEM_EFD", "10"}}},
    {"Gênero",
     &TF_SuprimentosDetalhe::TabSheet9,
     "DBEdit40",
     "SpeedButton11",
     true,
     {"Código", "Descrição"},
     "48",
     {{"DESC_GENERO", "Papel e cartão"}, {"ID_GENERO_ITEM", "1"}},
     "11",
     {{"DESC_GENERO", ""}, {"ID_GENERO_ITEM", ""}},
     false,
     {},
     "84",
     {{"DESC_GENERO", "Máquinas"}, {"ID_GENERO_ITEM", "2"}}},
    {"Classificação (EFD)",
     &TF_SuprimentosDetalhe::TabSheet9,
     "DBEdit41",
     "SpeedButton12",
     true,
     {"Código", "Descrição"},
     "101",
     {{"DESC_CLASSIFICACAO", "Mercadoria nacional"}, {"ID_CLASSIFICACAO_ITEM_NFE", "1"}},
     "555",
     {{"DESC_CLASSIFICACAO", ""}, {"ID_CLASSIFICACAO_ITEM_NFE", ""}},
     false,
     {},
     "102",
     {{"DESC_CLASSIFICACAO", "Mercadoria importada"}, {"ID_CLASSIFICACAO_ITEM_NFE", "2"}}},
};

// An empty subclass, so these tests report under their own suite name; ProductLookupsTest builds
// on it.
class EditorLookupsTest : public EditorTest {};

// The search dialog a case expects: its kind, its column titles and the codes it lists.
QString checkSearch(QWidget* widget, const LookupCase& c)
{
    // The first cast accepts either kind of search; an empty result means the dialog matches, and
    // any other text says what differs.
    auto* dialog = qobject_cast<SearchDialog*>(widget);
    if (!dialog)
        return QStringLiteral("not a search dialog");
    // byColumn asks for TF_PesquisaGlobal2, and this cast tells it apart from TF_PesquisaGlobal.
    if (c.byColumn != bool(qobject_cast<TF_PesquisaGlobal2*>(widget)))
        return QStringLiteral("the wrong search dialog");
    QStringList titles;
    const QAbstractItemModel* model = dialog->DBGrid1->model();
    // Every column of the model counts, hidden or not.
    for (int i = 0; i < model->columnCount(); ++i)
        titles << model->headerData(i, Qt::Horizontal).toString();
    if (titles != c.titles)
        return QStringLiteral("titles ") + titles.join(u'|');
    QStringList listed;
    // This leaves the query past its last row; pointAt later starts again from first().
    for (dialog->Query->first(); !dialog->Query->eof(); dialog->Query->next())
        listed << dialog->Query->fieldByName(QStringLiteral("Código")).asString();
    if (!c.listed.isEmpty() && listed != c.listed)
        return QStringLiteral("lists ") + listed.join(u'|');
    // The pick must be a row even when listed is not checked, or pointAt would find nothing to
    // choose.
    if (!listed.contains(c.pick))
        return QStringLiteral("no row ") + c.pick;
    return {};
}

TEST_F(EditorLookupsTest, EachCodeFieldShowsItsDescriptionAndPicksFromItsSearch)
{
    // The one material, whose editor B_Altera opens below.
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    // The first step runs every case inside the open editor; each F3 opens its search nested in
    // that call, and the steps queued in the loop below meet those searches.
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .call([this](QWidget*) {
            for (const LookupCase& c : lookupCases) {
                // Header fields have no page and stay on whatever tab is current.
                if (c.page)
                    editor()->PageControl1->setCurrentWidget(editor()->*c.page);
                auto* edit = editor()->findChild<DataEdit*>(QString::fromLatin1(c.edit));
                ASSERT_NE(edit, nullptr) << c.label;
                ASSERT_NE(editor()->findChild<QToolButton*>(QString::fromLatin1(c.button)), nullptr) << c.label;
                // The field is left for DBEditDesc, so only this field's exit runs.
                typeAndLeave(edit, c.code);
                expectValues(c.described, c.label, "typed");
                // The unknown code is typed over the known one, so the checks see the descriptions
                // cleared, not merely never set.
                typeAndLeave(edit, c.unknown);
                expectValues(c.unknownShows, c.label, "unknown");
                EXPECT_EQ(edit->field()->asString().toStdString(), c.unknown.toStdString())
                    << c.label << ": the code stays";
                // The field must have the focus for F3 to reach it.
                edit->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(edit, Qt::Key_F3);
                // The platform of the tests gives the focus back to no window when a dialog closes;
                // and the helper must see the search closed before the same dialog opens again.
                EXPECT_TRUE(showActive(editor()));
                QTest::qWait(100);
                EXPECT_EQ(edit->field()->asString().toStdString(), c.pick.toStdString()) << c.label << ": picked";
                expectValues(c.picked, c.label, "picked");
                // The errors are cleared per case, so each error is reported under the case that
                // made it.
                EXPECT_TRUE(errors.isEmpty()) << c.label << ": " << errors.join('\n').toStdString();
                errors.clear();
            }
        })
        .click(QStringLiteral("B_Sair"));
    // The steps are queued after the editor step and before the click that opens the editor, one
    // per case in lookupCases order; for the group, its message step goes ahead of its search.
    for (const LookupCase& c : lookupCases) {
        if (c.unknownComplains)
            modals.messageBox(GroupMessage);
        // The step checks the dialog against the case, then points at pick in the Código column,
        // and B_OK hands that row back to the field.
        modals.next()
            .check([&c](QWidget* w) { return checkSearch(w, c); })
            .call([&c](QWidget* w) { pointAt(w, c.pick); })
            .click(QStringLiteral("B_OK"));
    }
    clickListButton("B_Altera");
    // Sixty seconds covers the editor and twelve searches opened one after another.
    EXPECT_TRUE(modals.waitUntilDone(60000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace

namespace {

// One opening of the editor: entry from the list, family typed into DBEdit4, then the fields
// compared.
struct FamilyCase {
    const char* entry; // the list's command: a new item or a change
    QString family;
    // Its TF_Familia_Detalhe step is queued after the editor's, because the editor is already open
    // when the family is typed.
    bool incomplete; // the family editor opens on it first

    Values expected;       // fields after the exit
    // These are compared as raw values against a copy taken before typing, so Null must stay Null.
    QStringList unchanged; // fields the exit leaves as they were
};

// A new item takes its family's defaults with their descriptions; a change takes the name only,
// and a default that the family lacks (0 or empty) is not taken. A family that lacks a default
// its editor requires opens there first to be completed.
TEST_F(EditorLookupsTest, FamilyDefaultsAreCopiedIntoANewItemOnly)
{
    insertMaterials(observer, 1000, 1);
    // Family 4 has storeroom 0, identification 0, and no XYZ or EFD type, so those fields are
    // listed as unchanged; a change on family 3 takes only FAMILIA and CODIGO_FAMILIA.
    const FamilyCase cases[] = {
        {"B_Novo",
         "3",
         false,
         {{"FAMILIA", "FAMÍLIA COMPLETA"},
          {"CODIGO_UNIDADE_MEDIDA", "KG"},
          {"UNIDADE_MEDIDA", "Quilograma"},
          {"CODIGO_ALMOXARIFADO", "2"},
          {"NOME_ALMOXARIFADO", "Manutenção"},
          {"XYZ", "Y"},
          {"CODIGO_IDENTIFICACAO", "2"},
          {"DESCRICAO_IDENTIFICACAO", "Embalagem"},
          {"CODIGO_MARCA", "2"},
          {"DESCRICAO_MARCA", "BROLVAN"},
          {"CODIGO_TIPO_EFD", "07"},
          {"DESC_TIPO_EFD", "Material de Uso e Consumo"},
          {"ID_TIPO_ITEM_EFD", "8"},
          {"APLICACAO_DIRETA", "1"},
          {"FORMA_COMPRA", "DI"},
          {"LEAD_TIME", "12"}},
         {}},
        {"B_Novo",
         "4",
         true,
         {{"FAMILIA", "FAMÍLIA SEM EFD"},
          {"CODIGO_UNIDADE_MEDIDA", "KG"},
          {"CODIGO_MARCA", "2"},
          {"DESCRICAO_MARCA", "BROLVAN"},
          {"APLICACAO_DIRETA", "0"},
          {"FORMA_COMPRA", "AM"},
          {"LEAD_TIME", "3"}},
         {"CODIGO_ALMOXARIFADO", "NOME_ALMOXARIFADO", "XYZ", "CODIGO_IDENTIFICACAO", "CODIGO_TIPO_EFD",
          "ID_TIPO_ITEM_EFD"}},
        {"B_Altera",
         "3",
         false,
         {{"FAMILIA", "FAMÍLIA COMPLETA"}, {"CODIGO_FAMILIA", "3"}},
         {"CODIGO_UNIDADE_MEDIDA", "UNIDADE_MEDIDA", "CODIGO_ALMOXARIFADO", "XYZ", "CODIGO_IDENTIFICACAO",
          "CODIGO_MARCA", "CODIGO_TIPO_EFD", "APLICACAO_DIRETA", "FORMA_COMPRA", "LEAD_TIME"}},
    };
    showList();
    // Each case has its own helper and opens the editor afresh.
    for (const FamilyCase& c : cases) {
        ModalHelper modals;
        modals.next()
            .is<TF_SuprimentosDetalhe>()
            .call([&](QWidget*) {
                QVariantMap before;
                for (const QString& field : c.unchanged)
                    before[field] = list->Q_Material->fieldByName(field).value();
                typeAndLeave(editor()->DBEdit4, c.family);
                // expectValues takes a C string, hence the Latin-1 copy of the family code.
                expectValues(c.expected, c.entry, c.family.toLatin1().constData());
                for (const QString& field : c.unchanged)
                    EXPECT_EQ(list->Q_Material->fieldByName(field).value(), before[field])
                        << c.entry << " " << c.family.toStdString() << ": " << field.toStdString();
            })
            .click(QStringLiteral("B_Sair"));
        if (c.incomplete)
            modals.next()
                .is<TF_Familia_Detalhe>()
                .check([](QWidget* w) {
                    // The family editor is a TF_DetailGrid2, and the current row of its MainTable
                    // must be family 4.
                    const QString code =
                        static_cast<TF_DetailGrid2*>(w)->MainTable->fieldByName("CODIGO_FAMILIA").asString();
                    return code == u"4" ? QString() : QStringLiteral("family ") + code;
                })
                .click(QStringLiteral("B_Sair"));
        // The button is clicked only after the steps are queued.
        clickListButton(c.entry);
        EXPECT_TRUE(modals.waitUntilDone());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Clearing the fiscal class empties its description and NCM code.
TEST_F(EditorLookupsTest, ClearingTheFiscalClassEmptiesItsDescriptionAndNcm)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .call([this](QWidget*) {
            // This checks the NCM that insertMaterials gave material 1000, so the clearing below
            // has something to clear.
            EXPECT_EQ(value("CODIGO_NCM"), QStringLiteral("48191000"));
            // An empty text presses Backspace over the selected code.
            typeAndLeave(editor()->DBEdit10, QString());
            // The field must be Null, not an empty text; isNull tells these apart, while the
            // fixture's value() reads both as "".
            EXPECT_TRUE(list->Q_Material->fieldByName("DESCRICAO_CLASSIFICACAO_FISCAL").isNull());
            EXPECT_TRUE(list->Q_Material->fieldByName("CODIGO_NCM").isNull());
        })
        .click(QStringLiteral("B_Sair"));
    clickListButton("B_Altera");
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A search button that the read-only view disabled is not opened by F3 either: an unexpected
// search would fail the helper.
TEST_F(EditorLookupsTest, F3DoesNothingWhileTheSearchButtonIsDisabled)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .call([this](QWidget*) {
            auto* button = editor()->findChild<QToolButton*>(QStringLiteral("b_marca"));
            // The button is disabled by hand, as the read-only view does.
            button->setEnabled(false);
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet1);
            editor()->DBEdit15->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(editor()->DBEdit15, Qt::Key_F3);
            // This gives time for a wrongly opened search to appear before the button is enabled
            // again.
            QTest::qWait(100);
            button->setEnabled(true);
        })
        .click(QStringLiteral("B_Sair"));
    clickListButton("B_Altera");
    EXPECT_TRUE(modals.waitUntilDone());
}

// The sales product's line and ICMS group, on a form over an empty product dataset as the billing
// tab has one before a product is generated.
class ProductLookupsTest : public EditorLookupsTest {
protected:
    void SetUp() override
    {
        EditorLookupsTest::SetUp();
        // A stand-alone form with a product query that has no row, built fresh for each test.
        form = new QDialog;
        form->setObjectName(QStringLiteral("F_Produto"));
        product = new Query(form);
        product->setDatabaseName(QStringLiteral("Data_Base"));
        product->setSql(QStringLiteral("SELECT * FROM mavren_ven.t_produto_lookup"));
        product->setCachedUpdates(true);
        source = new mavren::db::DataSource(form);
        source->setDataSet(product);
        auto* box = new QHBoxLayout(form);
        const auto edit = [&](const char* name, const char* field) {
            auto* e = new DataEdit(form);
            e->setObjectName(QString::fromLatin1(name));
            e->setDataSource(source);
            e->setDataField(QString::fromLatin1(field));
            box->addWidget(e);
            return e;
        };
        // First, so that it has the focus at show and no code field's exit runs unasked.
        other = edit("DBEditOutro", "DESCRICAO_LINHA");
        linha = edit("DBEdit35", "CODIGO_LINHA");
        grupoIcms = edit("DBEdit39", "CODIGO_GRUPO_ICMS");
        attachProductLookups(form);
        product->open();
        // The exits run on focus changes, so the form must be the active window.
        ASSERT_TRUE(showActive(form));
    }
    void TearDown() override
    {
        // The edits and the layout are children of form and are deleted with it.
        delete form;
        EditorLookupsTest::TearDown();
    }

    // The field is left for the description field, whose exit is not a code field's.
    void leave(DataEdit* edit, const QString& text) { typeAndLeave(edit, text, other); }
    QString field(const char* name) { return product->fieldByName(QString::fromLatin1(name)).asString(); }

    QDialog* form = nullptr;
    Query* product = nullptr;
    mavren::db::DataSource* source = nullptr;
    DataEdit* linha = nullptr;
    DataEdit* grupoIcms = nullptr;
    DataEdit* other = nullptr;
};

TEST_F(ProductLookupsTest, LineTakesTheEmptyProductIntoEditingAndRefusesAnUnknownLine)
{
    // The empty dataset starts in Browse; typing a line alone must put it into Insert.
    EXPECT_EQ(product->state(), Query::State::Browse);
    leave(linha, "01");
    EXPECT_EQ(product->state(), Query::State::Insert);
    // The line coded 01 brings its description and sequence 1 from mavren_ven.linha.
    EXPECT_EQ(field("DESCRICAO_LINHA"), QStringLiteral("Embalagens"));
    EXPECT_EQ(field("SEQUENCIAL_LINHA"), QStringLiteral("1"));

    {
        // The helper is scoped, so its steps are done and checked before the form is made active
        // again below.
        ModalHelper modals;
        modals.next()
            .title(QStringLiteral("Aviso"))
            .text(QStringLiteral("Linha incorreta ou não cadastrada, verifique!"))
            .click("OK");
        // The refusal stops whatever ran the exit, a save included.
        modals.messageBox(QStringLiteral("Linha incorreta ou não cadastrada, verifique!"));
        // Code 77 has no line row: the message shows, and the focus goes back to the field.
        leave(linha, "77");
        EXPECT_EQ(form->focusWidget(), linha);
        EXPECT_EQ(field("SEQUENCIAL_LINHA"), QStringLiteral("1")) << "the refused line writes nothing";
        // Running the exit again shows the second queued message and throws Abort to its caller.
        EXPECT_THROW(mavren::ui::runExit(linha), mavren::Abort);
        EXPECT_TRUE(modals.waitUntilDone());
    }
    // The message boxes took the activation, and the exits need the form active again.
    ASSERT_TRUE(showActive(form));

    // Clearing the line empties its code, description and sequence alike.
    leave(linha, QString());
    EXPECT_TRUE(product->fieldByName("DESCRICAO_LINHA").isNull());
    EXPECT_TRUE(product->fieldByName("CODIGO_LINHA").isNull());
    EXPECT_TRUE(product->fieldByName("SEQUENCIAL_LINHA").isNull());

    ModalHelper search;
    // pointAt finds 02 in the Código column, and B_OK returns that row to the line field.
    search.next().is<TF_PesquisaGlobal>().call([](QWidget* w) { pointAt(w, QStringLiteral("02")); }).click("B_OK");
    linha->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(linha, Qt::Key_F3);
    EXPECT_TRUE(search.waitUntilDone());
    EXPECT_EQ(field("CODIGO_LINHA"), QStringLiteral("02"));
    EXPECT_EQ(field("DESCRICAO_LINHA"), QStringLiteral("Insumos"));
    EXPECT_EQ(field("SEQUENCIAL_LINHA"), QStringLiteral("2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ProductLookupsTest, IcmsGroupActsOnlyOnAProductBeingEdited)
{
    // Not being edited: the exit leaves the product alone.
    grupoIcms->setFocus(Qt::OtherFocusReason);
    // A focus pass without typing, on a product in Browse: the exit must not start an insert.
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(product->state(), Query::State::Browse);

    // The product is put into Insert by hand, unlike the line's exit, which does this itself.
    product->insert();
    leave(grupoIcms, "10");
    EXPECT_EQ(field("DESCRICAO_GRUPO_ICMS"), QStringLiteral("Transferência tributada"));
    // Code 10 comes back with its description and sequence 1.
    EXPECT_EQ(field("SEQUENCIAL_GRUPO_ICMS"), QStringLiteral("1"));
    ModalHelper modals;
    // The message step is queued before code 99 is left, because the message shows during the
    // leave.
    modals.messageBox(QStringLiteral("Grupo ICMS incorreto ou não cadastrado, verifique!"));
    leave(grupoIcms, "99");
    EXPECT_TRUE(modals.waitUntilDone());
    // The refused group keeps the focus in its field.
    EXPECT_EQ(form->focusWidget(), grupoIcms);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
