/*
 * Runs the one process-wide character-grid report behind every CharacterPrinter. open() starts it
 * from the engine's page format, print() and newPage() fill its pages. close() takes the pages
 * out, resets the shared state, then hands them to a preview or straight to delivery. Delivery
 * picks one output by priority, selects the page range and copies, and writes through text
 * capture, PDF, raw stream or the print service. It emits outputWritten once the write returns.
 * Misuse goes through reportError; a refused placement is stored and thrown again.
 */
#include "platform/print/character_printer.h"

#include "platform/print/cups_queue.h"
#include "platform/print/output_file.h"
#include "platform/print/page_painter.h"
#include "platform/print/preview_window.h"
#include "platform/print/setup_dialog.h"
#include "platform/print/text_capture.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <optional>
#include <utility>

namespace mavren::print {

namespace {

// The one report of the process, whatever engine object drives it.
struct SharedReport {
    bool open = false;
    bool discarded = false;                // ended by Cancel or discard(): the next close does nothing
    std::optional<PlacementError> refused; // a text it had no place for: it outputs nothing
    PageFormat format;
    QList<Page> pages;
};

SharedReport& sharedReport()
{
    // A function-local static built on first use, so every engine object and the static members
    // see the same report.
    static SharedReport report;
    return report;
}

// Example with five pages, first 2, last 3, copies 2: pages 2, 3, 2, 3, each copy whole before the
// next. A first page past the end yields an empty list, and so does a first page above the last;
// deliver() then outputs nothing.
QList<Page> selectedCopies(const QList<Page>& pages, int first, int last, int copies)
{
    const int from = std::max(1, first);
    // A last page of 0 or below means the end; a larger one is clamped to the page count.
    const int to = last <= 0 ? int(pages.size()) : std::min(last, int(pages.size()));
    // Most reports print once and whole: their pages are shared, not copied.
    if (from == 1 && to == int(pages.size()) && copies == 1)
        return pages;
    QList<Page> chosen;
    for (int i = from; i <= to; ++i)
        chosen.append(pages.at(i - 1));
    QList<Page> out;
    for (int c = 0; c < copies; ++c)
        out.append(chosen);
    return out;
}

} // namespace

QString PrintOutput::caption() const
{
    switch (kind) {
    case None:
        return QStringLiteral("Impressora padrão do sistema");
    case TextFile:
        return QStringLiteral("Arquivo de texto: %1").arg(target);
    case PdfFile:
        return QStringLiteral("Arquivo PDF: %1").arg(target);
    case RawFile:
        return QStringLiteral("Porta: %1").arg(target);
    case SystemPrinter:
        return target;
    }
    return target;
}

CharacterPrinter::CharacterPrinter(QObject* parent) : QObject(parent) {}

CharacterPrinter::~CharacterPrinter() = default;

void CharacterPrinter::setPageRange(int first, int last)
{
    // A first page below 1 becomes 1, and a negative last page becomes 0, meaning up to the end.
    m_firstPage = first < 1 ? 1 : first;
    m_lastPage = last < 0 ? 0 : last;
}

QList<PrintOutput> CharacterPrinter::availableOutputs() const
{
    QList<PrintOutput> out;
    if (m_output.kind != PrintOutput::None)
        out.append(m_output);
    for (const QString& name : printQueues()) {
        const PrintOutput printer{PrintOutput::SystemPrinter, name};
        if (!out.contains(printer))
            out.append(printer);
    }
    // With nothing chosen and no print queues the list holds the None output, so it is never
    // empty.
    if (out.isEmpty())
        out.append(m_output);
    return out;
}

void CharacterPrinter::reportError(int error, const QString& text)
{
    // A handler receives every error, InvalidPosition included, in place of the message box.
    if (m_errorHandler) {
        m_errorHandler(error, text);
        return;
    }
    // Without a handler a bad position is dropped unannounced: layouts place texts that may
    // fall off a narrower page on purpose.
    if (error == InvalidPosition)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Impressão"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void CharacterPrinter::open()
{
    SharedReport& report = sharedReport();
    if (report.open) {
        reportError(AlreadyOpen, QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
        return;
    }
    report.open = true;
    // Clears a pending discard, so the next close outputs again. The format is copied, so setters
    // called later do not change this report.
    report.discarded = false;
    report.format = m_format;
    report.pages = {Page(m_format)};
}

void CharacterPrinter::print(int line, int column, const QString& text)
{
    print(line, column, text, Plain);
}

void CharacterPrinter::print(int line, int column, const QString& text, int style)
{
    SharedReport& report = sharedReport();
    if (!report.open) {
        reportError(PrintNotOpen, QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto..."));
        return;
    }
    // Checked after the open test and before the bounds, so once refused every later print throws
    // the stored error whatever its position.
    if (report.refused)
        throw *report.refused;
    if (line < 1 || line > report.format.linesPerPage || column < 1) {
        report.refused.emplace(
            QStringLiteral("O texto da linha %1, coluna %2, fica fora do formulário (%3 linhas de %4 "
                           "colunas); nada foi impresso.")
                .arg(line)
                .arg(column)
                .arg(report.format.linesPerPage)
                .arg(report.format.columns),
            line, column);
        throw *report.refused;
    }
    if (column > report.format.columns) {
        reportError(InvalidPosition,
                    QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(line).arg(column));
        return;
    }
    report.pages.last().place(line, column, text, style);
}

void CharacterPrinter::newPage()
{
    // Turning the page of no report has nothing to act on; the engine has no message for it.
    SharedReport& report = sharedReport();
    // The new page uses the format taken at open(), not the engine's current one.
    if (report.open)
        report.pages.append(Page(report.format));
}

bool CharacterPrinter::setup()
{
    PrintSetupDialog dialog(*this, QApplication::activeWindow());
    if (dialog.exec() == QDialog::Accepted) {
        dialog.apply(*this);
        return true;
    }
    discard();
    return false;
}

void CharacterPrinter::discard()
{
    SharedReport& report = sharedReport();
    // Without an open report the shared state, the discarded flag included, is left as it is.
    if (!report.open)
        return;
    report = SharedReport();
    report.discarded = true;
}

void CharacterPrinter::resetReport()
{
    sharedReport() = SharedReport();
}

void CharacterPrinter::close()
{
    SharedReport& report = sharedReport();
    if (!report.open) {
        // A discard silences one close only; the flag is cleared, so a further close without an
        // open reports Erro #02.
        if (report.discarded) {
            report.discarded = false;
            return;
        }
        reportError(CloseNotOpen, QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto..."));
        return;
    }
    // The report is over before anything is output, so that a failing output or a preview
    // that the user leaves open for long never keeps it open for the next run.
    const PageFormat format = report.format;
    const QList<Page> pages = pagesToOutput(std::move(report.pages));
    const std::optional<PlacementError> refused = report.refused;
    report = SharedReport();
    // The refusal is thrown only after the reset, so the engine is already closed and ready for
    // the next open.
    if (refused)
        throw *refused;
    if (pages.isEmpty())
        return;
    if (m_preview)
        showPreview(pages, format);
    else
        deliver(pages, format);
}

void CharacterPrinter::deliver(const QList<Page>& all, const PageFormat& format)
{
    const QList<Page> pages = selectedCopies(all, m_firstPage, m_lastPage, m_copies);
    if (pages.isEmpty())
        return;
    // Raw output off with a port set sends the raw byte stream to that port, ahead of any chosen
    // output. Otherwise the chosen output is used, then the system's default queue.
    if (!m_rawOutput && !m_port.isEmpty()) {
        deliverTo({PrintOutput::RawFile, m_port}, pages, format);
        return;
    }
    if (m_output.kind != PrintOutput::None) {
        deliverTo(m_output, pages, format);
        return;
    }
    const QString queue = defaultPrintQueue();
    if (queue.isEmpty())
        throw PrintError(QStringLiteral("Nenhuma impressora foi selecionada."));
    deliverTo({PrintOutput::SystemPrinter, queue}, pages, format);
}

void CharacterPrinter::deliverTo(const PrintOutput& output, const QList<Page>& pages, const PageFormat& format)
{
    switch (output.kind) {
    case PrintOutput::TextFile:
        writeOutputFile(output.target, textCaptureUtf8(pages, format));
        break;
    case PrintOutput::PdfFile:
        writePdf(output.target, pages, format);
        break;
    case PrintOutput::RawFile:
        writeOutputFile(output.target, rawStream(pages, format, m_model));
        break;
    case PrintOutput::SystemPrinter:
        // For a print queue, raw output on sends the printer model's byte stream as a raw job;
        // with it off the pages are drawn for the queue.
        if (m_rawOutput)
            sendRawJob(output.target, rawStream(pages, format, m_model), QStringLiteral("mavren"));
        else
            printOnSystemPrinter(output.target, pages, format);
        break;
    case PrintOutput::None:
        throw PrintError(QStringLiteral("Nenhuma impressora foi selecionada."));
    }
    // Reached only when the write returned; a throwing write skips the signal and its exception
    // propagates to the caller.
    emit outputWritten(output, int(pages.size()));
}

void CharacterPrinter::showPreview(const QList<Page>& pages, const PageFormat& format)
{
    if (m_unattended) {
        deliver(pages, format);
        return;
    }
    // The print button's callback holds copies of the pages and format and runs deliver(), so
    // range, copies and output are applied only when the user prints.
    PrintPreviewWindow window(
        pages, format, [this, pages, format] { deliver(pages, format); }, QApplication::activeWindow());
    window.exec();
    // Closed after a print that failed: the pages did not go out, which the run must hear so
    // that it does not mark the invoice as printed.
    if (window.failure())
        throw PrintError(*window.failure());
}

bool CharacterPrinter::isReportOpen()
{
    return sharedReport().open;
}

QList<Page> CharacterPrinter::openPages()
{
    return sharedReport().open ? sharedReport().pages : QList<Page>();
}

} // namespace mavren::print
