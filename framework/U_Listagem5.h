#pragma once

#include "framework/U_Relatorio_Default5.h"

class QTableView;

// The printed listing of a list's grid: one column per grid column, in column order, hidden
// ones included, laid out left to right 10 units apart. The first column that does not fit the
// portrait page turns the page to landscape (the footer's date and page number move 328 units
// to the right); a column that fits neither is left out, and later ones are still tried.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* owner = nullptr);

    // Builds the report from a data grid (mavren::ui::DataGrid); a view without a dataset
    // gives the page layout without columns.
    void CriaRelatorio(QTableView* cxGridTV);

    // Adds one printed column: its header label and its data-aware text. False when the
    // column does not fit and was left out.
    bool addColumn(const QString& caption, const QString& fieldName, int width, Qt::Alignment alignment);

private:
    bool m_turned = false;
};

// Hands the lists' print command this report (C_EntryGrid2's seam): builds it from the grid,
// titles it, shows the preview and frees it, also on error.
void installListagem5();
