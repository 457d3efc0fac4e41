// The print run's statements in the forms the layouts write: each variant has the lines the
// layouts give, and translates and runs on the schema with the demo invoices.
#include "platform/db/query.h"
#include "printing/invoice_queries.h"
#include "printing/print_run.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/print_session.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mavren::printing;

namespace {

// A PrintTest fixture with no members of its own; the last test runs its statements through it on
// the database.
class InvoiceQueriesTest : public mavren::test::PrintTest {};

// The tag on a line of its own before SELECT, inline after it, or absent.
TEST_F(InvoiceQueriesTest, TheMasterStatementPlacesItsTagAsTheLayoutWritesIt)
{
    // With the tag on its own line, it is element 0 and SELECT starts at element 1.
    const QStringList own = masterQuerySql({.tag = QStringLiteral("/*PRG#7783*/")});
    EXPECT_EQ(own.value(0), QStringLiteral("/*PRG#7783*/"));
    EXPECT_EQ(own.value(1), QStringLiteral("SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"));

    // An inline tag joins the SELECT line, so this statement is one line shorter than the one with
    // the tag on its own line.
    const QStringList inline_ = masterQuerySql({.tag = QStringLiteral("/*PRG #8153*/"), .tagAfterSelect = true});
    EXPECT_EQ(inline_.value(0), QStringLiteral("SELECT /*PRG #8153*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"));
    EXPECT_EQ(inline_.size(), own.size() - 1);

    // A null tag leaves no tag anywhere, so no line contains "PRG".
    const QStringList none = masterQuerySql({.tag = QString()});
    EXPECT_EQ(none.value(0), QStringLiteral("SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"));
    EXPECT_FALSE(none.join(u'\n').contains(QStringLiteral("PRG")));
}

TEST_F(InvoiceQueriesTest, TheVariantsChangeOnlyTheirOwnLines)
{
    const QStringList common = masterQuerySql();
    // Entry time inserts HORA_ENTRADA right after DATA_ENTRADA. The client counterpart swaps the
    // supplier table for CL and joins CL through its own code and entity. The result is exactly
    // one line over the default statement.
    const QStringList both = masterQuerySql({.tag = DefaultProgramTag, .entryTime = true, .clientCounterpart = true});
    const qsizetype entrada = both.indexOf(
        QStringLiteral("TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,"));
    ASSERT_GE(entrada, 0);
    EXPECT_EQ(both.value(entrada + 1), QStringLiteral("TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,"));
    EXPECT_TRUE(both.contains(QStringLiteral("MAVREN_FIN.CLIENTE CL,")));
    EXPECT_TRUE(both.contains(QStringLiteral("AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE")));
    EXPECT_TRUE(both.contains(QStringLiteral("AND CL.ID_ENTIDADE = E.ID_ENTIDADE")));
    EXPECT_FALSE(both.contains(QStringLiteral("MAVREN_MAT.FORNECEDOR F,")));
    EXPECT_EQ(both.size(), common.size() + 1);

    // The instalment tag always sits inline after SELECT; with no argument, no tag is written.
    EXPECT_EQ(instalmentQuerySql(QStringLiteral("/*PRG#7921*/")).value(0),
              QStringLiteral("SELECT /*PRG#7921*/ TITULO_PAGAR.NUMERO_TITULO,"));
    EXPECT_EQ(instalmentQuerySql().value(0), QStringLiteral("SELECT TITULO_PAGAR.NUMERO_TITULO,"));

    // The item count adds a windowed COUNT(1) OVER() right after the ICMS rate, so every item row
    // carries the total number of rows.
    const QStringList items = itemQuerySql({.tag = QStringLiteral("/*PRG #7955*/"), .itemCount = true});
    EXPECT_EQ(items.value(0), QStringLiteral("SELECT /*PRG #7955*/ I.QUANTIDADE_UND,"));
    const qsizetype rate = items.indexOf(QStringLiteral("       I.ICMS ALIQUOTA_ICMS,"));
    ASSERT_GE(rate, 0);
    EXPECT_EQ(items.value(rate + 1), QStringLiteral("       COUNT(1) OVER() QTD_ITENS"));
    // The classification code is inserted directly after the tax situation code.
    const QStringList classified = itemQuerySql({.tag = DefaultProgramTag, .classificationCode = true});
    EXPECT_EQ(classified.value(classified.indexOf(QStringLiteral("I.CODIGO_SITUACAO_TRIBUTARIA,")) + 1),
              QStringLiteral("C.CODIGO_CLASSIFICACAO,"));
    // Without a tag, the third line is the bare unit price column.
    const QStringList plain = itemQuerySql({.tag = QString(), .plainUnitPrice = true});
    EXPECT_EQ(plain.value(0), QStringLiteral("SELECT I.QUANTIDADE_UND,"));
    EXPECT_EQ(plain.value(2), QStringLiteral("I.VALOR_UNITARIO,"));
}

// One line: "SELECT <tag> ", items a comma and eight blanks apart, two blanks before FROM, WHERE.
TEST_F(InvoiceQueriesTest, TheContinuousFormsMasterStatementIsOneLine)
{
    // Every variant together, folded into one line. The exact separators checked below are what
    // the layout's text expects.
    const QStringList sql = masterQuerySql(
        {.tag = QStringLiteral("/*PRG #7955*/"), .entryTime = true, .clientCounterpart = true, .oneLine = true});
    ASSERT_EQ(sql.size(), 1);
    const QString& line = sql.front();
    EXPECT_TRUE(line.startsWith(QStringLiteral(
        "SELECT /*PRG #7955*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,        NOTA_ENTRADA.NOTA_ENTRADA,        ")))
        << line.left(120).toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(",        TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,        ")));
    EXPECT_TRUE(line.contains(QStringLiteral(",        /*FORNECEDOR*/ E.TIPO_ENTIDADE TIPO_PESSOA,")));
    // Two blanks come before FROM, and the tables are separated by a comma and one blank.
    EXPECT_TRUE(line.contains(QStringLiteral(" VALOR_IPI  FROM MAVREN_MAT.NOTA_ENTRADA, ")));
    EXPECT_TRUE(line.contains(QStringLiteral("MAVREN_FIN.CLIENTE CL, ")));
    EXPECT_TRUE(line.contains(QStringLiteral(" MAVREN_MAT.NATUREZA_OPERACAO  WHERE EMPRESA.CODIGO_EMPRESA = ")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")));
    EXPECT_FALSE(line.contains(u'\n'));
}

TEST_F(InvoiceQueriesTest, MarkingAndCompanyStatementsInTheirSpellings)
{
    // The default marking block carries the tag without a blank after PRG and has no padding.
    EXPECT_EQ(markingBlockSql(),
              (QStringList{QStringLiteral("BEGIN"), QStringLiteral("UPDATE /*PRG#7783*/ MAVREN_MAT.NOTA_ENTRADA"),
                           QStringLiteral("SET USO_INTERNO = 'I'"),
                           QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;"),
                           QStringLiteral("COMMIT;"), QStringLiteral("END;")}));
    // The aligned form indents each line differently and ends each line with a blank.
    EXPECT_EQ(markingBlockSql({.tag = QStringLiteral("/*PRG #7955*/"), .aligned = true}),
              (QStringList{QStringLiteral("BEGIN"), QStringLiteral(" UPDATE /*PRG #7955*/ MAVREN_MAT.NOTA_ENTRADA "),
                           QStringLiteral("    SET USO_INTERNO = 'I' "),
                           QStringLiteral("  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; "),
                           QStringLiteral(" COMMIT; "), QStringLiteral("END; ")}));
    EXPECT_EQ(markingBlockSql({.tag = QString()}).value(1), QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA"));
    // The company statement is lower case and binds :nota_entrada, not the
    // :SEQUENCIAL_NOTA_ENTRADA of the other statements.
    EXPECT_EQ(companyQuerySql({.tag = QStringLiteral("/*PRG #7955*/"), .aligned = true}),
              (QStringList{QStringLiteral(" SELECT /*PRG #7955*/ codigo_empresa"),
                           QStringLiteral("   FROM mavren_mat.nota_entrada"),
                           QStringLiteral("  WHERE sequencial_nota_entrada = :nota_entrada")}));
    EXPECT_EQ(companyQuerySql(),
              (QStringList{QStringLiteral("SELECT codigo_empresa"), QStringLiteral("FROM mavren_mat.nota_entrada"),
                           QStringLiteral("WHERE sequencial_nota_entrada = :nota_entrada")}));
}

// One row: the statement, the invoice it is bound to, the row count expected, and the columns that
// must exist.
struct RunCase {
    const char* name;
    QStringList sql;
    double nota;
    int rows;
    QStringList columns; // that the layouts read
};

// Every variant translates and runs: the rows and columns that the layouts read come back.
TEST_F(InvoiceQueriesTest, EveryVariantRunsOnTheSchema)
{
    const QString tag = QStringLiteral("/*PRG #7955*/");
    // The supplier master returns no row for client invoice 4201, and the client counterpart
    // returns none for supplier invoice 4001. The client's data comes back under the supplier
    // column names, such as RAZAO_SOCIAL_FORNECEDOR and CGC_FORNECEDOR.
    const std::vector<RunCase> cases{
        {"common master", masterQuerySql(), 4001, 1, {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")}},
        {"supplier master of a client invoice", masterQuerySql(), 4201, 0, {}},
        {"entry time",
         masterQuerySql({.tag = DefaultProgramTag, .entryTime = true}),
         4001,
         1,
         {QStringLiteral("HORA_ENTRADA")}},
        {"client counterpart",
         masterQuerySql({.tag = DefaultProgramTag, .clientCounterpart = true}),
         4201,
         1,
         {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("CGC_FORNECEDOR")}},
        {"client counterpart of a supplier invoice",
         masterQuerySql({.tag = DefaultProgramTag, .clientCounterpart = true}),
         4001,
         0,
         {}},
        {"tag after select",
         masterQuerySql({.tag = QStringLiteral("/*PRG #8153*/"), .tagAfterSelect = true}),
         4301,
         1,
         {QStringLiteral("NOTA_ENTRADA")}},
        {"untagged", masterQuerySql({.tag = QString()}), 4001, 1, {QStringLiteral("VALOR_IPI")}},
        {"one line, client, time",
         masterQuerySql({.tag = tag, .entryTime = true, .clientCounterpart = true, .oneLine = true}),
         4202,
         1,
         {QStringLiteral("HORA_ENTRADA"), QStringLiteral("UF_FORNECEDOR")}},
        {"tagged instalments",
         instalmentQuerySql(QStringLiteral("/*PRG#7921*/")),
         4001,
         3,
         {QStringLiteral("NUMERO_TITULO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR")}},
        {"item count", itemQuerySql({.tag = tag, .itemCount = true}), 4202, 33, {QStringLiteral("QTD_ITENS")}},
        {"classification code",
         itemQuerySql({.tag = DefaultProgramTag, .classificationCode = true}),
         4402,
         5,
         {QStringLiteral("CODIGO_CLASSIFICACAO")}},
        {"plain unit price",
         itemQuerySql({.tag = QString(), .plainUnitPrice = true}),
         4001,
         3,
         {QStringLiteral("VALOR_UNITARIO")}},
    };
    // Every query opened in the loop is given this object as its owner.
    QObject owner;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each statement is opened with its invoice's sequence bound.
        auto query = openInvoiceQuery(&owner, c.sql, c.nota);
        EXPECT_EQ(query->recordCount(), c.rows);
        for (const QString& column : c.columns)
            EXPECT_NE(query->findField(column), nullptr) << column.toStdString();
        // For the item-count variant, QTD_ITENS on the current row must equal the row count, for
        // example 33 for 4202.
        if (c.columns.contains(QStringLiteral("QTD_ITENS"))) {
            EXPECT_EQ(query->fieldByName(QStringLiteral("QTD_ITENS")).asInteger(), c.rows);
        }
    }
}

} // namespace
