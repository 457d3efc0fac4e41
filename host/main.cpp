// mavren-host: a stand-in for the host program. It opens its database session, prepares it,
// writes the hand-over rows, loads libmavrenlib.so, calls DBSync, runs its command and calls
// LibExit.
#include "host/command_line.h"
#include "host/demo_print_command.h"
#include "host/host_session.h"
#include "host/invoice_printing.h"
#include "host/library_loader.h"
#include "host/print_command.h"
#include "host/supplies_command.h"

#include "platform/settings/installation_settings.h"

#include "platform/db/abort.h"
#include "platform/format/conversion_error.h"
#include "platform/format/number_format.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <stdexcept>

#include <stdlib.h>

namespace {

struct HostContext {
    LibraryLoader& library;
    HostSession& session;
    const QStringList& arguments; // after the command's name
};

struct Command {
    const char* name;
    const char* description;
    bool hasWindow; // errors go to a message box instead of standard error
    std::function<int(HostContext&)> run;
};

// The commands after the hand-over; the supplies register and printing plug in here.
const QList<Command>& commands()
{
    static const QList<Command> list = {
        {"sessao", "apenas entrega a sessão à biblioteca (DBSync, depois LibExit)", false,
         [](HostContext&) {
             std::printf("mavren-host: sessão entregue à biblioteca\n");
             return 0;
         }},
        {"suprimentos", "abre o cadastro de suprimentos (precisa de uma tela): [--modal]", true,
         [](HostContext& context) { return runSuppliesCommand(context.library, context.arguments); }},
        {"imprimir",
         "imprime uma nota de entrada: <ponto de entrada> <sequencial> [--saida ARQUIVO] [--porta DISPOSITIVO] [--fila "
         "FILA] [--preview] [--setup ok|cancelar] [--cliente CÓDIGO] [--transportadora SEQUENCIAL]",
         false, [](HostContext& context) { return runPrintCommand(context.library, context.arguments); }},
        {"imprimir-demo", "imprime cada nota em cada layout que a biblioteca traz, numa pasta: [PASTA]", false,
         [](HostContext& context) { return runDemoPrintCommand(context.library, context.session, context.arguments); }},
    };
    return list;
}

const Command* findCommand(const QString& name)
{
    for (const Command& command : commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

QString usage()
{
    QList<std::pair<QString, QString>> rows;
    for (const Command& command : commands())
        rows.append({QString::fromUtf8(command.name), QString::fromUtf8(command.description)});
    return QStringLiteral("uso: mavren-host [opções] <comando> [argumentos do comando]\ncomandos:\n")
        + helpColumns(rows);
}

// An error from an entry point, as a host reports it: in a box when it has a window (and a
// display to show it on).
void report(const Command* command, const QString& text)
{
    if (command && command->hasWindow && hasDisplay())
        mavren::ui::messageBox(mavren::ui::MessageKind::Error, QString(), text);
    else
        std::fprintf(stderr, "mavren-host: %s\n", text.toLocal8Bit().constData());
}

// The options of the host's database session.
struct SessionOptions {
    QCommandLineOption host{
        QStringLiteral("host"),
        QStringLiteral("servidor do banco: pasta do soquete ou nome do host (padrão: MAVREN_PGHOST, "
                       "senão o cluster privado de scripts/db)"),
        QStringLiteral("servidor")};
    QCommandLineOption port{
        QStringLiteral("port"),
        QStringLiteral("porta do servidor do banco (padrão: MAVREN_PGPORT, senão a do cluster privado)"),
        QStringLiteral("porta")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("nome do banco (padrão: MAVREN_PGDATABASE, senão mavren)"),
                                QStringLiteral("nome")};
    QCommandLineOption empresa{QStringLiteral("empresa"), QStringLiteral("empresa da sessão (padrão 1)"),
                               QStringLiteral("código"), QStringLiteral("1")};
    QCommandLineOption programa{QStringLiteral("programa"),
                                QStringLiteral("programa da sessão: os direitos do usuário (incluir, alterar, excluir) "
                                               "são os desse programa; sem ele, nenhum é negado"),
                                QStringLiteral("número")};
    QCommandLineOption idioma{QStringLiteral("idioma"),
                              QStringLiteral("idioma da interface: 1 português, 2 espanhol, 3 inglês (padrão 1)"),
                              QStringLiteral("número"), QStringLiteral("1")};

    QList<QCommandLineOption> all() const { return {host, port, database, empresa, programa, idioma}; }
    void addTo(QCommandLineParser& parser) const { parser.addOptions(all()); }

    // ConversionError when a number is none.
    HostSession::Options read(const QCommandLineParser& parser) const
    {
        HostSession::Options options = HostSession::defaults();
        if (parser.isSet(host))
            options.host = parser.value(host);
        if (parser.isSet(port))
            options.port = parser.value(port);
        if (parser.isSet(database))
            options.database = parser.value(database);
        options.idioma = parser.value(idioma);
        options.empresa = mavren::format::strToFloat(parser.value(empresa));
        if (parser.isSet(programa))
            options.programa = mavren::format::strToFloat(parser.value(programa));
        return options;
    }
};

// The session opened and handed over, the command run, the library let go: the exit status.
int runCommand(const Command& command, const HostSession::Options& options, const QStringList& arguments)
{
    LibraryLoader library;
    HostSession session;
    try {
        mavren::settings::checkSettingsFile(); // it holds passwords: refused when others may read it
        library.load(LibraryLoader::defaultPath());
        session.open(options);
        session.writeHandOver();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mavren-host: %s\n", e.what());
        return 1;
    }

    int status = 0;
    HostContext context{library, session, arguments};
    try {
        library.DBSync(nullptr, session.connection(), nullptr);
        status = command.run(context);
        session.commitPendingWork();
    } catch (const mavren::Abort&) {
        status = 1; // a silent stop: the library has already said what there was to say
    } catch (const std::exception& e) {
        report(&command, QString::fromUtf8(e.what()));
        status = 1;
    }
    try {
        library.LibExit();
    } catch (const std::exception& e) {
        report(&command, QString::fromUtf8(e.what()));
        status = 1;
    }
    library.unload();
    return status;
}

QString helpText(const QList<QCommandLineOption>& options)
{
    return QStringLiteral("uso: mavren-host [opções] <comando> [argumentos do comando]\n\n"
                          "Hospedeiro de demonstração da libmavrenlib.so: abre a sessão do banco, entrega-a à\n"
                          "biblioteca (DBSync), executa o comando e encerra a biblioteca (LibExit).\n\n"
                          "opções:\n")
        + optionsHelp(options) + QStringLiteral("\n") + usage().section(u'\n', 1);
}

void complain(const QString& text)
{
    std::fprintf(stderr, "mavren-host: %s\n", text.toLocal8Bit().constData());
}

int run()
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("mostra esta ajuda"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("mostra a versão"));
    const SessionOptions sessionOptions;
    parser.addOptions({help, version});
    sessionOptions.addTo(parser);
    // What follows the command's name is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QCoreApplication::arguments())) {
        complain(commandLineError(parser));
        std::fprintf(stderr, "%s", usage().toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf(
            "%s", helpText(QList<QCommandLineOption>{help, version} + sessionOptions.all()).toLocal8Bit().constData());
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    const Command* command = positional.isEmpty() ? nullptr : findCommand(positional.first());
    if (!command) {
        if (!positional.isEmpty())
            complain(QStringLiteral("comando desconhecido: %1").arg(positional.first()));
        std::fprintf(stderr, "%s", usage().toLocal8Bit().constData());
        return 2;
    }
    HostSession::Options options;
    try {
        options = sessionOptions.read(parser);
    } catch (const mavren::format::ConversionError& e) {
        complain(QString::fromUtf8(e.what()));
        return 2;
    }
    return runCommand(*command, options, positional.mid(1));
}

// Qt wants a runtime folder of the user's (XDG_RUNTIME_DIR) and warns on every run without
// one, as when run as root from a console: a private one is made for the run, mode 0700, and
// removed at the end.
class PrivateRuntimeDir {
public:
    PrivateRuntimeDir()
    {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/mavren-host-runtime-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        m_path = QString::fromLocal8Bit(pattern);
        qputenv("XDG_RUNTIME_DIR", pattern);
    }
    ~PrivateRuntimeDir()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
    PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

private:
    QString m_path;
};

// The offscreen platform warns each time a window shows; without a display that is every
// set-up dialog and message box, which says nothing to the person running the host.
QtMessageHandler previousHandler = nullptr;

void dropOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    const PrivateRuntimeDir runtimeDir;
    // Without a display the host still runs its command-line commands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(dropOffscreenNoise);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mavren-host"));
    QApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    return run();
}
