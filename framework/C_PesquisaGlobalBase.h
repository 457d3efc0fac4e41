#pragma once

#include "framework/C_PesquisaGlobalSql.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QModelIndex;
class QRadioButton;
class QToolBar;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db
namespace mavren::ui {
class DataGrid;
}

// The style of TF_PesquisaGlobal2 and TF_PesquisaGlobal5: the rows only, or the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// What the search dialogs share: the toolbar with "&OK", "&Cancela" and the hidden
// "&Tabela", the search panel, the read-only result grid over Query on "Data_Base", the
// pop-up menus and the caption "Pesquisa ". A double click on a row accepts it.
//
// The pop-up menus carry the dialog's keys: PopupMenu1 (the grid's) holds Pesquisar1 (F3, the
// search command, disabled while searching is off), OK1 (Enter) and Cancela1 (Esc);
// PopupMenu2 (the search panel's) holds Localizar1 (Enter: search, then the grid). The keys
// themselves are the key preview's; the items show them and run the same commands.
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
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

protected:
    // `owner`: a parent window, or the application object that adopts the dialog.
    // `searchWord`: "Pesquisar" or "Localizar", the search command's name in the menus.
    SearchDialog(const QString& objectName, QObject* owner, const QString& searchWord,
                 const QString& gridName = QStringLiteral("DBGrid1"));

    // Shows the dialog modally and returns column `resultField` (from 1) of the current row
    // after OK (Null for a null value or no row), Null otherwise. The query is closed when it
    // returns, also on error.
    QVariant showAndTake(int resultField);

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // F3: the search, when the search command is enabled.
    virtual void searchCommand() = 0;
    // Enter in the search panel: the search, then the focus to the grid.
    virtual void panelSearchCommand() = 0;
    // A double click on a row of the grid.
    virtual void gridDoubleClick(const QModelIndex& index);
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event) = 0;

    // Enables or disables the search command (F3 and Pesquisar1).
    void setSearchEnabled(bool enabled);
    bool searchEnabled() const { return m_searchEnabled; }

    void keyPressEvent(QKeyEvent* event) override;
    // Fits the columns again, now that the grid has its width.
    void showEvent(QShowEvent* event) override;

    QVBoxLayout* clientLayout() const { return m_clientLayout; }
    QHBoxLayout* panelLayout() const { return m_panelLayout; }

private:
    void buildMenus(const QString& searchWord);
    // Each shown column as wide as its title and the rows it shows, up to two thirds of the
    // grid; the last one takes what is left of the grid's width.
    void fitColumnsToContents();

    QVBoxLayout* m_clientLayout;
    QHBoxLayout* m_panelLayout;
    bool m_searchEnabled = false;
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
    FieldSearchDialog(const QString& objectName, QObject* owner, const QStringList& operators,
                      const QString& searchWord, const QString& gridName = QStringLiteral("DBGrid1"));

    // Open's common steps up to the modal show.
    void prepare(const QString& sql, int DefaultField, int DefaultOperator, pgStyle Style, const QString& OrderField);
    // Selects item `number` (from 1) of a list; none for a number outside it.
    static void selectItem(QComboBox* list, int number);
    // The search: the condition line of the chosen field, operator and case, the value bound.
    virtual void search();
    // The statement a search opens, from its condition line: the query's own text with the
    // condition in place of the previous one.
    virtual QStringList searchStatement(const QString& conditionLine) const;
    // A click on a column title: the rows in that column's ascending order.
    virtual void titleClick(const QString& fieldName);
    // Opens Query; TF_PesquisaGlobal5 hides its ROWID columns after every opening.
    virtual void openQuery();
    // After a search's open; TF_PesquisaGlobal5 accepts a single hit.
    virtual void afterSearch() {}
    // The search button of the panel and whether the search command is enabled.
    virtual QToolButton* searchButton() const = 0;
    virtual bool removesRowId() const { return false; }

    void searchCommand() override;
    void panelSearchCommand() override;
    // The keys of TF_PesquisaGlobal2, TF_PesquisaGlobal5 and the report search, anywhere in
    // the dialog: F3 searches (while the search command is enabled), Esc cancels, Enter
    // searches and focuses the grid where searchesOnEnter() says so and accepts elsewhere.
    bool FormKeyPress(QKeyEvent* event) override;
    // Where Enter searches: in the search panel.
    virtual bool searchesOnEnter(const QWidget* focus) const;

    pgStyle m_style = pgSingle;
};

// TF_PesquisaGlobal5 and the report search dialog: "&Localizar" searches, a search with a
// single hit accepts it at once, and Enter searches in the search text alone. "&Localizar" is
// enabled only while the search text is not empty; the keys search also with an empty text.
class LocatingSearchDialog : public FieldSearchDialog {
    Q_OBJECT
public:
    QToolButton* B_Localiza;

protected:
    LocatingSearchDialog(const QString& objectName, QObject* owner,
                         const QString& gridName = QStringLiteral("DBGrid1"));

    void B_LocalizaClick();
    bool searchesOnEnter(const QWidget* focus) const override;
    // Exactly one row accepts it, as B_OK does; two or more put the cursor on the first row
    // and end the command silently (so that Enter does not go on to focus the grid).
    void afterSearch() override;
    QToolButton* searchButton() const override { return B_Localiza; }
};
