#include "tests/printing/print_session.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>

#include <libpq-fe.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace mavren::test {

namespace {

struct PgResult {
    PGresult* r;
    ~PgResult() { PQclear(r); }
};

std::string runAdmin(const std::string& sql, bool wantValue)
{
    PGconn* conn = PQconnectdb(TestDatabase::conninfo().c_str());
    std::unique_ptr<PGconn, decltype(&PQfinish)> owner(conn, &PQfinish);
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error(std::string("connect: ") + PQerrorMessage(conn));
    PgResult res{PQexec(conn, sql.c_str())};
    const auto status = PQresultStatus(res.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("SQL failed: ") + PQresultErrorMessage(res.r) + "\n" + sql);
    if (!wantValue)
        return {};
    if (PQntuples(res.r) == 0)
        return "<none>";
    if (PQgetisnull(res.r, 0, 0))
        return "<null>";
    return PQgetvalue(res.r, 0, 0);
}

std::string number(double value)
{
    std::ostringstream out;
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
        if (!files.contains(QStringLiteral("40_invoices.sql")))
            throw std::runtime_error("db/demo/40_invoices.sql not found");
        for (const QString& file : files) {
            std::ifstream in(demo.filePath(file).toStdString());
            std::stringstream sql;
            sql << in.rdbuf();
            runAdmin(sql.str(), false);
        }

        connection = std::make_unique<db::Connection>();
        connection->open(QString::fromStdString(TestDatabase::conninfo()));
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->adoptConnection(connection.get());
    }
    void TearDown() override
    {
        database.reset();
        connection.reset();
    }

    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
};

PrintEnvironment* environment()
{
    static PrintEnvironment* env =
        static_cast<PrintEnvironment*>(::testing::AddGlobalTestEnvironment(new PrintEnvironment));
    return env;
}

[[maybe_unused]] const bool registered = (environment(), true);

} // namespace

db::Connection& PrintSession::connection()
{
    return *environment()->connection;
}

db::Database& PrintSession::database()
{
    return *environment()->database;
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
    exec("UPDATE mavren_mat.nota_entrada SET uso_interno = NULL WHERE sequencial_nota_entrada = "
         + number(sequencial));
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
    print::CharacterPrinter cleaner;
    cleaner.discard();
    PrintSession::connection().rollback();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString readText(const QString& path)
{
    return QString::fromUtf8(readBytes(path));
}

void expectGolden(const QString& name, const QByteArray& actual)
{
    const QString path = QStringLiteral(MAVREN_FIXTURES_DIR "/printing/") + name;
    if (qEnvironmentVariableIntValue("MAVREN_UPDATE_GOLDEN") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(actual);
        return;
    }
    const QByteArray expected = readBytes(path);
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << path.toStdString();
    EXPECT_EQ(actual, expected) << "differs from " << path.toStdString();
}

} // namespace mavren::test
