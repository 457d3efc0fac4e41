// The numbering of the self-numbering layouts: the company's counter under the exclusive lock,
// the invoice with its mark and the stock ledger, committed, and the host form's query.
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "printing/host_invoice_form.h"
#include "printing/self_numbering.h"
#include "tests/printing/host_form_print_test.h"
#include "tests/printing/numbering_support.h"
#include "tests/printing/print_session.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <string>
#include <thread>

using mavren::db::Query;
using mavren::printing::HostInvoiceForm;
using mavren::printing::NumberingError;
using mavren::printing::SelfNumbering;
using mavren::test::ledgerDocuments;
using mavren::test::NumberingGate;
using mavren::test::numberingLockIsFree;
using mavren::test::PgSession;
using mavren::test::PrintSession;
using mavren::test::setLockTimeout;

namespace {

const SelfNumbering Holdrave{.tag = QStringLiteral("/*PRG# 1688*/"), .ruralProperty = std::nullopt};

std::string number(double value)
{
    return std::to_string(static_cast<long long>(value));
}

std::string stored(const char* column, double sequencial)
{
    return mavren::test::storedInvoiceColumn(column, sequencial);
}

std::string counter(int empresa)
{
    return mavren::test::counterOf(empresa);
}

class SelfNumberingTest : public mavren::test::HostFormPrintTest {
protected:
    void SetUp() override
    {
        HostFormPrintTest::SetUp();
        mavren::test::resetSelfNumberedInvoices();
    }
    void TearDown() override
    {
        setLockTimeout(0);
        EXPECT_TRUE(numberingLockIsFree()) << "the numbering left the lock held";
        HostFormPrintTest::TearDown();
        mavren::test::resetSelfNumberedInvoices();
    }

    // The invoice's master row, read before the numbering as the layouts read it.
    std::unique_ptr<Query> master(double sequencial)
    {
        auto q = std::make_unique<Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql({QStringLiteral("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, USO_INTERNO"),
                   QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s")});
        q->paramByName(QStringLiteral("s")).setAsFloat(sequencial);
        q->open();
        return q;
    }

    double numberInvoice(double sequencial, const SelfNumbering& numbering = Holdrave)
    {
        standOn(sequencial);
        auto row = master(sequencial);
        return mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, sequencial), *row, numbering);
    }

    Query& formQuery() { return *form.Q_Nota_Entrada; }

    // The library's session's lock time-out as the server shows it.
    QString sessionLockTimeout()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT current_setting('lock_timeout') T FROM DUAL")});
        q.open();
        return q.fieldByName(QStringLiteral("T")).asString();
    }
};

// The counter, the invoice with its mark and the stock ledger are written while the lock is
// held, and committed when the numbering returns: another session sees them all.
TEST_F(SelfNumberingTest, NumbersUnderTheLockAndCommitsCounterInvoiceAndLedger)
{
    bool lockedWhilePosting = false;
    formQuery().setHandler(Query::Event::AfterPost, [&](Query&) { lockedWhilePosting = !numberingLockIsFree(); });

    EXPECT_EQ(numberInvoice(4702), 1000001);

    EXPECT_TRUE(lockedWhilePosting) << "the number was put into the form without the lock";
    EXPECT_EQ(counter(6), "1000001");
    EXPECT_EQ(stored("nota_entrada", 4702), "1000001");
    EXPECT_EQ(stored("uso_interno", 4702), "I");
    EXPECT_EQ(ledgerDocuments(4702), "1000001");
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_FALSE(PrintSession::connection().pendingWork()) << "something of the numbering was left uncommitted";
    // The form shows the number, and its cache holds nothing more to write.
    EXPECT_EQ(formQuery().fieldByName(QStringLiteral("nota_entrada")).asFloat(), 1000001);
    EXPECT_FALSE(formQuery().updatesPending());
    EXPECT_EQ(formQuery().state(), Query::State::Browse);
}

// The next number of the counter, with the six-zero rule applied once.
struct CounterCase {
    const char* counter;
    double number;
    const char* shown;
};

class SixZeroRuleTest : public SelfNumberingTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(SixZeroRuleTest, TakesTheNextNumberOfTheCounter)
{
    PrintSession::exec(std::string("UPDATE mavren_mat.nota_saida_sequencia SET sequencia_nota = ") + GetParam().counter
                       + " WHERE codigo_empresa = 6");
    EXPECT_EQ(numberInvoice(4702), GetParam().number);
    EXPECT_EQ(counter(6), number(GetParam().number));
    EXPECT_EQ(ledgerDocuments(4702), number(GetParam().number));
    EXPECT_EQ(mavren::printing::shownInvoiceNumber(GetParam().number), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Counters, SixZeroRuleTest,
                         ::testing::Values(CounterCase{"999999", 1000001, "000001"},
                                           CounterCase{"1234567", 1234568, "234568"},
                                           CounterCase{"1999999", 2000001, "000001"},
                                           CounterCase{"999998", 999999, "999999"}, CounterCase{"41", 42, "42"}));

TEST(SixZeroRule, RaisesOnlyNumbersEndingInSixZeros)
{
    using mavren::printing::applySixZeroRule;
    EXPECT_EQ(applySixZeroRule(1000000), 1000001);
    EXPECT_EQ(applySixZeroRule(2000000), 2000001);
    EXPECT_EQ(applySixZeroRule(10000000), 10000001);
    EXPECT_EQ(applySixZeroRule(999999), 999999);
    EXPECT_EQ(applySixZeroRule(1000001), 1000001);
    EXPECT_EQ(applySixZeroRule(1000010), 1000010);
    EXPECT_EQ(applySixZeroRule(100000), 100000);
    EXPECT_EQ(mavren::printing::shownInvoiceNumber(555), QStringLiteral("555"));
    EXPECT_EQ(mavren::printing::shownInvoiceNumber(12345678), QStringLiteral("345678"));
}

// A marked invoice keeps its number: no transaction, no lock (another session holds it, and
// the library's session would give up on it at once), the form's query untouched.
TEST_F(SelfNumberingTest, AMarkedInvoiceKeepsItsNumberWithoutTheLock)
{
    setLockTimeout(200);
    NumberingGate gate;
    EXPECT_EQ(numberInvoice(4705), 555);
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_EQ(formQuery().state(), Query::State::Browse);
    EXPECT_FALSE(formQuery().updatesPending());
    gate.open();
    EXPECT_EQ(counter(6), "999999");
    EXPECT_EQ(stored("nota_entrada", 4705), "555");
}

// The mark is read again under the lock: an invoice that another host numbered after this one
// read it keeps that number, and the counter does not move.
TEST_F(SelfNumberingTest, AnInvoiceNumberedMeanwhileKeepsThatNumber)
{
    standOn(4702);
    auto row = master(4702);
    PrintSession::exec("UPDATE mavren_mat.nota_entrada SET nota_entrada = 1000001, uso_interno = 'I'"
                       " WHERE sequencial_nota_entrada = 4702;"
                       "UPDATE mavren_mat.nota_saida_sequencia SET sequencia_nota = 1000001 WHERE codigo_empresa = 6");
    EXPECT_EQ(mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, 4702), *row, Holdrave), 1000001);
    EXPECT_EQ(counter(6), "1000001");
    EXPECT_EQ(formQuery().fieldByName(QStringLiteral("nota_entrada")).asFloat(), 1000001);
    EXPECT_FALSE(formQuery().updatesPending());
}

// A company without a counter row: refused with a message that says so; nothing numbered,
// marked or written, and the form's query as the database holds the invoice.
TEST_F(SelfNumberingTest, ACompanyWithoutACounterIsRefused)
{
    try {
        numberInvoice(4709);
        ADD_FAILURE() << "the invoice was numbered";
    } catch (const NumberingError& e) {
        EXPECT_STREQ(e.what(),
                     "A empresa 9 não tem sequência de notas fiscais cadastrada "
                     "(MAVREN_MAT.NOTA_SAIDA_SEQUENCIA): a nota não foi numerada nem impressa.");
    }
    EXPECT_EQ(stored("nota_entrada", 4709), "<null>");
    EXPECT_EQ(stored("uso_interno", 4709), "<null>");
    EXPECT_EQ(ledgerDocuments(4709), "<null>");
    EXPECT_EQ(counter(9), "<none>");
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_TRUE(formQuery().fieldByName(QStringLiteral("nota_entrada")).isNull());
    EXPECT_FALSE(formQuery().updatesPending());
}

// The numbering waits for the numbering table's lock as long as another session holds it, past
// the session's lock time-out, and numbers the invoice once the lock is let go. The statements
// after it are bounded by the time-out again.
TEST_F(SelfNumberingTest, TheNumberingLockWaitsPastTheSessionsLockTimeOut)
{
    standOn(4702);
    setLockTimeout(300);
    NumberingGate gate;
    auto row = master(4702);
    QElapsedTimer clock;
    clock.start();
    std::thread letGo = mavren::test::afterWaitingForTheNumberingLock(PrintSession::connection().backendPid(), 900,
                                                                      [&gate](PgSession&) { gate.open(); });
    double number = 0;
    EXPECT_NO_THROW(number = mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, 4702), *row, Holdrave));
    letGo.join();
    EXPECT_EQ(number, 1000001);
    EXPECT_GE(clock.elapsed(), 900) << "the numbering did not wait for the lock";
    EXPECT_EQ(counter(6), "1000001");
    EXPECT_EQ(stored("nota_entrada", 4702), "1000001");
    EXPECT_EQ(sessionLockTimeout(), "300ms");
}

// A lock time-out in the numbering (another user's session holds the invoice's row past it):
// the transaction is rolled back, the form's query loses every cached change (the client picked
// on it as well), the numbering lock is let go, and the error reaches the caller.
TEST_F(SelfNumberingTest, ALockTimeOutRollsBackAndCancelsTheFormsChanges)
{
    standOn(4702);
    pickOnForm("codigo_cliente", 202);
    ASSERT_TRUE(formQuery().updatesPending());
    setLockTimeout(300);
    mavren::test::InvoiceRowHold hold(4702);
    auto row = master(4702);
    EXPECT_THROW(mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, 4702), *row, Holdrave),
                 mavren::db::LockNotAvailable);
    EXPECT_TRUE(numberingLockIsFree());
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_FALSE(PrintSession::connection().pendingWork());
    EXPECT_FALSE(formQuery().updatesPending());
    EXPECT_EQ(formQuery().fieldByName(QStringLiteral("codigo_cliente")).asFloat(), 201);
    EXPECT_TRUE(formQuery().fieldByName(QStringLiteral("nota_entrada")).isNull());
    hold.release();
    EXPECT_EQ(counter(6), "999999");
    EXPECT_EQ(stored("uso_interno", 4702), "<null>");
    EXPECT_EQ(ledgerDocuments(4702), "<null>");
}

// An error while the numbering waits for its lock (here the waiting statement is cancelled) is
// a numbering error as any other: rolled back, the form's changes cancelled, nothing numbered.
TEST_F(SelfNumberingTest, AnErrorWhileWaitingForTheLockRollsBackAndCancelsTheFormsChanges)
{
    standOn(4702);
    pickOnForm("codigo_cliente", 202);
    NumberingGate gate;
    auto row = master(4702);
    const int pid = PrintSession::connection().backendPid();
    std::thread cancel = mavren::test::afterWaitingForTheNumberingLock(
        pid, 100, [pid](PgSession& s) { s.value("SELECT pg_cancel_backend(" + std::to_string(pid) + ")"); });
    EXPECT_THROW(mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, 4702), *row, Holdrave),
                 mavren::db::DatabaseError);
    cancel.join();
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_FALSE(PrintSession::connection().pendingWork());
    EXPECT_FALSE(formQuery().updatesPending());
    EXPECT_EQ(formQuery().fieldByName(QStringLiteral("codigo_cliente")).asFloat(), 201);
    gate.open();
    EXPECT_EQ(counter(6), "999999");
    EXPECT_EQ(stored("uso_interno", 4702), "<null>");
}

// Work the host had pending in its own open transaction is committed with the number: the
// numbering's commit ends that transaction.
TEST_F(SelfNumberingTest, TheCommitAlsoEndsTheHostsOpenTransaction)
{
    standOn(4703);
    PrintSession::database().startTransaction();
    Query hostWork;
    hostWork.setDatabaseName(QStringLiteral("Data_Base"));
    hostWork.setSql({QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA SET ESPECIE_VOLUMES = 'FARDOS'"),
                     QStringLiteral(" WHERE SEQUENCIAL_NOTA_ENTRADA = 4703")});
    hostWork.exec();
    auto row = master(4703);
    EXPECT_EQ(mavren::printing::selfNumberedInvoice(HostInvoiceForm(&form, 4703), *row, Holdrave), 1000001);
    EXPECT_FALSE(PrintSession::database().inTransaction());
    EXPECT_EQ(stored("especie_volumes", 4703), "FARDOS");
    PrintSession::exec(
        "UPDATE mavren_mat.nota_entrada SET especie_volumes = 'CAIXAS' WHERE sequencial_nota_entrada = 4703");
}

// The rural property chosen on the form is recorded on the invoice with the number, bound as
// a value of the statement.
TEST_F(SelfNumberingTest, RecordsTheRuralPropertyWithTheNumber)
{
    SelfNumbering withProperty = Holdrave;
    withProperty.ruralProperty = 3;
    EXPECT_EQ(numberInvoice(4702, withProperty), 1000001);
    EXPECT_EQ(stored("id_propriedade_rural", 4702), "3");
    PrintSession::exec(
        "UPDATE mavren_mat.nota_entrada SET id_propriedade_rural = NULL WHERE sequencial_nota_entrada = 4702");
}

TEST(SelfNumberingStatements, AreTheLayoutsOwn)
{
    EXPECT_EQ(mavren::printing::nextNumberSql(QStringLiteral("/*PRG# 1688*/")).value(0),
              QStringLiteral("Select /*PRG# 1688*/ Max(sequencia_nota) + 1 proxima_nota "));
    EXPECT_EQ(mavren::printing::nextNumberSql(QString()).value(0),
              QStringLiteral("Select Max(sequencia_nota) + 1 proxima_nota "));
    const QStringList block = mavren::printing::numberingBlockSql(QStringLiteral("/*PRG# 1688*/"), true);
    EXPECT_EQ(block.size(), 13);
    EXPECT_EQ(block.value(1), QStringLiteral(" UPDATE /*PRG# 1688*/ MAVREN_MAT.NOTA_SAIDA_SEQUENCIA "));
    EXPECT_EQ(block.value(7), QStringLiteral("     , ID_PROPRIEDADE_RURAL = :id_propriedade_rural"));
    const QStringList plain = mavren::printing::numberingBlockSql(QString(), false);
    EXPECT_EQ(plain.size(), 12);
    EXPECT_EQ(plain.value(1), QStringLiteral(" UPDATE MAVREN_MAT.NOTA_SAIDA_SEQUENCIA "));
}

} // namespace
