/*
 * Runs the mavren-host program that sits beside the test binary as a child process and returns its
 * exit code and both output streams as a HostRun. hostDatabaseArguments builds the command-line
 * options that point the host at a database on the test server, using host and port values read
 * from TestDatabase.
 */
#include "tests/support/host_process.h"

#include "tests/support/test_database.h"
#include "tests/support/time_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace mavren::test {

QStringList hostDatabaseArguments(const QString& database)
{
    // The host and port come from TestDatabase as std::string and are converted here; the database
    // name is passed through unchanged.
    return {QStringLiteral("--host"),     QString::fromStdString(TestDatabase::serverHost()),
            QStringLiteral("--port"),     QString::fromStdString(TestDatabase::serverPort()),
            QStringLiteral("--database"), database};
}

HostRun runHost(const QStringList& arguments, const QProcessEnvironment& environment, const QString& workingDirectory,
                int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // The path is built from the test binary's own folder, so mavren-host must be built into that
    // same directory; the working directory affects only the child.
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mavren-host")), arguments);
    const bool finished = process.waitForFinished(scaledMilliseconds(timeoutMs));
    EXPECT_TRUE(finished) << "mavren-host did not end";
    if (!finished) {
        // A run that did not end has no exit code: it must not read as a success.
        process.kill();
        process.waitForFinished();
    }
    // A crash (CrashExit) also gives -1, because its exit code means nothing. Output is read only
    // after the process has ended, including after a kill, and is decoded with the local 8-bit
    // codec.
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace mavren::test
