// What the statement frame (the statement-level rollback) costs, against the same statements
// sent without one through raw libpq, in one run, as ratios of the medians of paired times
// (both sides in one loop, alternating which goes first, so that the load of a shared machine
// falls on both alike; the sides' backends share one processor, this program has another):
//   - a write and a read inside a transaction: the library sends a savepoint with the
//     statement (released with up to seven others in front of a later one); raw libpq sends
//     the statement alone (goal 1.15);
//   - the same outside a transaction, each then ended by a rollback on both sides: the
//     library opens the transaction with the statement, raw libpq sends BEGIN and the
//     statement in one pipeline (goal 1.05);
//   - a transaction of 1000 writing statements, its own time;
//   - another session's reads while such a transaction is open. Every savepoint that writes
//     takes a subtransaction id, and a backend caches only 64 of them: past that every other
//     session's snapshot is marked overflowed, and each row version written since the long
//     transaction began is looked up in pg_subtrans. The reader counts 10 000 rows committed
//     by others after the writer started, with the writer at 1000 framed writes (overflowed),
//     at 60 framed writes (cached) and at 1000 raw writes (no subtransaction at all); and it
//     counts the writer's own 1000 rows, not yet committed, framed against raw: each framed
//     row's subtransaction is looked up up to the top one, a parent per savepoint it was
//     nested in.
//
// Needs the private cluster: scripts/db up, then eval "$(scripts/db env)" (or set
// MAVREN_BENCH_CONNINFO to a libpq connection string) and run
// build/default/bin/bench_statement_frame.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"

#include "bench/support/bench_support.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using mavren::bench::conninfo;
using mavren::bench::median;
using Clock = std::chrono::steady_clock;

const char* const kWrite = "UPDATE bench_stmt SET nome = :NOME, preco = preco + 1 WHERE codigo = :CODIGO";
const char* const kRead = "SELECT codigo, nome, preco FROM bench_stmt WHERE codigo = :CODIGO";
const char* const kInsert = "INSERT INTO bench_many (codigo, nome) VALUES (:CODIGO, :NOME)";

void rawExec(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "bench: %s: %s", sql, PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

// A raw connection with the library's session settings, so that both sides resolve the same
// names and operators: the frame is all that differs.
PGconn* rawConnection()
{
    PGconn* c = PQconnectdb(conninfo().c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "bench: cannot connect: %s", PQerrorMessage(c));
        std::exit(1);
    }
    for (const std::string& statement : mavren::sql::sessionSetupStatements())
        rawExec(c, statement.c_str());
    return c;
}

void prepareTables()
{
    PGconn* c = rawConnection();
    rawExec(c, "DROP TABLE IF EXISTS bench_stmt, bench_many, bench_recent");
    rawExec(c,
            "CREATE TABLE bench_stmt AS SELECT g::numeric AS codigo, 'Material ' || g AS nome,"
            " (g * 1.25)::numeric(12,2) AS preco FROM generate_series(1, 1000) g");
    rawExec(c, "ALTER TABLE bench_stmt ADD PRIMARY KEY (codigo)");
    rawExec(c, "CREATE TABLE bench_many (codigo numeric PRIMARY KEY, nome varchar(40))");
    rawExec(c, "CREATE TABLE bench_recent (codigo numeric, nome varchar(40))");
    rawExec(c, "VACUUM ANALYZE bench_stmt");
    PQfinish(c);
}

// The three ways a statement goes out, each on a connection (and so a transaction) of its
// own and on rows of its own, so that none waits for another's row locks:
//   raw:    the translated text prepared once and executed (PQexecPrepared), no frame: the
//           library too runs a text that repeats as a prepared statement;
//   driver: Connection::execute, the frame included (what the goal measures);
//   query:  a Query (exec, or open and close), the dataset's own work on top.
struct Sides {
    const mavren::sql::TranslatedStatement statement;
    bool read;
    PGconn* raw;
    mavren::db::Connection driverConnection;
    mavren::db::Connection queryConnection;
    mavren::db::Database queryDb{QStringLiteral("Bench_Frame_DB")};
    mavren::db::Query q;
    std::optional<mavren::bench::PinnedBackends> pinned;
    int next = 0;

    explicit Sides(const char* sql)
        : statement(mavren::sql::translate(sql).statements.front()), read(std::string(sql).rfind("SELECT", 0) == 0),
          raw(rawConnection())
    {
        driverConnection.open(QString::fromStdString(conninfo()));
        queryConnection.open(QString::fromStdString(conninfo()));
        queryDb.adoptConnection(&queryConnection);
        q.setDatabase(&queryDb);
        q.setSql(QString::fromLatin1(sql));
        if (!read)
            q.paramByName("NOME").setAsString("Sal grosso");
        pinned.emplace(
            std::vector<int>{PQbackendPID(raw), driverConnection.backendPid(), queryConnection.backendPid()});
        PQclear(PQprepare(raw, "raw_statement", statement.text.c_str(), int(statement.params.size()), nullptr));
    }
    ~Sides() { PQfinish(raw); }

    // The row of this round for a side: 1..300 raw, 301..600 driver, 601..900 query.
    int key(int side) const { return 1 + next % 300 + 300 * side; }

    void runRaw(bool opening)
    {
        const std::string code = std::to_string(key(0));
        std::vector<const char*> values;
        if (!read)
            values.push_back("Sal grosso");
        values.push_back(code.c_str());
        if (!opening) {
            PGresult* r = PQexecPrepared(raw, "raw_statement", int(values.size()), values.data(), nullptr, nullptr, 0);
            benchmark::DoNotOptimize(PQntuples(r));
            PQclear(r);
            return;
        }
        // BEGIN and the statement in one pipeline: what a careful client sends at a
        // transaction's start.
        PQenterPipelineMode(raw);
        PQsendQueryParams(raw, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(raw, "raw_statement", int(values.size()), values.data(), nullptr, nullptr, 0);
        PQpipelineSync(raw);
        for (int i = 0; i < 2; ++i) {
            PGresult* r = PQgetResult(raw);
            benchmark::DoNotOptimize(PQntuples(r));
            PQclear(r);
            while (PGresult* more = PQgetResult(raw))
                PQclear(more);
        }
        PQclear(PQgetResult(raw)); // the sync
        PQexitPipelineMode(raw);
    }
    void runDriver()
    {
        mavren::sql::Translation one;
        one.statements.push_back(statement);
        const double code = key(1);
        const auto result = driverConnection.execute(one, [&](const std::string& name) {
            return name == "CODIGO" ? QVariant(code) : QVariant(QStringLiteral("Sal grosso"));
        });
        benchmark::DoNotOptimize(result.get());
    }
    void runQuery()
    {
        q.paramByName("CODIGO").setAsFloat(key(2));
        if (read) {
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
            q.close();
        } else {
            q.exec();
        }
    }
    void begin()
    {
        rawExec(raw, "BEGIN");
        runRaw(false);
        driverConnection.startTransaction();
        runDriver();
        queryDb.startTransaction();
        runQuery();
    }
    void end()
    {
        rawExec(raw, "ROLLBACK");
        driverConnection.rollback();
        queryDb.rollback();
    }
};

struct Ratios {
    double driver = 0;
    double query = 0;
};

std::map<std::string, Ratios>& ratios()
{
    static std::map<std::string, Ratios> r;
    return r;
}

// Times the three sides in turn, rotating which goes first so that the load of a shared
// machine falls on all alike; `between` runs untimed every `every` rounds.
void timed(benchmark::State& state, const std::string& name, Sides& sides, const std::function<void()>& raw,
           const std::function<void()>& driver, const std::function<void()>& query,
           const std::function<void()>& between = {}, int every = 0)
{
    std::vector<double> times[3];
    const std::function<void()>* run[3] = {&raw, &driver, &query};
    for (auto _ : state) {
        if (between && every > 0 && sides.next % every == 0)
            between();
        for (int k = 0; k < 3; ++k) {
            const int side = (k + sides.next) % 3;
            const auto t0 = Clock::now();
            (*run[side])();
            times[side].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        ++sides.next;
    }
    const double rawUs = median(times[0]);
    state.counters["raw_us"] = rawUs;
    state.counters["driver_us"] = median(times[1]);
    state.counters["query_us"] = median(times[2]);
    if (rawUs > 0)
        ratios()[name] = {median(times[1]) / rawUs, median(times[2]) / rawUs};
}

void insideATransaction(benchmark::State& state, const char* sql, const std::string& name)
{
    Sides sides(sql);
    bool open = false;
    // A fresh transaction now and then on every side, its first statement untimed: every timed
    // statement runs inside an open transaction, never a very long one.
    const auto restart = [&] {
        if (open)
            sides.end();
        sides.begin();
        open = true;
    };
    timed(
        state, name, sides, [&] { sides.runRaw(false); }, [&] { sides.runDriver(); }, [&] { sides.runQuery(); },
        restart, 50);
    sides.end();
}

// Each statement opens the transaction, which a rollback then ends, on every side alike.
void outsideATransaction(benchmark::State& state, const char* sql, const std::string& name)
{
    Sides sides(sql);
    timed(
        state, name, sides,
        [&] {
            sides.runRaw(true);
            rawExec(sides.raw, "ROLLBACK");
        },
        [&] {
            sides.runDriver();
            sides.driverConnection.rollback();
        },
        [&] {
            sides.runQuery();
            sides.queryDb.rollback();
        });
}

void BM_WriteInside(benchmark::State& s)
{
    insideATransaction(s, kWrite, "write inside a transaction");
}
void BM_ReadInside(benchmark::State& s)
{
    insideATransaction(s, kRead, "read inside a transaction");
}
void BM_WriteOutside(benchmark::State& s)
{
    outsideATransaction(s, kWrite, "write outside a transaction");
}
void BM_ReadOutside(benchmark::State& s)
{
    outsideATransaction(s, kRead, "read outside a transaction");
}

// ---- a transaction of many writing statements ------------------------------------------------

// A Query on a connection of its own.
struct Library {
    mavren::db::Connection connection;
    mavren::db::Database db{QStringLiteral("Bench_Writes_DB")};
    mavren::db::Query q;

    explicit Library(const char* sql)
    {
        connection.open(QString::fromStdString(conninfo()));
        db.adoptConnection(&connection);
        q.setDatabase(&db);
        q.setSql(QString::fromLatin1(sql));
    }
};

void rawWrites(PGconn* c, int count)
{
    const std::string text = mavren::sql::translate(kInsert).statements.front().text;
    PQclear(PQprepare(c, "raw_insert", text.c_str(), 2, nullptr)); // once per connection, as the library does
    rawExec(c, "BEGIN");
    for (int i = 1; i <= count; ++i) {
        const std::string code = std::to_string(i);
        const char* values[] = {code.c_str(), "Sal grosso"};
        PQclear(PQexecPrepared(c, "raw_insert", 2, values, nullptr, nullptr, 0));
    }
}

void libraryWrites(Library& lib, int count)
{
    lib.db.startTransaction();
    for (int i = 1; i <= count; ++i) {
        lib.q.paramByName("CODIGO").setAsFloat(i);
        lib.q.exec();
    }
}

void BM_ThousandWrites(benchmark::State& state)
{
    PGconn* c = rawConnection();
    Library lib(kInsert);
    lib.q.paramByName("NOME").setAsString("Sal grosso");
    std::vector<double> times[2];
    bool rawFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool doRaw = (k == 0) == rawFirst;
            const auto t0 = Clock::now();
            if (doRaw) {
                rawWrites(c, 1000);
                rawExec(c, "ROLLBACK");
            } else {
                libraryWrites(lib, 1000);
                lib.db.rollback();
            }
            times[doRaw ? 0 : 1].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        rawFirst = !rawFirst;
    }
    state.counters["raw_ms"] = median(times[0]);
    state.counters["query_ms"] = median(times[1]);
    if (median(times[0]) > 0)
        ratios()["transaction of 1000 writes"] = {0, median(times[1]) / median(times[0])};
    PQfinish(c);
}

std::map<std::string, double>& readTimes()
{
    static std::map<std::string, double> r;
    return r;
}

// Another session's count of 10 000 rows that 100 other transactions committed after the
// writer began, while the writer's transaction is open.
void readsWhileOpen(benchmark::State& state, const std::string& name, const std::function<void()>& write,
                    const std::function<void()>& end, const char* read = "SELECT count(*) FROM bench_recent")
{
    PGconn* others = rawConnection();
    PGconn* reader = rawConnection();
    write();
    for (int t = 0; t < 100; ++t) {
        const std::string insert = "INSERT INTO bench_recent SELECT g, 'x' FROM generate_series("
            + std::to_string(t * 100) + ", " + std::to_string(t * 100 + 99) + ") g";
        rawExec(others, insert.c_str());
    }
    rawExec(reader, read); // sets the hint bits
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rawExec(reader, read);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    end();
    rawExec(others, "TRUNCATE bench_recent");
    state.counters["read_us"] = median(times);
    readTimes()[name] = median(times);
    PQfinish(reader);
    PQfinish(others);
}

void BM_ReadsBeside1000FramedWrites(benchmark::State& state)
{
    Library lib(kInsert);
    lib.q.paramByName("NOME").setAsString("Sal grosso");
    readsWhileOpen(
        state, "1000 framed", [&] { libraryWrites(lib, 1000); }, [&] { lib.db.rollback(); });
}

void BM_ReadsBeside60FramedWrites(benchmark::State& state)
{
    Library lib(kInsert);
    lib.q.paramByName("NOME").setAsString("Sal grosso");
    readsWhileOpen(
        state, "60 framed", [&] { libraryWrites(lib, 60); }, [&] { lib.db.rollback(); });
}

void BM_ReadsBeside1000RawWrites(benchmark::State& state)
{
    PGconn* c = rawConnection();
    readsWhileOpen(
        state, "1000 raw", [&] { rawWrites(c, 1000); }, [&] { rawExec(c, "ROLLBACK"); });
    PQfinish(c);
}

// Another session's count of the writer's own 1000 rows, not yet committed: with the writer's
// cache overflowed, each row's subtransaction is looked up in pg_subtrans up to the top
// transaction, one parent per savepoint it was nested in.
constexpr const char* kCountWritersRows = "SELECT count(*) FROM bench_many";

void BM_WritersRowsFramed(benchmark::State& state)
{
    Library lib(kInsert);
    lib.q.paramByName("NOME").setAsString("Sal grosso");
    readsWhileOpen(
        state, "writer's 1000 framed", [&] { libraryWrites(lib, 1000); }, [&] { lib.db.rollback(); },
        kCountWritersRows);
}

void BM_WritersRowsRaw(benchmark::State& state)
{
    PGconn* c = rawConnection();
    readsWhileOpen(
        state, "writer's 1000 raw", [&] { rawWrites(c, 1000); }, [&] { rawExec(c, "ROLLBACK"); }, kCountWritersRows);
    PQfinish(c);
}

BENCHMARK(BM_WriteInside)->Name("frame/write_inside")->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_ReadInside)->Name("frame/read_inside")->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_WriteOutside)->Name("frame/write_outside")->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_ReadOutside)->Name("frame/read_outside")->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_ThousandWrites)->Name("frame/transaction_of_1000_writes")->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_ReadsBeside1000RawWrites)
    ->Name("others_read/beside_1000_raw_writes")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_ReadsBeside60FramedWrites)
    ->Name("others_read/beside_60_framed_writes")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_ReadsBeside1000FramedWrites)
    ->Name("others_read/beside_1000_framed_writes")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_WritersRowsRaw)->Name("others_read/writers_1000_raw_rows")->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_WritersRowsFramed)
    ->Name("others_read/writers_1000_framed_rows")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

void summary()
{
    const std::map<std::string, double> goals = {
        {"write inside a transaction", 1.15},
        {"read inside a transaction", 1.15},
        {"write outside a transaction", 1.05},
        {"read outside a transaction", 1.05},
    };
    for (const auto& [name, ratio] : ratios()) {
        const auto goal = goals.find(name);
        if (goal != goals.end())
            std::printf("driver / raw libpq, %-28s %.2f  (goal %.2f: %s)\n", (name + ":").c_str(), ratio.driver,
                        goal->second, ratio.driver <= goal->second ? "met" : "NOT met");
    }
    for (const auto& [name, ratio] : ratios())
        std::printf("Query  / raw libpq, %-28s %.2f\n", (name + ":").c_str(), ratio.query);
    const auto& reads = readTimes();
    if (reads.count("1000 raw") && reads.at("1000 raw") > 0) {
        for (const char* kind : {"60 framed", "1000 framed"})
            if (reads.count(kind))
                std::printf("another session's read beside %-12s writes / beside 1000 raw writes: %.2f\n", kind,
                            reads.at(kind) / reads.at("1000 raw"));
    }
    if (reads.count("writer's 1000 raw") && reads.count("writer's 1000 framed") && reads.at("writer's 1000 raw") > 0)
        std::printf("another session's count of the writer's 1000 framed rows / of its 1000 raw rows: %.2f\n",
                    reads.at("writer's 1000 framed") / reads.at("writer's 1000 raw"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepareTables();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
