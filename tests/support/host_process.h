#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace mavren::test {

// What a run of mavren-host left: its exit code (-1 when it crashed or did not end) and what
// it wrote.
struct HostRun {
    int status = -1;
    QString out, err;
};

// The options that point mavren-host at `database` on the test cluster.
QStringList hostDatabaseArguments(const QString& database);

// Runs the mavren-host beside the test program, as a person runs it, and waits for it to end
// (a failure after `timeoutMs`, a minute unless given, scaled for the sanitizer builds). An
// empty `workingDirectory` keeps the test's own.
HostRun runHost(const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                const QString& workingDirectory = QString(), int timeoutMs = 60000);

// imprimir-demo prints every demo invoice in every layout, each with its set-up dialog where
// the layout shows one: minutes on a busy machine.
constexpr int DemoPrintTimeoutMs = 300000;

} // namespace mavren::test
