// oracle2pg as a person runs it: Oracle SQL in, the translation out, errors apart from it.

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

ToolRun oracle2pg(const QByteArray& input)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/oracle2pg"), {});
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

TEST(Oracle2pg, WritesTheTranslationToStandardOutput)
{
    const ToolRun run = oracle2pg("SELECT SYSDATE \"Data\" FROM DUAL WHERE X = :X");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "SELECT clock_timestamp()::timestamp(0) \"Data\" FROM DUAL WHERE X = $1\n-- params: $1=X\n");
    EXPECT_EQ(run.err, "");
}

// A script that pipes the translation on must not take an error for SQL.
TEST(Oracle2pg, WritesAnErrorToStandardErrorAndNothingToStandardOutput)
{
    const ToolRun run = oracle2pg("SELECT A FROM T CONNECT BY PRIOR A = B");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: not supported: CONNECT BY / START WITH\n");
}

} // namespace
