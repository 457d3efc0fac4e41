#pragma once

#include "framework/C_PesquisaGlobalBase.h"

#include <QPointer>

class QRadioButton;
class QLineEdit;

// The look-up dialog over a statement that the caller writes itself. The caller fills Query's
// SQL text (with WordSearch on, a LIKE against the parameter :WordSearch), sets ResultField
// and WordSearch, then calls Open.
//
// Keys: F3 searches (with WordSearch), Enter in the grid accepts, Esc cancels: these three
// only while the grid has the focus. Enter in the search panel searches and focuses the grid.
class TF_PesquisaGlobal : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QObject* owner = nullptr);

    int ResultField = 1;
    bool WordSearch = false;

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;

    // Shows the dialog modally: the value of column ResultField of the chosen row, or Null.
    QVariant Open();

protected:
    void FormShow();
    void B_PesquisaClick();
    void searchCommand() override;
    void panelSearchCommand() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setWordSearchParam();
};

// Re-sorts a grid over a query by the clicked column: ascending, then descending on the next
// click of the same column. The statement's own condition and parameters stay. A statement
// that fails to reopen shows "Erro no filtro!", gets its former text back and is reopened.
void OrdenaGridPorTitulo(mavren::ui::DataGrid* grid, int column);

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
