// The Oracle session rules on two real connections: implicit transactions, statement-level
// rollback, '' as NULL, untyped parameters, canonical column names, typed errors.
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include "platform/db/session.h"
#include "platform/db/oracle_sql/translator.h"

#include <QThread>

using namespace mavren::db;
using namespace mavren::test;

namespace {

// Opens two real connections for each test. `host` backs hostDb, and otherDb is detached from the
// session with setSession(nullptr) before it adopts `other`. The tests therefore use otherDb as a
// separate session, whose counts show only what hostDb has committed.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = openConnection();
        other = openConnection(QStringLiteral("Webhook"));
        hostDb = std::make_unique<Database>(QStringLiteral("Host_DB"));
        hostDb->adoptConnection(host.get());
        otherDb = std::make_unique<Database>(QStringLiteral("Other_DB"));
        otherDb->setSession(nullptr);
        otherDb->adoptConnection(other.get());
        // Recreates the table and commits, so every test starts from an empty, committed s_item
        // that otherDb can see.
        run(*hostDb, "DROP TABLE IF EXISTS s_item");
        run(*hostDb, "CREATE TABLE s_item (id numeric PRIMARY KEY, name varchar(40), note varchar(40))");
        hostDb->commit();
    }
    void TearDown() override
    {
        // The databases go first, before the connections they adopted are destroyed with the
        // fixture.
        otherDb.reset();
        hostDb.reset();
    }
    double countOn(Database& db, const QString& where = QStringLiteral("1=1"))
    {
        return value(db, "SELECT count(*) FROM s_item WHERE " + where).toDouble();
    }

    std::unique_ptr<Connection> host;
    std::unique_ptr<Connection> other;
    std::unique_ptr<Database> hostDb;
    std::unique_ptr<Database> otherDb;
};

TEST_F(SessionTest, UncommittedWorkIsInvisibleToAnotherSessionUntilCommit)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'a')");
    EXPECT_TRUE(host->pendingWork());
    // An insert outside startTransaction leaves work pending on the connection without counting as
    // an explicit transaction.
    EXPECT_FALSE(host->inTransaction()) << "an implicit transaction is not an explicit one";
    EXPECT_EQ(countOn(*otherDb), 0);
    EXPECT_EQ(countOn(*hostDb), 1);
    hostDb->commit();
    EXPECT_FALSE(host->pendingWork());
    EXPECT_EQ(countOn(*otherDb), 1);
}

TEST_F(SessionTest, FailedStatementUndoesOnlyItselfInsideATransaction)
{
    hostDb->startTransaction();
    EXPECT_TRUE(hostDb->inTransaction());
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'first')");
    // A key conflict and an unknown column both fail here, yet the explicit transaction stays open
    // and keeps row 1.
    EXPECT_THROW(prepare(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'duplicate')")->exec(), UniqueViolation);
    EXPECT_THROW(prepare(*hostDb, "SELECT no_such_column FROM s_item")->exec(), DatabaseError);
    // The transaction goes on: further statements run and the first row is still there.
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (2, 'second')");
    EXPECT_TRUE(hostDb->inTransaction());
    hostDb->commit();
    EXPECT_FALSE(hostDb->inTransaction());
    // Rows 1 and 2 reach the other session, and the two failed statements left nothing.
    EXPECT_EQ(countOn(*otherDb), 2);
}

TEST_F(SessionTest, EmptyTextParameterIsNull)
{
    // Binds id as a number, name as 'x' and note as an empty string, and the empty string is
    // stored as NULL.
    run(*hostDb, "INSERT INTO s_item (id, name, note) VALUES (:id, :name, :note)", {1, QString("x"), QString("")});
    EXPECT_EQ(countOn(*hostDb, "note IS NULL"), 1);
    // '' against a numeric column is NULL too, not a type error: it matches nothing.
    EXPECT_EQ(value(*hostDb, "SELECT count(*) FROM s_item WHERE id = :p", {QString("")}).toDouble(), 0);
}

TEST_F(SessionTest, TextParameterComparesWithNumericKey)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (123, 'x')");
    // The same key matches whether it is bound as the text "123" or as the double 123.0.
    EXPECT_EQ(value(*hostDb, "SELECT name FROM s_item WHERE id = :1", {QString("123")}).toString(), "x");
    EXPECT_EQ(value(*hostDb, "SELECT name FROM s_item WHERE id = :1", {123.0}).toString(), "x");
}

TEST_F(SessionTest, OwnConnectionCommitsWhileTheFirstRollsBack)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'save in progress')");
    // otherDb has its own connection, so its commit does not carry hostDb's pending insert, and
    // hostDb's rollback does not undo row 2.
    run(*otherDb, "INSERT INTO s_item (id, name) VALUES (2, 'log row')");
    otherDb->commit();
    hostDb->rollback();
    EXPECT_EQ(countOn(*otherDb, "id = 1"), 0);
    EXPECT_EQ(countOn(*otherDb, "id = 2"), 1);
}

TEST_F(SessionTest, LibraryCommitAlsoCommitsHostsPendingWork)
{
    // The library's database adopts the host's connection: one session, one transaction.
    Database library(QStringLiteral("Data_Base"));
    // Both databases now run on one connection, so committing through `library` also commits
    // hostDb's row, giving 2.
    library.adoptConnection(host.get());
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'host')");
    run(library, "INSERT INTO s_item (id, name) VALUES (2, 'library')");
    library.commit();
    EXPECT_EQ(countOn(*otherDb), 2);
}

TEST_F(SessionTest, TransactionStartedOnOneDatabaseIsSeenByTheOtherOfTheSession)
{
    Database library(QStringLiteral("Data_Base"));
    library.adoptConnection(host.get());
    EXPECT_FALSE(library.inTransaction());
    hostDb->startTransaction();
    EXPECT_TRUE(library.inTransaction());
    // Transaction state lives on the shared connection, so `library` already counts as inside one,
    // and starting another there throws UsageError.
    EXPECT_THROW(library.startTransaction(), UsageError);
    library.commit();
    EXPECT_FALSE(hostDb->inTransaction());
}

TEST_F(SessionTest, ColumnNamesComeInOracleCase)
{
    Query q;
    q.setDatabase(hostDb.get());
    q.setSql(
        R"(SELECT 1 AS codigo, 2 AS "Data", 3 nome_completo, 4 AS "X" FROM s_item RIGHT JOIN (SELECT 1) t ON false)");
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"CODIGO", "Data", "NOME_COMPLETO", "X"}));
    EXPECT_EQ(q.fieldByName("codigo").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("DATA").asInteger(), 2) << "look-ups ignore letter case";
}

TEST_F(SessionTest, ErrorsAreTypedAndCarryTheServersMessageAndStatement)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'a')");
    try {
        prepare(*hostDb, "INSERT INTO s_item (id, name) VALUES (:id, 'b')", {1})->exec();
        FAIL() << "no error";
    } catch (const UniqueViolation& e) {
        // 23505 is PostgreSQL's unique_violation state. s_item_pkey is the server's default name
        // for the primary key constraint.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_EQ(e.kind(), DatabaseError::Kind::UniqueViolation);
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        EXPECT_TRUE(e.message().contains("s_item_pkey")) << e.what();
        EXPECT_TRUE(e.statement().contains("INSERT INTO s_item")) << e.statement().toStdString();
    }
    // The primary key makes id NOT NULL, so NULL raises NotNullViolation.
    EXPECT_THROW(prepare(*hostDb, "INSERT INTO s_item (id) VALUES (NULL)")->exec(), NotNullViolation);
}

// libpq takes a statement and each value as a C string: a NUL byte would end it there without a
// word. Cut before its WHERE, a DELETE removes every row; a value cut short is written short.
TEST_F(SessionTest, NulCharacterInTheStatementOrInAValueIsRefusedAndNothingIsSent)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'a')");
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (2, 'b')");
    // Two committed rows, so that a statement cut at the NUL and run anyway would show in the
    // count of 2 checked below.
    hostDb->commit();
    const QChar nul(0);
    // Cut at the NUL, this would be the whole-table "DELETE FROM s_item --". It is refused by the
    // translator with TranslationError before anything reaches the server.
    EXPECT_THROW(
        prepare(*hostDb, QStringLiteral("DELETE FROM s_item --") + nul + QStringLiteral("\nWHERE id = 2"))->exec(),
        mavren::sql::TranslationError);
    // Here the NUL sits inside a string literal, where cutting would write a shortened value.
    EXPECT_THROW(
        prepare(*hostDb, QStringLiteral("UPDATE s_item SET name = 'x") + nul + QStringLiteral("y' WHERE id = 1"))
            ->exec(),
        mavren::sql::TranslationError);
    try {
        // A NUL in a bound value is refused with SQLSTATE 22021, and the message names the column
        // and the NUL.
        prepare(*hostDb, "UPDATE s_item SET note = :note WHERE id = 1",
                {QStringLiteral("x") + nul + QStringLiteral("y")})
            ->exec();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "22021");
        EXPECT_TRUE(e.message().contains("note") && e.message().contains("NUL")) << e.what();
    }
    // No pending work and an unchanged note show that none of the three statements reached the
    // server.
    EXPECT_FALSE(host->pendingWork()) << "nothing was sent";
    EXPECT_EQ(countOn(*otherDb), 2);
    EXPECT_TRUE(value(*hostDb, "SELECT note FROM s_item WHERE id = 1").isNull());
}

TEST_F(SessionTest, BrokenConnectionIsConnectionErrorAndEndsTheTransaction)
{
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'a')");
    bool rolledBack = false;
    QObject::connect(host.get(), &Connection::rolledBack, [&] { rolledBack = true; });
    // The other session kills the host's backend. The 100 ms sleep gives the server time to drop
    // the socket before the next statement.
    run(*otherDb, "SELECT pg_terminate_backend(:pid)", {host->backendPid()});
    QThread::msleep(100);
    // The lost connection surfaces as ConnectionError. Row 1 is gone, pendingWork is cleared, and
    // rolledBack has been emitted.
    EXPECT_THROW(prepare(*hostDb, "SELECT 1")->exec(), ConnectionError);
    EXPECT_FALSE(host->pendingWork());
    EXPECT_TRUE(rolledBack);
    EXPECT_EQ(countOn(*otherDb), 0);
}

TEST_F(SessionTest, FailedLogOnNeverShowsThePassword)
{
    Database db(QStringLiteral("Bad_Login"));
    // A user name that does not exist makes the log-on fail while the password is among the
    // parameters.
    db.setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo()), "USER NAME=no_such_user_here",
                  "PAXEAKND=Yfv4gF7wtwp"});
    try {
        db.open();
        FAIL() << "logged on";
    } catch (const ConnectionError& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Sup3rS3cret")) << e.what();
    }
}

TEST_F(SessionTest, StatementWithASecretNeverShowsIt)
{
    // As the translator hands over SET ROLE ... IDENTIFIED BY: the password as a parameter.
    mavren::sql::Translation t;
    mavren::sql::TranslatedStatement st;
    // The secret is bound as $1 and cast to numeric, which makes the server fail. Its message may
    // echo the value, so what(), detail() and statement() must show only the redacted form.
    st.text = "SELECT $1::numeric";
    st.params = {"PASSWORD"};
    st.carriesSecret = true;
    st.redacted = "SET ROLE MAVREN_USER IDENTIFIED BY ***";
    t.statements.push_back(st);
    try {
        host->execute(t, [](const std::string&) { return QVariant(QString("Sup3rS3cret")); });
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Sup3rS3cret")) << e.what();
        EXPECT_FALSE(e.detail().contains("Sup3rS3cret"));
        EXPECT_EQ(e.statement(), "SET ROLE MAVREN_USER IDENTIFIED BY ***");
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(SessionTest, SecretWrittenIntoTheStatementTextIsHiddenFromTheMessage)
{
    mavren::sql::Translation t;
    mavren::sql::TranslatedStatement st;
    // The secret is written in the literal itself, and the error must carry the redacted text as
    // its statement.
    st.text = "SELECT 'Sup3rS3cret'::numeric";
    st.carriesSecret = true;
    st.redacted = "SELECT '***'::numeric";
    t.statements.push_back(st);
    try {
        host->execute(t, [](const std::string&) { return QVariant(); });
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Sup3rS3cret")) << e.what();
        EXPECT_EQ(e.statement(), "SELECT '***'::numeric");
    }
}

TEST_F(SessionTest, SysdateIsTheWallClockNotTheTransactionStart)
{
    hostDb->startTransaction();
    // Two reads in one transaction with a 1.1 second sleep between them must differ by at least a
    // second.
    const QDateTime first = value(*hostDb, R"(SELECT SYSDATE "Data" FROM DUAL)").toDateTime();
    run(*hostDb, "SELECT pg_sleep(1.1)");
    const QDateTime second = value(*hostDb, R"(SELECT SYSDATE "Data" FROM DUAL)").toDateTime();
    hostDb->rollback();
    EXPECT_GE(first.secsTo(second), 1);
}

TEST_F(SessionTest, OracleBlockRunsAsOneStatement)
{
    // A failing block undoes its own earlier parts, as Oracle undoes a failed statement.
    run(*hostDb, "INSERT INTO s_item (id, name) VALUES (1, 'before')");
    // Row 2's insert succeeds before the duplicate of row 1 fails, yet the count stays 1, so the
    // block was undone whole.
    EXPECT_THROW(prepare(*hostDb,
                         "BEGIN INSERT INTO s_item (id, name) VALUES (2, 'x'); "
                         "INSERT INTO s_item (id, name) VALUES (1, 'dup'); END;")
                     ->exec(),
                 UniqueViolation);
    EXPECT_EQ(countOn(*hostDb), 1);
    // COMMIT inside a block commits the session, the host's earlier work included.
    run(*hostDb, "BEGIN UPDATE s_item SET note = 'marked' WHERE id = :id; COMMIT; END;", {1});
    EXPECT_FALSE(host->pendingWork());
    EXPECT_EQ(countOn(*otherDb, "note = 'marked'"), 1);
}

// --- Database and Session

TEST(DatabaseTest, AliasIsFoundIgnoringCase)
{
    // Constructing the database registers its alias in the default session, where look-ups ignore
    // case.
    Database db(QStringLiteral("Data_Base"));
    for (const char* alias : {"Data_Base", "Data_base", "data_base", "DATA_BASE"})
        EXPECT_EQ(Session::defaultSession()->findDatabase(alias), &db) << alias;
    EXPECT_EQ(Session::defaultSession()->findDatabase("Other"), nullptr);
    // Renaming another database to an alias that differs only in case throws UsageError.
    EXPECT_THROW(Database(QStringLiteral("x")).setDatabaseName("DATA_base"), UsageError);
}

TEST(DatabaseTest, ParametersKeepDuplicatesAndTheFirstWins)
{
    Database db(QStringLiteral("Params_DB"));
    // Duplicates, even in another case, are kept, so there are 5 entries. param() matches names
    // ignoring case and returns the first match, "first", and "EMPTY=" is present with an empty
    // value.
    db.setParams({"USER NAME=first", "SERVER NAME=srv", "user name=second", "EMPTY=", "LANGUAGE=2"});
    EXPECT_EQ(db.params().size(), 5);
    EXPECT_EQ(db.param("USER NAME"), "first");
    EXPECT_EQ(db.param("User Name"), "first");
    EXPECT_EQ(db.param("EMPTY"), "");
    EXPECT_TRUE(db.hasParam("EMPTY"));
    EXPECT_FALSE(db.hasParam("PASSWORD"));
    // setParam replaces the existing LANGUAGE entry rather than appending one, so the count stays
    // 5.
    db.setParam("LANGUAGE", "3");
    EXPECT_EQ(db.param("LANGUAGE"), "3");
    EXPECT_EQ(db.params().size(), 5);
}

TEST(DatabaseTest, OpenRunsTheAfterConnectHookAndAdoptingDoesNot)
{
    int hookRuns = 0;
    Database db(QStringLiteral("Hook_DB"));
    db.setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
    db.setAfterConnect([&](Database& d) {
        ++hookRuns;
        run(d, "SELECT 1");
    });
    db.open();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(db.isAdopted());
    auto host = openConnection();
    // Adopting switches the database to the host's connection without running the hook again, so
    // hookRuns stays 1.
    db.adoptConnection(host.get());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(db.isAdopted());
    EXPECT_EQ(db.connection(), host.get());
}

TEST(DatabaseTest, ClosingAnAdoptedDatabaseLeavesTheHostsConnectionOpen)
{
    auto host = openConnection();
    {
        Database db(QStringLiteral("Adopting_DB"));
        db.adoptConnection(host.get());
        Query q;
        // The query finds the database by alias, ignoring case, and so becomes one of its
        // datasets.
        q.setDatabaseName("adopting_db");
        q.setSql("SELECT 1 AS one");
        q.open();
        EXPECT_EQ(db.datasets(), QList<Query*>{&q});
        db.close();
        EXPECT_FALSE(q.isActive()) << "closing a database closes its datasets";
        EXPECT_TRUE(host->isOpen());
        // Adopts again after close(), so the destructor at the end of this scope runs on an
        // adopted database.
        db.adoptConnection(host.get());
    } // destroying it does not close the host's connection either
    EXPECT_TRUE(host->isOpen());
    Database again(QStringLiteral("Again_DB"));
    again.adoptConnection(host.get());
    EXPECT_EQ(value(again, "SELECT 7").toInt(), 7);
}

TEST(DatabaseTest, ServerNameInTheEasyConnectForm)
{
    // Builds the server name as host:port/database.
    const QString server = QString::fromStdString(TestDatabase::serverHost() + ':' + TestDatabase::serverPort() + '/'
                                                  + TestDatabase::name());
    Database db(QStringLiteral("Easy_DB"));
    db.setParams({"SERVER NAME=" + server, "USER NAME=postgres"});
    db.open();
    EXPECT_EQ(value(db, "SELECT current_database()").toString().toStdString(), TestDatabase::name());
}

TEST(DatabaseTest, SessionSetUpByTheHookSurvivesALaterRollback)
{
    Database db(QStringLiteral("Hook_Setting_DB"));
    db.setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
    // The hook sets a session setting with set_config.
    db.setAfterConnect([](Database& d) { run(d, "SELECT set_config('mavren.empresa', :e, false)", {QString("7")}); });
    db.open();
    run(db, "SELECT 1");
    // Rolling back after a later statement still leaves the hook's setting readable as "7".
    db.rollback();
    EXPECT_EQ(value(db, "SELECT current_setting('mavren.empresa')").toString(), "7");
}

TEST(DatabaseTest, FailingAfterConnectHookLeavesTheConnectionOpen)
{
    Database db(QStringLiteral("Hook_Fail_DB"));
    db.setParams({"SERVER NAME=" + QString::fromStdString(TestDatabase::conninfo())});
    db.setAfterConnect([](Database& d) { prepare(d, "SELECT * FROM no_such_table")->exec(); });
    // The hook's error propagates out of open(), but the connection it ran on stays open.
    EXPECT_THROW(db.open(), DatabaseError);
    EXPECT_TRUE(db.isOpen());
}

} // namespace
