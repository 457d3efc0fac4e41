/*
 * Runs the print command. It checks the arguments first: exactly an entry point and a sequence
 * number, at most one destination, a valid --setup answer, and valid client and carrier numbers.
 * It then looks up the entry point in the loaded library and sets up a CharacterPrinter for the
 * chosen destination. Finally it hands the printer, a fresh invoice form and the unattended
 * answers to printInvoice. Usage errors return 2 before any entry point is called; any outcome
 * other than Printed is reported on standard error and returns 1.
 */
#include "host/print_command.h"

#include "host/command_line.h"
#include "host/invoice_printing.h"
#include "host/library_loader.h"
#include "platform/format/number_format.h"
#include "host/TF_Nota_Entrada.h"
#include "platform/print/character_printer.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

const char* Usage = "uso: mavren-host imprimir <ponto de entrada> <SEQUENCIAL_NOTA_ENTRADA>"
                    " [--saida ARQUIVO.txt|ARQUIVO.pdf] [--porta DISPOSITIVO] [--fila FILA] [--preview]"
                    " [--setup ok|cancelar] [--cliente CÓDIGO] [--transportadora SEQUENCIAL]\n";

// Every usage error ends in status 2, as main's own argument errors do.
int usageError(const QString& text)
{
    std::fprintf(stderr, "mavren-host imprimir: %s\n%s", text.toLocal8Bit().constData(), Usage);
    return 2;
}

void say(const QString& text)
{
    std::printf("mavren-host: %s\n", text.toLocal8Bit().constData());
}

void complain(const QString& text)
{
    std::fprintf(stderr, "mavren-host: %s\n", text.toLocal8Bit().constData());
}

// A sequence number as the host's invoice form takes it: a finite, non-negative number in the
// host's number format (decimal comma); anything else is refused before the library is called.
std::optional<double> sequenceNumber(const QString& text, QString& error)
{
    // No value means the text is not a number in the host's format; isfinite also refuses an
    // infinite or NaN result.
    const std::optional<double> value = mavren::format::tryStrToFloat(text);
    if (!value || !std::isfinite(*value)) {
        error = QStringLiteral("não é um sequencial: %1").arg(text);
        return std::nullopt;
    }
    // Zero passes: only values below zero are refused, so "0" reaches the entry point as sequence
    // 0.
    if (*value < 0) {
        error = QStringLiteral("um sequencial não é negativo: %1").arg(text);
        return std::nullopt;
    }
    return value;
}

// QCommandLineParser takes "-5" for an option: a negative number is the sequence, refused as such.
QStringList withNumbersAsPositional(const QStringList& arguments)
{
    // Matches a dash followed by a digit, dot or comma, so "-5" and "-,5" count as numbers while
    // "--saida" and "-x" do not.
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9.,]"));
    QStringList options, positional;
    for (const QString& argument : arguments)
        (negativeNumber.match(argument).hasMatch() ? positional : options) << argument;
    // Example: {"ex_x", "-5", "--preview"} becomes {"ex_x", "--preview", "--", "-5"}. After "--"
    // the parser takes "-5" as positional, and sequenceNumber then refuses it as negative. With no
    // such argument the list comes back unchanged.
    return positional.isEmpty() ? arguments : options + QStringList{QStringLiteral("--")} + positional;
}

// The print entry points that the loaded library has, for a user who typed a wrong one.
QString validEntryPoints(const LibraryLoader& library)
{
    // Only the names from printEntryPoints() that find() locates in this library are listed, one
    // per indented line; when none is found, nothing follows the colon.
    QStringList names;
    for (const char* name : printEntryPoints())
        if (library.find(name))
            names << QLatin1String(name);
    return QStringLiteral("os de impressão são:\n  %1").arg(names.join(QStringLiteral("\n  ")));
}

} // namespace

int runPrintCommand(LibraryLoader& library, const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption saida(QStringLiteral("saida"), QStringLiteral("as páginas num arquivo de texto ou PDF"),
                                   QStringLiteral("arquivo"));
    const QCommandLineOption porta(QStringLiteral("porta"),
                                   QStringLiteral("os bytes da impressora num dispositivo ou arquivo"),
                                   QStringLiteral("dispositivo"));
    const QCommandLineOption fila(QStringLiteral("fila"), QStringLiteral("uma fila do serviço de impressão do sistema"),
                                  QStringLiteral("fila"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("as páginas na janela de visualização"));
    const QCommandLineOption setup(QStringLiteral("setup"),
                                   QStringLiteral("resposta ao diálogo de configuração da impressora"),
                                   QStringLiteral("ok|cancelar"));
    // What the user picked on the invoice form: the layouts that take the client and carrier
    // from the form print these.
    const QCommandLineOption cliente(QStringLiteral("cliente"),
                                     QStringLiteral("o cliente que o formulário da nota mostra"),
                                     QStringLiteral("código"));
    const QCommandLineOption transportadora(QStringLiteral("transportadora"),
                                            QStringLiteral("a transportadora que o formulário da nota mostra"),
                                            QStringLiteral("sequencial"));
    parser.addOptions({saida, porta, fila, preview, setup, cliente, transportadora});
    // parse() takes its first element as the program name and skips it, hence the command name
    // placed in front.
    if (!parser.parse(QStringList{QStringLiteral("imprimir")} + withNumbersAsPositional(arguments)))
        return usageError(commandLineError(parser));
    const QStringList positional = parser.positionalArguments();
    // The two positionals are the entry point name and then the sequence number.
    if (positional.size() != 2)
        return usageError(QStringLiteral("são precisos um ponto de entrada e o sequencial da nota"));
    // Summing the three flags as ints counts the destinations given; with none, the printer keeps
    // its own default output.
    if (int(parser.isSet(saida)) + int(parser.isSet(porta)) + int(parser.isSet(fila)) > 1)
        return usageError(QStringLiteral("--saida, --porta e --fila excluem-se umas às outras"));
    std::optional<bool> setupOk;
    if (parser.isSet(setup)) {
        const QString answer = parser.value(setup);
        if (answer != QLatin1String("ok") && answer != QLatin1String("cancelar"))
            return usageError(QStringLiteral("--setup aceita ok ou cancelar, não %1").arg(answer));
        setupOk = answer == QLatin1String("ok");
    } else if (!hasDisplay()) {
        setupOk = true;
    }

    // describe() quotes the sequence as typed, not as parsed, so "4001,0" is reported back as
    // "4001,0".
    const QString typed = positional[1];
    QString error;
    const std::optional<double> sequencial = sequenceNumber(typed, error);
    if (!sequencial)
        return usageError(error);
    InvoiceFormChoices choices;
    // One loop fills both choices, each pair tying an option to the field it sets; an option not
    // given leaves its field empty.
    for (const auto& [option, choice] :
         {std::pair{&cliente, &choices.cliente}, std::pair{&transportadora, &choices.transportadora}}) {
        if (!parser.isSet(*option))
            continue;
        *choice = sequenceNumber(parser.value(*option), error);
        // The message names the option, for example "--cliente: não é um sequencial: abc".
        if (!*choice)
            return usageError(QStringLiteral("--%1: %2").arg(option->names().constFirst(), error));
    }
    const QByteArray name = positional[0].toLatin1();
    // Only names starting with "ex_" (case-sensitive) are taken as print entry points, so
    // "Ex_F_Suprimentos" or "DBSync" are refused here, with the valid names listed, instead of
    // being called with the print signature.
    if (!name.startsWith("ex_"))
        return usageError(QStringLiteral("%1 não é um ponto de entrada de impressão; %2")
                              .arg(positional[0], validEntryPoints(library)));
    // find() returns null for a missing export, so its absence is reported with status 1 instead
    // of being thrown as resolve() would.
    const auto entryPoint = reinterpret_cast<PrintEntryPoint>(library.find(name.constData()));
    if (!entryPoint) {
        complain(QStringLiteral("libmavrenlib.so não tem o ponto de entrada %1; %2")
                     .arg(positional[0], validEntryPoints(library)));
        return 1;
    }

    CharacterPrinter printer;
    if (parser.isSet(saida)) {
        const QString file = parser.value(saida);
        // The extension decides the format without regard to case: "nota.PDF" gives a PDF file,
        // and any other name gives a text file.
        const bool pdf = file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        printer.setOutput({pdf ? PrintOutput::PdfFile : PrintOutput::TextFile, file});
    } else if (parser.isSet(porta)) {
        printer.setOutput({PrintOutput::RawFile, parser.value(porta)});
        printer.setPort(parser.value(porta)); // for the layouts that write to the port themselves
    } else if (parser.isSet(fila)) {
        printer.setOutput({PrintOutput::SystemPrinter, parser.value(fila)});
    }
    printer.setPreview(parser.isSet(preview));
    // Without a display, the printer runs unattended and the answers object also presses message
    // box defaults; echo is on, so their text reaches standard error.
    printer.setUnattended(!hasDisplay());
    UnattendedAnswers answers(!hasDisplay(), setupOk, true);

    TF_Nota_Entrada form;
    const PrintAttempt attempt = printInvoice(entryPoint, form, printer, *sequencial, answers, choices);
    // Only Printed counts as success; every other outcome, Cancelled and PreviewClosed included,
    // exits with 1.
    if (attempt.outcome == PrintAttempt::Printed) {
        say(describe(attempt, typed));
        return 0;
    }
    complain(describe(attempt, typed));
    return 1;
}
