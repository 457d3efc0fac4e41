#pragma once

#include "tests/support/pg_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mavren::test {

// The print run's statements as the layouts write them (Oracle SQL), with a PostgreSQL
// translation made by hand for those that need a rewrite the statement translator does not
// make yet (outer joins written with "(+)").
namespace invoice_sql {
extern const std::string masterOracle; // common form, supplier counterpart, tag /*PRG#7783*/
extern const std::string masterPostgres;
extern const std::string masterClientOracle; // client counterpart with the time column
extern const std::string masterClientPostgres;
extern const std::string itemsOracle;
extern const std::string itemsPostgres;
extern const std::string instalmentsOracle;   // needs no rewrite but its binds
extern const std::string markingUpdateOracle; // the UPDATE of the marking block
} // namespace invoice_sql

// The text to send for an Oracle statement: the translator's output once it rewrites outer
// joins, the hand translation until then.
std::string runnable(const std::string& oracle, const std::string& handTranslation);

// Each test runs in a transaction of its own on the program's database, over a small fixture of
// invoices, counterparts and registers (ids 9xxx, apart from the demo's), rolled back after it.
//
// Fixture invoices:
//   9001 supplier, carrier, 3 items (two ICMS rates, a base reduction, IPI by rate and as
//        invoiced, an item text that sorts apart from its material), 2 'TIT' titles + 1 'ADT'
//   9002 no carrier, no plate        9003 no carrier, the invoice's plate
//   9004 carrier 'PROPRIO'           9005 rural property with a registered postal code
//   9006 rural property whose postal code is not registered, without producer registration
//   9007 no category   9008 no company   9009 no supplier
//   9010 client counterpart          9011 return (origem 'D') with items of nature 5102
//   9012 no items      9013 two items at 7 %       9014 one untaxed item, one reduced base
class InvoiceDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows the tests read; the fixture above unless a derived suite loads its own.
    virtual void loadData();

    PgSession& db() { return *m_db; }
    Rows master(double sequencial);
    Rows masterClient(double sequencial);
    Rows items(double sequencial);
    Rows instalments(double sequencial);

private:
    std::unique_ptr<PgSession> m_db;
};

// "9001" for 9001.0: the sequence number as the driver binds a float.
std::string bindNumber(double value);

} // namespace mavren::test
