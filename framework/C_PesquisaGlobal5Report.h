#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace mavren::db {
class DataSource;
class Query;
class UpdateSql;
}
namespace mavren::ui {
class DataGrid;
}

// What a caller hands the report search dialog; reset() gives the values it starts from.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The look-up dialog for report parameters: TF_PesquisaGlobal5's search (operators
// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"; the value always
// bound) with a filter on an active flag and, optionally, several rows chosen through the
// check column of the statement's first field "SEL". The choices stay in the dialog's query.
//
// Keys: F3 searches, Enter accepts (in the search text it searches and focuses the grid),
// Esc cancels; a double click marks the row and accepts.
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QObject* owner = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog over parametrosPesquisa: the chosen values as text after OK, none
    // otherwise (also when anything fails). The parameters are reset afterwards.
    std::unique_ptr<QStringList> Open();

    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QFrame* cxGrid1;
    mavren::ui::DataGrid* cxGrid1DBTableView1;
    mavren::db::Query* Query;
    mavren::db::UpdateSql* UpdateSql1;
    mavren::db::DataSource* DataSource1;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;

protected:
    void FormShow();
    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    bool FormKeyPress(QKeyEvent* event);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void resetSearchParameters();
    void prepare();
    void search();
    // Sets "SEL" of every row: to `value`, or to its opposite when `value` is invalid.
    void setSelection(const QVariant& value);
    std::unique_ptr<QStringList> chosenValues();

    QStringList m_baseSql;
    bool m_ativoShown = false;
    bool m_multi = false;
};

extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
