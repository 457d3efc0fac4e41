/*
 * Family editor. A header with code and name and two tabs of data-aware controls all bind to the
 * owning list's DS_Familia, so every edit lands in the list's Q_Familia row. Each coded field has
 * a search, opened by its button or by F3, and an exit handler. The search writes the chosen code
 * and then runs the exit handler, which fills the description and, for line, ICMS group and EFD
 * type, the sequence or id that the save writes. Exit handlers that find no match clear those
 * fields and throw Abort. setCompletionMode locks the editor to the current family, and
 * CommitFamilia, installed at each show, returns early unless the operation is "I" or "U".
 */
#include "supplies/U_Familia_Detalhe.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Global_Routines.h"
#include "supplies/U_Familia.h"
#include "supplies/code_edit_row.h"

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QAction>
#include <QFormLayout>
#include <QToolBar>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using mavren::db::Query;
using mavren::ui::guarded;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

namespace {

QFormLayout* formOf(QWidget* panel)
{
    // The cast relies on each panel passed here having a QFormLayout; the header and both group
    // boxes get one right after they are created.
    return static_cast<QFormLayout*>(panel->layout());
}

// The value of `fieldName` in a BuscaRegistro row, Null when it is empty.
QVariant valueOf(const TParamList& row, const QString& fieldName)
{
    // Names match without regard to case. An empty text value becomes Null, so a blank column
    // clears the target field instead of writing an empty string; a name that is not in the row
    // also gives Null.
    for (const mavren::db::Param& p : row)
        if (p.name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return p.asString().isEmpty() ? QVariant() : p.value();
    return {};
}

void setColor(QWidget* control, QPalette::ColorRole role)
{
    // Copies the colour of `role` into Base, so with QPalette::Button the field's background takes
    // the button colour and looks greyed.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, control->palette().color(role));
    control->setPalette(palette);
}

} // namespace

TF_Familia_Detalhe::TF_Familia_Detalhe(TF_Familia* list, QWidget* parent) : TF_DetailGrid2(parent), m_list(list)
{
    setObjectName(QStringLiteral("F_Familia_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes Família"));
    auto* layout = new QVBoxLayout(clientArea());
    // The header is added to the vertical layout before the tab control so it sits above it; the
    // tabs then get stretch 1 and take the spare height.
    buildHeader(clientArea());
    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    buildGeneralTab();
    buildInitialInformationTab();
    FirstTabField = DBEdit2;
    OnShow = [this] { FormShow(); };
    resize(760, 560);
}

TF_Familia_Detalhe::~TF_Familia_Detalhe() = default;

Query& TF_Familia_Detalhe::family() const
{
    // All reads and writes go to the list's query through a raw pointer. This relies on the list
    // outliving the editor, which holds because the list's destructor deletes the editor.
    return *m_list->Q_Familia;
}

bool TF_Familia_Detalhe::focusIfPossible(QWidget* control)
{
    // Returns false without moving focus when the control is null, disabled, hidden or takes no
    // focus, so callers can pass a findChild result straight in.
    if (!control || !control->isEnabled() || !control->isVisible() || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---------------------------------------------------------------- controls

namespace {

mavren::ui::DataEdit* dataEdit(QWidget* parent, const QString& name, mavren::db::DataSource* source,
                               const QString& field)
{
    auto* edit = new mavren::ui::DataEdit(parent);
    edit->setObjectName(name);
    edit->setDataSource(source);
    edit->setDataField(field);
    return edit;
}

// A labelled code edit with its search button (when `buttonName` is given) and its read-only
// description (when `descriptionField` is given), greyed.
mavren::ui::DataEdit* codeRow(QWidget* panel, const QString& label, const QString& name, const QString& field,
                              mavren::db::DataSource* source, const QString& buttonName = {},
                              QToolButton** button = nullptr, const QString& descriptionField = {})
{
    // The search button is made only when the caller gives a pointer to receive it; otherwise the
    // button name is dropped. The description is made only when a description field is named.
    const CodeEditRow row = addCodeEditRow(formOf(panel), label, name, source, field, descriptionField,
                                           button ? buttonName : QString(), 90);
    if (button)
        *button = row.button;
    if (row.description)
        setColor(row.description, QPalette::Button);
    return row.edit;
}

} // namespace

void TF_Familia_Detalhe::buildHeader(QWidget* area)
{
    auto* header = new QWidget(area);
    header->setObjectName(QStringLiteral("Panel_Cabecalho"));
    new QFormLayout(header);
    // The cast relies on the area's layout being the QVBoxLayout that the constructor sets before
    // it calls buildHeader.
    static_cast<QBoxLayout*>(area->layout())->addWidget(header);
    DBEdit12 = dataEdit(header, QStringLiteral("DBEdit12"), m_list->DS_Familia, QStringLiteral("CODIGO_FAMILIA"));
    DBEdit12->setMaximumWidth(90);
    DBEdit2 = dataEdit(header, QStringLiteral("DBEdit2"), m_list->DS_Familia, QStringLiteral("NOME"));
    formOf(header)->addRow(new QLabel(QStringLiteral("Código"), header), DBEdit12);
    formOf(header)->addRow(new QLabel(QStringLiteral("Descrição"), header), DBEdit2);
}

void TF_Familia_Detalhe::buildGeneralTab()
{
    tabGeral = new QWidget(PageControl1);
    tabGeral->setObjectName(QStringLiteral("tabGeral"));
    auto* box = new QVBoxLayout(tabGeral);
    DBCheckBoxImprimeInventario = new mavren::ui::DataCheckBox(QStringLiteral("Imprimir Registro Inventário"),
                                                               tabGeral);
    DBCheckBoxImprimeInventario->setObjectName(QStringLiteral("DBCheckBoxImprimeInventario"));
    DBCheckBoxLoteValidade = new mavren::ui::DataCheckBox(QStringLiteral("Informa Lote Validade na Compra"), tabGeral);
    DBCheckBoxLoteValidade->setObjectName(QStringLiteral("DBCheckBoxLoteValidade"));
    // Both boxes store the strings "1" and "0" in their fields, the same values used by Aplicação
    // Direta.
    for (auto [check, field] : {std::pair{DBCheckBoxImprimeInventario, "IMPRIME_INVENTARIO"},
                                std::pair{DBCheckBoxLoteValidade, "LOTE_VALIDADE_COMPRA"}}) {
        check->setDataSource(m_list->DS_Familia);
        check->setDataField(QString::fromLatin1(field));
        check->setValueChecked(QStringLiteral("1"));
        check->setValueUnchecked(QStringLiteral("0"));
        box->addWidget(check);
    }
    box->addStretch(1);
    PageControl1->addTab(tabGeral, QStringLiteral("Geral"));
}

void TF_Familia_Detalhe::buildInitialInformationTab()
{
    tabInformacoesIniciais = new QWidget(PageControl1);
    tabInformacoesIniciais->setObjectName(QStringLiteral("tabInformacoesIniciais"));
    auto* box = new QVBoxLayout(tabInformacoesIniciais);
    buildBasicData(box);
    buildProductData(box);
    box->addStretch(1);
    PageControl1->addTab(tabInformacoesIniciais, QStringLiteral("Informações Iniciais"));
    // Runs last on purpose: it connects buttons and edits that buildBasicData and buildProductData
    // create, and those pointers are unset before then.
    connectLookups();
}

void TF_Familia_Detalhe::buildBasicData(QBoxLayout* box)
{
    mavren::db::DataSource* ds = m_list->DS_Familia;
    basicDataGroup = new QGroupBox(QStringLiteral("Dados Básicos"), tabInformacoesIniciais);
    basicDataGroup->setObjectName(QStringLiteral("basicDataGroup"));
    new QFormLayout(basicDataGroup);
    box->addWidget(basicDataGroup);
    QWidget* g = basicDataGroup;
    DBEdit4 = codeRow(g, QStringLiteral("Identificação"), QStringLiteral("DBEdit4"),
                      QStringLiteral("CODIGO_IDENTIFICACAO"), ds, QStringLiteral("b_identificacao"), &b_identificacao,
                      QStringLiteral("DESCRICAO_IDENTIFICACAO"));
    DBEdit5 = codeRow(g, QStringLiteral("Almoxarifado"), QStringLiteral("DBEdit5"),
                      QStringLiteral("CODIGO_ALMOXARIFADO"), ds, QStringLiteral("b_almoxarifado"), &b_almoxarifado,
                      QStringLiteral("NOME_ALMOXARIFADO"));
    DBEdit6 = codeRow(g, QStringLiteral("Unidade Medida"), QStringLiteral("DBEdit6"),
                      QStringLiteral("CODIGO_UNIDADE_MEDIDA"), ds, QStringLiteral("b_unidade"), &b_unidade,
                      QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"));
    // No button or description is given, so Lead Time is a plain labelled edit with no search and
    // no exit handler.
    DBEditLeadTime = codeRow(g, QStringLiteral("Lead Time"), QStringLiteral("DBEditLeadTime"),
                             QStringLiteral("LEAD_TIME"), ds);
    // Values map to items by position: "Processo de Compra" stores PC, "Compra Direta" stores DI
    // and "Ambos" stores A in FORMA_COMPRA.
    purchaseFormGroup = new mavren::ui::DataRadioGroup(QString(), g);
    purchaseFormGroup->setObjectName(QStringLiteral("purchaseFormGroup"));
    purchaseFormGroup->setItems(
        {QStringLiteral("Processo de Compra"), QStringLiteral("Compra Direta"), QStringLiteral("Ambos")});
    purchaseFormGroup->setValues({QStringLiteral("PC"), QStringLiteral("DI"), QStringLiteral("A")});
    purchaseFormGroup->setColumns(3);
    purchaseFormGroup->setDataSource(ds);
    purchaseFormGroup->setDataField(QStringLiteral("FORMA_COMPRA"));
    formOf(g)->addRow(new QLabel(QStringLiteral("Forma Compra"), g), purchaseFormGroup);
    xyzClassGroup = new mavren::ui::DataRadioGroup(QString(), g);
    xyzClassGroup->setObjectName(QStringLiteral("xyzClassGroup"));
    xyzClassGroup->setItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    xyzClassGroup->setValues({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    xyzClassGroup->setColumns(3);
    xyzClassGroup->setDataSource(ds);
    xyzClassGroup->setDataField(QStringLiteral("CLASSIFICACAO_XYZ"));
    formOf(g)->addRow(new QLabel(QStringLiteral("Classificação"), g), xyzClassGroup);
    DBEdit1 = codeRow(g, QStringLiteral("Marca"), QStringLiteral("DBEdit1"), QStringLiteral("CODIGO_MARCA"), ds,
                      QStringLiteral("b_marca"), &b_marca, QStringLiteral("DESCRICAO_MARCA"));
    edtTipoEFD = codeRow(g, QStringLiteral("Tipo EFD"), QStringLiteral("edtTipoEFD"), QStringLiteral("CODIGO_TIPO_EFD"),
                         ds, QStringLiteral("btnTipoEFD"), &btnTipoEFD, QStringLiteral("DESCRICAO_TIPO_ITEM_EFD"));
    DBCheckBoxAplicacaoDireta = new mavren::ui::DataCheckBox(QStringLiteral("Aplicação Direta"), g);
    DBCheckBoxAplicacaoDireta->setObjectName(QStringLiteral("DBCheckBoxAplicacaoDireta"));
    DBCheckBoxAplicacaoDireta->setDataSource(ds);
    DBCheckBoxAplicacaoDireta->setDataField(QStringLiteral("APLICACAO_DIRETA"));
    DBCheckBoxAplicacaoDireta->setValueChecked(QStringLiteral("1"));
    DBCheckBoxAplicacaoDireta->setValueUnchecked(QStringLiteral("0"));
    formOf(g)->addRow(QString(), DBCheckBoxAplicacaoDireta);
}

void TF_Familia_Detalhe::buildProductData(QBoxLayout* box)
{
    mavren::db::DataSource* ds = m_list->DS_Familia;
    productDataGroup = new QGroupBox(QStringLiteral("Dados Básicos para Produto"), tabInformacoesIniciais);
    productDataGroup->setObjectName(QStringLiteral("productDataGroup"));
    new QFormLayout(productDataGroup);
    box->addWidget(productDataGroup);
    QWidget* g = productDataGroup;
    edtLinha = codeRow(g, QStringLiteral("Linha"), QStringLiteral("edtLinha"), QStringLiteral("CODIGO_LINHA"), ds,
                       QStringLiteral("b_Linha"), &b_Linha, QStringLiteral("DESCRICAO_LINHA"));
    edtGrupoICMS = codeRow(g, QStringLiteral("Grupo ICMS"), QStringLiteral("edtGrupoICMS"),
                           QStringLiteral("CODIGO_GRUPO_ICMS"), ds, QStringLiteral("btnGrupoICMS"), &btnGrupoICMS,
                           QStringLiteral("DESCRICAO_GRUPO_ICMS"));
    edtEspecieVolume = codeRow(g, QStringLiteral("Espécie Volume"), QStringLiteral("edtEspecieVolume"),
                               QStringLiteral("ESPECIE_VOLUME"), ds);
    edtEspecieVolume->setMaximumWidth(200);
}

void TF_Familia_Detalhe::connectLookups()
{
    const auto bind = [this](QToolButton* button, void (TF_Familia_Detalhe::*click)()) {
        // Clicks go through guarded(this, ...) because a lookup runs its field's exit handler, and
        // those handlers throw Abort when a code is not found.
        connect(button, &QToolButton::clicked, this, guarded(this, [this, click] { (this->*click)(); }));
    };
    bind(b_identificacao, &TF_Familia_Detalhe::b_identificacaoClick);
    bind(b_almoxarifado, &TF_Familia_Detalhe::b_almoxarifadoClick);
    bind(b_unidade, &TF_Familia_Detalhe::b_unidadeClick);
    bind(b_marca, &TF_Familia_Detalhe::b_marcaClick);
    bind(btnTipoEFD, &TF_Familia_Detalhe::btnTipoEFDClick);
    bind(btnGrupoICMS, &TF_Familia_Detalhe::btnGrupoICMSClick);
    bind(b_Linha, &TF_Familia_Detalhe::b_LinhaClick);

    const auto onExit = [this](QWidget* edit, void (TF_Familia_Detalhe::*handler)()) {
        // The lookups call these same handlers through runExit after they write a code, so a
        // picked code and a typed one are filled in the same way.
        mavren::ui::setExitHandler(edit, [this, handler](QWidget*) { (this->*handler)(); });
    };
    onExit(DBEdit4, &TF_Familia_Detalhe::DBEdit4Exit);
    onExit(DBEdit5, &TF_Familia_Detalhe::DBEdit5Exit);
    onExit(DBEdit6, &TF_Familia_Detalhe::DBEdit6Exit);
    onExit(DBEdit1, &TF_Familia_Detalhe::DBEdit1Exit);
    onExit(edtTipoEFD, &TF_Familia_Detalhe::edtTipoEFDExit);
    onExit(edtGrupoICMS, &TF_Familia_Detalhe::edtGrupoICMSExit);
    onExit(edtLinha, &TF_Familia_Detalhe::edtLinhaExit);
}

// ---------------------------------------------------------------- modes and show

void TF_Familia_Detalhe::setCompletionMode()
{
    m_completionMode = true;
    // A new record is blocked on every path shown here: the button is disabled and its toolbar
    // action hidden, Novo1 is disabled, B_NovoClick returns at once, and FormKeyPress swallows
    // Insert.
    B_Novo->setEnabled(false);
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == B_Novo)
            action->setVisible(false);
    Novo1->setEnabled(false);
    for (mavren::ui::DataEdit* edit : {DBEdit12, DBEdit2}) {
        edit->setReadOnly(true);
        setColor(edit, QPalette::Button);
    }
    // Hiding Geral leaves only the initial-information tab, which holds the editor of every
    // required default that the save checks.
    PageControl1->setTabVisible(PageControl1->indexOf(tabGeral), false);
    PageControl1->setCurrentWidget(tabInformacoesIniciais);
}

void TF_Familia_Detalhe::FormShow()
{
    FirstTabField = DBEdit2;
    // After the base show, Geral is selected unless completion mode hid it. The commit hook is
    // installed again at every show.
    TF_DetailGrid2::FormShow();
    PageControl1->setCurrentWidget(
        PageControl1->isTabVisible(PageControl1->indexOf(tabGeral)) ? tabGeral : tabInformacoesIniciais);
    OnCommit = [this](std::uint8_t operation) { CommitFamilia(*this, operation); };
}

bool TF_Familia_Detalhe::FormClose()
{
    // Both flags are set to "N" before the base close, so a later commit hook sees neither "I" nor
    // "U" until they are set again.
    Tipo_Operacao = QStringLiteral("N");
    EnviaWebHooks = QStringLiteral("N");
    return TF_DetailGrid2::FormClose();
}

void TF_Familia_Detalhe::B_NovoClick()
{
    // Completing a family edits that family alone.
    if (m_completionMode)
        return;
    TF_DetailGrid2::B_NovoClick();
}

bool TF_Familia_Detalhe::FormKeyPress(QKeyEvent* event)
{
    // Returning true marks the key as handled, so Insert does nothing in completion mode.
    if (event->key() == Qt::Key_Insert && m_completionMode)
        return true;
    // F3 with no modifiers on a coded edit clicks that edit's button only when the button is
    // enabled, but the key is consumed either way. Espécie Volume has no button and opens its
    // search directly. Every other key, and F3 elsewhere, goes to the base class.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        QWidget* focused = focusWidget();
        const std::pair<QWidget*, QToolButton*> lookups[] = {
            {DBEdit4, b_identificacao}, {DBEdit5, b_almoxarifado}, {DBEdit6, b_unidade},         {DBEdit1, b_marca},
            {edtTipoEFD, btnTipoEFD},   {edtLinha, b_Linha},       {edtGrupoICMS, btnGrupoICMS},
        };
        for (const auto& [edit, button] : lookups) {
            if (focused != edit)
                continue;
            if (button->isEnabled())
                clickButton(button);
            return true;
        }
        if (focused == edtEspecieVolume) {
            searchVolumeSpecies();
            return true;
        }
    }
    return TF_DetailGrid2::FormKeyPress(event);
}

// ---------------------------------------------------------------- searches

namespace {

// Opens the module-wide search on `sql` (result column 2 unless told) and returns the chosen
// value, Null when nothing was chosen.
QVariant search(const QStringList& sql, bool wordSearch = false, int resultField = 2)
{
    // Returns Null when the shared search form does not exist. Its query is closed before the new
    // SQL is set, and ResultField 2 picks the "Código" column of the two-column lookup queries.
    if (!F_PesquisaGlobal)
        return {};
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    F_PesquisaGlobal->ResultField = resultField;
    F_PesquisaGlobal->WordSearch = wordSearch;
    return F_PesquisaGlobal->Open();
}

bool picked(const QVariant& value)
{
    // An invalid QVariant and a null one both mean nothing was chosen.
    return value.isValid() && !value.isNull();
}

} // namespace

void TF_Familia_Detalhe::lookup(QWidget* edit, const QString& column, const QStringList& sql, bool wordSearch)
{
    // Focus moves to the edit first. When a code is picked, runExit then fills the description as
    // leaving the field would; when nothing is picked, the code and its description are left as
    // they were.
    edit->setFocus(Qt::OtherFocusReason);
    const QVariant codigo = search(sql, wordSearch);
    if (!picked(codigo))
        return;
    family().fieldByName(column).setValue(codigo);
    mavren::ui::runExit(edit);
}

void TF_Familia_Detalhe::b_identificacaoClick()
{
    lookup(DBEdit4, QStringLiteral("CODIGO_IDENTIFICACAO"),
           {"select descricao \"Descrição\", codigo_identificacao \"Código\" from mavren_mat.identificacao "});
}

void TF_Familia_Detalhe::b_almoxarifadoClick()
{
    // Only this lookup is a word search, filtered through the :wordsearch parameter; the others
    // list every row of their table.
    lookup(DBEdit5, QStringLiteral("CODIGO_ALMOXARIFADO"),
           {"select Nome \"Nome\", codigo_almoxarifado \"Código\" from mavren_mat.v_almoxarifado ",
            " WHERE Nome like :wordsearch  "},
           true);
}

void TF_Familia_Detalhe::b_unidadeClick()
{
    lookup(DBEdit6, QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
           {"select descricao \"Descrição\", codigo_unidade_medida \"Código\" from mavren_mat.unidade_medida "});
}

void TF_Familia_Detalhe::b_marcaClick()
{
    lookup(DBEdit1, QStringLiteral("CODIGO_MARCA"),
           {"select descricao \"Descrição\", codigo_marca \"Código\" from mavren_mat.marca "});
}

void TF_Familia_Detalhe::btnTipoEFDClick()
{
    lookup(edtTipoEFD, QStringLiteral("CODIGO_TIPO_EFD"),
           {"SELECT T.DESCRICAO \"Descrição\", T.CODIGO_TIPO_EFD \"Código\" FROM MAVREN_FIS.TIPO_ITEM_EFD T "
            "ORDER BY T.DESCRICAO ASC"});
}

void TF_Familia_Detalhe::btnGrupoICMSClick()
{
    lookup(edtGrupoICMS, QStringLiteral("CODIGO_GRUPO_ICMS"),
           {"SELECT G.DESCRICAO \"Descrição\", G.CODIGO_GRUPO_ICMS \"Código\" FROM MAVREN_VEN.GRUPO_ICMS G "
            "ORDER BY DESCRICAO ASC"});
}

void TF_Familia_Detalhe::b_LinhaClick()
{
    edtLinha->setFocus(Qt::OtherFocusReason);
    const QVariant codigo = search(
        {"SELECT descricao \"Descrição\", Codigo_Linha \"Código\" ", "FROM MAVREN_VEN.Linha"});
    if (picked(codigo)) {
        // Writes the chosen code into the edit's text rather than the field, because edtLinhaExit
        // reads edtLinha's text and not CODIGO_LINHA.
        edtLinha->setText(codigo.toString());
        mavren::ui::runExit(edtLinha);
    }
}

void TF_Familia_Detalhe::searchVolumeSpecies()
{
    // Offers the distinct trimmed species already used by families or products; UNION drops
    // duplicates and nulls are filtered out. The result column is 1 because the query has only one
    // column, and no exit handler runs after the pick.
    const QVariant species = search({"SELECT ESPECIE_VOLUME \"Espécie Volume\"",
                                     "  FROM (SELECT TRIM(ESPECIE_VOLUME) ESPECIE_VOLUME FROM MAVREN_MAT.FAMILIA",
                                     "        UNION",
                                     "        SELECT TRIM(ESPECIE_VOLUME) ESPECIE_VOLUME FROM MAVREN_VEN.PRODUTO) E",
                                     " WHERE ESPECIE_VOLUME IS NOT NULL", " ORDER BY 1"},
                                    false, 1);
    if (picked(species))
        family().fieldByName(QStringLiteral("ESPECIE_VOLUME")).setValue(species);
}

// ---------------------------------------------------------------- exits

void TF_Familia_Detalhe::DBEdit4Exit()
{
    Query& f = family();
    // The description is looked up on every exit and written as BuscaCampo returns it. No code is
    // refused here, and the save checks only that CODIGO_IDENTIFICACAO is filled.
    f.fieldByName(QStringLiteral("descricao_identificacao"))
        .setValue(BuscaCampo(QStringLiteral("Mavren_Mat.Identificacao"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_identificacao"), QString(),
                             f.fieldByName(QStringLiteral("CODIGO_IDENTIFICACAO")).value()));
}

void TF_Familia_Detalhe::DBEdit5Exit()
{
    Query& f = family();
    mavren::db::Field& codigo = f.fieldByName(QStringLiteral("codigo_almoxarifado"));
    // An empty or zero code skips the lookup and leaves NOME_ALMOXARIFADO as it was.
    if (codigo.isNull() || codigo.asFloat() == 0)
        return;
    const QVariant nome = BuscaCampo(QStringLiteral("Mavren_Mat.v_Almoxarifado"), QStringLiteral("nome"),
                                     QStringLiteral("codigo_almoxarifado"), QString(), codigo.value());
    // A null name means the code has no row in v_Almoxarifado, which the message reports as not
    // registered or inactive. Both the code and the name are cleared, so the save's required check
    // will stop on the almoxarifado.
    if (nome.isNull()) {
        messageBox(MessageKind::Information, {}, QStringLiteral("Almoxarifado não cadastrado ou inativo no Sistema!"));
        f.fieldByName(QStringLiteral("nome_almoxarifado")).clear();
        codigo.clear();
        throw mavren::Abort();
    }
    f.fieldByName(QStringLiteral("nome_almoxarifado")).setValue(nome);
}

void TF_Familia_Detalhe::DBEdit6Exit()
{
    Query& f = family();
    // This lookup passes the code as a string, while the identification and brand lookups pass the
    // field's raw value.
    f.fieldByName(QStringLiteral("descricao_unidade_medida"))
        .setValue(BuscaCampo(QStringLiteral("Mavren_Mat.Unidade_Medida"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_unidade_medida"), QString(),
                             f.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString()));
}

void TF_Familia_Detalhe::DBEdit1Exit()
{
    Query& f = family();
    f.fieldByName(QStringLiteral("descricao_marca"))
        .setValue(BuscaCampo(QStringLiteral("Mavren_Mat.Marca"), QStringLiteral("descricao"),
                             QStringLiteral("codigo_marca"), QString(),
                             f.fieldByName(QStringLiteral("CODIGO_MARCA")).value()));
}

void TF_Familia_Detalhe::edtTipoEFDExit()
{
    Query& f = family();
    const QString codigo = f.fieldByName(QStringLiteral("CODIGO_TIPO_EFD")).asString();
    // An empty code clears only the description and leaves ID_TIPO_ITEM_EFD as it was; the save's
    // required check then stops on the empty CODIGO_TIPO_EFD.
    if (codigo.isEmpty()) {
        f.fieldByName(QStringLiteral("DESCRICAO_TIPO_ITEM_EFD")).clear();
        return;
    }
    const std::unique_ptr<TParamList> row = BuscaRegistro(QStringLiteral("MAVREN_FIS.TIPO_ITEM_EFD"),
                                                          QStringLiteral("ID_TIPO_ITEM_EFD, DESCRICAO"),
                                                          QStringLiteral("CODIGO_TIPO_EFD"), QString(), codigo);
    // With no matching row, the id that the save writes and the description are cleared, the typed
    // code is kept, and focus returns to the edit before the Abort.
    if (!row) {
        messageBox(MessageKind::Information, {}, QStringLiteral("Tipo EFD não localizado!"));
        f.fieldByName(QStringLiteral("ID_TIPO_ITEM_EFD")).clear();
        f.fieldByName(QStringLiteral("DESCRICAO_TIPO_ITEM_EFD")).clear();
        focusIfPossible(edtTipoEFD);
        throw mavren::Abort();
    }
    f.fieldByName(QStringLiteral("ID_TIPO_ITEM_EFD")).setValue(valueOf(*row, QStringLiteral("ID_TIPO_ITEM_EFD")));
    f.fieldByName(QStringLiteral("DESCRICAO_TIPO_ITEM_EFD")).setValue(valueOf(*row, QStringLiteral("DESCRICAO")));
}

void TF_Familia_Detalhe::edtGrupoICMSExit()
{
    Query& f = family();
    const QString codigo = f.fieldByName(QStringLiteral("CODIGO_GRUPO_ICMS")).asString();
    if (codigo.isEmpty()) {
        f.fieldByName(QStringLiteral("DESCRICAO_GRUPO_ICMS")).clear();
        return;
    }
    const std::unique_ptr<TParamList> row = BuscaRegistro(QStringLiteral("MAVREN_VEN.GRUPO_ICMS"),
                                                          QStringLiteral("SEQUENCIAL_GRUPO_ICMS, DESCRICAO"),
                                                          QStringLiteral("CODIGO_GRUPO_ICMS"), QString(), codigo);
    if (!row) {
        messageBox(MessageKind::Information, {}, QStringLiteral("Grupo ICMS não localizado!"));
        f.fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS")).clear();
        f.fieldByName(QStringLiteral("DESCRICAO_GRUPO_ICMS")).clear();
        focusIfPossible(edtGrupoICMS);
        throw mavren::Abort();
    }
    // As with the EFD type, the save writes the sequence and not the typed code, so
    // SEQUENCIAL_GRUPO_ICMS is the value that reaches the family.
    f.fieldByName(QStringLiteral("SEQUENCIAL_GRUPO_ICMS"))
        .setValue(valueOf(*row, QStringLiteral("SEQUENCIAL_GRUPO_ICMS")));
    f.fieldByName(QStringLiteral("DESCRICAO_GRUPO_ICMS")).setValue(valueOf(*row, QStringLiteral("DESCRICAO")));
}

void TF_Familia_Detalhe::edtLinhaExit()
{
    Query& f = family();
    // Reads the edit's text rather than the field, so both a typed code and one set by
    // b_LinhaClick are seen. The description is looked up before the empty check, and for an empty
    // code it is then cleared along with the code.
    const QString codigo = edtLinha->text();
    f.fieldByName(QStringLiteral("DESCRICAO_LINHA"))
        .setValue(BuscaCampo(QStringLiteral("MAVREN_VEN.Linha"), QStringLiteral("Descricao"),
                             QStringLiteral("Codigo_Linha"), QString(), codigo)
                      .toString());
    if (codigo.isEmpty()) {
        f.fieldByName(QStringLiteral("CODIGO_LINHA")).clear();
        f.fieldByName(QStringLiteral("DESCRICAO_LINHA")).clear();
        return;
    }
    // A separate query on Data_Base fetches the line's sequence, because the family stores
    // SEQUENCIAL_LINHA and not the line code.
    Query line;
    line.setDatabaseName(QStringLiteral("Data_Base"));
    line.setSql(
        QStringList{"SELECT LINHA.SEQUENCIAL_LINHA", "FROM MAVREN_VEN.LINHA", "WHERE CODIGO_LINHA = :CODIGO_LINHA"});
    line.paramByName(QStringLiteral("CODIGO_LINHA")).setAsString(codigo);
    line.open();
    // A code that names no line leaves the family without one, so that the save refuses it
    // rather than writing a line that does not exist.
    f.fieldByName(QStringLiteral("SEQUENCIAL_LINHA"))
        .setValue(line.isEmpty() ? QVariant() : line.fieldByName(QStringLiteral("SEQUENCIAL_LINHA")).value());
}

// ---------------------------------------------------------------- commit hook

void CommitFamilia(TF_Familia_Detalhe& editor, std::uint8_t operation)
{
    Q_UNUSED(operation);
    // Any operation type other than "I" or "U", including the "N" that FormClose sets, returns at
    // once.
    if (editor.Tipo_Operacao != QStringLiteral("I") && editor.Tipo_Operacao != QStringLiteral("U"))
        return;
    // No family document exists for the integration API: a shown family list would post it here.
}
