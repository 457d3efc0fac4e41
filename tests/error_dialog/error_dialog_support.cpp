#include "tests/error_dialog/error_dialog_support.h"

#include "boundary/U_Library_Exports.h"
#include "boundary/library_main.h"
#include "framework/U_Datamodule_Library.h"
#include "tests/support/fixtures.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <QRegularExpression>

namespace mavren::test {

void superuserScript(const std::string& sql)
{
    PgSession::superuser().script(sql);
}

void loadFixture(const char* name)
{
    superuserScript(readFixture(QStringLiteral("error_dialog/") + QString::fromUtf8(name)).toStdString());
}

// --- ErrorDialogTest

void ErrorDialogTest::SetUpTestSuite()
{
    static bool loaded = false;
    if (!loaded) {
        loadFixture("contabilizacao.sql");
        loaded = true;
    }
    if (!libraryApplication())
        LibraryMain();
}

void ErrorDialogTest::SetUp()
{
    WidgetTest::SetUp();
    host = DbSession::host();
    DBSync(nullptr, host->connection(), nullptr);
}

void ErrorDialogTest::TearDown()
{
    if (DataModule_Library)
        DataModule_Library->Database1->close();
    host.reset();
    WidgetTest::TearDown();
}

int ErrorDialogTest::recordedInconsistencies()
{
    return host->value(QStringLiteral("select count(*) from mavren_fis.inconsistencia_contabilizacao")).toInt();
}

int ErrorDialogTest::pendingInconsistencies()
{
    host->run(QStringLiteral("BEGIN MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    const int count = recordedInconsistencies();
    host->run(QStringLiteral("BEGIN MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    host->commit();
    return count;
}

} // namespace mavren::test
