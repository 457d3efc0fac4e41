#include "host/print_command.h"

#include "host/library_loader.h"
#include "platform/db/abort.h"
#include "platform/format/number_format.h"
#include "platform/host_forms/TF_Nota_Entrada.h"
#include "platform/print/character_printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <optional>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

using PrintEntryPoint = void (*)(QObject* owner, CharacterPrinter* printer, double sequencial);

const char* Usage = "usage: mavren-host imprimir <entry point> <SEQUENCIAL_NOTA_ENTRADA>"
                    " [--saida FILE.txt|FILE.pdf] [--porta DEVICE] [--fila QUEUE] [--preview]"
                    " [--setup ok|cancelar]\n";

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

// Offscreen (no display): nothing can be shown, so no window may wait for a user.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Answers the modal windows of a run that nobody is watching: a message box's text goes to
// standard error and its default button is pressed; the printer set-up dialog is answered OK,
// or Cancel when asked for, so that every Cancel path can be run from the command line.
class UnattendedAnswers {
public:
    UnattendedAnswers(bool messages, std::optional<bool> setupOk) : m_messages(messages), m_setupOk(setupOk)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(50);
    }
    bool setupCancelled() const { return m_setupCancelled; }

private:
    void answer()
    {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal.data()); box && m_messages) {
            m_answered = modal;
            complain(box->text());
            queue(modal, [](QWidget* w) {
                auto* shown = static_cast<QMessageBox*>(w);
                QAbstractButton* button = shown->defaultButton() ? shown->defaultButton() : shown->escapeButton();
                if (button)
                    button->click();
                else
                    shown->reject();
            });
            return;
        }
        QPushButton* ok = modal->findChild<QPushButton*>(QStringLiteral("okButton"));
        QPushButton* cancel = modal->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        if (m_setupOk && qobject_cast<QDialog*>(modal.data()) && ok && cancel) {
            m_answered = modal;
            const bool confirm = *m_setupOk;
            m_setupCancelled = m_setupCancelled || !confirm;
            queue(modal, [confirm](QWidget* w) {
                w->findChild<QPushButton*>(confirm ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))->click();
            });
        }
    }
    // Queued: clicking inside the timer's own slot would start the window's follow-up (a nested
    // modal loop) before the timer could fire again.
    template <typename F>
    static void queue(const QPointer<QWidget>& target, F action)
    {
        QMetaObject::invokeMethod(target, [target, action] { if (target) action(target); }, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QWidget> m_answered;
    bool m_messages;
    std::optional<bool> m_setupOk;
    bool m_setupCancelled = false;
};

// A sequence number as the host's invoice form takes it: a finite, non-negative number in the
// host's number format (decimal comma); anything else is refused before the library is called.
std::optional<double> sequenceNumber(const QString& text, QString& error)
{
    const std::optional<double> value = mavren::format::tryStrToFloat(text);
    if (!value || !std::isfinite(*value)) {
        error = QStringLiteral("not a sequence number: %1").arg(text);
        return std::nullopt;
    }
    if (*value < 0) {
        error = QStringLiteral("a sequence number is not negative: %1").arg(text);
        return std::nullopt;
    }
    return value;
}

// QCommandLineParser takes "-5" for an option: a negative number is the sequence, refused as such.
QStringList withNumbersAsPositional(const QStringList& arguments)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9.,]"));
    QStringList options, positional;
    for (const QString& argument : arguments)
        (negativeNumber.match(argument).hasMatch() ? positional : options) << argument;
    return positional.isEmpty() ? arguments : options + QStringList{QStringLiteral("--")} + positional;
}

QString whereWritten(const PrintOutput& output)
{
    return output.kind == PrintOutput::SystemPrinter ? QStringLiteral("na fila %1").arg(output.target)
                                                     : QStringLiteral("em %1").arg(output.target);
}

} // namespace

int runPrintCommand(LibraryLoader& library, const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption saida(QStringLiteral("saida"), QStringLiteral("the pages into a text or PDF file"),
                                   QStringLiteral("file"));
    const QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("the printer's byte stream to a device or file"),
                                   QStringLiteral("device"));
    const QCommandLineOption fila(QStringLiteral("fila"), QStringLiteral("a queue of the system's print service"),
                                  QStringLiteral("queue"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("the pages in the preview window"));
    const QCommandLineOption setup(QStringLiteral("setup"), QStringLiteral("answer to the printer set-up dialog"),
                                   QStringLiteral("ok|cancelar"));
    parser.addOptions({saida, porta, fila, preview, setup});
    if (!parser.parse(QStringList{QStringLiteral("imprimir")} + withNumbersAsPositional(arguments)))
        return usageError(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usageError(QStringLiteral("an entry point and an invoice sequence number are needed"));
    if (int(parser.isSet(saida)) + int(parser.isSet(porta)) + int(parser.isSet(fila)) > 1)
        return usageError(QStringLiteral("--saida, --porta and --fila exclude each other"));
    std::optional<bool> setupOk;
    if (parser.isSet(setup)) {
        const QString answer = parser.value(setup);
        if (answer != QLatin1String("ok") && answer != QLatin1String("cancelar"))
            return usageError(QStringLiteral("--setup takes ok or cancelar, not %1").arg(answer));
        setupOk = answer == QLatin1String("ok");
    } else if (!hasDisplay()) {
        setupOk = true;
    }

    const QString typed = positional[1];
    QString error;
    const std::optional<double> sequencial = sequenceNumber(typed, error);
    if (!sequencial)
        return usageError(error);
    const QByteArray name = positional[0].toLatin1();
    if (!name.startsWith("ex_"))
        return usageError(QStringLiteral("not a print entry point: %1").arg(positional[0]));
    const auto entryPoint = reinterpret_cast<PrintEntryPoint>(library.resolve(name.constData()));

    CharacterPrinter printer;
    if (parser.isSet(saida)) {
        const QString file = parser.value(saida);
        const bool pdf = file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        printer.setOutput({pdf ? PrintOutput::PdfFile : PrintOutput::TextFile, file});
    } else if (parser.isSet(porta)) {
        printer.setOutput({PrintOutput::RawFile, parser.value(porta)});
        printer.setPort(parser.value(porta)); // for the layouts that write to the port themselves
    } else if (parser.isSet(fila)) {
        printer.setOutput({PrintOutput::SystemPrinter, parser.value(fila)});
    }
    printer.setPreview(parser.isSet(preview));
    printer.setUnattended(!hasDisplay());
    QList<PrintOutput> written;
    QObject::connect(&printer, &CharacterPrinter::outputWritten,
                     [&written](const PrintOutput& output, int) { written.append(output); });
    UnattendedAnswers answers(!hasDisplay(), setupOk);

    TF_Nota_Entrada form;
    if (!form.openInvoice(*sequencial)) {
        complain(QStringLiteral("nota %1 não encontrada, nada impresso").arg(typed));
        return 1;
    }
    // The entry point's own errors go to the host's report; a silent stop after pages went out
    // (a layout that hands the invoice to another and then stops) still printed the invoice.
    try {
        entryPoint(&form, &printer, *sequencial);
    } catch (const mavren::Abort&) {
        if (written.isEmpty()) {
            complain(QStringLiteral("nota %1: nada impresso").arg(typed));
            return 1;
        }
    } catch (...) {
        for (const PrintOutput& output : written)
            complain(QStringLiteral("nota %1: páginas enviadas %2 antes do erro").arg(typed, whereWritten(output)));
        throw;
    }

    if (written.isEmpty()) {
        if (answers.setupCancelled())
            complain(QStringLiteral("nota %1: impressão cancelada na configuração da impressora, nada impresso").arg(typed));
        else
            complain(QStringLiteral("nota %1 não impressa: o layout não encontrou o que imprimir, nada impresso").arg(typed));
        return 1;
    }
    for (const PrintOutput& output : written)
        say(QStringLiteral("nota %1 impressa %2").arg(typed, whereWritten(output)));
    return 0;
}
