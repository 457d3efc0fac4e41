// scripts/db up --demo as the demo's second user, beside a first user's open session: the demo
// data is used as it stands, neither loaded again nor taken from under that session.
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using mavren::test::PgSession;
using mavren::test::TestDatabase;

namespace {

struct ScriptRun {
    bool ended = false;
    int exitCode = -1;
    std::string errors;
};

// scripts/db up --demo with the given login for the host (empty: the settings file's).
ScriptRun demoUp(const std::string& login)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MAVREN_LOGIN_USER"));
    if (!login.empty())
        environment.insert(QStringLiteral("MAVREN_LOGIN_USER"), QString::fromStdString(login));
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(MAVREN_SOURCE_DIR "/scripts/db"), {QStringLiteral("up"), QStringLiteral("--demo")});
    ScriptRun run;
    // A first load of the demo data takes tens of seconds.
    run.ended = script.waitForFinished(240000) && script.exitStatus() == QProcess::NormalExit;
    run.exitCode = script.exitCode();
    run.errors = QString::fromLocal8Bit(script.readAllStandardError()).toStdString();
    return run;
}

std::string demoDatabaseOid(PgSession& session)
{
    return session.value("SELECT oid::text FROM pg_database WHERE datname = 'mavren'").value_or("");
}

TEST(DemoScript, ASecondUsersDemoKeepsTheDataAndTheFirstUsersSession)
{
    const ScriptRun first = demoUp("");
    ASSERT_TRUE(first.ended && first.exitCode == 0) << first.errors;

    // The first user's host: a session on the demo database with work pending.
    PgSession firstUser("host=" + TestDatabase::serverHost() + " port=" + TestDatabase::serverPort()
                        + " dbname=mavren user=postgres");
    firstUser.script("BEGIN");
    const std::string oid = demoDatabaseOid(firstUser);
    ASSERT_FALSE(oid.empty());

    const ScriptRun second = demoUp(TestDatabase::otherLogin());
    ASSERT_TRUE(second.ended) << second.errors;
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.errors.find("loading it again"), std::string::npos) << second.errors;
    // The same database, and the first user's session still in its transaction.
    EXPECT_EQ(demoDatabaseOid(firstUser), oid);
    EXPECT_EQ(firstUser.value("SELECT now() = statement_timestamp()"), mavren::test::Value("f"));
}

} // namespace
