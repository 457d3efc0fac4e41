// mavren-host run as a person runs it, against the program's own database.
#include "tests/support/host_process.h"
#include "tests/support/silent_peer.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using mavren::test::hostDatabaseArguments;
using mavren::test::HostRun;
using mavren::test::runHost;
using mavren::test::TestDatabase;

namespace {

TEST(Host, HandsTheSessionOverAndExitsCleanly)
{
    // hostDatabaseArguments gives the options that point the host at the named database, and
    // `sessao` is appended as the command to run.
    const HostRun run = runHost(hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
                                << QStringLiteral("sessao"));
    // On failure, the host's standard error is printed to show why.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sessão entregue à biblioteca"))) << run.out.toStdString();
}

// Run as root from a console there is no runtime folder: the host makes a private one, so that
// Qt does not warn, and takes it away at the end.
TEST(Host, WithoutARuntimeFolderTheHostMakesAPrivateOneForTheRun)
{
    // The temporary folder is used as TMPDIR, so whatever runtime folder the host makes lands
    // where the test can look, and the folder is deleted when it goes out of scope.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropping XDG_RUNTIME_DIR from the environment recreates the root-console case described
    // above.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    const HostRun run = runHost(
        hostDatabaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"), environment);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << run.err.toStdString();
    // An empty folder after the run shows that the host removed what it made under TMPDIR.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "the runtime folder is removed";
}

TEST(Host, VersionNeedsNoDatabase)
{
    // No database options are given, and the run still exits with 0.
    const HostRun run = runHost({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("mavren-host 0.1.0")));
}

TEST(Host, UnknownCommandIsNamedAndShowsTheUsage)
{
    const HostRun run = runHost({QStringLiteral("nada")});
    // Status 2 marks a command line the host refuses; failures found while running, such as a
    // missing database, end with 1 in the tests below.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("mavren-host: comando desconhecido: nada\n"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("uso: mavren-host [opções] <comando>"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("sessao")));
}

// The help speaks the users' language: every option and command with what it does, none of
// the parser's own English.
TEST(Host, HelpIsInPortuguese)
{
    const HostRun run = runHost({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Each fragment is checked on its own, so a failure names the missing text and dumps the whole
    // help.
    for (const char* text :
         {"uso: mavren-host [opções] <comando>", "-h, --help", "mostra esta ajuda", "-v, --version", "--port <porta>",
          "--empresa <código>", "--programa <número>", "os direitos do usuário", "--idioma <número>",
          "1 português, 2 espanhol, 3 inglês", "comandos:", "suprimentos    abre o cadastro de suprimentos",
          "imprimir       imprime uma nota de entrada", "imprimir-demo"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(text))) << text << "\n" << run.out.toStdString();
    // QString::contains is case-sensitive by default, so both `Usage` and `usage` are listed.
    for (const char* english : {"Usage", "Options", "Displays", "Arguments", "usage"})
        EXPECT_FALSE(run.out.contains(QLatin1String(english))) << english << "\n" << run.out.toStdString();
}

// What the parser refuses is said in Portuguese, and the usage follows.
TEST(Host, WrongOptionsAreNamedInPortuguese)
{
    struct Case {
        QStringList arguments;
        QString message;
    };
    // One unknown option gives the singular message, and two give the plural with the names in the
    // order given, joined by a comma. `sessao` is included so that only the option is at fault.
    const std::vector<Case> cases{
        {{QStringLiteral("--cor"), QStringLiteral("sessao")},
         QStringLiteral("mavren-host: opção desconhecida: --cor\n")},
        {{QStringLiteral("-z"), QStringLiteral("--cor"), QStringLiteral("sessao")},
         QStringLiteral("mavren-host: opções desconhecidas: -z, --cor\n")},
        {{QStringLiteral("--port")}, QStringLiteral("mavren-host: falta o valor da opção --port\n")},
        {{QStringLiteral("--help=sim")}, QStringLiteral("mavren-host: a opção --help não leva valor\n")},
    };
    for (const Case& c : cases) {
        // Failures are tagged with the arguments of the case that produced them.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.status, 2);
        // startsWith makes the message the first thing written, and the usage must follow it.
        EXPECT_TRUE(run.err.startsWith(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("uso: mavren-host"))) << run.err.toStdString();
    }
}

TEST(Host, MissingDatabaseIsReportedOnStandardError)
{
    // The database name is one the server does not have, and it must appear in the error.
    const HostRun run = runHost(hostDatabaseArguments(QStringLiteral("banco_que_nao_ha")) << QStringLiteral("sessao"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("banco_que_nao_ha"))) << run.err.toStdString();
}

// The register is a window: without a display the host says so (after finding the entry point).
TEST(Host, SuppliesRegisterSaysItNeedsADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform is forced, so the run has no real screen even on a desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList database = hostDatabaseArguments(QString::fromStdString(TestDatabase::name()));
    // The base list is copied for each run, so both runs start from the same database options.
    HostRun run = runHost(QStringList(database) << QStringLiteral("suprimentos") << QStringLiteral("--modal"),
                          environment);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("precisa de uma tela"))) << run.err.toStdString();
    // An option the command does not know is reported with that command's own usage, still with
    // status 2.
    run = runHost(QStringList(database) << QStringLiteral("suprimentos") << QStringLiteral("--depressa"), environment);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("opção desconhecida: --depressa\nuso: mavren-host suprimentos [--modal]")))
        << run.err.toStdString();
}

// A wrong role password fails the preparation; the error never repeats the password.
TEST(Host, WrongRolePasswordFailsWithoutShowingIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The role password is taken from this variable, here set to a wrong value.
    environment.insert(QStringLiteral("MAVREN_USER_PASSWORD"), QStringLiteral("segredo-errado-123"));
    const HostRun run = runHost(
        hostDatabaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"), environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.isEmpty());
    // Both output streams are searched, so the password is echoed on neither.
    EXPECT_FALSE(run.err.contains(QStringLiteral("segredo-errado-123"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("segredo-errado-123")));
}

// The settings file holds the role password: the host refuses to start while others may read
// it, and says which file it is.
TEST(Host, RefusesASettingsFileOthersMayRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("mavren.conf"));
    // QFile::copy does not overwrite an existing file, so any file at the path is removed first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MAVREN_SOURCE_DIR "/db/settings.conf"), path));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The host is pointed at the copy, whose permissions the test may change.
    environment.insert(QStringLiteral("MAVREN_SETTINGS_FILE"), path);
    const QStringList arguments = hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
        << QStringLiteral("sessao");

    // Group and others may read the file, so the host must refuse it and name the path.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const HostRun refused = runHost(arguments, environment);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(path)) << refused.err.toStdString();
    EXPECT_FALSE(refused.out.contains(QStringLiteral("sessão entregue"))) << refused.out.toStdString();

    // The same file with owner-only access lets the host start, which shows the refusal came from
    // the permissions alone.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const HostRun started = runHost(arguments, environment);
    EXPECT_EQ(started.status, 0) << started.err.toStdString();
    EXPECT_TRUE(started.out.contains(QStringLiteral("sessão entregue à biblioteca"))) << started.out.toStdString();
}

// A server that takes the connection and never answers: the log-on gives up after the
// connect time-out and says so on standard error.
TEST(Host, ServerThatNeverAnswersFailsTheLogOnAfterTheTimeOut)
{
    mavren::test::SilentPeer peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The connect time-out is set short, well below the bound checked after the run, so the run
    // ends through the time-out rather than by waiting on.
    environment.insert(QStringLiteral("MAVREN_CONNECT_TIMEOUT"), QStringLiteral("2"));
    QElapsedTimer clock;
    clock.start();
    // Explicit host and port replace the test database options, so the log-on goes to the silent
    // peer; the database name only has to be present.
    const HostRun run = runHost({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                 QString::number(peer.port()), QStringLiteral("--database"), QStringLiteral("mavren"),
                                 QStringLiteral("sessao")},
                                environment);
    // elapsed() is in milliseconds, so the log-on must give up within 20 seconds.
    EXPECT_LT(clock.elapsed(), 20000) << "the log-on waited past its time-out";
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

} // namespace
