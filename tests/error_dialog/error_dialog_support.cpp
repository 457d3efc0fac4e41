/*
 * Sets up the database and the library for the error-dialog tests. Fixtures run as the cluster
 * superuser. Each process loads the accounting fixture once and starts the library once. Before
 * each test a host session is opened and handed to the library with DBSync, and after it the
 * library's database is closed before the session is dropped. namedSince turns a recorded SQL
 * trace into short names by matching text pieces, so tests can compare readable step lists. The
 * inconsistency counters query through that same host session.
 */
#include "tests/error_dialog/error_dialog_support.h"

#include "boundary/U_Library_Exports.h"
#include "boundary/library_main.h"
#include "framework/U_Datamodule_Library.h"
#include "tests/support/fixtures.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

namespace mavren::test {

void superuserScript(const std::string& sql)
{
    PgSession::superuser().script(sql);
}

void loadFixture(const char* name)
{
    // readFixture is given a path under error_dialog/, and the text it returns is run as one
    // superuser script.
    superuserScript(readFixture(QStringLiteral("error_dialog/") + QString::fromUtf8(name)).toStdString());
}

// --- the trace's statements by name

namespace {
// What a statement of the error dialog's paths does, by a piece of its text.
const std::pair<const char*, const char*> KnownStatements[] = {
    {"pkg_erro__mensagem_erro", "mensagem_erro"},
    {"pkg_inconsistencia_contabil__grava_inconsistencia", "grava_inconsistencia"},
    {"pkg_inconsistencia_contabil__zera_inconsistencia", "zera_inconsistencia"},
    {"DELETE FROM MAVREN_FIS.INCONSISTENCIA_CONTABILIZACAO", "delete inconsistencias"},
    {"from mavren_fis.inconsistencia_contabilizacao i", "lista inconsistencias"},
    {"RAZAO_SOCIAL", "GetNomeEmpresa"},
    {"pkg_mavren__get_empresa", "GetEmpresaAtual"},
    {"\"Data\"", "DataServidor"},
};
} // namespace

QStringList namedSince(const SqlTrace& trace, int from)
{
    QStringList named;
    const QStringList all = trace.statements();
    for (int i = from; i < all.size(); ++i) {
        QString name = all.at(i);
        // Pieces are tried in table order and matched case-insensitively. The first hit names the
        // statement, and a statement with no hit is kept whole. For example, any text containing
        // pkg_mavren__get_empresa becomes GetEmpresaAtual.
        for (const auto& [piece, what] : KnownStatements)
            if (all.at(i).contains(QLatin1String(piece), Qt::CaseInsensitive)) {
                name = QString::fromLatin1(what);
                break;
            }
        named << name;
    }
    return named;
}

// --- ErrorDialogTest

void ErrorDialogTest::SetUpTestSuite()
{
    // A function-level static, so the fixture is loaded only once per test process even when
    // several suites run this setup.
    static bool loaded = false;
    if (!loaded) {
        loadFixture("contabilizacao.sql");
        loaded = true;
    }
    // LibraryMain runs only while no library application object exists yet.
    if (!libraryApplication())
        LibraryMain();
}

void ErrorDialogTest::SetUp()
{
    WidgetTest::SetUp();
    host = DbSession::host();
    // DBSync hands the host session's connection to the library, so the library's queries go over
    // the connection the test also uses.
    DBSync(nullptr, host->connection(), nullptr);
}

void ErrorDialogTest::TearDown()
{
    // The library's Database1 was tied to the host connection by DBSync, so it is closed before
    // host.reset() releases that session.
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
    // grava_inconsistencia writes the session's pending notes into the table, the count is read,
    // and zera_inconsistencia clears them. The commit then ends the work, so the count is the
    // number of pending notes.
    host->run(QStringLiteral("BEGIN MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    const int count = recordedInconsistencies();
    host->run(QStringLiteral("BEGIN MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    host->commit();
    return count;
}

} // namespace mavren::test
