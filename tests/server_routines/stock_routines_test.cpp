// The stock figures a material's editor shows, computed from hand-made stock-ledger rows.
#include "tests/support/pg_session.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;

// Material 880001, company 71 (warehouses 7101 and 7102) and company 72 (warehouse 7201).
// Moving average in company 71: +10 @ 5.00 (50), +10 @ 8.00 (80) -> 6.50; -15 -> 5 left @ 6.50;
// +5 @ 10.00 (50) -> (5*6.50 + 50) / 10 = 8.25; -10 -> empty; +4 @ 3.00 (12) -> 3.00 again.
// Company 72 has its own receipt at 100.00 a unit. Material 880002 has only an issue.
class StockRoutines : public ::testing::Test {
protected:
    // SetUpTestSuite runs once before the suite, so the ledger rows are inserted a single time and
    // shared by both tests; neither test changes them.
    static void SetUpTestSuite()
    {
        PgSession admin = PgSession::superuser();
        // 'E' rows are receipts whose valor_total is the whole line's cost, and 'S' rows are
        // issues with no value. Warehouse 7101 ends at +10 -15 +4 = -1 and warehouse 7102 at +10
        // +5 -10 = 5, as the quantity cases expect.
        admin.rows("INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, "
                   "codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade, valor_total) "
                   "VALUES "
                   "(9000001, 71, 880001, 7101, '2024-01-10 08:00', 'E', 10, 50), "
                   "(9000002, 71, 880001, 7102, '2024-01-20 09:00', 'E', 10, 80), "
                   "(9000003, 71, 880001, 7101, '2024-02-01 10:00', 'S', 15, 0), "
                   "(9000004, 71, 880001, 7102, '2024-02-15 11:00', 'E', 5, 50), "
                   "(9000005, 71, 880001, 7102, '2024-03-01 12:00', 'S', 10, 0), "
                   "(9000006, 71, 880001, 7101, '2024-03-10 13:00', 'E', 4, 12), "
                   "(9000007, 72, 880001, 7201, '2024-01-05 07:00', 'E', 2, 200), "
                   // The same instant: the issue counts after the receipt whatever its ledger number.
                   "(9000008, 72, 880001, 7201, '2024-04-01 10:00', 'S', 1, 0), "
                   "(9000009, 72, 880001, 7201, '2024-04-01 10:00', 'E', 2, 400), "
                   "(9000010, 71, 880002, 7101, '2024-02-02 10:00', 'S', 3, 0)");
    }
};

// One case of the table-driven test: a label printed on failure, a statement that returns one
// value, and the expected text, where std::nullopt stands for SQL NULL.
struct Case {
    const char* what;
    const char* sql;
    // The comparison is on the server's text, so the digits matter: costs are rounded to six
    // places, quantities come back with three, and the cases without data expect a bare 0.
    Value expected;
};

TEST_F(StockRoutines, FiguresAtEachDate)
{
    // At 2024-04-01 10:00 company 72 holds 2 units at 100.00 (200); the same-instant receipt of 2
    // for 400 comes first, giving 600 / 4 = 150.00, and the issue of 1 leaves that cost as it is.
    const Case cases[] = {
        {"cost before any receipt", "SELECT mavren_mat.custo_medio(880001, '2024-01-01', 71)", "0"},
        {"cost of the first receipt", "SELECT round(mavren_mat.custo_medio(880001, '2024-01-10 08:00', 71), 6)",
         "5.000000"},
        {"cost of two receipts", "SELECT round(mavren_mat.custo_medio(880001, '2024-01-31', 71), 6)", "6.500000"},
        {"an issue keeps the cost", "SELECT round(mavren_mat.custo_medio(880001, '2024-02-01 10:00', 71), 6)",
         "6.500000"},
        {"a receipt onto stock left", "SELECT round(mavren_mat.custo_medio(880001, '2024-02-20', 71), 6)", "8.250000"},
        {"emptied stock keeps the cost", "SELECT round(mavren_mat.custo_medio(880001, '2024-03-05', 71), 6)",
         "8.250000"},
        {"a receipt into empty stock starts over", "SELECT round(mavren_mat.custo_medio(880001, '2024-12-31', 71), 6)",
         "3.000000"},
        {"another company's ledger", "SELECT round(mavren_mat.custo_medio(880001, '2024-02-20', 72), 6)", "100.000000"},
        {"receipt before issue at one instant",
         "SELECT round(mavren_mat.custo_medio(880001, '2024-04-01 10:00', 72), 6)", "150.000000"},
        {"only issues", "SELECT mavren_mat.custo_medio(880002, '2024-12-31', 71)", "0"},
        {"unknown material", "SELECT mavren_mat.custo_medio(880099, '2024-12-31', 71)", "0"},

        {"quantity before any movement", "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7101, '2024-01-09')",
         "0"},
        {"quantity in one warehouse", "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7101, '2024-01-31')",
         "10.000"},
        {"issue beyond that warehouse's receipts",
         "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7101, '2024-02-01 10:00')", "-5.000"},
        {"quantity at the end", "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7101, '2024-12-31')", "-1.000"},
        {"the other warehouse", "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7102, '2024-12-31')", "5.000"},
        {"a movement after the date does not count",
         "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7102, '2024-02-15 10:59:59')", "10.000"},
        {"unknown warehouse", "SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7999, '2024-12-31')", "0"},

        {"last receipt at the end", "SELECT mavren_mat.data_ultima_entrada(880001, '2024-12-31')",
         "2024-04-01 10:00:00"},
        {"last receipt up to a date", "SELECT mavren_mat.data_ultima_entrada(880001, '2024-02-14')",
         "2024-01-20 09:00:00"},
        {"no receipt yet", "SELECT mavren_mat.data_ultima_entrada(880001, '2024-01-01')", std::nullopt},
        {"no receipt ever", "SELECT mavren_mat.data_ultima_entrada(880002, '2024-12-31')", std::nullopt},

        {"last issue", "SELECT mavren_mat.data_ultima_saida(880001)", "2024-04-01 10:00:00"},
        {"the only issue", "SELECT mavren_mat.data_ultima_saida(880002)", "2024-02-02 10:00:00"},
        {"no issue", "SELECT mavren_mat.data_ultima_saida(880099)", std::nullopt},
    };
    // Every case runs in one application session, and EXPECT rather than ASSERT reports each
    // failing case by its label.
    PgSession app = PgSession::application();
    for (const Case& c : cases)
        EXPECT_EQ(app.value(c.sql), c.expected) << c.what;
}

// The editor passes the session's date (Oracle's sysdate), as its stock tab's statement does.
TEST_F(StockRoutines, TakeTheSessionsCurrentDate)
{
    // oracle.sysdate() is later than every ledger row, so warehouse 7102 holds its final 5.
    PgSession app = PgSession::application();
    EXPECT_EQ(app.value("SELECT mavren_mat.estoque_atual_almoxarifado(880001, 7102, oracle.sysdate())"),
              Value("5.000"));
    // data_ultima_entrada takes no company, so the last receipt is company 72's row of 2024-04-01.
    EXPECT_EQ(app.value("SELECT to_char(mavren_mat.data_ultima_entrada(880001, oracle.sysdate()), 'YYYY-MM-DD')"),
              Value("2024-04-01"));
}

} // namespace
} // namespace mavren::test
