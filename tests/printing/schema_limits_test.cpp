// Invoices whose texts stand at the schema's limits (every varchar column of the invoice, its
// supplier or client, carrier, company, category, items and titles at its declared length, and
// 4 000 characters of observations with and without line breaks), printed in a full-page form
// (Lintavo) and a continuous form (Telvuna Pirsoke): no line is wider than the form, no page
// longer, and no field runs into the next one of its line.
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mavren::test::pageCount;
using mavren::test::pageOf;
using mavren::test::PrintSession;

namespace {

// Every varchar column of the rows that `where` picks in `table`, longer than one character and
// in no key or check, filled to its declared length: digits where a number is kept as text
// (documents, postal codes, phones, registrations), else the column's name in capitals and x.
std::string fillSql(const std::string& table, const std::string& where)
{
    return "DO $$ DECLARE sets text; BEGIN "
           "SELECT string_agg(format('%I = %L', a.attname, CASE "
           "  WHEN a.attname ~ '(cpf|cgc|cnpj|cep|fone|fax|inscricao|rg_)' THEN repeat('9', a.atttypmod - 4) "
           "  ELSE left(upper(a.attname) || repeat('x', a.atttypmod - 4), a.atttypmod - 4) END), ', ') INTO sets "
           "FROM pg_attribute a WHERE a.attrelid = '"
        + table
        + "'::regclass AND a.attnum > 0 AND NOT a.attisdropped "
          "AND a.atttypid = 'varchar'::regtype AND a.atttypmod - 4 > 1 AND a.attname <> 'observacoes' "
          "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = a.attrelid AND a.attnum = ANY (k.conkey)); "
          "EXECUTE format('UPDATE %s SET %s WHERE %s', '"
        + table + "', sets, $w$" + where + "$w$); END $$;";
}

// 4 000 characters of numbered words; with `breaks`, a line break after every 70.
std::string observationsSql(double nota, bool breaks)
{
    const std::string text = breaks ? "regexp_replace(t, '(.{70})', E'\\\\1\\n', 'g')" : "t";
    return "UPDATE mavren_mat.nota_entrada SET observacoes = left(" + text
        + ", 4000) FROM (SELECT string_agg("
          "'observacao ' || k, ' ' ORDER BY k) t FROM generate_series(1, 400) k) x WHERE sequencial_nota_entrada = "
        + std::to_string(int(nota)) + ";";
}

void fillInvoice(double nota, const std::string& counterpart)
{
    const std::string n = std::to_string(int(nota));
    PrintSession::exec(fillSql("mavren_mat.nota_entrada", "sequencial_nota_entrada = " + n));
    PrintSession::exec(fillSql("mavren_mat.item_entrada", "sequencial_nota_entrada = " + n));
    PrintSession::exec(fillSql("mavren_fin.titulo_pagar", "sequencial_nota_entrada = " + n));
    PrintSession::exec(fillSql("mavren_ven.entidade", "id_entidade IN (" + counterpart + ")"));
    PrintSession::exec(fillSql("mavren_ven.transportadora",
                               "sequencial_transportadora IN (SELECT sequencial_transportadora FROM "
                               "mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
                                   + n + ")"));
    PrintSession::exec(fillSql("mavren_fis.empresa", "true"));
    PrintSession::exec(fillSql("mavren_mat.categoria_nota_entrada", "true"));
    PrintSession::exec(fillSql("mavren_mat.natureza_operacao", "true"));
}

QString scalar(const std::string& sql)
{
    return QString::fromStdString(PrintSession::scalar(sql));
}

// A field of a line and where the next one of that line begins (0: the form's last column), on
// the first page or, with `lastPage`, on the last.
struct Field {
    bool lastPage;
    int line;
    int column;
    QString value;
    int nextColumn;
};

// No line wider than `columns`, no page longer than `lines`, and each field shows the start of
// its own value and nothing else up to the next field's column.
void expectWithinTheForm(const QString& capture, int columns, int lines, const std::vector<Field>& fields)
{
    ASSERT_GE(pageCount(capture), 1);
    for (int n = 1; n <= pageCount(capture); ++n) {
        const QStringList pageLines = pageOf(capture, n).split(u'\n');
        // The page's lines, then the empty rest after its last line feed.
        EXPECT_EQ(pageLines.size(), lines + 1) << "page " << n;
        for (qsizetype i = 0; i < pageLines.size(); ++i)
            EXPECT_LE(pageLines[i].size(), columns) << "page " << n << ", line " << i + 1;
    }
    for (const Field& f : fields) {
        const int width = (f.nextColumn ? f.nextColumn : columns + 1) - f.column;
        const QString page = pageOf(capture, f.lastPage ? pageCount(capture) : 1);
        const QString shown = mavren::test::cells(page, f.line, f.column, width);
        EXPECT_EQ(shown.trimmed().toStdString(), f.value.left(width).trimmed().toStdString())
            << "line " << f.line << ", column " << f.column;
    }
}

// The counterpart's texts as stored, to compare with what the form shows of them.
struct CounterpartTexts {
    QString name; // with its code, as the master statement gives it
    QString address;
    QString district;
    QString city;
};

CounterpartTexts entityTexts(int entity)
{
    const std::string where = " FROM mavren_ven.entidade WHERE id_entidade = " + std::to_string(entity);
    return {scalar("SELECT to_char(codigo_entidade, '00000000') || ' - ' || nome" + where),
            scalar("SELECT endereco || ' ' || numero" + where), scalar("SELECT bairro" + where),
            scalar("SELECT cidade" + where)};
}

CounterpartTexts carrierTexts(int carrier)
{
    const std::string where = " FROM mavren_ven.transportadora WHERE sequencial_transportadora = "
        + std::to_string(carrier);
    return {scalar("SELECT razao_social" + where), scalar("SELECT endereco || ' ' || numero" + where), QString(),
            scalar("SELECT cidade" + where)};
}

class SchemaLimitsTest : public mavren::test::LayoutTest, public ::testing::WithParamInterface<bool> {};

// The supplier's name (112 characters with its code) runs into the document at column 96, the
// address into the district at 83, the carrier's name into the freight type at 73; the
// observations are cut into their three pieces of 80.
TEST_P(SchemaLimitsTest, LintavoKeepsEveryFieldInItsPlace)
{
    constexpr double Nota = 4001;
    fillInvoice(Nota, "1");
    PrintSession::exec(observationsSql(Nota, GetParam()));
    print(ex_ImpressaoNotaEntradaLintavo, Nota);
    const CounterpartTexts supplier = entityTexts(1);
    const CounterpartTexts carrier = carrierTexts(1);
    ASSERT_EQ(supplier.name.size(), 112); // a blank for the sign, eight digits, " - ", 100 characters
    expectWithinTheForm(page(), 160, 66,
                        {
                            {false, 12, 1, supplier.name, 96},
                            {false, 12, 96, QStringLiteral("99.999.999/9999-99"), 138},
                            {false, 14, 1, supplier.address, 83},
                            {false, 14, 83, supplier.district, 111},
                            {false, 14, 111, QStringLiteral("99999999"), 138},
                            {false, 16, 1, supplier.city, 68},
                            {false, 16, 68, QString(20, u'9'), 89},
                            {true, 46, 2, carrier.name, 73},
                            {true, 48, 2, carrier.address, 70},
                            {true, 48, 70, carrier.city, 97},
                        });
    EXPECT_EQ(PrintSession::usoInterno(Nota), "I");
}

// The client's name runs into its document at column 108; the observations (31 pieces of 130)
// follow the items on the pages they reach.
TEST_P(SchemaLimitsTest, TelvunaPirsokeKeepsEveryFieldInItsPlace)
{
    constexpr double Nota = 4214;
    fillInvoice(Nota, "5");
    PrintSession::exec(observationsSql(Nota, GetParam()));
    print(ex_ImpressaoNotaEntradaTelvunaPirsoke, Nota);
    const CounterpartTexts client = entityTexts(5);
    expectWithinTheForm(page(), 165, 88,
                        {
                            {false, 12, 1, client.name, 108},
                            {false, 12, 108, QStringLiteral("99.999.999/9999-99"), 142},
                            {false, 14, 1, client.address, 84},
                            {false, 14, 84, client.district, 120},
                            {false, 14, 120, QStringLiteral("99999999"), 142},
                            {false, 16, 1, client.city, 72},
                            {false, 16, 72, QString(20, u'9'), 101},
                            {true, 64, 3, carrierTexts(1).name, 101},
                        });
    EXPECT_EQ(PrintSession::usoInterno(Nota), "I");
}

INSTANTIATE_TEST_SUITE_P(Observations, SchemaLimitsTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WithLineBreaks" : "WithoutLineBreaks"; });

} // namespace
