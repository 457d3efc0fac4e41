#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class QCheckBox;

namespace mavren::db {
class UpdateSql;
}
namespace mavren::ui {
struct CellStyle;
struct GridCell;
} // namespace mavren::ui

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
// The grid cxGrid1DBTableView1 has eleven columns: the check column (values "1" and "0",
// ticked by the user row by row), nine read-only data columns and the hidden active flag.
// The focused row is drawn white on navy, rows whose active flag is not 1 in red.
//
// Keys: those of LocatingSearchDialog; a double click marks the row and accepts.
class TF_PesquisaGlobal5Report : public LocatingSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QObject* owner = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog over parametrosPesquisa: the chosen values as text after OK, none
    // otherwise (also when anything fails). The parameters are reset afterwards.
    std::unique_ptr<QStringList> Open();

    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QFrame* cxGrid1;
    mavren::ui::DataGrid* cxGrid1DBTableView1; // DBGrid1 of the base
    mavren::db::UpdateSql* UpdateSql1;

protected:
    void FormShow();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void showEvent(QShowEvent* event) override;
    void search() override;
    QStringList searchStatement(const QString& conditionLine) const override;
    // The rows keep the search's order: its active-flag condition stands after the order marker.
    void titleClick(const QString&) override {}
    void gridDoubleClick(const QModelIndex& index) override;

private:
    void buildActiveFlagBar();
    void buildSelectionBar();
    void buildGrid();
    void drawCell(const mavren::ui::GridCell& cell, mavren::ui::CellStyle& style) const;

    void resetSearchParameters();
    void prepare();
    // Binds the grid's columns to the statement's fields by position (Open's steps 5 to 7).
    void bindColumns(const QStringList& names);
    // Sets "SEL" of every row: to `value`, or to its opposite when `value` is invalid.
    void setSelection(const QVariant& value);
    std::unique_ptr<QStringList> chosenValues();

    QStringList m_baseSql;
    bool m_ativoShown = false;
    bool m_multi = false;
};

extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
