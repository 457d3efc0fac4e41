#pragma once

#include "platform/platform_export.h"
#include "platform/print/page.h"
#include "platform/print/print_error.h"
#include "platform/print/raw_stream.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace mavren::print {

// Where the engine sends a report's pages.
struct MAVREN_PLATFORM_EXPORT PrintOutput {
    enum Kind {
        None,          // nothing chosen: the system's default printer, when there is one
        TextFile,      // the text capture, UTF-8
        PdfFile,       // a PDF in a monospaced font
        RawFile,       // the printer's byte stream, to a file or a device (/dev/usb/lp0)
        SystemPrinter, // a queue of the system's print service (CUPS), by name: the byte stream
                       // as a raw job with raw output on, a drawn page with it off
    };
    Kind kind = None;
    QString target; // the file, device or printer name

    // How the set-up dialog lists it.
    QString caption() const;
    bool operator==(const PrintOutput&) const = default;
};

// The character-grid report engine that the host creates and hands to the print entry points.
// A layout sets the page properties, opens the report, places texts at lines and columns,
// turns pages, may show the set-up dialog, and closes the report, which outputs it.
//
// Every engine object of the process shares one report: it is open or closed whatever object
// opened it. Misuse is reported as the engine's numbered errors ("Erro #01 - (ABRIR) ..."),
// shown in a message box unless an error handler is set; the operation is then ignored and the
// run goes on. A text for which the form has no line is not dropped: the report is refused
// (PlacementError, from print() and again from close()) and outputs nothing. A failure to output
// the pages raises too (PrintError, from close()): every write of every output is checked, and a
// file is replaced only once it was written whole.
class MAVREN_PLATFORM_EXPORT CharacterPrinter : public QObject {
    Q_OBJECT
public:
    enum Pitch { Pitch10 = 1, Pitch12 = 2, Pitch17 = 3, Pitch20 = 4 };
    enum LineSpacing { SixLinesPerInch = 0, EightLinesPerInch = 1 };
    enum Error {
        AlreadyOpen = 1,     // open() while a report is open: the open report is kept
        CloseNotOpen = 2,    // close() without an open report
        PrintNotOpen = 6,    // print() without an open report: the text is dropped
        InvalidPosition = 9, // a text starting past the last column: dropped, told only to a handler
    };
    using ErrorHandler = std::function<void(int error, const QString& text)>;

    explicit CharacterPrinter(QObject* parent = nullptr);
    ~CharacterPrinter() override;

    // Page properties, taken by the report when it opens.
    int pitch() const { return m_format.pitch; }
    void setPitch(int pitchCode) { m_format.pitch = pitchCode; }
    int columns() const { return m_format.columns; }
    void setColumns(int columns) { m_format.columns = columns; }
    int linesPerPage() const { return m_format.linesPerPage; }
    void setLinesPerPage(int lines) { m_format.linesPerPage = lines; }
    int lineSpacing() const { return m_format.lineSpacing; }
    void setLineSpacing(int spacing) { m_format.lineSpacing = spacing; }
    PageFormat pageFormat() const { return m_format; }

    // 1: the pages go to the selected output (output()); 0: as raw data to port().
    bool rawOutput() const { return m_rawOutput; }
    void setRawOutput(bool on) { m_rawOutput = on; }
    QString port() const { return m_port; }
    void setPort(const QString& device) { m_port = device; }
    // On: close() shows the preview window, from which the user prints, and returns when it
    // is closed.
    bool preview() const { return m_preview; }
    void setPreview(bool on) { m_preview = on; }
    // Nobody is at the screen (a host without a display): a preview outputs the pages at once,
    // as its print button would, instead of waiting for a window that nobody can close.
    bool isUnattended() const { return m_unattended; }
    void setUnattended(bool on) { m_unattended = on; }

    // Free for the caller; the print runs set it to 1 once they have shown the set-up dialog.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The options the set-up dialog offers.
    PrintOutput output() const { return m_output; }
    void setOutput(const PrintOutput& output) { m_output = output; }
    PrinterModel printerModel() const { return m_model; }
    void setPrinterModel(PrinterModel model) { m_model = model; }
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
    // Pages output, counted from 1; 0 as the last page means up to the end.
    int firstPage() const { return m_firstPage; }
    int lastPage() const { return m_lastPage; }
    void setPageRange(int first, int last);

    // The set-up dialog's printer list: the selected output, then the system's print queues.
    QList<PrintOutput> availableOutputs() const;

    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    // ABRIR: an empty report of page 1 with the page properties set now.
    void open();
    // IMP / IMPF: the text at that line and column of the current page, cut at the form's last
    // column and where the next text of the line begins (Page). A text starting past columns()
    // is dropped. One whose line is outside 1..linesPerPage() or whose column is below 1 raises
    // PlacementError and refuses the whole report: every later print raises the same, and the
    // close outputs nothing and raises it once more.
    void print(int line, int column, const QString& text);
    void print(int line, int column, const QString& text, int style);
    // NOVA PÁGINA: later texts land on the next page.
    void newPage();
    // SETUP: the modal set-up dialog. OK keeps its choices on this engine and returns true;
    // Cancel discards the open report (nothing is output, the next close does nothing) and
    // returns false.
    bool setup();
    // FECHAR: outputs the pages up to the last one holding text and ends the report; the
    // report is closed even when the output fails (PrintError) or was refused (PlacementError,
    // nothing output). After a discarded report it does nothing.
    void close();
    // Ends the open report without output, as Cancel in the set-up dialog does: for a run
    // stopped half-way, whose partial page must not reach the form.
    void discard();
    // Ends any open report without output and forgets a cancelled one, so that the next run
    // finds the engine as a new one: a close without an open is "Erro #02" again.
    static void resetReport();

    // State of the process-wide report.
    static bool isReportOpen();
    // Pages of the open report so far (empty when closed).
    static QList<Page> openPages();

signals:
    // The pages went out whole to `output` (not emitted for a preview that printed nothing).
    void outputWritten(const mavren::print::PrintOutput& output, int pages);

private:
    void reportError(int error, const QString& text);
    void deliver(const QList<Page>& pages, const PageFormat& format);
    void deliverTo(const PrintOutput& output, const QList<Page>& pages, const PageFormat& format);
    void showPreview(const QList<Page>& pages, const PageFormat& format);

    PageFormat m_format;
    bool m_rawOutput = true;
    QString m_port;
    bool m_preview = false;
    bool m_unattended = false;
    int m_tag = 0;
    PrintOutput m_output;
    PrinterModel m_model = PrinterModel::EscP;
    int m_copies = 1;
    int m_firstPage = 1;
    int m_lastPage = 0;
    ErrorHandler m_errorHandler;
};

} // namespace mavren::print
