#pragma once

#include "framework/C_PesquisaGlobalSql.h"

#include <QDialog>
#include <QVariant>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;
class QHBoxLayout;

namespace mavren::db {
class DataSource;
class Query;
}
namespace mavren::ui {
class DataGrid;
}

// The style of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: the rows only, or the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// What the search dialogs share: the toolbar with "&OK", "&Cancela" and the hidden
// "&Tabela", the search panel, the read-only result grid over Query on "Data_Base", the
// pop-up menus and the caption "Pesquisa ". A double click on a row accepts it.
//
// Created once, owned by the library's application object, reused by every caller; keys are
// the derived dialog's (key preview).
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    mavren::ui::DataGrid* DBGrid1;
    mavren::db::DataSource* DataSource1;
    mavren::db::Query* Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;

protected:
    // `owner`: a parent window, or the application object that adopts the dialog.
    SearchDialog(const QString& objectName, QObject* owner);

    // Shows the dialog modally and returns column `resultField` (from 1) of the current row
    // after OK (Null for a null value or no row), Null otherwise. The query is closed when it
    // returns, also on error.
    QVariant showAndTake(int resultField);

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event) = 0;

    void keyPressEvent(QKeyEvent* event) override;

    QHBoxLayout* panelLayout() const { return m_panelLayout; }

private:
    QHBoxLayout* m_panelLayout;
};

// TF_PesquisaGlobal2 and TF_PesquisaGlobal5: the caller's statement wrapped as a sub-select
// and searched by any result column, with an operator and a letter-case option; the search
// value is always a bound parameter.
class FieldSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The comparison of the operator's text for the value (Predicado of the units).
    static mavren::framework::search::Predicate Predicado(const QString& operador, const QString& valor);

protected:
    FieldSearchDialog(const QString& objectName, QObject* owner, const QStringList& operators);

    // Open's common steps up to the modal show.
    void prepare(const QString& sql, int DefaultField, int DefaultOperator, pgStyle Style, const QString& OrderField);
    // The search: the condition line of the chosen field, operator and case, the value bound.
    void search();
    // A click on a column title: the rows in that column's ascending order.
    void titleClick(const QString& fieldName);
    // Opens Query; TF_PesquisaGlobal5 hides its ROWID columns after every opening.
    virtual void openQuery();
    // After a search's open; TF_PesquisaGlobal5 accepts a single hit.
    virtual void afterSearch() {}
    // The search button of the panel and whether the search command is enabled.
    virtual QToolButton* searchButton() const = 0;
    virtual bool removesRowId() const { return false; }

    pgStyle m_style = pgSingle;
    bool m_searchEnabled = false;
};
