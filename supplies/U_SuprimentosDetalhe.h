#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <QString>
#include <QVariant>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

namespace mavren::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace mavren::db
namespace mavren::ui {
class DataCheckBox;
class DataEdit;
class DataGrid;
class DataMemo;
class DataRadioGroup;
} // namespace mavren::ui

class SalesProduct;
class TF_Suprimentos;

// The record editor of one material or service of a supplies list. Its data controls show the
// list's DS_Material, so the list's handlers on Q_Material (new code, validation, product
// mirror, default stock row) run on every insert and post the editor makes, and they reach
// this editor's tabs and fields to show the user what to correct.
//
// The editor holds what the product webhook needs to know of the save in progress:
// Tipo_Operacao ("I" insert, "U" change, "N" none) and EnviaWebHooks ("S" post, "N" do not).
// The list sets them; closing the editor resets both to "N".
class TF_SuprimentosDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    // `list` is the supplies list whose rows the editor edits; the editor never reaches another.
    explicit TF_SuprimentosDetalhe(TF_Suprimentos* list, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalhe() override;

    TF_Suprimentos* list() const;

    QString Tipo_Operacao = QStringLiteral("N");
    QString EnviaWebHooks = QStringLiteral("N");
    // 1 while a save that the editor makes itself (entering "Compra", adding a conversion) must
    // not require a default conversion unit; 0 otherwise.
    int Tag = 0;

    // The row dialogs, each editing one row of its child dataset in place; the editor creates
    // them as their parent. A row command without its dialog does nothing past its save.
    QPointer<TF_DetailGrid2> F_SuprimentosDetalheConversaoUnidade;
    QPointer<TF_DetailGrid2> F_SuprimentosDetalheUnidadeEquivalente;
    QPointer<TF_DetailGrid2> F_SuprimentosDetalheFornecimento;
    QPointer<TF_DetailGrid2> F_SuprimentosDetalheEnderecamento;
    QPointer<TF_DetailGrid2> F_SuprimentosDetalheObservacao;

    // What the user may do with the rows of the material (conversions, suppliers, storage rows,
    // equivalent units, observations): what he may do with the material in this view. For a
    // new material that is the insert right, else the change right; the delete right concerns
    // the material alone.
    UserRights childRowRights() const;

    // --- child datasets of the edited material, each reopened for its code. The row dialogs
    // edit the ones with an update object in place, through these data sources.
    // Unit conversions (MAVREN_MAT.CONVERSAO_UNIDADE), parameter CODIGO_MATERIAL.
    mavren::db::Query* Q_Conversao_Unidade;
    mavren::db::UpdateSql* Upd_Conversao_Unidade;
    mavren::db::DataSource* DS_Conversao_Unidade;
    // Equivalent units (MAVREN_MAT.UNIDADE_EQUIVALENTE), parameter CODIGO_MATERIAL.
    mavren::db::Query* Q_Unidade_Equivalente;
    mavren::db::UpdateSql* Upd_Unidade_Equivalente;
    mavren::db::DataSource* DS_Unidade_Equivalente;
    // Supplier links (MAVREN_MAT.MATERIAL_FORNECEDOR), parameter codigo_material; its data
    // source does not start editing by itself.
    mavren::db::Query* Q_Fornecimento;
    mavren::db::UpdateSql* Upd_Fornecimento;
    mavren::db::DataSource* DS_Fornecimento;
    // Storage rows (MAVREN_MAT.ESTOQUE, one per warehouse), parameter MATERIAL; PERMISSAO is 1
    // for a warehouse of a company the user may use.
    mavren::db::Query* Q_Enderecamento;
    mavren::db::UpdateSql* Upd_Enderecamento;
    mavren::db::DataSource* DS_Enderecamento;
    // Stock per warehouse, read only, parameter codigo_material.
    mavren::db::Query* Q_Estoque;
    mavren::db::DataSource* DS_Estoque;
    // Dates of the last receipt and issue, read only, parameter CODIGO_MATERIAL.
    mavren::db::Query* Q_Informativo;
    mavren::db::DataSource* DS_Informativo;
    // Block history, read only (the list's block command writes it), parameter CODIGO_MATERIAL.
    mavren::db::Query* Q_Bloqueio;
    mavren::db::DataSource* DS_Bloqueio;
    // Observations (MAVREN_MAT.OBSERVACAO_MATERIAL), parameter CODIGO_MATERIAL; the server
    // stamps their date and user.
    mavren::db::Query* Q_Observacao_Material;
    mavren::db::UpdateSql* Upd_Observacao_Material;
    mavren::db::DataSource* DS_Observacao_Material;
    // Change history that the server logs (MAVREN.PARAMETRO_LOG), read only: parameters
    // CODIGO_MATERIAL (text), DATA_ALTERACAO_INICIAL and DATA_ALTERACAO_FINAL (dates).
    mavren::db::Query* Q_Historico;
    mavren::db::DataSource* DS_Historico;

    // Header.
    mavren::ui::DataEdit* DBEdit1;    // CODIGO_MATERIAL
    mavren::ui::DataEdit* DBEditDesc; // NOME
    mavren::ui::DataEdit* DBEdit4;    // CODIGO_FAMILIA
    QToolButton* b_familia;
    mavren::ui::DataEdit* DBEdit5; // CODIGO_GRUPO
    QToolButton* b_grupo;
    mavren::ui::DataRadioGroup* rgTipoMaterial; // TIPO_MATERIAL: "M" material, "S" service

    QTabWidget* PageControl1;
    QWidget* TabSheet1;    // "Geral"
    QWidget* TabSheet3;    // "Estoque"
    QWidget* TabSheet5;    // "Compra"
    QWidget* TabSheet8;    // "Observação"
    QWidget* TabSheet7;    // "Faturamento"
    QWidget* TabSheet9;    // "Fiscal"
    QWidget* tabHistorico; // "Histórico Alteração"
    QWidget* TS_Bloqueio;  // "Histórico de Bloqueio "

    // Geral
    mavren::ui::DataGrid* DBGridUnidadeEquivalente;
    QToolButton* b_add_equivalente;
    QToolButton* b_upd_equivalente;
    QToolButton* b_del_equivalente;
    QWidget* PanelIdentificacao;    // its height follows the kind
    mavren::ui::DataEdit* DBEdit3;  // CODIGO_IDENTIFICACAO
    mavren::ui::DataEdit* DBEdit15; // CODIGO_MARCA
    mavren::ui::DataEdit* DBEdit11; // CODIGO_UNIDADE_MEDIDA
    mavren::ui::DataEdit* DBEdit18; // ID_LAYOUT_EXP
    mavren::ui::DataEdit* DBEdit19; // PESO_BRUTO
    mavren::ui::DataEdit* DBEdit20; // PESO_LIQUIDO
    mavren::ui::DataCheckBox* DBCheckBoxAplicacaoDireta;
    mavren::ui::DataEdit* DBEdit10; // CODIGO_CLASSIFICACAO_FISCAL
    mavren::ui::DataCheckBox* DBCheckBoxDestacaIpi;
    mavren::ui::DataEdit* DBEdit14; // CODIGO_BARRA
    mavren::ui::DataRadioGroup* cxRgTipoCodigoBarra;

    // Estoque
    mavren::ui::DataGrid* DBGridEstoque;
    mavren::ui::DataGrid* DBGridEnderecamento;
    QToolButton* b_Adiciona1;
    QToolButton* b_Modifica1;
    QToolButton* b_Exclui1;
    QWidget* PanelEpi;              // "Durabilidade EPI", "Validação Durabilidade", "Tipo de Devolução"
    mavren::ui::DataEdit* DBEdit37; // CODIGO_TIPO_DEVOLUCAO
    mavren::ui::DataEdit* DBEdit13; // CODIGO_ALMOXARIFADO
    QGroupBox* GroupTransferencia;
    mavren::ui::DataEdit* DBEdit24; // CODIGO_GRUPO_ICMS

    // Compra
    mavren::ui::DataGrid* DBGridConversao;
    QToolButton* b_adiciona;
    QToolButton* b_modifica;
    QToolButton* b_exclui;
    mavren::ui::DataGrid* DBGridFornecimento;
    QToolButton* btnAddMaterialFornecedor;
    QToolButton* btnAlterarMaterialFornecedor;
    QToolButton* btnExcluirMaterialFornecedor;

    // Observação
    mavren::ui::DataGrid* DBGridObservacao;
    QToolButton* b_AdicionaObservacao;
    QToolButton* b_ModificaObservacao;
    QToolButton* b_ExcluiObservacao;

    // Faturamento
    mavren::ui::DataCheckBox* DBCheckBoxFaturamento; // HABILITA_FATURAMENTO

    // Fiscal
    mavren::ui::DataEdit* DBEditANP;              // CODIGO_PRODUTO_ANP
    mavren::ui::DataEdit* edtDescricaoProdutoANP; // DESCRICAO_PRODUTO_ANP
    mavren::ui::DataEdit* edtPercGasNatural;      // ANP_PERCENTUAL_MIXGN
    mavren::ui::DataEdit* DBEdit25;               // CODIGO_TIPO_EFD
    mavren::ui::DataEdit* DBEdit40;               // CODIGO_GENERO
    mavren::ui::DataEdit* DBEdit41;               // CODIGO_CLASSIFICACAO
    mavren::ui::DataEdit* edtNumeroRecopi;        // NUMERO_RECOPI
    mavren::ui::DataCheckBox* cbkPapelImune;      // PAPEL_IMUNE

    // Histórico: masked date editors; an empty one reads "  /  /    ".
    QLineEdit* dedtDataInicial;
    QLineEdit* dedtDataFinal;
    mavren::ui::DataGrid* DBGridHistorico;
    QToolButton* b_executa;

    // Bloqueio
    mavren::ui::DataGrid* DBGridBloqueio;

    // Pop-up menus of the row grids: the conversions use the base's PopupMenu2. Each item stands
    // for a button of its grid; its key works while the grid has the focus.
    QMenu* equivalentUnitsMenu;
    QAction* addEquivalentUnitItem;
    QAction* changeEquivalentUnitItem;
    QAction* deleteEquivalentUnitItem;
    QMenu* suppliersMenu;
    QAction* addSupplierItem;
    QAction* changeSupplierItem;
    QAction* deleteSupplierItem;
    QAction* selectAllSuppliersItem;
    QMenu* storageMenu; // storage rows and stock per warehouse
    QAction* addStorageRowItem;
    QAction* changeStorageRowItem;
    QAction* deleteStorageRowItem;
    QMenu* observationsMenu;
    QAction* addObservationItem;
    QAction* changeObservationItem;
    QAction* deleteObservationItem;

    // The material code read when the editor was last shown.
    QVariant codeAtShow;

    // Shows the controls of the chosen kind: a service has no weights, EPI panel or IPI flag.
    void rgTipoMaterialClick();

    // Makes `page` the active tab when the editor is showing.
    void showPage(QWidget* page);
    // Gives `control` the focus when it can take it: enabled, visible with its window.
    static bool focusIfPossible(QWidget* control);
    // Enables an edit with the window colour, or disables it with the menu colour.
    static void setEditEnabled(QWidget* control, bool enabled);

    // Saves the material as the row commands and the purchase tab do: puts it into editing
    // when it is neither edited nor inserted, runs the base save and puts it into editing
    // again. With `withoutDefaultUnit` Tag is 1 for this save only, also when it fails.
    void saveMaterial(bool withoutDefaultUnit = false);
    // The edited material's code (0 without one).
    double materialCode() const;

    // --- commands (editor_commands.cpp, with the row menus and keys)
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    void b_add_equivalenteClick();
    void b_upd_equivalenteClick();
    void b_del_equivalenteClick();
    void btnAddMaterialFornecedorClick();
    void btnAlterarMaterialFornecedorClick();
    void btnExcluirMaterialFornecedorClick();
    void b_Adiciona1Click();
    void b_Modifica1Click();
    void b_Exclui1Click();
    void b_AdicionaObservacaoClick();
    void b_ModificaObservacaoClick();
    void b_ExcluiObservacaoClick();
    // The history search over the two dates.
    void b_executaClick();
    void PageControl1Change();

protected:
    void FormShow() override;
    // Asks nothing: unsaved edits are discarded, and the webhook state is reset.
    bool FormClose() override;
    // A row grid with the focus takes the keys of its pop-up menu first (Ins included, which
    // elsewhere is "&Novo"); everything else goes on to the base.
    bool FormKeyPress(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A labelled data edit of `field` on `page`, bound to the list's DS_Material.
    mavren::ui::DataEdit* addFieldEdit(QWidget* page, const char* name, const QString& label, const QString& field);

private:
    // The header and the tabs (editor_tabs.cpp).
    void buildHeader(QWidget* area);
    void buildGeneralTab();
    // The sections of "Geral", in its columns' order. The class radio group and the notes memo
    // come back unbound: buildGeneralTab binds them with the panels' check boxes.
    mavren::ui::DataRadioGroup* buildIdentificationPanel(QWidget* column);
    void buildFiscalPanel(QWidget* column);
    void buildBarcodePanel(QWidget* column);
    mavren::ui::DataMemo* buildUnitsAndNotes(QWidget* column);
    void buildStockTab();
    void buildPurchaseTab();
    void buildObservationTab();
    void buildBillingTab();
    void buildFiscalTab();
    void buildHistoryTab();
    void buildBlockHistoryTab();
    // The child datasets in the order they are created, each with its update object (when
    // the row dialogs edit it) and its data source (editor_datasets.cpp).
    void buildChildDatasets();
    void buildConversionDataset();
    void buildEquivalentUnitDataset();
    void buildSupplierDataset();
    void buildStorageDataset();
    void buildStockDataset();
    void buildLastMovesDataset();
    void buildBlockHistoryDataset();
    void buildObservationDataset();
    void buildChangeHistoryDataset();
    void buildRowMenus();
    void connectCommands();
    // The five row dialogs, on the child datasets and the list's material row.
    void createRowDialogs();
    // The duplicate-code check on the exit of DBEdit1.
    void DBEdit1Exit();
    void DBEdit14Exit();
    void DBEditANPExit();
    void cbkPapelImuneClick();
    void applyAnpRule();
    // b_Modifica1 and b_Exclui1 follow the storage row's Permissao.
    void Q_EnderecamentoAfterScroll();
    // Sets the material parameter (and opens the dataset when closed) before a dialog edits it.
    void prepareChild(mavren::db::Query* query, const QString& param);
    void reopenChild(mavren::db::Query* query, const QString& param);
    // Runs `dialog`'s entry point under the rights of the material's rows.
    enum class RowEntry { Insert, Change, Delete };
    void openRowDialog(TF_DetailGrid2* dialog, RowEntry entry, mavren::db::Query* query);
    // The grid's pop-up item for `event`, when the grid has one for that key.
    QAction* rowMenuItem(QWidget* grid, const QKeyEvent* event) const;
    // A labelled code edit, its search button and the read-only description beside them.
    mavren::ui::DataEdit* addCodeEdit(QWidget* panel, const char* name, const QString& label, const QString& field,
                                      const QString& descriptionField, QToolButton** button = nullptr,
                                      const char* buttonName = nullptr);
    // A grid with its add, change and delete buttons under a captioned group of `page`.
    mavren::ui::DataGrid* addRowGrid(QWidget* page, const QString& caption,
                                     const QList<QPair<QString, QString>>& columns,
                                     const std::array<const char*, 3>& buttonNames,
                                     const std::array<QToolButton**, 3>& buttons);
    // Shows or hides a form row: its control and its label.
    static void setRowShown(QWidget* control, bool shown);

    QPointer<TF_Suprimentos> m_list;
    // Whether this view was opened for a new material (the rights of its rows follow).
    bool m_newMaterial = false;

    // ---- The save's commit hook, the child datasets' handlers (supplies_commit.cpp) and the
    // ---- sales product of the billing tab (sales_product.h)
public:
    // The commit hook (OnCommit) of every save and delete of the material: with 0 it locks the
    // code and kind, links a material without suppliers to those of its family and group,
    // requires a default conversion unit while Tag is 0, and posts the product document when
    // the integration API asks for it. Any error rolls the save back.
    void CommitSuprimento(std::uint8_t operation);
    // The base's save. When it fails while the material is not on the server yet (its insert
    // was rolled back), the code and kind are free again: the next save still inserts it. When
    // it fails after the API accepted the product document, the error says that the document
    // was delivered and the save undone, and the post's log row is marked so.
    void Grava() override;
    SalesProduct* salesProduct = nullptr;

protected:
    void Q_Conversao_UnidadeAfterInsert();
    void Q_Conversao_UnidadeBeforePost();
    void Q_FornecimentoAfterInsert();
    void Q_FornecimentoBeforePost();
    void Q_EnderecamentoAfterInsert();
    void Q_EnderecamentoBeforePost();
    void Q_Unidade_EquivalenteAfterInsert();
    void Q_Observacao_MaterialAfterInsert();

private:
    void installChildHandlers();
    void lockCodeAndKind();
    void unlockCodeAndKind();
    void linkFamilySuppliers();
    void requireDefaultUnit();
    // "Erro ao comunicar com o WebHooks " + the reason, when the post fails.
    void postProduct();
};
