/*
 * Builds a banded listing report and paints it onto paged devices. The constructor places owned
 * printables in four bands: a page header with logo and title, a grey column-header band, a detail
 * band and a footer with caption, emission time and page number. print() scales report units
 * (pixels of a 96 dpi screen) to the device and draws each page as header, column header, as many
 * detail rows as fit above the footer, then the footer. printToPdf and Preview both drive print():
 * one writes a file, the other opens a preview whose extra toolbar action saves to PDF the same
 * way.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/query.h"
#include "platform/ui/event_guard.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFile>
#include <QHash>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <stdexcept>

namespace {

// Report units are pixels of a 96 dpi screen.
constexpr double UnitsPerInch = 96.0;
// A4 is 210 × 297 mm; less two 10 mm margins, portrait leaves 190 mm across, 190 / 25.4 × 96 ≈ 718
// units; landscape leaves 277 mm, ≈ 1047 units.
constexpr int PortraitWidth = 718;   // 190 mm
constexpr int LandscapeWidth = 1047; // 277 mm

QFont reportFont(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // Points become report pixels at 96/72 and are rounded: 10 pt gives 13.33 + 0.5, so 13 px; 14
    // pt gives 18.67 + 0.5, so 19 px. Sizes of zero or less are raised to 1 px.
    font.setPixelSize(std::max(1, int(pointSize * UnitsPerInch / 72.0 + 0.5)));
    font.setBold(bold);
    return font;
}

std::unique_ptr<QRPrintable> printable(const QString& name, QRPrintable::Kind kind, QRect rect,
                                       const QString& caption = {})
{
    auto p = std::make_unique<QRPrintable>();
    p->name = name;
    p->kind = kind;
    p->rect = rect;
    p->caption = caption;
    return p;
}

// The band's vector owns the printable; the returned pointer stays valid until remove() deletes it
// or the band is destroyed.
QRPrintable* put(QRBand& band, std::unique_ptr<QRPrintable> p)
{
    band.printables.push_back(std::move(p));
    return band.printables.back().get();
}

} // namespace

QRPrintable* QRBand::find(const QString& printableName) const
{
    for (const auto& p : printables)
        if (p->name == printableName)
            return p.get();
    return nullptr;
}

// The new box starts 10 units past the rightmost right edge: with boxes ending at 250 and 448, it
// goes at x 458, 65 × 17. On an empty band it starts at 0.
QRPrintable* QRBand::addPrintable(QRPrintable::Kind kind, const QString& printableName)
{
    int left = 0;
    bool any = false;
    for (const auto& p : printables) {
        left = std::max(left, p->rect.x() + p->rect.width());
        any = true;
    }
    auto p = std::make_unique<QRPrintable>();
    p->name = printableName;
    p->kind = kind;
    p->rect = QRect(any ? left + 10 : 0, 0, 65, 17);
    return put(*this, std::move(p));
}

// Deletes the matching printable; a pointer not in the band changes nothing. Member pointers such
// as QRImage1 must not be used once their printable is removed.
void QRBand::remove(const QRPrintable* printable)
{
    printables.erase(std::remove_if(printables.begin(), printables.end(),
                                    [printable](const auto& p) { return p.get() == printable; }),
                     printables.end());
}

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    QRBand2.name = QStringLiteral("QRBand2");
    QRBand2.height = 66;
    ColumnHeaderBand1.name = QStringLiteral("ColumnHeaderBand1");
    ColumnHeaderBand1.height = 20;
    ColumnHeaderBand1.color = QColor(0xC0, 0xC0, 0xC0);
    DetailBand1.name = QStringLiteral("DetailBand1");
    DetailBand1.height = 17;
    QRBand4.name = QStringLiteral("QRBand4");
    QRBand4.height = 33;
    QRBand4.lineAbove = true;

    using Kind = QRPrintable::Kind;
    // Printables are drawn in the order they are put, so later ones paint over earlier ones.
    QRImage1 = put(QRBand2, printable(QStringLiteral("QRImage1"), Kind::Image, QRect(4, 2, 145, 61)));
    QRLabel1 = put(QRBand2,
                   printable(QStringLiteral("QRLabel1"), Kind::Label, QRect(0, 40, PortraitWidth, 23),
                             QStringLiteral("Título do Relatório")));
    QRLabel1->fontPointSize = 14;
    QRLabel1->alignment = Qt::AlignRight;
    // drawBand widens an alignToBand box to the full band width, so the title's right edge follows
    // the orientation: 718 in portrait, 1047 in landscape.
    QRLabel1->alignToBand = true;
    QRShape2 = put(QRBand2, printable(QStringLiteral("QRShape2"), Kind::Shape, QRect(0, 64, PortraitWidth, 2)));
    // Disabled printables are skipped by drawBand until a report enables them.
    QRShape2->enabled = false;

    QRLabel4 = put(QRBand4,
                   printable(QStringLiteral("QRLabel4"), Kind::Label, QRect(0, 4, 250, 17),
                             QStringLiteral(" MAVREN - Sistemas Corporativos")));
    QRLabel5 = put(
        QRBand4, printable(QStringLiteral("QRLabel5"), Kind::Label, QRect(393, 4, 55, 17), QStringLiteral("Emissão:")));
    QRSysData1 = put(QRBand4, printable(QStringLiteral("QRSysData1"), Kind::SysDateTime, QRect(451, 4, 140, 17)));
    QRLabel6 = put(
        QRBand4, printable(QStringLiteral("QRLabel6"), Kind::Label, QRect(624, 4, 50, 17), QStringLiteral("Página:")));
    QRSysData2 = put(QRBand4, printable(QStringLiteral("QRSysData2"), Kind::SysPageNumber, QRect(680, 4, 38, 17)));
    QRSysData2->alignment = Qt::AlignRight;
    // The page number's box 680–718 becomes 0 to the band width, right-aligned, so in landscape it
    // moves to the right edge at 1047.
    QRSysData2->alignToBand = true;
    ShapeRodape = put(QRBand4, printable(QStringLiteral("ShapeRodape"), Kind::Shape, QRect(0, 0, PortraitWidth, 2)));
    ShapeRodape->enabled = false;
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

int TF_Relatorio_Default5::bandWidth() const
{
    return m_orientation == Orientation::Portrait ? PortraitWidth : LandscapeWidth;
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // tag 1 marks the logo as already tried. It is set before loading, so a failed load is not
    // retried on each page, and a disabled image is never loaded.
    if (!QRImage1->enabled || QRImage1->tag == 1)
        return;
    QRImage1->tag = 1;
    try {
        const std::unique_ptr<QImage> logo = GetLogotipoEmpresa();
        // A missing logo leaves a null image, which drawBand draws nothing for.
        QRImage1->picture = logo ? *logo : QImage();
    } catch (...) {
        // A report without its logo still prints.
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    CarregaLogotipo();
}

// Non-detail bands are given row -1; page is 1-based and only the page-number printable uses it.
void TF_Relatorio_Default5::drawBand(QPainter& painter, const QRBand& band, int top, int row, int page) const
{
    const int width = bandWidth();
    // Only a band whose colour is not white is filled, across the whole band width;
    // ColumnHeaderBand1 gets its grey this way.
    if (band.color != QColor(Qt::white))
        painter.fillRect(QRect(0, top, width, band.height), band.color);
    if (band.lineAbove) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(0, top, width, top);
    }
    for (const auto& p : band.printables) {
        if (!p->enabled)
            continue;
        QRect rect = p->rect.translated(0, top);
        if (p->alignToBand)
            rect = QRect(0, rect.y(), width, rect.height());
        QString text;
        switch (p->kind) {
        case QRPrintable::Kind::Label:
            text = p->caption;
            break;
        case QRPrintable::Kind::DBText:
            if (DataSet && DataSet->isActive()) {
                const int field = DataSet->fieldIndex(p->fieldName);
                if (field >= 0)
                    text = DataSet->displayTextAt(row, field);
            }
            break;
        case QRPrintable::Kind::SysDateTime:
            text = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            break;
        case QRPrintable::Kind::SysPageNumber:
            text = QString::number(page);
            break;
        case QRPrintable::Kind::Image:
            if (!p->picture.isNull())
                painter.drawImage(rect, p->picture);
            // Images and shapes are drawn here; continue skips the text drawing below. A shape is
            // a line along the top edge of its box.
            continue;
        case QRPrintable::Kind::Shape:
            painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
            continue;
        }
        painter.save();
        painter.setClipRect(rect);
        painter.setFont(reportFont(p->fontPointSize, p->bold));
        painter.setPen(Qt::black);
        Qt::Alignment alignment = p->alignment;
        // A text wider than its box shows its beginning, cut at the box's end: aligned right, its
        // start would be the part out of sight.
        const QFontMetrics metrics = painter.fontMetrics();
        if (metrics.horizontalAdvance(text) > rect.width()) {
            alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
            text = metrics.elidedText(text, Qt::ElideRight, rect.width());
        }
        // Text is always one line, centred vertically in its box and clipped to it.
        painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        painter.restore();
    }
}

int TF_Relatorio_Default5::print(QPagedPaintDevice* device)
{
    // The logo is loaded before the page layout is set and the painter opens the device.
    QuickRepBeforePrint();
    device->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    m_orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter(device);
    // A 300 dpi QPdfWriter gives about 2244 device pixels across 190 mm, so scale ≈ 2244 / 718 ≈
    // 3.125 (300/96). A4 portrait height then becomes about 3272 / 3.125 ≈ 1047 units.
    const double scale = double(device->width()) / bandWidth();
    painter.scale(scale, scale);
    const int pageHeight = int(device->height() / scale);

    // Without an active dataset there are no rows, and a single page with header, column header
    // and footer is still printed.
    const int rows = DataSet && DataSet->isActive() ? DataSet->recordCount() : 0;
    int row = 0;
    int page = 0;
    // The do-while always draws at least one page. The loop goes on while rows remain, each page
    // resuming at the first row that did not fit.
    do {
        // QPainter starts on page one, so a new page is needed only before the second and later
        // pages.
        if (page > 0)
            device->newPage();
        ++page;
        int y = 0;
        QRBand2BeforePrint();
        drawBand(painter, QRBand2, y, -1, page);
        y += QRBand2.height;
        drawBand(painter, ColumnHeaderBand1, y, -1, page);
        y += ColumnHeaderBand1.height;
        // The footer is pinned to the page bottom. In portrait that is 1047 − 33 = 1014; rows
        // start at 66 + 20 = 86, so 54 rows fit (86 + 54 × 17 = 1004), and 100 rows take 2 pages.
        const int footerTop = pageHeight - QRBand4.height;
        for (; row < rows && y + DetailBand1.height <= footerTop; ++row) {
            drawBand(painter, DetailBand1, y, row, page);
            y += DetailBand1.height;
        }
        drawBand(painter, QRBand4, footerTop, -1, page);
    } while (row < rows);
    return page;
}

int TF_Relatorio_Default5::printToPdf(const QString& fileName)
{
    // QPdfWriter says nothing when it cannot write its file: the file is opened here.
    QFile file(fileName);
    // The file is opened here first so that a path that cannot be written raises an error before
    // any drawing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(fileName).toStdString());
    int pages = 0;
    {
        // The writer is scoped so that its destructor has finished the PDF into the file before
        // the flush and error check below.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(ReportTitle);
        pages = print(&writer);
    }
    // A write error during drawing or flushing raises the same error as a failed open; the page
    // count is returned only on success.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(fileName).toStdString());
    return pages;
}

void TF_Relatorio_Default5::savePdfFrom(QWidget* preview)
{
    QFileDialog dialog(preview, QStringLiteral("Salvar em PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("SalvarPdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    // Cancelling, or accepting with no file, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    printToPdf(dialog.selectedFiles().constFirst());
}

namespace {

// The preview's own commands, in the system's language.
void translatePreviewActions(QPrintPreviewDialog& preview)
{
    static const QHash<QString, QString> portuguese{
        {QStringLiteral("Next page"), QStringLiteral("Próxima página")},
        {QStringLiteral("Previous page"), QStringLiteral("Página anterior")},
        {QStringLiteral("First page"), QStringLiteral("Primeira página")},
        {QStringLiteral("Last page"), QStringLiteral("Última página")},
        {QStringLiteral("Fit width"), QStringLiteral("Ajustar à largura")},
        {QStringLiteral("Fit page"), QStringLiteral("Ajustar à página")},
        {QStringLiteral("Zoom in"), QStringLiteral("Aumentar")},
        {QStringLiteral("Zoom out"), QStringLiteral("Diminuir")},
        {QStringLiteral("Portrait"), QStringLiteral("Retrato")},
        {QStringLiteral("Landscape"), QStringLiteral("Paisagem")},
        {QStringLiteral("Show single page"), QStringLiteral("Uma página")},
        {QStringLiteral("Show facing pages"), QStringLiteral("Páginas lado a lado")},
        {QStringLiteral("Show overview of all pages"), QStringLiteral("Todas as páginas")},
        {QStringLiteral("Print"), QStringLiteral("Imprimir")},
        {QStringLiteral("Page setup"), QStringLiteral("Configurar página")},
        {QStringLiteral("Close"), QStringLiteral("Fechar")},
    };
    // Actions are matched by their exact English text; any not in the table keep their text and
    // tooltip.
    for (QAction* action : preview.findChildren<QAction*>()) {
        const auto it = portuguese.constFind(action->text());
        if (it != portuguese.constEnd()) {
            action->setText(it.value());
            action->setToolTip(it.value());
        }
    }
}

} // namespace

void TF_Relatorio_Default5::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportTitle);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName(QStringLiteral("PreviewDialog"));
    preview.setWindowTitle(ReportTitle);
    translatePreviewActions(preview);
    // The preview calls print() whenever it needs its pages again. print() sets A4, m_orientation
    // and 10 mm margins on the printer each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { print(target); });
    // Saving goes to PDF, the preview's one file format.
    if (auto* toolBar = preview.findChild<QToolBar*>()) {
        QAction* save = toolBar->addAction(QStringLiteral("Salvar em PDF"));
        save->setObjectName(QStringLiteral("SalvarPdf"));
        save->setToolTip(QStringLiteral("Salvar a listagem em um arquivo PDF"));
        connect(save, &QAction::triggered, &preview,
                mavren::ui::guarded(&preview, [this, &preview] { savePdfFrom(&preview); }));
    }
    if (auto* view = preview.findChild<QPrintPreviewWidget*>())
        view->fitInView();
    // Maximized also where no window manager maximizes it.
    if (const QScreen* screen = preview.screen())
        preview.setGeometry(screen->availableGeometry());
    preview.setWindowState(Qt::WindowMaximized);
    // Blocks until the user closes the preview; the printer and the dialog live on this stack
    // frame for that whole time.
    preview.exec();
}
