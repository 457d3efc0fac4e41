/*
 * Shows a report's pages in a modal dialog, one page at a time, each painted afresh into an image
 * at screen resolution by the same paintPage() the other outputs use. The constructor builds the
 * widgets and shows the first page; the page-turn buttons call showPage() with the neighbouring
 * index, and showPage() keeps m_current, the page label and the buttons' enabled state in step.
 * Printing runs the caller's callback and keeps its last failure in m_failure for failure().
 */
#include "platform/print/preview_window.h"

#include "platform/print/page_painter.h"
#include "platform/print/print_error.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace mavren::print {

namespace {

constexpr double screenDotsPerInch = 96.0;

// The image is sized from the page's size in inches at 96 dots per inch, rounded up so the margins
// are not cut: for example 8.5 × 11 inches gives 816 × 1056 pixels.
QImage renderPage(const Page& page, const PageFormat& format)
{
    const QSizeF inches = pageSizeInches(page, format);
    QImage image(int(std::ceil(inches.width() * screenDotsPerInch)),
                 int(std::ceil(inches.height() * screenDotsPerInch)), QImage::Format_RGB32);
    // 96 / 0.0254 is about 3779.5, stored as 3780. QPainter takes the image's logical resolution
    // from these values, so fonts are sized at the same 96 dots per inch that paintPage() is
    // given.
    const int dotsPerMeter = int(std::lround(screenDotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A Format_RGB32 image starts with undefined contents, so it is cleared to the paper's white
    // before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, format, screenDotsPerInch);
    return image;
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(QList<Page> pages, PageFormat format, std::function<void()> print,
                                       QWidget* parent)
    : QDialog(parent), m_pages(std::move(pages)), m_format(format), m_print(std::move(print))
{
    setWindowTitle(QStringLiteral("Visualização da impressão"));
    setModal(true);
    resize(1000, 800);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("pagina"));
    m_image->setFrameShape(QFrame::Box);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_image);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    m_previous = new QPushButton(QStringLiteral("< Anterior"), this);
    m_previous->setObjectName(QStringLiteral("anteriorButton"));
    m_next = new QPushButton(QStringLiteral("Próxima >"), this);
    m_next->setObjectName(QStringLiteral("proximaButton"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("paginaLabel"));
    auto* printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    printButton->setObjectName(QStringLiteral("imprimirButton"));
    auto* closeButton = new QPushButton(QStringLiteral("Fechar"), this);
    closeButton->setObjectName(QStringLiteral("fecharButton"));

    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(printButton, &QPushButton::clicked, this, &PrintPreviewWindow::printPages);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll);

    // With no pages this shows nothing, and the page-turn buttons then do nothing.
    showPage(0);
}

void PrintPreviewWindow::showPage(int index)
{
    // An index off either end is ignored, so m_current always names a shown page.
    if (m_pages.isEmpty() || index < 0 || index >= m_pages.size())
        return;
    m_current = index;
    const QImage image = renderPage(m_pages.at(index), m_format);
    m_image->setPixmap(QPixmap::fromImage(image));
    // The scroll area lays out its widget at the widget's own size, so the label is resized to the
    // new image.
    m_image->resize(image.size());
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(index + 1).arg(m_pages.size()));
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < m_pages.size());
}

void PrintPreviewWindow::printPages()
{
    // The window runs in its own event loop: a failure is told here and the user may retry.
    try {
        m_print();
        m_failure.reset();
    } catch (const PrintError& error) {
        m_failure = error.message();
        QMessageBox::warning(this, QStringLiteral("Impressão"), error.message());
    } catch (const std::exception& error) {
        m_failure = QString::fromUtf8(error.what());
        QMessageBox::warning(this, QStringLiteral("Impressão"), *m_failure);
    }
}

} // namespace mavren::print
