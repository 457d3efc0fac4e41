#pragma once

#include "platform/db/param.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QShowEvent;
class QTableView;
class QToolBar;
class QToolButton;

namespace mavren::db {
class Query;
}

// The SQL text markers with which the framework's dialogs cut and rebuild the WHERE and
// ORDER BY parts of a caller's statement. They are SQL comments, which the server ignores,
// found by exact, case-sensitive text, blanks included; a caller's statement never holds them.
// - The caller's statement is wrapped as a sub-select, so that added conditions and sort keys
//   refer to its column names and aliases: the filter dialog writes
//   "SELECT * FROM ( " + statement + ") X" on one line; the search dialogs write the opening
//   line, the statement and the closing parenthesis as separate lines.
// - whereMarker() stands where the outer WHERE part begins; orderByMarker() where
//   the outer ORDER BY part begins, everything after it being the current ordering. A new
//   ordering cuts the text at that marker and appends the marker and the new ORDER BY part.
// - ascendingMarker() and descendingMarker() end an ORDER BY part written by a click on a
//   column title: a click sorts descending when the statement already holds that column's
//   ascending clause, exactly as written with its marker, and ascending otherwise.
// - Column names in written comparisons and title-click orderings stand in double quotes.
QString whereMarker();      // "/* Clausula WHERE */"
QString orderByMarker();    // "/* Clausula ORDER BY */"
QString ascendingMarker();  // " ASC /* ORDER ASC */"
QString descendingMarker(); // " DESC /* ORDER DESC */"

// What a list hands the filter dialog (TF_FiltroGlobal) for one run over its query.
struct FiltroGlobalRequest {
    mavren::db::Query* query = nullptr; // MainTableFiltro
    QString baseSql;                    // the base statement: SQL_INICIAL_Filtro
    QString criterion;                  // the last criterion
    QString extraCondition;             // ULTIMA_CONDICAO_EXTRA
    QString orderBy;                    // the last sort list, as comma text
};

// What the dialog gives back: the statement to use (the query's current text after Cancel),
// the query's parameters as it saved them (names, values, data types), its criterion and its
// sort list.
struct FiltroGlobalResult {
    QString sql;
    QList<mavren::db::Param> params;
    QString criterion;
    QString orderBy;
};

// The filter dialog the lists run: set once by the dialog's unit. While none is set a
// filter command changes nothing, as after Cancel.
using FiltroGlobalRunner = std::function<FiltroGlobalResult(QWidget* owner, const FiltroGlobalRequest& request)>;
void setFiltroGlobalRunner(FiltroGlobalRunner runner);

// The grid listing report the lists print: builds the report from the grid view, titles it
// `titulo` and shows its print preview until the user closes it. Set once by the report's
// unit; while none is set the print command shows nothing.
using ListagemRunner = std::function<void(QTableView* gridView, const QString& titulo)>;
void setListagemRunner(ListagemRunner runner);

// The base of the list forms: a toolbar and keys for new, change, delete, filter, print and
// exit, the user's rights read from the server session when the list is shown, the filter
// over the list's query and the printed listing of its grid.
//
// Derived lists set MainTable in their create handler (before the base show handler runs),
// bind B_Novo to their own new command, override B_AlteraClick/B_ExcluiClick, and set
// cxGridTV before the base print handler runs.
//
// Keys (pop-up menu shortcuts, active while the menu is closed): Ins new, Alt+Enter change,
// Ctrl+Del delete, Ctrl+F filter, Ctrl+P print, Alt+F4 exit; each runs its button's command,
// also when the list hid the button. Novo1, Altera1 and Exclui1 follow the rights. Enter moves the focus to the next control, also from a grid (key preview).
class TF_EntryGrid2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* parent = nullptr);
    ~TF_EntryGrid2() override; // closes MainTable

    void SetMaintableFiltro(mavren::db::Query* Query);

    QPointer<mavren::db::Query> MainTable;
    QPointer<mavren::db::Query> MainTableFiltro;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QPointer<QTableView> cxGridTV;

    QWidget* clientArea() const { return m_clientArea; }

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QToolButton* B_Sair;
    // The toolbar's dividers: after B_Exclui and after B_Print.
    QAction* Divisor1;
    QAction* Divisor2;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Sair1;
    QAction* Permisses1;

    // A toolbar button's own action: hiding it hides the button.
    QAction* toolBarAction(QToolButton* button) const;

protected:
    // The statement a filter builds on and compares with, from a text of MainTableFiltro: the
    // text itself, unless the list wraps its statement for its own ends (pages) and unwraps it.
    virtual QString filterableSql(const QString& sql) const { return sql; }
    // Called from the constructor; nothing in the base.
    void FormCreate();
    virtual void FormShow();
    void FormDestroy();
    // Sees every key first; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* event);
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a menu item does: click its button, also when a derived list hides the button,
    // never while the command is disabled.
    void clickCommand(QToolButton* button);

    QWidget* m_clientArea;
};
