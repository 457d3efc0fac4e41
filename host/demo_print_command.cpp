#include "host/demo_print_command.h"

#include "host/host_session.h"
#include "host/invoice_printing.h"
#include "host/library_loader.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "host/TF_Nota_Entrada.h"
#include "platform/print/character_printer.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

// The layouts that number the invoice from its company's counter print the demo's invoices made
// for them (47xx, and Sapdorin's 48xx), and only those: a print numbers an invoice for good, and an invoice that
// another layout had marked first would keep its empty number.
bool numbersTheInvoice(const char* entryPoint)
{
    for (const char* name :
         {"ex_imprime_nota_entrada_holdrave", "ex_ImprimeNotaEntradaHoldraveNovo", "ex_imprime_nota_entrada_sapdorin"})
        if (qstrcmp(entryPoint, name) == 0)
            return true;
    return false;
}

bool madeForSelfNumbering(double nota)
{
    return nota >= 4700 && nota <= 4899;
}

// The demo's invoice form names carrier 3 for an invoice without a carrier of its own, as a user
// picks one there: the layouts that take the carrier from the form print it.
InvoiceFormChoices demoFormChoices()
{
    InvoiceFormChoices choices;
    choices.transportadora = 3;
    choices.onlyWhereEmpty = true;
    return choices;
}

QList<double> invoices(HostSession& session)
{
    mavren::db::Query query;
    query.setDatabase(session.database());
    query.setSql(QStringLiteral("SELECT sequencial_nota_entrada FROM mavren_mat.nota_entrada ORDER BY 1"));
    query.open();
    QList<double> out;
    for (query.first(); !query.eof(); query.next())
        out << query.fieldByName(QStringLiteral("sequencial_nota_entrada")).asFloat();
    return out;
}

void line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int runDemoPrintCommand(LibraryLoader& library, HostSession& session, const QStringList& arguments)
{
    if (arguments.size() > 1) {
        std::fprintf(stderr, "uso: mavren-host imprimir-demo [PASTA]\n");
        return 2;
    }
    const QDir folder(arguments.value(0, QStringLiteral("demo-out")));
    const QList<double> notas = invoices(session);
    UnattendedAnswers answers(true, true, false);
    int printed = 0;
    int printedInvoices = 0; // in one layout, counted once for its text and PDF
    QStringList refused;     // each not printed: the layout, then what was said of it
    for (const char* name : printEntryPoints()) {
        const auto entryPoint = reinterpret_cast<PrintEntryPoint>(library.resolve(name));
        const QString layoutFolder = folder.filePath(QLatin1String(name));
        // One print component per layout, as the host keeps one: its set-up dialog shows once.
        CharacterPrinter printer;
        printer.setUnattended(!hasDisplay());
        TF_Nota_Entrada form;
        QStringList lines;
        for (double nota : notas) {
            if (numbersTheInvoice(name) != madeForSelfNumbering(nota))
                continue;
            const QString number = mavren::format::floatToStr(nota);
            QStringList outcome;
            for (const char* kind : {"txt", "pdf"}) {
                if (!QDir().mkpath(layoutFolder)) {
                    std::fprintf(stderr, "mavren-host: não foi possível criar a pasta %s\n",
                                 layoutFolder.toLocal8Bit().constData());
                    return 1;
                }
                const QString file =
                    QDir(layoutFolder).filePath(QStringLiteral("%1.%2").arg(number, QLatin1String(kind)));
                printer.setOutput(
                    {QLatin1String(kind) == QLatin1String("pdf") ? PrintOutput::PdfFile : PrintOutput::TextFile, file});
                const PrintAttempt attempt = printInvoice(entryPoint, form, printer, nota, answers, demoFormChoices());
                if (attempt.outcome == PrintAttempt::Printed) {
                    ++printed;
                    outcome << QFileInfo(attempt.written.constLast().target).fileName();
                    continue;
                }
                // Whatever stopped the text stops the PDF the same way: said once.
                QString text = describe(attempt, number);
                if (!answers.messages().isEmpty())
                    text += QStringLiteral(" (%1)").arg(answers.messages().join(QStringLiteral("; ")));
                outcome = QStringList{text};
                refused << QStringLiteral("  %1: %2").arg(QLatin1String(name), text);
                break;
            }
            if (outcome.size() == 2)
                ++printedInvoices;
            lines << QStringLiteral("  %1").arg(outcome.join(QStringLiteral("  ")));
        }
        line(QStringLiteral("%1, em %2:").arg(QLatin1String(name), layoutFolder));
        for (const QString& text : lines)
            line(text);
    }
    // The sum of the run (an invoice counts once in each layout it went through), and why each
    // that did not print did not.
    line(QStringLiteral("Resumo: %1 impressas, %2 não impressas.").arg(printedInvoices).arg(refused.size()));
    if (!refused.isEmpty())
        line(QStringLiteral("Não impressas:"));
    for (const QString& text : refused)
        line(text);
    return printed > 0 ? 0 : 1;
}
