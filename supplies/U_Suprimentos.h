#pragma once

#include "boundary/entry_point.h"
#include "framework/C_EntryGrid2.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace mavren::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace mavren::db
namespace mavren::ui {
class DataGrid;
}

class PendingBlocks;
class TF_SuprimentosDetalhe;

// One search condition of the list: the comparison written after the column, with the single
// parameter :WORD_SEARCH it compares with, and the text bound to that parameter.
struct SearchComparison {
    QString comparison; // "LIKE :WORD_SEARCH", "= :WORD_SEARCH", ...
    QString value;      // "%ABC%", "ABC", ...
};

// The supplies register's list ("Cadastro de Suprimentos"): the materials or the services the
// user may maintain, 100 rows a page (the next page is fetched when the last loaded row scrolls
// into view), a search bar and a situation filter, and the entry to new, change, delete, print,
// block/unblock and copy. It owns the dataset Q_Material and its editor, whose inserts and posts
// run the list's handlers: the new code and defaults, the row's validation, the sales-product
// mirror and the default stock row.
//
// When the configuration switch ATIVA_CAD_PRODUTO_SUPRIMENTO is not 1, creating the list shows
// the error box once, creates nothing else and queues its own close: no query of the list runs.
class TF_Suprimentos : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Suprimentos(QWidget* parent = nullptr);
    ~TF_Suprimentos() override;

    // --- the search: column of a caption for a kind ("M" materials, else services), and the
    // comparison of an operator caption with a value (trimmed; the caller upper-cases it).
    static QString NomeCampo(const QString& caption, const QString& kind);
    static SearchComparison Predicado(const QString& op, const QString& value);
    // Upper case of the letters a to z only, as the search writes its text.
    static QString upperAsciiLetters(const QString& text);

    // Reopens Q_Material under the hourglass, keeping the search condition and FPageIndex.
    void MudaQueries();
    // Reopens Q_Material and goes back to the current row when it is still there.
    void AtualizaLista();
    void btnLocalizarClick();

    // "M" with "Materiais" selected, else "S".
    QString kindLetter() const;
    bool registerEnabled() const { return vAtivaCadProdutoSuprimento; }
    int pageIndex() const { return FPageIndex; }
    bool isSearching() const { return RealizandoConsulta; }
    // The text of the list query as designed.
    QString designedSql() const { return SQLMaterial; }

    // --- components
    mavren::db::Query* Q_Material = nullptr;
    mavren::db::DataSource* DS_Material = nullptr;
    mavren::db::UpdateSql* Upd_Material = nullptr;
    mavren::db::Query* TB_Unidade_Medida = nullptr;
    mavren::db::DataSource* DS_Unidade_Medida = nullptr;
    mavren::db::Query* Q_Bloquear = nullptr;
    mavren::db::Query* Q_VerificaEstoqueAlmoxarifado = nullptr;
    mavren::ui::DataGrid* grdMaterial = nullptr; // its own table view (grdMaterialDBTableView1)
    QRadioButton* RadioButton1 = nullptr;        // "Materiais"
    QRadioButton* RadioButton3 = nullptr;        // "Serviços"
    QComboBox* ComboBox1 = nullptr;              // "Campo"
    QComboBox* ComboBox2 = nullptr;              // "Operador"
    QLineEdit* Word_Search = nullptr;            // "Conteúdo"
    QComboBox* cmbSituacao = nullptr;            // "Situação"
    QToolButton* b_bloquear = nullptr;
    QToolButton* btnCopiar = nullptr;
    QToolButton* btnLocalizar = nullptr;
    QAction* Bloquear1 = nullptr;
    QAction* Copiar1 = nullptr;
    QAction* MudarFoco1 = nullptr;

    // The list's own editor (created with the list, freed with it).
    QPointer<TF_SuprimentosDetalhe> F_SuprimentosDetalhe;

    // The material captions of ComboBox1 and the service ones, in order.
    static QStringList materialCaptions();
    static QStringList serviceCaptions();

protected:
    void FormShow() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    virtual void B_NovoClick();
    virtual void b_bloquearClick();
    virtual void btnCopiarClick();

    void showEvent(QShowEvent* event) override;
    QString filterableSql(const QString& sql) const override;

private:
    // Whether a search that would open the statement already open opens it again (a click on
    // "Localizar" does; the show's empty search keeps the rows just opened).
    enum class ReopenUnchanged { No, Yes };
    void search(ReopenUnchanged reopen);
    // The next page of rows (FPageIndex counts it already).
    void fetchPage();
    void buildData();
    void buildSearchBar(QWidget* area);
    void buildGrid(QWidget* area);
    void buildCommands();
    void FormCreate();
    void applyDisplayFormats();
    void updateBlockCaption();
    void closeWhenSwitchedOff();

    // The page wrapper (before every open of Q_Material).
    void Q_MaterialBeforeOpen();
    // Next page: when the grid's top row changes.
    void grdMaterialTopRecordIndexChanged();
    void switchKind();
    void fillSearchColumns();

    // Handlers on Q_Material.
    void Q_MaterialAfterInsert();
    void Q_MaterialBeforePost();
    void Q_MaterialAfterPost();
    void Q_MaterialBeforeDelete();
    void CriaEstoquePadrao();
    // The row is written now, through Upd_Material; a code another session took meanwhile is
    // refused with the duplicate-code message.
    void writeMaterial();

    int FPageIndex = 1;
    bool RealizandoConsulta = false;
    QString SQLMaterial;
    bool vAtivaCadProdutoSuprimento = true;
    bool existeAlmoxarifadoEstoque = false;
    bool m_fetchingPage = false;
    // Blocks written in the session and not yet committed, and what a rollback did to them.
    PendingBlocks* m_pendingBlocks = nullptr;
};

// The list most recently created by the entry point.
extern QPointer<TF_Suprimentos> F_Suprimentos;

// Opens a new supplies list, modally or not (ShowForm: the clock check, and the form freed
// after a modal show). The first argument is ignored.
MAVREN_ENTRY_POINT void Ex_F_Suprimentos(void* ignored, bool modal);
