/*
 * Test helpers for the numbering lock on mavren_mat.nota_saida_sequencia and for mavren-host
 * processes that print invoices. NumberingGate takes that table lock in its own superuser
 * transaction when built and keeps it until open() or destruction commits, so hosts started
 * meanwhile queue on it; waitForWaiters and the thread from afterWaitingForTheNumberingLock watch
 * pg_locks to see that queue form. InvoiceRowHold keeps one invoice row locked FOR UPDATE until
 * release() rolls back. The query helpers read state through PrintSession and print invoice keys
 * given as doubles as integers. SQL errors in the gate and the hold become gtest failures, not
 * exceptions.
 */
#include "tests/printing/numbering_support.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/printing/print_session.h"
#include "tests/support/host_process.h"
#include "tests/support/test_database.h"
#include "tests/support/time_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

namespace mavren::test {

bool numberingLockIsFree()
{
    try {
        // NOWAIT makes the attempt throw at once if the lock is held elsewhere, and the exception
        // becomes false. On success, COMMIT drops the lock straight away.
        PrintSession::exec("BEGIN; LOCK TABLE mavren_mat.nota_saida_sequencia IN EXCLUSIVE MODE NOWAIT; COMMIT;");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

NumberingGate::NumberingGate() : m_session(PgSession::superuser())
{
    // No COMMIT here: the transaction stays open so the lock stays held until open() runs.
    run("BEGIN; LOCK TABLE mavren_mat.nota_saida_sequencia IN EXCLUSIVE MODE");
}

// A failure is the test's, also from the destructor, which must not throw.
void NumberingGate::run(const char* sql)
{
    try {
        m_session.script(sql);
    } catch (const SqlError& e) {
        ADD_FAILURE() << e.what();
    }
}

NumberingGate::~NumberingGate()
{
    open();
}

void NumberingGate::open()
{
    // m_closed makes a second call do nothing, so an explicit open() followed by the destructor
    // commits only once.
    if (m_closed) {
        m_closed = false;
        run("COMMIT");
    }
}

bool NumberingGate::waitForWaiters(int count)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms. It counts ungranted lock rows on the table from any session, so
    // waitForWaiters(2) turns true once two host sessions queue behind the gate.
    while (clock.elapsed() < scaledMilliseconds(60000)) {
        if (std::stoi(PrintSession::scalar("SELECT count(*) FROM pg_locks WHERE NOT granted"
                                           " AND relation = 'mavren_mat.nota_saida_sequencia'::regclass"))
            >= count)
            return true;
        QThread::msleep(50);
    }
    return false;
}

InvoiceRowHold::InvoiceRowHold(double sequencial) : m_session(PgSession::superuser())
{
    // The key is truncated to an integer, so 4501.0 becomes "4501". The open transaction keeps the
    // row lock until release().
    m_session.script("BEGIN; SELECT 1 FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
                     + std::to_string(static_cast<long long>(sequencial)) + " FOR UPDATE");
}

InvoiceRowHold::~InvoiceRowHold()
{
    release();
}

void InvoiceRowHold::release()
{
    if (!m_held)
        return;
    // The flag is cleared before the ROLLBACK, so after a failed rollback the destructor does not
    // try again.
    m_held = false;
    try {
        m_session.script("ROLLBACK");
    } catch (const SqlError& e) {
        ADD_FAILURE() << e.what();
    }
}

std::thread afterWaitingForTheNumberingLock(int pid, int milliseconds, std::function<void(PgSession&)> then)
{
    return std::thread([pid, milliseconds, then = std::move(then)] {
        PgSession observer = PgSession::superuser();
        const std::string waiting = "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = " + std::to_string(pid)
            + " AND relation = 'mavren_mat.nota_saida_sequencia'::regclass";
        QElapsedTimer clock;
        clock.start();
        // A missing result counts as "0", meaning not waiting yet. When the time limit passes, the
        // thread still sleeps and calls `then`.
        while (observer.value(waiting).value_or("0") == "0" && clock.elapsed() < scaledMilliseconds(60000))
            QThread::msleep(20);
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        then(observer);
    });
}

std::unique_ptr<QProcess> startHost(const QString& entryPoint, const QString& nota, const QString& output,
                                    const QString& folder)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the host create its Qt GUI objects without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(folder);
    // The host binary is looked up beside the test executable and is given the test database's
    // arguments, then "imprimir", the entry point, the invoice and "--saida" with the output.
    process->start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mavren-host")),
                   hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
                       << QStringLiteral("imprimir") << entryPoint << nota << QStringLiteral("--saida") << output);
    // EXPECT rather than ASSERT, so the process is still returned to the caller when it fails to
    // start.
    EXPECT_TRUE(process->waitForStarted(scaledMilliseconds(30000)));
    return process;
}

void expectFinished(QProcess& process)
{
    // ASSERT returns early, so the exit code of a host that is still running is never read.
    ASSERT_TRUE(process.waitForFinished(scaledMilliseconds(60000))) << "mavren-host did not end";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

namespace {

std::string number(double value)
{
    return std::to_string(static_cast<long long>(value));
}

} // namespace

void resetSelfNumberedInvoices()
{
    // 4705 is left out of the clearing and set to 555 with mark 'I'. Stock-ledger documents are
    // cleared only for materials of the other 47xx invoices.
    PrintSession::exec(
        "UPDATE mavren_mat.nota_entrada SET nota_entrada = NULL, uso_interno = NULL"
        " WHERE sequencial_nota_entrada BETWEEN 4700 AND 4799 AND sequencial_nota_entrada <> 4705;"
        "UPDATE mavren_mat.nota_entrada SET nota_entrada = 555, uso_interno = 'I' WHERE sequencial_nota_entrada = 4705;"
        "UPDATE mavren_mat.conta_corrente_estoque SET documento = NULL WHERE sequencial_material IN"
        " (SELECT sequencial_material FROM mavren_mat.item_entrada"
        "   WHERE sequencial_nota_entrada BETWEEN 4700 AND 4799 AND sequencial_nota_entrada <> 4705);"
        "UPDATE mavren_mat.nota_saida_sequencia SET sequencia_nota = 999999 WHERE codigo_empresa = 6;"
        "UPDATE mavren_mat.nota_saida_sequencia SET sequencia_nota = 1234567 WHERE codigo_empresa = 7;");
}

std::string storedInvoiceColumn(const char* column, double sequencial)
{
    return PrintSession::scalar(std::string("SELECT ") + column
                                + " FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
                                + number(sequencial));
}

std::string counterOf(int empresa)
{
    return PrintSession::scalar("SELECT sequencia_nota FROM mavren_mat.nota_saida_sequencia WHERE codigo_empresa = "
                                + std::to_string(empresa));
}

std::string ledgerDocuments(double sequencial)
{
    return PrintSession::scalar(
        "SELECT coalesce(string_agg(DISTINCT coalesce(c.documento::text, '<null>'), ','), '<none>')"
        "  FROM mavren_mat.conta_corrente_estoque c JOIN mavren_mat.item_entrada i"
        "    ON i.sequencial_material = c.sequencial_material"
        " WHERE i.sequencial_nota_entrada = "
        + number(sequencial));
}

void setLockTimeout(int milliseconds)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // With false, the setting lasts for the whole session and not only the transaction. The commit
    // keeps a later rollback from undoing it.
    q.setSql({QStringLiteral("SELECT set_config('lock_timeout', :t, false) FROM DUAL")});
    q.paramByName(QStringLiteral("t")).setAsString(QString::number(milliseconds));
    q.open();
    PrintSession::connection().commit();
}

} // namespace mavren::test
