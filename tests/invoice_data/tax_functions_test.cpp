// The invoice's tax and nature-of-operation functions, computed from its items.

#include "tests/invoice_data/invoice_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mavren::test {
namespace {

// Checks the invoice's tax functions in one case table and two follow-up tests. Each invoice
// number goes through six database functions in a single SELECT. Base, ICMS, effective rate and
// IPI are compared as doubles, and the two nature codes are compared as present-or-Null values.
// The second test adds items to invoice 9012, which has none in the table, to show how a tie in
// nature picks a code. The third test reads the same natures through the fixture's master query.
struct TaxCase {
    double nota;
    double base;
    double icms;
    double aliquota;
    double ipi;
    std::optional<double> natureza;
    std::optional<double> devolucao;
    const char* why;
};

TEST_F(InvoiceDataTest, TaxFunctionsSumTheInvoicesItems)
{
    // Case 9001 traced: base 35.00 + 1078.80 × 0.8 = 898.04; ICMS 4.20 + 146.72 = 150.92; rate
    // 150.92 / 898.04 ≈ 16.81; IPI 1.75 + 10.00 = 11.75.
    const std::vector<TaxCase> cases = {
        {9001, 898.04, 150.92, 16.81, 11.75, 1102, 1102,
         "12 % on 35.00; 17 % on 1078.80 less 20 %; untaxed 1050.00; IPI 5 % of 35.00 plus 10.00 as invoiced; "
         "nature of the larger share (1113.80 under 1102 against 1050.00 under 1556); two rates give the effective "
         "rate"},
        {9002, 10.00, 1.20, 12, 0, 1102, 1102, "one item"},
        {9011, 95.00, 11.40, 12, 0, 5102, 1202, "a return under the sale's nature is named by its return nature"},
        {9012, 0, 0, 0, 0, std::nullopt, std::nullopt, "no items"},
        {9013, 100.00, 7.00, 7, 0, 1102, 1102, "ICMS rounded per item (99.99 gives 7.00, 0.01 gives 0.00)"},
        {9014, 200.01, 24.00, 12, 50.00, 1556, 1556,
         "an item without ICMS rate stays out of the base; a stored IPI of 0 is not recomputed from the rate"},
        {123456, 0, 0, 0, 0, std::nullopt, std::nullopt, "no such invoice"},
    };
    for (const TaxCase& c : cases) {
        // All cases share one test, so each failure is labelled with its case's reason.
        SCOPED_TRACE(c.why);
        // The single bound value is $1 for all six functions, so every column describes the same
        // invoice.
        const Rows r = db().query(
            "SELECT mavren_mat.f_base_icms($1) base, mavren_mat.f_valor_icms($1) icms, "
            "mavren_mat.f_aliquota_icms($1) aliquota, mavren_mat.f_valor_ipi($1) ipi, "
            "mavren_mat.f_natureza_operacao($1) natureza, mavren_mat.natureza_devolucao($1) devolucao",
            {bindNumber(c.nota)});
        // A SELECT of function calls without FROM yields one row even for invoice 123456, so
        // absence shows as zeros and Nulls, not as an empty result.
        ASSERT_EQ(r.size(), 1);
        // EXPECT_DOUBLE_EQ allows only a few ulps, so each function's rounding to cents must match
        // the expected cent exactly.
        EXPECT_DOUBLE_EQ(r.number(0, "base"), c.base);
        EXPECT_DOUBLE_EQ(r.number(0, "icms"), c.icms);
        EXPECT_DOUBLE_EQ(r.number(0, "aliquota"), c.aliquota);
        EXPECT_DOUBLE_EQ(r.number(0, "ipi"), c.ipi);
        EXPECT_EQ(r.at(0, "base").has_value(), true) << "amounts are 0, never Null";
        EXPECT_EQ(r.at(0, "natureza").has_value(), c.natureza.has_value());
        if (c.natureza) {
            EXPECT_EQ(r.number(0, "natureza"), *c.natureza);
        }
        EXPECT_EQ(r.at(0, "devolucao").has_value(), c.devolucao.has_value());
        if (c.devolucao) {
            EXPECT_EQ(r.number(0, "devolucao"), *c.devolucao);
        }
    }
}

TEST_F(InvoiceDataTest, NatureTieGoesToTheLowestCode)
{
    // Two items of 50 each tie between 1556 and 1102. The 999 item has no nature, so despite being
    // largest it must not decide the result.
    db().script(
        "INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, "
        "valor_total, codigo_natureza_operacao) VALUES (90121, 9012, 9701, 50, 1556), (90122, 9012, 9702, 50, 1102), "
        "(90123, 9012, 9703, 999, NULL)");
    const Rows r = db().query("SELECT mavren_mat.f_natureza_operacao(9012) natureza");
    EXPECT_EQ(r.number(0, "natureza"), 1102);
}

TEST_F(InvoiceDataTest, MasterQueryPrintsTheNatureCodeWithTheNameOfItsReturnNature)
{
    // Invoice 9011 prints its items' nature 5102 as the code, but the name of its return nature,
    // 1202 in the first test's table.
    const Rows r = master(9011);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.number(0, "CODIGO_NATUREZA_OPERACAO"), 5102);
    EXPECT_EQ(r.text(0, "DESCRICAO_NATUREZA_OPERACAO"), "Devolução de venda de mercadoria adquirida");

    // Without items there is no nature: the outer join leaves the name empty, the row stays.
    const Rows empty = master(9012);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_FALSE(empty.at(0, "CODIGO_NATUREZA_OPERACAO").has_value());
    EXPECT_FALSE(empty.at(0, "DESCRICAO_NATUREZA_OPERACAO").has_value());
    // The amounts are still 0 rather than Null when the nature is missing.
    EXPECT_DOUBLE_EQ(empty.number(0, "BASE_CALCULO_ICMS"), 0);
}

} // namespace
} // namespace mavren::test
