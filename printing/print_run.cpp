#include "printing/print_run.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"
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

// The mark as it stands, to put back when the pages it vouches for could not be output.
QVariant currentMark(double sequence)
{
    auto query = newInvoiceQuery(nullptr, {QStringLiteral("SELECT USO_INTERNO"),
                                    QStringLiteral("FROM MAVREN_MAT.NOTA_ENTRADA"),
                                    QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")});
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->open();
    if (query->isEmpty())
        return {};
    const db::Field& mark = query->fieldByName(QStringLiteral("USO_INTERNO"));
    return mark.isNull() ? QVariant() : QVariant(mark.asString());
}

void restoreMark(double sequence, const QVariant& previous)
{
    auto query = newInvoiceQuery(nullptr, {QStringLiteral("BEGIN"),
                                    QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA"),
                                    QStringLiteral("SET USO_INTERNO = :USO_INTERNO"),
                                    QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;"),
                                    QStringLiteral("COMMIT;"),
                                    QStringLiteral("END;")});
    query->paramByName(QStringLiteral("USO_INTERNO")).setAsString(previous.toString());
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->exec();
}

// Runs `takeBack` after an output that failed with `closeError`, and gives the error to pass
// on: the output's, or, when the take-back fails too, one that says the invoice stays marked
// without its pages (the user must hear both).
std::exception_ptr takeBackAfterFailedOutput(std::exception_ptr closeError, const std::function<void()>& takeBack)
{
    try {
        takeBack();
        return closeError;
    } catch (const std::exception& restore) {
        QString text;
        try {
            std::rethrow_exception(closeError);
        } catch (const print::PrintError& e) {
            text = e.message();
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        }
        return std::make_exception_ptr(print::PrintError(
            QStringLiteral("%1 A nota continua marcada como impressa: %2").arg(text, QString::fromUtf8(restore.what()))));
    }
}

} // namespace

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
        std::rethrow_exception(takeBackAfterFailedOutput(std::current_exception(), takeBack));
    }
}

ClosingPrintRun::ClosingPrintRun(print::CharacterPrinter& printer, SetupDialog when)
    : m_printer(printer), m_when(when)
{
}

ClosingPrintRun::~ClosingPrintRun() = default;

void ClosingPrintRun::run(const std::function<void()>& steps)
{
    std::exception_ptr stepsError;
    bool silentStop = false;
    try {
        steps();
    } catch (const Abort&) {
        stepsError = std::current_exception();
        silentStop = true;
    } catch (...) {
        stepsError = std::current_exception();
    }

    std::exception_ptr closeError;
    try {
        closeReportWithoutNewPage(m_printer, m_when);
    } catch (...) {
        closeError = takeBackAfterFailedOutput(std::current_exception(), [this] { restoreMarks(); });
    }
    m_marks.clear();
    print::CharacterPrinter::resetReport();

    if (stepsError && !(silentStop && closeError))
        std::rethrow_exception(stepsError);
    if (closeError)
        std::rethrow_exception(closeError);
}

void ClosingPrintRun::markBeforeClose(const QStringList& block, double sequence, std::optional<double> number)
{
    const QVariant previous = currentMark(sequence);
    markPrinted(block, sequence, number);
    m_marks.append({sequence, previous});
}

void ClosingPrintRun::restoreMarks()
{
    for (const Mark& mark : m_marks)
        restoreMark(mark.sequence, mark.previous);
}

std::unique_ptr<db::Query> newInvoiceQuery(QObject* owner, const QStringList& sql)
{
    auto query = std::make_unique<db::Query>(owner);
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
    if (countedLines <= limit)
        return;
    ui::messageBox(ui::MessageKind::Information, QString(),
                   QStringLiteral("A nota possui mais itens que o permitido!"));
    throw Abort();
}

void markPrinted(const QStringList& block, double sequence, std::optional<double> number)
{
    auto query = newInvoiceQuery(nullptr, block);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    if (number)
        query->paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(*number);
    query->exec();
}

} // namespace mavren::printing
