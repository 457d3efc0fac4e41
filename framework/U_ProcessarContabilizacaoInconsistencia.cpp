/*
 * Shows the accounting-posting inconsistencies in a read-only grid and prints them as an A4
 * report. One query feeds the grid through DS_Inconsistencia, and also feeds the report, whose
 * Q_Relatorio is that same data source; the row-count footer follows the data source's signals.
 * Printing opens a preview whose paint requests call render. render first runs BeforePrint, which
 * copies the company and period that FormCreate read into the report. ReportPainter then draws the
 * header, the detail bands and the footer page by page.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/key_conventions.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using mavren::ui::guarded;
using mavren::ui::runGuarded;

// The grid's columns in display order. A width of 0 becomes no fixed width in the constructor,
// where the stretching last section fills the rest.
const QList<InconsistencyColumn>& inconsistencyColumns()
{
    static const QList<InconsistencyColumn> list = {
        {QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 76},
        {QStringLiteral("Data"), QStringLiteral("DATA"), 74},
        {QStringLiteral("Chave"), QStringLiteral("CHAVE"), 69},
        {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 126},
        {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 146},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 0},
    };
    return list;
}

// --- report

namespace {

// Page margins in millimetres, applied by setupPage.
constexpr double MarginTopMm = 6.35;
constexpr double MarginSideMm = 6.35;
constexpr double MarginBottomMm = 19.05;

// A column of the detail band, in millimetres from the left margin.
struct ReportColumn {
    const char* heading;
    const char* field;
    double leftMm;
    double widthMm; // 0: to the right margin
    Qt::Alignment alignment;
};

// Left edges and widths in millimetres. Each column starts 2 mm after the one before it ends
// (Empresa spans 0 to 16, Data starts at 18). The description, with width 0, runs to the right
// margin.
const ReportColumn ReportColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 16, Qt::AlignRight},
    {"Data", "DATA", 18, 32, Qt::AlignLeft},
    {"Chave", "CHAVE", 52, 16, Qt::AlignRight},
    {"Espécie", "ESPECIE", 70, 24, Qt::AlignLeft},
    {"Documento", "DOCUMENTO", 96, 30, Qt::AlignLeft},
    // The whole description: the list's 250-character cut is not the report's.
    {"Descrição", "DESCRICAO_ERRO", 128, 0, Qt::AlignLeft},
};
// Index of the description in ReportColumns. detail wraps it over several lines, while the other
// columns print once, on one line.
constexpr int DescriptionColumn = 5;

QFont arial(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: the printed text stays the text, letter for letter, also for a reader of
    // the PDF.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays out one report page after another on a paint device.
class ReportPainter {
public:
    // All sizes are in device dots. m_dotsPerMm converts from millimetres by the device's vertical
    // DPI (at 1200 dpi, 1 mm is about 47.24 dots, so the 29 mm header is about 1370 dots). The
    // line height is the 8-point detail font's spacing on that device.
    ReportPainter(QPagedPaintDevice& device, const InconsistencyReport& report)
        : m_device(device), m_report(report), m_dotsPerMm(device.logicalDpiY() / 25.4)
    {
        m_width = device.width();
        m_height = device.height();
        m_detailFont = arial(8);
        m_lineHeight = QFontMetricsF(m_detailFont, &device).lineSpacing();
        m_headerHeight = mm(29);
        m_footerHeight = mm(9);
    }

    int run()
    {
        // A device that cannot be painted on gives 0 pages and draws nothing.
        if (!m_painter.begin(&m_device))
            return 0;
        // The first page is begun even when there are no rows, so an empty report still has one
        // page with its header and footer.
        beginPage();
        // With no data source, no dataset or a closed query, only the header and footer are drawn.
        if (mavren::db::Query* query = m_report.Q_Relatorio ? m_report.Q_Relatorio->dataSet() : nullptr) {
            if (query->isActive())
                for (int row = 0; row < query->recordCount(); ++row)
                    detail(*query, row);
        }
        endPage();
        m_painter.end();
        return m_page;
    }

private:
    double mm(double millimetres) const { return millimetres * m_dotsPerMm; }

    double columnWidth(const ReportColumn& column) const
    {
        // Example: the description, at 128 mm with width 0, gets the page width less 128 mm.
        return column.widthMm > 0 ? mm(column.widthMm) : m_width - mm(column.leftMm);
    }

    // Pages are numbered from 1, and detail lines start right below the header band.
    void beginPage()
    {
        ++m_page;
        header();
        m_y = m_headerHeight;
    }

    void endPage() { footer(); }

    // The footer is drawn before the device moves on, so it lands on the page it numbers.
    void newPage()
    {
        endPage();
        m_device.newPage();
        beginPage();
    }

    // The lowest y a detail line may reach; the footer's band lies below it.
    double detailBottom() const { return m_height - m_footerHeight; }

    void header()
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(arial(14, true));
        m_painter.drawText(QRectF(0, 0, m_width, mm(8)), Qt::AlignHCenter | Qt::AlignVCenter,
                           QStringLiteral("Relação Inconsistências Contabilização"));
        m_painter.setFont(arial(9, true));
        m_painter.drawText(QRectF(0, mm(10), mm(20), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("Empresa:"));
        m_painter.drawText(QRectF(0, mm(15), mm(20), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("Período:"));
        m_painter.setFont(arial(9));
        m_painter.drawText(QRectF(mm(20), mm(10), m_width - mm(20), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                           m_report.pplbEmpresa);
        m_painter.drawText(QRectF(mm(20), mm(15), m_width - mm(20), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                           m_report.pplbPeriodo);
        // The title takes 0 to 8 mm, and the company and period lines sit at 10 and 15 mm. Rules
        // at 21 and 27 mm frame the column headings, all within the 29 mm header band.
        rule(mm(21));
        m_painter.setFont(arial(9, true));
        for (const ReportColumn& column : ReportColumns)
            m_painter.drawText(QRectF(mm(column.leftMm), mm(21.5), columnWidth(column), mm(5)),
                               column.alignment | Qt::AlignVCenter, QString::fromUtf8(column.heading));
        rule(mm(27));
    }

    void footer()
    {
        const double top = m_height - m_footerHeight;
        rule(top + mm(1));
        m_painter.setFont(arial(8));
        const QRectF band(0, top + mm(2), m_width, mm(5));
        m_painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("Mavren - Sistemas Corporativos - RB"));
        // The three footer texts share one band and differ only in alignment. The issue date is
        // the client's date.
        m_painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                           QStringLiteral("Emissão: ") + mavren::format::dateToStr(QDate::currentDate()));
        m_painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pag.: %1").arg(m_page));
    }

    void rule(double y)
    {
        QPen pen(Qt::black);
        pen.setWidthF(mm(0.3));
        m_painter.setPen(pen);
        m_painter.drawLine(QPointF(0, y), QPointF(m_width, y));
        // The pen goes back to plain black after the 0.3 mm rule.
        m_painter.setPen(Qt::black);
    }

    // The description's lines as the memo breaks them within its column.
    QStringList descriptionLines(const QString& text) const
    {
        QStringList lines;
        // Lines break at word boundaries, or anywhere inside a word wider than the column. Each
        // line's text is cut from the source and trimmed of the blanks at its break.
        QTextLayout layout(text, m_detailFont, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(columnWidth(ReportColumns[DescriptionColumn]));
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // An empty description still yields one empty line, so the row's other columns are drawn
        // and the band is one line high.
        if (lines.isEmpty())
            lines << QString();
        return lines;
    }

    // One detail band; its height grows with the description, and a band that does not fit
    // goes on with its remaining lines on the next page.
    void detail(mavren::db::Query& query, int row)
    {
        auto text = [&](const ReportColumn& column) {
            // Each value is the query's display text for this row and the column's field.
            return query.displayTextAt(row, query.fieldIndex(QString::fromLatin1(column.field)));
        };
        const QStringList lines = descriptionLines(text(ReportColumns[DescriptionColumn]));
        const double padding = mm(1);
        int next = 0;
        bool first = true;
        while (next < int(lines.size())) {
            const double room = detailBottom() - m_y - padding;
            // fit is how many of the remaining lines still fit above the footer. Example: room for
            // 10.5 line heights with 14 lines left gives a fit of 10.
            int fit = std::min<int>(int(lines.size()) - next, int(room / m_lineHeight));
            // Only before the band's first line, and only below the top of a page: a band that
            // would be split moves whole to a new page. On a fresh page, or once the band has
            // begun, it is split instead.
            if (fit < int(lines.size()) - next && (first && m_y > m_headerHeight)) {
                newPage(); // a band that fits on a fresh page starts there
                continue;
            }
            if (fit <= 0) {
                if (m_y > m_headerHeight) {
                    newPage();
                    continue;
                }
                fit = 1; // no page can hold a single line: draw it anyway rather than loop
            }
            m_painter.setFont(m_detailFont);
            m_painter.setPen(Qt::black);
            // The other columns print once, on the band's first line, as single lines clipped to
            // their width. Lines continued on a later page carry only the description.
            if (first)
                for (int c = 0; c < DescriptionColumn; ++c)
                    m_painter.drawText(
                        QRectF(mm(ReportColumns[c].leftMm), m_y, columnWidth(ReportColumns[c]), m_lineHeight),
                        ReportColumns[c].alignment | Qt::AlignVCenter | Qt::TextSingleLine, text(ReportColumns[c]));
            const ReportColumn& memo = ReportColumns[DescriptionColumn];
            for (int i = 0; i < fit; ++i)
                m_painter.drawText(QRectF(mm(memo.leftMm), m_y + i * m_lineHeight, columnWidth(memo), m_lineHeight),
                                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(next + i));
            // Each part of the band ends with 1 mm of padding, also when the band goes on to the
            // next page.
            m_y += fit * m_lineHeight + padding;
            next += fit;
            first = false;
        }
    }

    QPagedPaintDevice& m_device;
    const InconsistencyReport& m_report;
    QPainter m_painter;
    double m_dotsPerMm;
    double m_width = 0;
    double m_height = 0;
    QFont m_detailFont;
    double m_lineHeight = 0;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    double m_y = 0;
    int m_page = 0;
};

} // namespace

InconsistencyReport::InconsistencyReport(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Relatorio"));
}

void InconsistencyReport::setupPage(QPagedPaintDevice& device)
{
    // print applies this to the printer before the preview lays out any page.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginSideMm, MarginTopMm, MarginSideMm, MarginBottomMm),
                                     QPageLayout::Millimeter));
}

int InconsistencyReport::render(QPagedPaintDevice& device)
{
    // BeforePrint runs on every render, so each repaint of the preview takes the window's current
    // company and period.
    if (BeforePrint)
        BeforePrint();
    // Returns the number of pages drawn, 0 when painting could not begin.
    return ReportPainter(device, *this).run();
}

void InconsistencyReport::print()
{
    // The printer lives only while the modal preview runs; each paint request draws the whole
    // report onto it again.
    QPrinter printer(QPrinter::HighResolution);
    setupPage(printer);
    QPrintPreviewDialog preview(&printer, qobject_cast<QWidget*>(parent()));
    preview.setObjectName(QStringLiteral("RelatorioPreview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            guarded(this, [this](QPrinter* target) { render(*target); }));
    preview.exec();
}

// --- window

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QObject*)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    B_Imprime = addToolBarButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir o relatório"));

    Q_Inconsistencia = new mavren::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The grid shows the description cut to 250 characters as DESCRICAO, while the report prints
    // DESCRICAO_ERRO whole. Rows come by date, then by species.
    Q_Inconsistencia->setSql(QStringList{
        QStringLiteral("select i.*,"),
        QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("from mavren_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("i.especie"),
    });
    DS_Inconsistencia = new mavren::db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1 = new QFrame(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    cxGrid1DBTableView1 = new mavren::ui::DataGrid(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    QList<mavren::ui::GridColumn> gridColumns;
    for (const InconsistencyColumn& column : inconsistencyColumns()) {
        mavren::ui::GridColumn grid;
        grid.fieldName = column.field;
        grid.caption = column.caption;
        // Width 0 becomes -1, which means no fixed width.
        grid.width = column.width > 0 ? column.width : -1;
        grid.titleAlignment = Qt::AlignCenter;
        gridColumns << grid;
    }
    cxGrid1DBTableView1->setColumns(gridColumns);
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    // The grid library's grid: Enter moves on to the next control, not to the next column.
    mavren::ui::markGridLibraryGrid(cxGrid1DBTableView1);
    gridLayout->addWidget(cxGrid1DBTableView1, 1);

    cxGrid1DBTableView1Footer = new QLabel(cxGrid1);
    cxGrid1DBTableView1Footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    // The footer is as wide as the first column, Empresa, so the total sits below that column.
    cxGrid1DBTableView1Footer->setFixedWidth(inconsistencyColumns().at(0).width);
    cxGrid1DBTableView1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1DBTableView1Footer->setFrameShape(QFrame::Panel);
    cxGrid1DBTableView1Footer->setFrameShadow(QFrame::Sunken);
    gridLayout->addWidget(cxGrid1DBTableView1Footer, 0, Qt::AlignLeft);
    // The count is refreshed when the data source's active state or its dataset changes; the call
    // below sets the count for the query, which is still closed.
    connect(DS_Inconsistencia, &mavren::db::DataSource::activeChanged, this, [this] { updateFooter(); });
    connect(DS_Inconsistencia, &mavren::db::DataSource::dataSetChanged, this, [this] { updateFooter(); });
    updateFooter();

    auto* clientLayout = new QVBoxLayout(clientArea());
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(cxGrid1);

    Relatorio = new InconsistencyReport(this);
    // The report reads the same data source as the grid, so it prints the rows the grid holds.
    Relatorio->Q_Relatorio = DS_Inconsistencia;
    Relatorio->BeforePrint = [this] { RelatorioBeforePrint(); };

    connect(B_Imprime, &QToolButton::clicked, this, guarded(this, [this] { B_ImprimeClick(); }));

    // The base's create handler already ran in its constructor.
    runGuarded(this, [this] { FormCreate(); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The query goes first: closing it signals the footer, which the widgets' own teardown
    // would already have freed.
    disconnect(DS_Inconsistencia, nullptr, this, nullptr);
    delete Q_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // The company name and the period are read once, while the window is built, and copied into
    // the report by RelatorioBeforePrint.
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    // Both ends of the period are the server's date, each read by its own call, giving "dd/mm/yyyy
    // a dd/mm/yyyy".
    const QString inicio = mavren::format::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataServidor());
    sPeriodoContabil = inicio + QStringLiteral(" a ")
        + mavren::format::formatDateTime(QStringLiteral("dd/mm/yyyy"), DataServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    Relatorio->print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->pplbEmpresa = sEmpresaContabil;
    Relatorio->pplbPeriodo = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::updateFooter()
{
    // A closed query counts as 0 rows, and the count is shown through formatFloat's "Total:,0"
    // mask.
    const int rows = Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0;
    cxGrid1DBTableView1Footer->setText(mavren::format::formatFloat(QStringLiteral("Total:,0"), rows));
}
