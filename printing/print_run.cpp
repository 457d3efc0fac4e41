/*
 * Runs a layout's print job against the character-print engine. runLayout() chooses a wrapper by
 * the layout's Closing policy. LayoutRunner then opens the master query, sets the page geometry,
 * opens the report and places one invoice per master row, closing and marking each as its Marking
 * policy says. The engine's report is static state shared by every component, so each path ends in
 * resetReport(). When output fails after an invoice was marked, the mark and number saved by
 * currentMark() are written back by restoreMark(). ClosingPrintRun holds those saved marks for all
 * its invoices until its single close.
 */
#include "printing/print_run.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "platform/print/print_error.h"
#include "platform/ui/message_box.h"

#include <exception>
#include <stdexcept>

namespace mavren::printing {

namespace {

const QString DatabaseName = QStringLiteral("Data_Base");
const QString SequenceParam = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

bool showsAfterOpen(SetupDialog when)
{
    return when == SetupDialog::AfterOpen || when == SetupDialog::AfterOpenAndFirstUseAtClose;
}

bool showsAtFirstUse(SetupDialog when)
{
    return when == SetupDialog::FirstUseAtClose || when == SetupDialog::AfterOpenAndFirstUseAtClose;
}

// The mark and the number as they stand, to put back when the pages they vouch for could not
// be output.
struct StoredMark {
    // A null USO_INTERNO stays an invalid QVariant rather than an empty string.
    QVariant mark;
    QVariant number;
};

StoredMark currentMark(double sequence)
{
    auto query = openInvoiceQuery(nullptr,
                                  {QStringLiteral("SELECT USO_INTERNO, NOTA_ENTRADA"),
                                   QStringLiteral("FROM MAVREN_MAT.NOTA_ENTRADA"),
                                   QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")},
                                  sequence);
    // A missing invoice gives two invalid values; restoring them writes nulls back.
    if (query->isEmpty())
        return {};
    const db::Field& mark = query->fieldByName(QStringLiteral("USO_INTERNO"));
    return {mark.isNull() ? QVariant() : QVariant(mark.asString()),
            query->fieldByName(QStringLiteral("NOTA_ENTRADA")).value()};
}

void restoreMark(double sequence, const StoredMark& previous)
{
    // The block commits on its own, so the restore holds even if the caller's work is later rolled
    // back.
    auto query = newInvoiceQuery(nullptr,
                                 {QStringLiteral("BEGIN"), QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA"),
                                  QStringLiteral("SET USO_INTERNO = :USO_INTERNO, NOTA_ENTRADA = :NOTA_ENTRADA"),
                                  QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;"),
                                  QStringLiteral("COMMIT;"), QStringLiteral("END;")});
    query->paramByName(QStringLiteral("USO_INTERNO")).setAsString(previous.mark.toString());
    query->paramByName(QStringLiteral("NOTA_ENTRADA")).setValue(previous.number);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->exec();
}

// Runs `takeBack` after an output that failed with `closeError`, and gives the error to pass
// on: the output's, or, when the take-back fails too, one that says the invoice stays marked
// without its pages (the user must hear both).
std::exception_ptr takeBackAfterFailedOutput(std::exception_ptr closeError, const std::function<void()>& takeBack)
{
    // When the take-back succeeds, the user hears only the output's error.
    try {
        takeBack();
        return closeError;
    } catch (const std::exception& restore) {
        QString text;
        try {
            // The output error is rethrown only to read its text; a PrintError's own message is
            // preferred over what().
            std::rethrow_exception(closeError);
        } catch (const print::PrintError& e) {
            text = e.message();
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        }
        return std::make_exception_ptr(print::PrintError(QStringLiteral("%1 A nota continua marcada como impressa: %2")
                                                             .arg(text, QString::fromUtf8(restore.what()))));
    }
}

// An output that failed after the invoice was numbered: the number stays with the invoice, and
// the user must know which one a reprint will show.
[[noreturn]] void rethrowKeepingNumber(double number)
{
    try {
        // A bare throw rethrows the exception being handled, so this must only be called inside a
        // catch. Only a PrintError gains the number; any other exception escapes unchanged.
        throw;
    } catch (const print::PrintError& e) {
        throw print::PrintError(QStringLiteral("%1 A nota ficou com o número %2, que uma nova impressão repete.")
                                    .arg(e.message(), format::floatToStr(number)));
    }
}

// The invoices of the master query, each placed and then closed or marked as `layout` says.
class LayoutRunner {
public:
    LayoutRunner(print::CharacterPrinter& printer, double sequence, const LayoutRun& layout)
        : m_printer(printer), m_sequence(sequence), m_layout(layout)
    {}

    std::unique_ptr<db::Query> openMaster()
    {
        // The master query is opened before the geometry is set, so a failing query leaves the
        // page untouched.
        auto master = m_layout.openMaster();
        setPageGeometry(m_printer, m_layout.geometry);
        return master;
    }

    void print(std::unique_ptr<db::Query> master, ClosingPrintRun* closing)
    {
        openReport(m_printer, m_layout.setup);
        while (!master->eof()) {
            const PlacedInvoice placed = m_layout.printInvoice(*master);
            // The invoice hook may override the layout's marking for one invoice.
            const Marking marking = placed.marking.value_or(m_layout.marking);
            // The master advances before endInvoice, so `more` tells whether another invoice
            // follows and needs a new page.
            master->next();
            endInvoice(marking, placed, closing, !master->eof());
        }
        // The master query is freed before the final close, so no query is held while the pages go
        // out.
        master.reset();
        if (m_layout.closing == Closing::AfterInvoices)
            closeAfterInvoices();
    }

private:
    void endInvoice(Marking marking, const PlacedInvoice& placed, ClosingPrintRun* closing, bool more)
    {
        // Only the last numbered invoice is remembered, for the error of a failed final close.
        if (marking == Marking::Numbered)
            m_keptNumber = placed.number;
        if (m_layout.closing == Closing::PerInvoice) {
            closePerInvoice(marking, placed);
            return;
        }
        // Without a ClosingPrintRun (closing is null), BeforeClose marking is skipped here.
        if (marking == Marking::BeforeClose && closing)
            closing->markBeforeClose(m_layout.markingSql, m_sequence, placed.number);
        if (more)
            m_printer.newPage();
    }

    void closePerInvoice(Marking marking, const PlacedInvoice& placed)
    {
        // The take-back clears the mark and puts back the hook's previousNumber.
        if (marking == Marking::NumberedUntilOutput) {
            closeReportAfterMark(m_printer, m_layout.setup, [&] {
                restoreMark(m_sequence, {QVariant(), placed.previousNumber});
            });
            return;
        }
        // Numbered invoices were already marked by the layout, so only AfterClose marks after the
        // close.
        if (marking != Marking::BeforeClose) {
            closeReport(m_printer, m_layout.setup);
            if (marking == Marking::AfterClose)
                markPrinted(m_layout.markingSql, m_sequence);
            return;
        }
        // The snapshot must be taken before markPrinted overwrites the mark and number.
        const StoredMark previous = currentMark(m_sequence);
        markPrinted(m_layout.markingSql, m_sequence, placed.number);
        closeReportAfterMark(m_printer, m_layout.setup, [&] { restoreMark(m_sequence, previous); });
    }

    void closeAfterInvoices()
    {
        try {
            closeReportWithoutNewPage(m_printer, m_layout.setup);
        } catch (const print::PrintError&) {
            // With no numbered invoice, the output error passes on unchanged.
            if (!m_keptNumber)
                throw;
            rethrowKeepingNumber(*m_keptNumber);
        }
    }

    print::CharacterPrinter& m_printer;
    double m_sequence;
    const LayoutRun& m_layout;
    std::optional<double> m_keptNumber;
};

} // namespace

void runLayout(print::CharacterPrinter* printer, double sequence, const LayoutRun& layout)
{
    // A null printer throws here, before runPrint, so the report is not reset.
    print::CharacterPrinter& rd = printComponent(printer);
    LayoutRunner runner(rd, sequence, layout);
    switch (layout.closing) {
    case Closing::PerInvoice:
    case Closing::AfterInvoices:
        // runPrint resets the report whether print succeeds or raises.
        runPrint(rd, [&] { runner.print(runner.openMaster(), nullptr); });
        return;
    case Closing::ClosingStep:
        runPrint(rd, [&] {
            // The master is opened outside closing.run, so a failure there gets only runPrint's
            // reset, never the closing step.
            auto master = runner.openMaster();
            ClosingPrintRun closing(rd, layout.setup);
            closing.run([&] { runner.print(std::move(master), &closing); });
        });
        return;
    case Closing::ClosingStepFromStart: {
        // Not wrapped in runPrint: ClosingPrintRun::run resets the report itself.
        ClosingPrintRun closing(rd, layout.setup);
        closing.run([&] { runner.print(runner.openMaster(), &closing); });
        return;
    }
    }
}

void handOnByCompany(double company, QObject* owner, print::CharacterPrinter* printer, double sequence,
                     std::span<const CompanyLayout> dispatched)
{
    for (const CompanyLayout& c : dispatched) {
        // The company read as a float is compared with the table's int code.
        if (c.company == company) {
            c.layout(owner, printer, sequence);
            // Abort follows a successful print, so the caller's fallback layout never runs.
            throw Abort();
        }
    }
}

void printByCompany(QObject* owner, print::CharacterPrinter* printer, double sequence, const QStringList& companySql,
                    std::initializer_list<CompanyLayout> dispatched, LayoutRoutine otherwise)
{
    handOnByCompany(invoiceCompany(owner, sequence, companySql), owner, printer, sequence,
                    std::span(dispatched.begin(), dispatched.size()));
    // This is reached only when no dispatched company matched, which includes company 0.
    otherwise(owner, printer, sequence);
}

print::CharacterPrinter& printComponent(print::CharacterPrinter* printer)
{
    if (!printer)
        throw std::invalid_argument("Componente de impressão não informado.");
    return *printer;
}

void runPrint(print::CharacterPrinter& printer, const std::function<void()>& steps)
{
    (void)printer; // the report is the engine's, shared by every component
    try {
        steps();
    } catch (...) {
        // The reset runs on both paths, so a failed run leaves no report open for the next.
        print::CharacterPrinter::resetReport();
        throw;
    }
    print::CharacterPrinter::resetReport();
}

void openReport(print::CharacterPrinter& printer, SetupDialog when)
{
    printer.open();
    // Cancel has abandoned the report: the run stops before anything is placed, rather than
    // placing texts that the engine refuses one by one.
    if (showsAfterOpen(when) && !printer.setup())
        throw Abort();
}

void closeReport(print::CharacterPrinter& printer, SetupDialog when)
{
    printer.newPage();
    closeReportWithoutNewPage(printer, when);
}

void closeReportWithoutNewPage(print::CharacterPrinter& printer, SetupDialog when)
{
    // Tag 0 marks the component's first use; it is set to 1 whatever the dialog returns, so the
    // dialog shows once per component.
    if (showsAtFirstUse(when) && printer.tag() == 0) {
        printer.setup();
        printer.setTag(1);
    }
    printer.close();
}

void closeReportAfterMark(print::CharacterPrinter& printer, SetupDialog when, const std::function<void()>& takeBack)
{
    try {
        closeReport(printer, when);
    } catch (...) {
        // The take-back runs inside the handler, and the error it returns replaces the original.
        std::rethrow_exception(takeBackAfterFailedOutput(std::current_exception(), takeBack));
    }
}

ClosingPrintRun::ClosingPrintRun(print::CharacterPrinter& printer, SetupDialog when) : m_printer(printer), m_when(when)
{}

ClosingPrintRun::~ClosingPrintRun() = default;

void ClosingPrintRun::run(const std::function<void()>& steps)
{
    std::exception_ptr stepsError;
    bool silentStop = false;
    try {
        // Abort is the silent stop; it is noted so that a failed close may win over it.
        steps();
    } catch (const Abort&) {
        stepsError = std::current_exception();
        silentStop = true;
    } catch (...) {
        stepsError = std::current_exception();
    }

    std::exception_ptr closeError;
    try {
        // The close runs however the steps ended, so what was placed still goes out.
        closeReportWithoutNewPage(m_printer, m_when);
    } catch (...) {
        closeError = takeBackAfterFailedOutput(std::current_exception(), [this] { restoreMarks(); });
    }
    // Marks are cleared after the close, so a later run cannot restore them.
    m_marks.clear();
    print::CharacterPrinter::resetReport();

    // Steps raised Abort and the close failed: the close error is raised. Steps raised another
    // error and the close failed: the steps' error is raised and the close error is dropped.
    if (stepsError && !(silentStop && closeError))
        std::rethrow_exception(stepsError);
    if (closeError)
        std::rethrow_exception(closeError);
}

void ClosingPrintRun::markBeforeClose(const QStringList& block, double sequence, std::optional<double> number)
{
    // The previous state is read before marking and kept for restoreMarks().
    const StoredMark previous = currentMark(sequence);
    markPrinted(block, sequence, number);
    m_marks.append({sequence, previous.mark, previous.number});
}

void ClosingPrintRun::restoreMarks()
{
    // Each saved mark is restored in its own committed block.
    for (const Mark& mark : m_marks)
        restoreMark(mark.sequence, {mark.mark, mark.number});
}

std::unique_ptr<db::Query> newInvoiceQuery(QObject* owner, const QStringList& sql)
{
    auto query = std::make_unique<db::Query>(owner);
    // Every query of the run goes to the Data_Base connection.
    query->setDatabaseName(DatabaseName);
    query->setSql(sql);
    return query;
}

std::unique_ptr<db::Query> openInvoiceQuery(QObject* owner, const QStringList& sql, double sequence)
{
    auto query = newInvoiceQuery(owner, sql);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->open();
    return query;
}

double invoiceCompany(QObject* owner, double sequence, const QStringList& sql)
{
    auto query = newInvoiceQuery(owner, sql);
    // This query binds lowercase nota_entrada, unlike SEQUENCIAL_NOTA_ENTRADA elsewhere.
    query->paramByName(QStringLiteral("nota_entrada")).setAsFloat(sequence);
    query->open();
    return query->isEmpty() ? 0 : query->fieldByName(QStringLiteral("codigo_empresa")).asFloat();
}

double invoiceCompanyOrWarn(double sequence, const QStringList& sql)
{
    try {
        return invoiceCompany(nullptr, sequence, sql);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        ui::messageBox(ui::MessageKind::Warning, ui::warningTitle(),
                       QStringLiteral("Nota Fiscal não encontrada para impressão."));
        return 0;
    }
}

void checkItemLimit(int countedLines, int limit)
{
    // With limit 20, 20 lines pass and 21 show the message and stop.
    if (countedLines <= limit)
        return;
    ui::messageBox(ui::MessageKind::Information, QString(),
                   QStringLiteral("A nota possui mais itens que o permitido!"));
    throw Abort();
}

void checkLinesFit(int neededLines, int fittingLines)
{
    if (neededLines <= fittingLines)
        return;
    ui::messageBox(ui::MessageKind::Information, QString(),
                   QStringLiteral("A nota não cabe no formulário: ele comporta %1 linhas de itens e observações, "
                                  "e a nota precisa de %2.")
                       .arg(fittingLines)
                       .arg(neededLines));
    throw Abort();
}

void markPrinted(const QStringList& block, double sequence, std::optional<double> number)
{
    auto query = newInvoiceQuery(nullptr, block);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    // NOTA_ENTRADA is bound only when a number is given, for blocks that also store it.
    if (number)
        query->paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(*number);
    query->exec();
}

} // namespace mavren::printing
