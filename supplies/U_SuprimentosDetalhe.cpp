// The material editor's construction, its show, tab change and close, the state of the edited
// material and the rules of its own fields. Its tabs, child datasets, commands and keys, and its
// commit hook each have a file of their own.
#include "supplies/U_SuprimentosDetalhe.h"

#include "supplies/U_Suprimentos.h"
#include "supplies/U_SuprimentosDetalheConversaoUnidade.h"
#include "supplies/U_SuprimentosDetalheEnderecamento.h"
#include "supplies/U_SuprimentosDetalheFornecimento.h"
#include "supplies/U_SuprimentosDetalheObservacao.h"
#include "supplies/U_SuprimentosDetalheUnidadeEquivalente.h"
#include "supplies/editor_lookups.h"
#include "supplies/sales_product.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using mavren::db::Query;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

// Creates the eight tabs before any build step, then fills them. The sales-product helper is made
// only after every tab and child dataset is built, because it is handed TabSheet7,
// DBCheckBoxFaturamento and DBEdit4. The row dialogs come last because they take the DS_ data
// sources of the child datasets.
TF_SuprimentosDetalhe::TF_SuprimentosDetalhe(TF_Suprimentos* list, QWidget* parent)
    : TF_DetailGrid2(parent), m_list(list)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Suprimento"));

    auto* layout = new QVBoxLayout(clientArea());
    buildHeader(clientArea());

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    // Each sheet gets a vertical layout and is appended, so the tab order is the order of the
    // calls below, with "Geral" first.
    const auto page = [this](const char* name, const QString& caption) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(sheet);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    TabSheet1 = page("TabSheet1", QStringLiteral("Geral"));
    TabSheet3 = page("TabSheet3", QStringLiteral("Estoque"));
    TabSheet5 = page("TabSheet5", QStringLiteral("Compra"));
    TabSheet8 = page("TabSheet8", QStringLiteral("Observação"));
    TabSheet7 = page("TabSheet7", QStringLiteral("Faturamento"));
    TabSheet9 = page("TabSheet9", QStringLiteral("Fiscal"));
    tabHistorico = page("tabHistorico", QStringLiteral("Histórico Alteração"));
    TS_Bloqueio = page("TS_Bloqueio", QStringLiteral("Histórico de Bloqueio "));

    buildChildDatasets();
    buildGeneralTab();
    buildStockTab();
    buildPurchaseTab();
    buildObservationTab();
    buildBillingTab();
    buildFiscalTab();
    buildHistoryTab();
    buildBlockHistoryTab();
    // The helper's save callback calls saveMaterial with its default argument, not the purchase
    // tab's save without a default unit.
    salesProduct = new SalesProduct(
        {this, PageControl1, TabSheet7, DBCheckBoxFaturamento, DBEdit4, [this] { saveMaterial(); }});
    installChildHandlers();
    buildRowMenus();
    connectCommands();
    attachEditorLookups(this);
    createRowDialogs();
    resize(1000, 720);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() = default;

TF_Suprimentos* TF_SuprimentosDetalhe::list() const
{
    return m_list;
}

void TF_SuprimentosDetalhe::createRowDialogs()
{
    // Without a list the dialogs get a null material dataset, and the supply dialog also gets a
    // null unit data source.
    Query* material = m_list ? m_list->Q_Material : nullptr;
    F_SuprimentosDetalheConversaoUnidade = new TF_SuprimentosDetalheConversaoUnidade(this, DS_Conversao_Unidade,
                                                                                     material);
    F_SuprimentosDetalheFornecimento = new TF_SuprimentosDetalheFornecimento(
        this, DS_Fornecimento, material, m_list ? m_list->DS_Unidade_Medida : nullptr);
    F_SuprimentosDetalheUnidadeEquivalente = new TF_SuprimentosDetalheUnidadeEquivalente(this, DS_Unidade_Equivalente,
                                                                                         material);
    F_SuprimentosDetalheEnderecamento = new TF_SuprimentosDetalheEnderecamento(this, DS_Enderecamento, material);
    F_SuprimentosDetalheObservacao = new TF_SuprimentosDetalheObservacao(this, DS_Observacao_Material, material);
}

// A hidden editor keeps its current tab. FormShow moves back to "Geral" itself on the next show.
void TF_SuprimentosDetalhe::showPage(QWidget* page)
{
    if (isVisible())
        PageControl1->setCurrentWidget(page);
}

bool TF_SuprimentosDetalhe::focusIfPossible(QWidget* control)
{
    // Reports false instead of moving focus when the control is missing, disabled, hidden in its
    // window, in a hidden window or unfocusable, so callers may ignore the result.
    if (!control || !control->isEnabled() || !control->window()->isVisible() || !control->isVisibleTo(control->window())
        || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void TF_SuprimentosDetalhe::setEditEnabled(QWidget* control, bool enabled)
{
    control->setEnabled(enabled);
    // A disabled editor is painted with the application's button colour so it reads as greyed out.
    // Enabling it again takes the application's Base colour, not any colour the control had
    // before.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base,
                     enabled ? QApplication::palette().color(QPalette::Base)
                             : QApplication::palette().color(QPalette::Button));
    control->setPalette(palette);
}

double TF_SuprimentosDetalhe::materialCode() const
{
    const mavren::db::Field* code = MainTable ? MainTable->findField(QStringLiteral("CODIGO_MATERIAL")) : nullptr;
    // Returns 0 when there is no main table, no code field or a null code. A new material with no
    // code yet opens its child queries with 0.
    return code && !code->isNull() ? code->asFloat() : 0;
}

UserRights TF_SuprimentosDetalhe::childRowRights() const
{
    // All three rights share one flag. While inserting they follow NO_Insert; on a change they
    // follow NO_Update.
    const bool denied = m_newMaterial ? NO_Insert : NO_Update;
    return UserRights{denied, denied, denied};
}

void TF_SuprimentosDetalhe::reopenChild(Query* query, const QString& param)
{
    // Closing first makes the new code take effect even when the query is already open.
    query->close();
    query->paramByName(param).setAsFloat(materialCode());
    query->open();
}

void TF_SuprimentosDetalhe::prepareChild(Query* query, const QString& param)
{
    // Unlike reopenChild, an open query keeps the rows it already has; only the parameter is set
    // for its next open.
    query->paramByName(param).setAsFloat(materialCode());
    if (!query->isActive())
        query->open();
}

void TF_SuprimentosDetalhe::saveMaterial(bool withoutDefaultUnit)
{
    if (!MainTable)
        return;
    // Tag 1 tells the save to skip the default conversion unit. The guard puts Tag back to 0 when
    // the call ends, even if Grava throws.
    Tag = withoutDefaultUnit ? 1 : 0;
    const auto resetTag = qScopeGuard([this] { Tag = 0; });
    if (!MainTable->isEditing())
        MainTable->edit();
    Grava();
    // After the save the row is put back in edit, so the user can go on changing the material.
    MainTable->edit();
}

void TF_SuprimentosDetalhe::unlockCodeAndKind()
{
    rgTipoMaterial->setReadOnly(false);
    setEditEnabled(DBEdit1, true);
}

void TF_SuprimentosDetalhe::FormShow()
{
    // Kept so a duplicate code typed later can be set back. It is a null value when the table or
    // the field is missing.
    codeAtShow = MainTable && MainTable->findField(QStringLiteral("CODIGO_MATERIAL"))
        ? MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()
        : QVariant();
    // The code and the kind are chosen once, while inserting.
    const bool inserting = MainTable && MainTable->state() == Query::State::Insert;
    // Fixed at show. The purchase tab's save does not change it, so childRowRights keeps the
    // insert rights for the rest of this show.
    m_newMaterial = inserting;
    rgTipoMaterial->setReadOnly(!inserting);
    setEditEnabled(DBEdit1, inserting);
    FirstTabField = inserting ? DBEdit1 : DBEditDesc;
    // FirstTabField is set before the base show runs.
    TF_DetailGrid2::FormShow();
    // The commit hook is installed again on every show.
    OnCommit = [this](std::uint8_t operation) { CommitSuprimento(operation); };
    Tag = 0;

    if (MainTable) {
        // Each child query names its code parameter its own way, hence the different spellings.
        reopenChild(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
        reopenChild(Q_Fornecimento, QStringLiteral("codigo_material"));
        reopenChild(Q_Informativo, QStringLiteral("CODIGO_MATERIAL"));
        reopenChild(Q_Bloqueio, QStringLiteral("CODIGO_MATERIAL"));
        reopenChild(Q_Unidade_Equivalente, QStringLiteral("CODIGO_MATERIAL"));
        reopenChild(Q_Observacao_Material, QStringLiteral("CODIGO_MATERIAL"));
        salesProduct->reopenProduct();
    }

    DBCheckBoxAplicacaoDireta->setEnabled(true);
    {
        // Coming back to "Geral" is no tab change to act on.
        const QSignalBlocker quiet(PageControl1);
        // The blocker keeps PageControl1Change from running, so returning to "Geral" does not save
        // or reopen anything.
        PageControl1->setCurrentWidget(TabSheet1);
    }
    // Sets the layout for the kind of the row being shown.
    rgTipoMaterialClick();
    GroupTransferencia->show();
    if (MainTable)
        salesProduct->updateControls();
    // The code keeps the focus while inserting, so that its duplicate check is met first; on a
    // change the name has it already (FirstTabField).
    if (!inserting)
        focusIfPossible(DBEditDesc);

    // The history period runs from thirty days before the server's date up to that date, written
    // as dd/MM/yyyy.
    const QDate today = DataServidor().date();
    dedtDataInicial->setText(today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    dedtDataFinal->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    // The immune-paper rule first: it enables the ANP editors for a paper that is not immune,
    // and the ANP rule then leaves the description and percentage off while there is no code.
    cbkPapelImuneClick();
    // For an immune paper the immune rule has already cleared and disabled the ANP editors. This
    // also runs when the table has no PAPEL_IMUNE field.
    if (!(MainTable && MainTable->findField(QStringLiteral("PAPEL_IMUNE"))
          && MainTable->fieldByName(QStringLiteral("PAPEL_IMUNE")).asString() == QLatin1String("1")))
        applyAnpRule();
}

void TF_SuprimentosDetalhe::rgTipoMaterialClick()
{
    // Index 0 is a material. For example, a service hides the EPI panel and the IPI box and
    // shrinks the identification panel from 178 to 128 pixels.
    const bool material = rgTipoMaterial->itemIndex() == 0;
    setRowShown(DBEdit19, material);
    setRowShown(DBEdit20, material);
    PanelEpi->setVisible(material);
    DBCheckBoxDestacaIpi->setVisible(material);
    PanelIdentificacao->setFixedHeight(material ? 178 : 128);
}

void TF_SuprimentosDetalhe::PageControl1Change()
{
    // Changes made while the editor is hidden, or without a main table, are ignored.
    if (!isVisible() || !MainTable)
        return;
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet3) {
        reopenChild(Q_Estoque, QStringLiteral("codigo_material"));
        reopenChild(Q_Enderecamento, QStringLiteral("material"));
    } else if (page == TabSheet5) {
        // A new material is saved here before it has a default conversion unit. A view whose
        // saves the rights deny has nothing to save: looking at the tab is no save attempt.
        if (!childRowRights().NO_Update)
            saveMaterial(true);
        reopenChild(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
    } else if (page == tabHistorico) {
        // Opening the history tab runs the history search with the period set at show.
        b_executaClick();
    }
}

bool TF_SuprimentosDetalhe::FormClose()
{
    // The close is never refused: it always returns true after cancelling.
    Tipo_Operacao = QStringLiteral("N");
    EnviaWebHooks = QStringLiteral("N");
    // Unsaved edits go, a row posted by a save that then failed included: it must not wait in
    // the list for the next save of another item to write it.
    Cancela();
    return true;
}

void TF_SuprimentosDetalhe::DBEdit1Exit()
{
    // Only a code still being chosen, that is while the material is not on the server.
    if (!DBEdit1->isEnabled() || !MainTable || !MainTable->isNewRecord())
        return;
    // A null code is checked as 0.
    const mavren::db::Field& code = MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    std::unique_ptr<Query> q;
    AbreQuery(q,
              QStringLiteral("select /*PRG# 1731*/ 1 from mavren_mat.material\n"
                             " where codigo_material = :codigo_material"),
              {{QStringLiteral("codigo_material"), code.isNull() ? 0.0 : code.asFloat()}});
    if (q->isEmpty())
        return;
    messageBox(MessageKind::Error, {}, QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"));
    // The code goes back to its value at show, which is a null value on a new row, and focus
    // returns to the code field.
    MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(codeAtShow);
    focusIfPossible(DBEdit1);
    // The abort stops the exit, so the user cannot leave the field with a code that is already
    // taken.
    throw mavren::Abort();
}

void TF_SuprimentosDetalhe::DBEdit14Exit()
{
    if (!MainTable || !MainTable->isEditing())
        return;
    const QString barcode = MainTable->fieldByName(QStringLiteral("CODIGO_BARRA")).asString();
    mavren::db::Field& standard = MainTable->fieldByName(QStringLiteral("PADRAO_CODIGO_BARRA"));
    // A barcode with no standard gets "UI". A standard already chosen is kept, and an empty
    // barcode leaves the field alone.
    if (!barcode.isEmpty() && standard.asString().isEmpty())
        standard.setAsString(QStringLiteral("UI"));
}

void TF_SuprimentosDetalhe::applyAnpRule()
{
    if (!MainTable || !MainTable->findField(QStringLiteral("CODIGO_PRODUTO_ANP")))
        return;
    const bool noAnp = MainTable->fieldByName(QStringLiteral("CODIGO_PRODUTO_ANP")).isNull();
    // Fields are cleared only while editing. The editors follow the ANP code in every state.
    if (noAnp && MainTable->isEditing()) {
        MainTable->fieldByName(QStringLiteral("ANP_PERCENTUAL_MIXGN")).clear();
        MainTable->fieldByName(QStringLiteral("DESCRICAO_PRODUTO_ANP")).clear();
    }
    setEditEnabled(edtPercGasNatural, !noAnp);
    setEditEnabled(edtDescricaoProdutoANP, !noAnp);
}

void TF_SuprimentosDetalhe::DBEditANPExit()
{
    applyAnpRule();
    // Focus goes on to the description only when an ANP code was given.
    if (MainTable && !MainTable->fieldByName(QStringLiteral("CODIGO_PRODUTO_ANP")).isNull())
        focusIfPossible(edtDescricaoProdutoANP);
}

void TF_SuprimentosDetalhe::cbkPapelImuneClick()
{
    // Nothing happens while the editor is hidden. FormShow calls this rule again once the editor
    // is shown.
    if (!isVisible() || !MainTable || !MainTable->findField(QStringLiteral("PAPEL_IMUNE")))
        return;
    // The box as the user left it: a click reaches this handler before the box writes its field.
    const bool immune = cbkPapelImune->checkState() == Qt::Checked;
    if (immune) {
        setEditEnabled(edtNumeroRecopi, true);
        // An immune paper carries no ANP data: the code, description and percentage are cleared
        // while editing, and their editors are turned off.
        if (MainTable->isEditing())
            for (const char* name : {"CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN"})
                MainTable->fieldByName(QString::fromLatin1(name)).clear();
        for (QWidget* edit : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtDescricaoProdutoANP),
                              static_cast<QWidget*>(edtPercGasNatural)})
            setEditEnabled(edit, false);
    } else {
        // A paper that is not immune loses its RECOPI number and gets the ANP editors back.
        // applyAnpRule may turn two of them off again.
        if (MainTable->isEditing())
            MainTable->fieldByName(QStringLiteral("NUMERO_RECOPI")).clear();
        setEditEnabled(edtNumeroRecopi, false);
        for (QWidget* edit : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtDescricaoProdutoANP),
                              static_cast<QWidget*>(edtPercGasNatural)})
            setEditEnabled(edit, true);
    }
}

void TF_SuprimentosDetalhe::Q_EnderecamentoAfterScroll()
{
    // A closed or empty addressing query, or a row without a PERMISSAO field, turns both row
    // commands off.
    const mavren::db::Field* permission = Q_Enderecamento->isActive() && !Q_Enderecamento->isEmpty()
        ? Q_Enderecamento->findField(QStringLiteral("PERMISSAO"))
        : nullptr;
    // A read-only view keeps every row command off.
    const bool allowed = permission && !permission->isNull() && permission->asInteger() == 1
        && savedObjects().isEmpty();
    b_Modifica1->setEnabled(allowed);
    b_Exclui1->setEnabled(allowed);
}
