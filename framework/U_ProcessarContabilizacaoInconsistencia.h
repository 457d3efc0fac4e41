#pragma once

#include "framework/C_Form5.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QToolButton;

namespace mavren::db {
class DataSource;
class Query;
} // namespace mavren::db

namespace mavren::ui {
class DataGrid;
} // namespace mavren::ui

// The list's columns, in order: caption, field and width (0: the rest of the view).
struct InconsistencyColumn {
    QString caption;
    QString field;
    int width;
};
const QList<InconsistencyColumn>& inconsistencyColumns();

// The accounting-inconsistency report: A4 portrait, drawn with QPainter. Its pipeline reads the
// rows of a data source; a header band with the title, company and period and the column
// headings, a detail band per row that grows with the whole description, and a footer band
// with the emission date and the page number, on every page.
class InconsistencyReport : public QObject {
    Q_OBJECT
public:
    explicit InconsistencyReport(QObject* parent = nullptr);

    // The pipeline Q_Relatorio: the data source whose query the report reads.
    mavren::db::DataSource* Q_Relatorio = nullptr;
    QString pplbEmpresa;
    QString pplbPeriodo;
    // Runs before the pages are drawn.
    std::function<void()> BeforePrint;

    // Gives `printer` the report's paper and margins.
    static void setupPage(QPagedPaintDevice& device);
    // Draws every page on `device` (a QPrinter, a QPdfWriter): BeforePrint, then the pages.
    // Returns the number of pages.
    int render(QPagedPaintDevice& device);
    // The printer device: the print preview, from which the user prints.
    void print();
};

// The list of accounting inconsistencies that the error dialog shows for an accounting-posting
// error; B_Imprime prints it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // `owner`, the library's application object, adopts the window; it is no Qt parent.
    explicit TF_ProcessarContabilizacaoInconsistencia(QObject* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton* B_Imprime;
    mavren::db::Query* Q_Inconsistencia;
    mavren::db::DataSource* DS_Inconsistencia;
    QFrame* cxGrid1;
    mavren::ui::DataGrid* cxGrid1DBTableView1;
    // The footer cell under CODIGO_EMPRESA: the row count, "Total:,0".
    QLabel* cxGrid1DBTableView1Footer;
    InconsistencyReport* Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void B_ImprimeClick();
    void RelatorioBeforePrint();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void updateFooter();
};
