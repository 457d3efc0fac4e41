// mavren-host run as a person runs it, against the program's own database.
#include "tests/support/host_process.h"
#include "tests/support/silent_peer.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using mavren::test::HostRun;
using mavren::test::hostDatabaseArguments;
using mavren::test::runHost;
using mavren::test::TestDatabase;

namespace {

TEST(Host, HandsTheSessionOverAndExitsCleanly)
{
    const HostRun run = runHost(hostDatabaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sessão entregue à biblioteca"))) << run.out.toStdString();
}

TEST(Host, VersionNeedsNoDatabase)
{
    const HostRun run = runHost({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("mavren-host 0.1.0")));
}

TEST(Host, UnknownCommandShowsTheUsage)
{
    const HostRun run = runHost({QStringLiteral("nada")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("sessao")));
}

TEST(Host, MissingDatabaseIsReportedOnStandardError)
{
    const HostRun run = runHost(hostDatabaseArguments(QStringLiteral("banco_que_nao_ha")) << QStringLiteral("sessao"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("banco_que_nao_ha"))) << run.err.toStdString();
}

// A wrong role password fails the preparation; the error never repeats the password.
TEST(Host, WrongRolePasswordFailsWithoutShowingIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MAVREN_USER_PASSWORD"), QStringLiteral("segredo-errado-123"));
    const HostRun run = runHost(hostDatabaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"),
                            environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_FALSE(run.err.contains(QStringLiteral("segredo-errado-123"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("segredo-errado-123")));
}

// A server that takes the connection and never answers: the log-on gives up after the
// connect time-out and says so on standard error.
TEST(Host, ServerThatNeverAnswersFailsTheLogOnAfterTheTimeOut)
{
    mavren::test::SilentPeer peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MAVREN_CONNECT_TIMEOUT"), QStringLiteral("2"));
    QElapsedTimer clock;
    clock.start();
    const HostRun run = runHost({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                 QString::number(peer.port()), QStringLiteral("--database"), QStringLiteral("mavren"),
                                 QStringLiteral("sessao")},
                                environment);
    EXPECT_LT(clock.elapsed(), 20000) << "the log-on waited past its time-out";
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

} // namespace
