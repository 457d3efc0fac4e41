#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>

#include <array>
#include <QString>
#include <QVariant>

class QGroupBox;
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
class DataRadioGroup;
} // namespace mavren::ui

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

    TF_Suprimentos* list() const { return m_list; }

    QString Tipo_Operacao = QStringLiteral("N");
    QString EnviaWebHooks = QStringLiteral("N");

    // The stock rows of the edited material (MAVREN_MAT.ESTOQUE), parameter MATERIAL, with
    // cached updates through Upd_Enderecamento.
    mavren::db::Query* Q_Enderecamento;
    mavren::db::UpdateSql* Upd_Enderecamento;
    mavren::db::DataSource* DS_Enderecamento;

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
    QWidget* PanelIdentificacao; // its height follows the kind
    mavren::ui::DataEdit* DBEdit3;   // CODIGO_IDENTIFICACAO
    mavren::ui::DataEdit* DBEdit15;  // CODIGO_MARCA
    mavren::ui::DataEdit* DBEdit11;  // CODIGO_UNIDADE_MEDIDA
    mavren::ui::DataEdit* DBEdit18;  // ID_LAYOUT_EXP
    mavren::ui::DataEdit* DBEdit19;  // PESO_BRUTO
    mavren::ui::DataEdit* DBEdit20;  // PESO_LIQUIDO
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
    QWidget* PanelEpi; // "Durabilidade EPI", "Validação Durabilidade", "Tipo de Devolução"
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

    // Histórico
    mavren::ui::DataGrid* DBGridHistorico;
    QToolButton* b_executa;

    // Bloqueio
    mavren::ui::DataGrid* DBGridBloqueio;

    // The material code read when the editor was last shown.
    QVariant codigoAoMostrar;

    // Shows the controls of the chosen kind: a service has no weights, EPI panel or IPI flag.
    void rgTipoMaterialClick();

    // Makes `page` the active tab when the editor is showing.
    void showPage(QWidget* page);
    // Gives `control` the focus when it can take it: enabled, visible with its window.
    static bool focusIfPossible(QWidget* control);

protected:
    void FormShow() override;
    // Asks nothing: unsaved edits are discarded, and the webhook state is reset.
    bool FormClose() override;

    // A labelled data edit of `field` on `page`, bound to the list's DS_Material.
    mavren::ui::DataEdit* addFieldEdit(QWidget* page, const char* name, const QString& label, const QString& field);

private:
    void buildHeader(QWidget* area);
    void buildGeral();
    void buildEstoque();
    void buildCompra();
    void buildOtherPages();
    void buildStockRows();
    // A labelled code edit, its search button and the read-only description beside them.
    mavren::ui::DataEdit* addCodeEdit(QWidget* panel, const char* name, const QString& label, const QString& field,
                                      const QString& descriptionField, QToolButton** button = nullptr,
                                      const char* buttonName = nullptr);
    // A grid with its add, change and delete buttons under a captioned group of `page`.
    mavren::ui::DataGrid* addRowGrid(QWidget* page, const QString& caption, const QList<QPair<QString, QString>>& columns,
                                     const std::array<const char*, 3>& buttonNames,
                                     const std::array<QToolButton**, 3>& buttons);
    // Shows or hides a form row: its control and its label.
    static void setRowShown(QWidget* control, bool shown);

    QPointer<TF_Suprimentos> m_list;
};
