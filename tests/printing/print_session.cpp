/*
 * Gives the print tests one shared database session plus separate admin connections. A global
 * gtest environment, registered during static initialization, loads the demo invoice scripts and
 * opens the session before the tests run. exec, scalar, usoInterno and clearMark each use a fresh
 * superuser connection, so their writes and reads happen outside the shared session's pending
 * transaction. PrintTest brackets each test with rollbacks and checks that no report is left open.
 */
#include "tests/printing/print_session.h"

#include "tests/support/db_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/pg_session.h"

#include <QDir>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace mavren::test {

namespace {

// What another session sees: a connection of its own for each call.
std::string runAdmin(const std::string& sql, bool wantValue)
{
    PgSession admin = PgSession::superuser();
    if (!wantValue) {
        admin.script(sql);
        return {};
    }
    const Rows rows = admin.query(sql);
    if (rows.size() == 0)
        return "<none>";
    const Value& value = rows.data.front().front();
    return value ? *value : "<null>";
}

std::string number(double value)
{
    std::ostringstream out;
    // Truncates toward zero, so a sequencial such as 4201.0 goes into the SQL as 4201 with no
    // decimals.
    out << static_cast<long long>(value);
    return out.str();
}

// Owns the session for the whole program; closed before the program's database is dropped.
class PrintEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // 40_invoices.sql and the files that add invoices after it, in their load order.
        const QDir demo(QStringLiteral(MAVREN_SOURCE_DIR "/db/demo"));
        const QStringList files = demo.entryList({QStringLiteral("4*_invoices*.sql")}, QDir::Files, QDir::Name);
        // Without the base invoices script the later ones have nothing to build on, so setup stops
        // early.
        if (!files.contains(QStringLiteral("40_invoices.sql")))
            throw std::runtime_error("db/demo/40_invoices.sql not found");
        for (const QString& file : files)
            runAdmin(readFile(demo.filePath(file)).toStdString(), false);
        session = DbSession::dataBase();
    }
    void TearDown() override { session.reset(); }

    std::unique_ptr<DbSession> session;
};

PrintEnvironment* environment()
{
    // The function-local static registers the environment only once; gtest takes ownership of it.
    static PrintEnvironment* env = static_cast<PrintEnvironment*>(
        ::testing::AddGlobalTestEnvironment(new PrintEnvironment));
    return env;
}

[[maybe_unused]] const bool registered = (environment(), true);

} // namespace

db::Connection& PrintSession::connection()
{
    return *environment()->session->connection();
}

db::Database& PrintSession::database()
{
    return environment()->session->database();
}

void PrintSession::exec(const std::string& sql)
{
    runAdmin(sql, false);
}

std::string PrintSession::scalar(const std::string& sql)
{
    return runAdmin(sql, true);
}

std::string PrintSession::usoInterno(double sequencial)
{
    return scalar("SELECT uso_interno FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
                  + number(sequencial));
}

void PrintSession::clearMark(double sequencial)
{
    exec("UPDATE mavren_mat.nota_entrada SET uso_interno = NULL WHERE sequencial_nota_entrada = " + number(sequencial));
}

void PrintTest::SetUp()
{
    ASSERT_FALSE(print::CharacterPrinter::isReportOpen()) << "a previous test left the report open";
    // Nothing of an earlier test stays pending in the session (and holds locks).
    PrintSession::connection().rollback();
}

void PrintTest::TearDown()
{
    EXPECT_FALSE(print::CharacterPrinter::isReportOpen()) << "the run left the report open";
    // isReportOpen is static, so report state is shared across printers. A fresh printer's discard
    // clears whatever the test left, letting the next SetUp assertion pass.
    print::CharacterPrinter cleaner;
    cleaner.discard();
    PrintSession::connection().rollback();
}

} // namespace mavren::test
