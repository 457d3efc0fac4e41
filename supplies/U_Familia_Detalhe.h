#pragma once

#include "framework/C_DetailGrid2.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class QBoxLayout;
class QGroupBox;
class QTabWidget;
class QToolButton;

namespace mavren::ui {
class DataCheckBox;
class DataEdit;
class DataRadioGroup;
} // namespace mavren::ui

class TF_Familia;

// The family editor ("Detalhes Família"). Its data controls show the family list's DS_Familia.
// In completion mode (setCompletionMode) it edits only the family it was opened on: no "Novo",
// code and name read only, the "Geral" tab hidden.
class TF_Familia_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Familia_Detalhe(TF_Familia* list, QWidget* parent = nullptr);
    ~TF_Familia_Detalhe() override;

    TF_Familia* list() const { return m_list; }

    // Prepares the editor to complete one family's defaults (see the class comment).
    void setCompletionMode();
    bool inCompletionMode() const { return m_completionMode; }

    QString Tipo_Operacao = QStringLiteral("N");
    QString EnviaWebHooks = QStringLiteral("N");

    // Header.
    mavren::ui::DataEdit* DBEdit12; // CODIGO_FAMILIA
    mavren::ui::DataEdit* DBEdit2;  // NOME

    QTabWidget* PageControl1;
    QWidget* tabGeral;               // "Geral"
    QWidget* tabInformacoesIniciais; // "Informações Iniciais"

    // Geral
    mavren::ui::DataCheckBox* DBCheckBoxImprimeInventario;
    mavren::ui::DataCheckBox* DBCheckBoxLoteValidade;

    // Informações Iniciais: "Dados Básicos"
    QGroupBox* basicDataGroup;
    mavren::ui::DataEdit* DBEdit4; // CODIGO_IDENTIFICACAO
    QToolButton* b_identificacao;
    mavren::ui::DataEdit* DBEdit5; // CODIGO_ALMOXARIFADO
    QToolButton* b_almoxarifado;
    mavren::ui::DataEdit* DBEdit6; // CODIGO_UNIDADE_MEDIDA
    QToolButton* b_unidade;
    mavren::ui::DataEdit* DBEditLeadTime;          // LEAD_TIME
    mavren::ui::DataRadioGroup* purchaseFormGroup; // FORMA_COMPRA
    mavren::ui::DataRadioGroup* xyzClassGroup;     // CLASSIFICACAO_XYZ
    mavren::ui::DataEdit* DBEdit1;                 // CODIGO_MARCA
    QToolButton* b_marca;
    mavren::ui::DataEdit* edtTipoEFD; // CODIGO_TIPO_EFD
    QToolButton* btnTipoEFD;
    mavren::ui::DataCheckBox* DBCheckBoxAplicacaoDireta; // APLICACAO_DIRETA
    // "Dados Básicos para Produto"
    QGroupBox* productDataGroup;
    mavren::ui::DataEdit* edtLinha; // CODIGO_LINHA
    QToolButton* b_Linha;
    mavren::ui::DataEdit* edtGrupoICMS; // CODIGO_GRUPO_ICMS
    QToolButton* btnGrupoICMS;
    mavren::ui::DataEdit* edtEspecieVolume; // ESPECIE_VOLUME

    // Gives `control` the focus when it can take it.
    static bool focusIfPossible(QWidget* control);

protected:
    void FormShow() override;
    bool FormClose() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void B_NovoClick() override;

    // Search buttons.
    void b_identificacaoClick();
    void b_almoxarifadoClick();
    void b_unidadeClick();
    void b_marcaClick();
    void btnTipoEFDClick();
    void btnGrupoICMSClick();
    void b_LinhaClick();
    // F3 in "Espécie Volume": the species the families and products already use.
    void searchVolumeSpecies();

    // Exit handlers of the code fields.
    void DBEdit4Exit();
    void DBEdit5Exit();
    void DBEdit6Exit();
    void DBEdit1Exit();
    void edtTipoEFDExit();
    void edtGrupoICMSExit();
    void edtLinhaExit();

private:
    void buildHeader(QWidget* area);
    void buildGeneralTab();
    void buildInitialInformationTab();
    // The groups of "Informações Iniciais", each added to the tab's `box`.
    void buildBasicData(QBoxLayout* box);
    void buildProductData(QBoxLayout* box);
    // The search buttons' clicks and the code fields' exits.
    void connectLookups();
    mavren::db::Query& family() const;
    // Focuses `edit` and opens the search on `sql`; a chosen code goes into `column` and the
    // edit's exit runs.
    void lookup(QWidget* edit, const QString& column, const QStringList& sql, bool wordSearch = false);

    QPointer<TF_Familia> m_list;
    bool m_completionMode = false;
};

// The family editor's commit hook. Only a shown family list sets Tipo_Operacao to "I" or "U",
// and this library never shows one, so a save of the family writes its row and nothing else.
void CommitFamilia(TF_Familia_Detalhe& editor, std::uint8_t operation);
