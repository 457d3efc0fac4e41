#include "host/print_command.h"

#include "host/library_loader.h"
#include "platform/format/number_format.h"
#include "host/TF_Nota_Entrada.h"
#include "platform/print/character_printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <optional>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

using PrintEntryPoint = void (*)(QObject* owner, CharacterPrinter* printer, double sequencial);

int usageError(const QString& text)
{
    std::fprintf(stderr, "mavren-host imprimir: %s\n"
                         "usage: mavren-host imprimir <entry point> <SEQUENCIAL_NOTA_ENTRADA>"
                         " [--saida FILE.txt|FILE.pdf] [--porta DEVICE] [--preview]\n",
                 text.toLocal8Bit().constData());
    return 2;
}

// Offscreen (no display): nothing can be shown, so no dialog may open.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Without a display nobody can answer a message box (the item limit's, the engine's errors):
// its text goes to standard error and its default button is pressed.
class UnattendedMessages {
public:
    UnattendedMessages()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(50);
    }

private:
    void answer()
    {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_answered)
            return;
        m_answered = box;
        std::fprintf(stderr, "mavren-host: %s\n", box->text().toLocal8Bit().constData());
        // Queued: clicking inside the timer's own slot would start the box's follow-up (a
        // nested modal loop) before the timer could fire again.
        QMetaObject::invokeMethod(
            box, [box] {
                if (!box)
                    return;
                QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->escapeButton();
                if (button)
                    button->click();
                else
                    box->reject();
            },
            Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

} // namespace

int runPrintCommand(LibraryLoader& library, const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption saida(QStringLiteral("saida"), QStringLiteral("the pages into a text or PDF file"),
                                   QStringLiteral("file"));
    const QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("the printer's byte stream to a device or file"),
                                   QStringLiteral("device"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("the pages in the preview window"));
    parser.addOptions({saida, porta, preview});
    if (!parser.parse(QStringList{QStringLiteral("imprimir")} + arguments))
        return usageError(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usageError(QStringLiteral("an entry point and an invoice sequence number are needed"));
    if (parser.isSet(saida) && parser.isSet(porta))
        return usageError(QStringLiteral("--saida and --porta exclude each other"));
    if (parser.isSet(preview) && !hasDisplay())
        return usageError(QStringLiteral("--preview needs a display"));

    const std::optional<double> sequencial = mavren::format::tryStrToFloat(positional[1]);
    if (!sequencial)
        return usageError(QStringLiteral("not a sequence number: %1").arg(positional[1]));
    const QByteArray name = positional[0].toLatin1();
    if (!name.startsWith("ex_"))
        return usageError(QStringLiteral("not a print entry point: %1").arg(positional[0]));
    const auto entryPoint = reinterpret_cast<PrintEntryPoint>(library.resolve(name.constData()));

    CharacterPrinter printer;
    QString destination;
    if (parser.isSet(saida)) {
        destination = parser.value(saida);
        const bool pdf = destination.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        printer.setOutput({pdf ? PrintOutput::PdfFile : PrintOutput::TextFile, destination});
    } else if (parser.isSet(porta)) {
        destination = parser.value(porta);
        printer.setOutput({PrintOutput::RawFile, destination});
        printer.setPort(destination); // for the layouts that write to the port themselves
    }
    printer.setPreview(parser.isSet(preview));
    std::optional<UnattendedMessages> unattended;
    if (!hasDisplay()) {
        printer.setTag(1); // as if the set-up dialog had been shown: it cannot be
        unattended.emplace();
    }

    TF_Nota_Entrada form;
    form.openInvoice(*sequencial);
    entryPoint(&form, &printer, *sequencial);

    if (!destination.isEmpty())
        std::printf("mavren-host: nota %s impressa em %s\n", positional[1].toLocal8Bit().constData(),
                    destination.toLocal8Bit().constData());
    return 0;
}
