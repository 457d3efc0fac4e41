/*
 * Produces SQL text for tests. insertInvoiceSql copies a demo invoice header under a new sequence
 * number and generates its items; deleteInvoiceSql removes the items and the header again;
 * itemTotalsSum gives the total those items add up to.
 */
#include "tests/support/invoice_builder.h"

namespace mavren::test {

namespace {

// A text as an SQL literal.
std::string literal(const QString& text)
{
    // A null QString becomes SQL NULL, while an empty but non-null one becomes ''.
    if (text.isNull())
        return "NULL";
    QString quoted = text;
    // Single quotes are doubled, so d'água becomes 'd''água'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return "'" + quoted.toStdString() + "'";
}

} // namespace

double itemTotalsSum(int items)
{
    // For example, 4 items give 4 × 5 / 2.0 = 10. Dividing by 2.0 keeps the result a double.
    return items * (items + 1) / 2.0;
}

std::string insertInvoiceSql(const BuiltInvoice& invoice)
{
    const std::string sequence = std::to_string(invoice.sequence);
    const std::string sum = std::to_string(itemTotalsSum(invoice.items));
    // SELECT * into a temporary table copies every column of the model row without naming them;
    // only the listed columns are then changed before the row is inserted back. std::to_string
    // writes the sum with six decimals, for example "10.000000".
    return "CREATE TEMP TABLE built_invoice AS SELECT * FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
        + std::to_string(invoice.model)
        + ";"
          "UPDATE built_invoice SET sequencial_nota_entrada = "
        + sequence + ", nota_entrada = NULL, uso_interno = NULL, total_produtos = " + sum + ", valor_total = " + sum
        + ", observacoes = " + literal(invoice.observations)
        + ";"
          "INSERT INTO mavren_mat.nota_entrada SELECT * FROM built_invoice; DROP TABLE built_invoice;"
          "INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
          "       unidade_entrada, quantidade_und, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
          " SELECT "
        + sequence + " * 10000 + k, " + sequence + ", " + std::to_string(invoice.material)
        + ", 'UN', k, 1, k, '000', 12 FROM generate_series(1, " + std::to_string(invoice.items) + ") k;";
}

std::string deleteInvoiceSql(int sequence)
{
    const std::string s = std::to_string(sequence);
    // The items are deleted first, then the invoice header.
    return "DELETE FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = " + s
        + "; DELETE FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = " + s + ";";
}

} // namespace mavren::test
