#pragma once

#include "tests/printing/print_session.h"
#include "tests/support/host_process.h"
#include "tests/support/test_database.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mavren::test {

// mavren-host imprimir run as a person runs it, without a display, in a folder of the test,
// against the program's database with the demo invoices.
class HostPrintTest : public PrintTest {
protected:
    HostRun imprimir(const QStringList& arguments)
    {
        // No display: the host answers the set-up dialog and the message boxes itself.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return runHost(hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
                           << QStringLiteral("imprimir") << arguments,
                       environment, dir.path());
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir dir;
};

} // namespace mavren::test
