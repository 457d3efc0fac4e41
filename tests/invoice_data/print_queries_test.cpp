// The print run's master, item and instalment statements, and the marking update, over the
// fixture invoices of invoice_fixture.h.

#include "tests/invoice_data/invoice_fixture.h"

#include "platform/db/oracle_sql/translator.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mavren::test {
namespace {

// Reads the fully loaded fixture invoice 9001. Dates are compared as the text the statement
// returns, not as date values.
TEST_F(InvoiceDataTest, MasterQueryReadsInvoiceSupplierCompanyCategoryCarrierAndTaxes)
{
    const Rows r = master(9001);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.number(0, "SEQUENCIAL_NOTA_ENTRADA"), 9001);
    EXPECT_EQ(r.number(0, "NOTA_ENTRADA"), 1201);
    EXPECT_EQ(r.number(0, "CODIGO_FORNECEDOR"), 9101);
    EXPECT_EQ(r.number(0, "CODIGO_EMPRESA"), 901);
    EXPECT_EQ(r.text(0, "ESPECIE"), "NF");
    EXPECT_EQ(r.text(0, "SERIE"), "1");
    EXPECT_EQ(r.text(0, "DATA_EMISSAO"), "10/01/2026");
    EXPECT_EQ(r.text(0, "DATA_ENTRADA"), "12/01/2026");
    // Money goes through EXPECT_DOUBLE_EQ because stod gives the nearest double of "2163.80";
    // whole figures such as 9001 are exact, so EXPECT_EQ suffices for them.
    EXPECT_DOUBLE_EQ(r.number(0, "TOTAL_PRODUTOS"), 2163.80);
    EXPECT_DOUBLE_EQ(r.number(0, "VALOR_TOTAL"), 2290.55);
    EXPECT_DOUBLE_EQ(r.number(0, "FRETE"), 120);
    EXPECT_EQ(r.text(0, "OBSERVACOES"), "Pedido 4512.\nEntrega parcial.");
    EXPECT_DOUBLE_EQ(r.number(0, "DESCONTO"), 10);
    EXPECT_DOUBLE_EQ(r.number(0, "DESPESAS_ACESSORIAS"), 5);
    // has_value is checked because text() would read Null and "" alike; an unprinted invoice
    // carries no mark.
    EXPECT_FALSE(r.at(0, "USO_INTERNO").has_value());

    // Counterpart: the supplier's entity; the code comes with the sign position of TO_CHAR.
    EXPECT_EQ(r.text(0, "TIPO_PESSOA"), "J");
    EXPECT_EQ(r.number(0, "ID_ENTIDADE"), 9001);
    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_FORNECEDOR"), " 00091501 - Embalagens Teste Ltda");
    EXPECT_EQ(r.text(0, "CGC_FORNECEDOR"), "12345678000195");
    EXPECT_EQ(r.text(0, "IE_FORNECEDOR"), "9012345678");
    EXPECT_EQ(r.text(0, "ENDERECO_FORNECEDOR"), "Rua Barão do Rio Branco 1200");
    EXPECT_EQ(r.text(0, "BAIRRO_FORNECEDOR"), "Centro");
    EXPECT_EQ(r.text(0, "CIDADE_FORNECEDOR"), "Toledo");
    EXPECT_EQ(r.text(0, "CEP_FORNECEDOR"), "85900901");
    EXPECT_EQ(r.text(0, "FONE_FORNECEDOR"), "(45) 3252-1100");
    EXPECT_EQ(r.text(0, "UF_FORNECEDOR"), "PR");
    EXPECT_EQ(r.number(0, "REGIME_ESPECIAL"), 0);

    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_EMPRESA"), "Empresa de Teste Um Ltda");
    EXPECT_EQ(r.text(0, "NOME_CATEGORIA"), "Aquisição de materiais de uso, consumo e"); // first 40
    EXPECT_EQ(r.number(0, "EH_FRETE"), 0);

    // The carrier's plate wins over the invoice's.
    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_TRANSPORTADORA"), "Transportes Andorinha Ltda");
    EXPECT_EQ(r.text(0, "CGC_TRANSPORTADORA"), "76543210000188");
    EXPECT_EQ(r.text(0, "IE_TRANSPORTADORA"), "9076543210");
    EXPECT_EQ(r.text(0, "ENDERECO_TRANSPORTADORA"), "Rodovia BR-467 2100");
    EXPECT_EQ(r.text(0, "BAIRRO_TRANSPORTADORA"), "Parque Industrial");
    EXPECT_EQ(r.text(0, "CIDADE_TRANSPORTADORA"), "Cascavel");
    EXPECT_EQ(r.text(0, "UF_TRANSPORTADORA"), "PR");
    EXPECT_EQ(r.text(0, "PLACA_CAMINHAO"), "AAB1C23");
    EXPECT_EQ(r.number(0, "TIPO_FRETE"), 2);
    EXPECT_DOUBLE_EQ(r.number(0, "QUANTIDADE_VOLUMES"), 362);
    EXPECT_EQ(r.text(0, "ESPECIE_VOLUMES"), "CAIXAS");
    EXPECT_DOUBLE_EQ(r.number(0, "PESO_BRUTO"), 1234.5);
    EXPECT_DOUBLE_EQ(r.number(0, "PESO_LIQUIDO"), 1200);

    // Figures of the server functions, from the items.
    EXPECT_EQ(r.number(0, "CODIGO_NATUREZA_OPERACAO"), 1102);
    EXPECT_EQ(r.text(0, "DESCRICAO_NATUREZA_OPERACAO"), "Compra para comercialização");
    EXPECT_DOUBLE_EQ(r.number(0, "BASE_CALCULO_ICMS"), 898.04);
    EXPECT_DOUBLE_EQ(r.number(0, "VALOR_ICMS"), 150.92);
    EXPECT_DOUBLE_EQ(r.number(0, "VALOR_IPI"), 11.75);
}

// Rows stores names lowercased, hence the lowercase list. Vector equality checks count and order
// together, so an added, dropped or moved column fails. Note that quantidade_volumes comes before
// placa_caminhao here, unlike the order the previous test reads them in.
TEST_F(InvoiceDataTest, MasterQueryColumnsComeInTheLayoutsOrder)
{
    const Rows r = master(9001);
    const std::vector<std::string> expected = {"sequencial_nota_entrada",
                                               "nota_entrada",
                                               "codigo_fornecedor",
                                               "codigo_empresa",
                                               "especie",
                                               "serie",
                                               "data_emissao",
                                               "data_entrada",
                                               "total_produtos",
                                               "valor_total",
                                               "frete",
                                               "observacoes",
                                               "desconto",
                                               "despesas_acessorias",
                                               "uso_interno",
                                               "tipo_pessoa",
                                               "id_entidade",
                                               "razao_social_fornecedor",
                                               "cgc_fornecedor",
                                               "ie_fornecedor",
                                               "endereco_fornecedor",
                                               "bairro_fornecedor",
                                               "cidade_fornecedor",
                                               "cep_fornecedor",
                                               "fone_fornecedor",
                                               "uf_fornecedor",
                                               "regime_especial",
                                               "razao_social_empresa",
                                               "nome_categoria",
                                               "eh_frete",
                                               "razao_social_transportadora",
                                               "cgc_transportadora",
                                               "ie_transportadora",
                                               "endereco_transportadora",
                                               "bairro_transportadora",
                                               "cidade_transportadora",
                                               "uf_transportadora",
                                               "quantidade_volumes",
                                               "placa_caminhao",
                                               "especie_volumes",
                                               "peso_bruto",
                                               "peso_liquido",
                                               "tipo_frete",
                                               "codigo_natureza_operacao",
                                               "descricao_natureza_operacao",
                                               "base_calculo_icms",
                                               "valor_icms",
                                               "valor_ipi"};
    EXPECT_EQ(r.columns, expected);
}

// Counterpart address and carrier, one case per fixture invoice.
TEST_F(InvoiceDataTest, MasterQueryTakesAddressFromRuralPropertyAndFallsBackForCarrierAndPlate)
{
    // One fixture invoice per case, with the address, registration, carrier name, freight type and
    // plate its master row must show.
    struct Case {
        double nota;
        const char* endereco;
        const char* bairro;
        const char* cidade;
        const char* uf;
        const char* cep;
        const char* ie;
        const char* transportadora;
        int tipoFrete;
        const char* placa;
    };
    // Across the cases, an invoice without a carrier reads "O Mesmo" as carrier name. When no
    // plate is found anywhere, the plate reads "DVS", as 9005 shows for a carrier without a plate.
    // 9006 falls back from the producer registration to "4.567.890-1".
    const std::vector<Case> cases = {
        // No carrier and no plate.
        {9002, "Rua Barão do Rio Branco 1200", "Centro", "Toledo", "PR", "85900901", "9012345678", "O Mesmo", 2, "DVS"},
        // No carrier: the invoice's own plate.
        {9003, "Rua Barão do Rio Branco 1200", "Centro", "Toledo", "PR", "85900901", "9012345678", "O Mesmo", 2,
         "MKT4F21"},
        // The company's own transport: freight type 1.
        {9004, "Rua Barão do Rio Branco 1200", "Centro", "Toledo", "PR", "85900901", "9012345678", "PROPRIO", 1,
         "BRA2E19"},
        // Property with a registered postal code: city and state from it; a carrier without a plate.
        {9005, "Sítio Santa Rita", "Linha Guaraní", "Marechal Cândido Rondon", "PR", "85960901", "PR-9988776655",
         "Expresso Oeste Cargas Ltda", 2, "DVS"},
        // Postal code not registered: the entity's city and state; no producer registration.
        {9006, "Fazenda Boa Esperança", "Arroio Grande", "Quatro Pontes", "PR", "85999901", "4.567.890-1", "O Mesmo", 2,
         "DVS"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels each failure with the invoice number. An ASSERT failing inside the
        // loop ends the whole test, so the later cases are not run.
        SCOPED_TRACE(c.nota);
        const Rows r = master(c.nota);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.text(0, "ENDERECO_FORNECEDOR"), c.endereco);
        EXPECT_EQ(r.text(0, "BAIRRO_FORNECEDOR"), c.bairro);
        EXPECT_EQ(r.text(0, "CIDADE_FORNECEDOR"), c.cidade);
        EXPECT_EQ(r.text(0, "UF_FORNECEDOR"), c.uf);
        EXPECT_EQ(r.text(0, "CEP_FORNECEDOR"), c.cep);
        EXPECT_EQ(r.text(0, "IE_FORNECEDOR"), c.ie);
        EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_TRANSPORTADORA"), c.transportadora);
        EXPECT_EQ(r.number(0, "TIPO_FRETE"), c.tipoFrete);
        EXPECT_EQ(r.text(0, "PLACA_CAMINHAO"), c.placa);
    }
}

// Without a carrier, the outer join finds no carrier row, so its columns come back Null rather
// than empty.
TEST_F(InvoiceDataTest, MasterQueryWithoutCarrierLeavesCarrierColumnsEmpty)
{
    const Rows r = master(9002);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r.at(0, "CGC_TRANSPORTADORA").has_value());
    EXPECT_FALSE(r.at(0, "IE_TRANSPORTADORA").has_value());
    EXPECT_FALSE(r.at(0, "CIDADE_TRANSPORTADORA").has_value());
    // Oracle's || makes the joined address a single blank; PostgreSQL's own operator makes it Null.
    const Value address = r.at(0, "ENDERECO_TRANSPORTADORA");
    // Either form is accepted, so the check passes under both the hand translation and a
    // translator rewrite.
    EXPECT_TRUE(!address || *address == " ");
}

// 9007, 9008 and 9009 each lack a category, company or supplier, which drops the row. 9010 has a
// client counterpart instead of a supplier. 123456 is not in the fixture at all.
TEST_F(InvoiceDataTest, MasterQueryYieldsNoRowWithoutCategoryCompanySupplierOrInvoice)
{
    for (double nota : {9007.0, 9008.0, 9009.0, 9010.0, 123456.0}) {
        SCOPED_TRACE(nota);
        EXPECT_EQ(master(nota).size(), 0);
    }
}

// The client form of the master statement, over invoice 9010.
TEST_F(InvoiceDataTest, ClientCounterpartMasterReadsTheClientsEntity)
{
    const Rows r = masterClient(9010);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_FORNECEDOR"), " 00094120 - Cliente Teste S/A");
    EXPECT_EQ(r.text(0, "CGC_FORNECEDOR"), "11222333000181");
    EXPECT_EQ(r.text(0, "CIDADE_FORNECEDOR"), "São Paulo");
    EXPECT_EQ(r.text(0, "UF_FORNECEDOR"), "SP");
    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_EMPRESA"), "Empresa de Teste Dois Ltda");
    // The client invoice has no supplier code, so the column is Null, not 0, which number() would
    // also return.
    EXPECT_FALSE(r.at(0, "CODIGO_FORNECEDOR").has_value());
    // The time of the statement, HH24:MI:SS.
    const std::string hora = r.text(0, "HORA_ENTRADA");
    // The value depends on the clock, so only its shape is checked: "14:05:09" has 8 characters,
    // with ':' at indexes 2 and 5.
    ASSERT_EQ(hora.size(), 8u);
    EXPECT_EQ(hora[2], ':');
    EXPECT_EQ(hora[5], ':');
    // Index 8 is the ninth column: the layout expects the time there.
    EXPECT_EQ(r.columns.at(8), "hora_entrada");

    // An invoice without a client has no row in this form.
    EXPECT_EQ(masterClient(9001).size(), 0);
}

// Item rows of invoice 9001, with their columns checked in order first.
TEST_F(InvoiceDataTest, ItemQueryOrdersByMaterialNameAndDescribesByItemText)
{
    const Rows r = items(9001);
    ASSERT_EQ(r.size(), 3);
    const std::vector<std::string> expectedColumns = {
        "quantidade_und",  "unidade_entrada", "valor_unitario", "valor_total",
        "codigo_material", "descricao",       "codigo_ncm",     "codigo_situacao_tributaria",
        "desconto",        "aliquota_icms"};
    EXPECT_EQ(r.columns, expectedColumns);

    // ARRUELA < BOBINA < CAIXA by material name, although the washer prints as "VEDACAO ...".
    EXPECT_EQ(r.number(0, "CODIGO_MATERIAL"), 9701);
    EXPECT_EQ(r.text(0, "DESCRICAO"), "VEDACAO ARRUELA");
    EXPECT_EQ(r.text(0, "CODIGO_NCM"), "48191000");
    // The row's figures agree: 100 × 0.35 = 35.00.
    EXPECT_DOUBLE_EQ(r.number(0, "QUANTIDADE_UND"), 100);
    EXPECT_DOUBLE_EQ(r.number(0, "VALOR_UNITARIO"), 0.35);
    EXPECT_DOUBLE_EQ(r.number(0, "VALOR_TOTAL"), 35.00);
    EXPECT_DOUBLE_EQ(r.number(0, "ALIQUOTA_ICMS"), 12);
    EXPECT_EQ(r.text(0, "CODIGO_SITUACAO_TRIBUTARIA"), "000");
    // number() reads Null as 0, so this passes for a Null discount as well as a zero one.
    EXPECT_EQ(r.number(0, "DESCONTO"), 0);

    EXPECT_EQ(r.number(1, "CODIGO_MATERIAL"), 9702);
    EXPECT_EQ(r.text(1, "DESCRICAO"), "BOBINA STRETCH 500MM");
    EXPECT_EQ(r.text(1, "UNIDADE_ENTRADA"), "UN");

    // A material without a fiscal class is still listed, with no NCM.
    EXPECT_EQ(r.number(2, "CODIGO_MATERIAL"), 9703);
    EXPECT_EQ(r.text(2, "DESCRICAO"), "CAIXA DE PAPELAO 60X40X30");
    EXPECT_FALSE(r.at(2, "CODIGO_NCM").has_value());
    // As with the discount, a Null rate also reads 0 here.
    EXPECT_DOUBLE_EQ(r.number(2, "ALIQUOTA_ICMS"), 0);

    // Invoice 9012 has no items, so it yields no rows rather than an error.
    EXPECT_EQ(items(9012).size(), 0);
}

// 9001 has two 'TIT' titles and one 'ADT'; only the 'TIT' ones come back, hence two rows.
TEST_F(InvoiceDataTest, InstalmentQueryReturnsOnlyTitlesOfSpeciesTitWithTextDates)
{
    const Rows r = instalments(9001);
    ASSERT_EQ(r.size(), 2);
    const std::vector<std::string> expectedColumns = {"numero_titulo", "data_vencimento", "valor"};
    EXPECT_EQ(r.columns, expectedColumns);
    std::vector<std::string> seen;
    for (int i = 0; i < r.size(); ++i)
        seen.push_back(r.text(i, "NUMERO_TITULO") + " " + r.text(i, "DATA_VENCIMENTO") + " " + r.text(i, "VALOR"));
    std::sort(seen.begin(), seen.end()); // the statement has no order of its own
    // The two values add up to the invoice's VALOR_TOTAL: 765.18 + 1525.37 = 2290.55.
    EXPECT_EQ(seen, (std::vector<std::string>{"T9001/1 09/02/2026 765.18", "T9001/2 11/03/2026 1525.37"}));

    // 9002 returns no instalment rows.
    EXPECT_EQ(instalments(9002).size(), 0);
}

// The update is taken from the translator's first statement and sent through query, since exec
// takes no parameters. The fixture's transaction rolls the mark back after the test.
TEST_F(InvoiceDataTest, MarkingStatementMarksOnlyThatInvoice)
{
    const std::string marking = mavren::sql::translate(invoice_sql::markingUpdateOracle).statements.at(0).text;
    db().query(marking, {bindNumber(9001)});
    // 9002 is read alongside 9001 to show that a neighbouring invoice stays unmarked. ORDER BY 1
    // puts 9001 at index 0.
    const Rows r = db().query("SELECT sequencial_nota_entrada, uso_interno FROM mavren_mat.nota_entrada "
                              "WHERE sequencial_nota_entrada IN (9001, 9002) ORDER BY 1");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.text(0, "USO_INTERNO"), "I");
    EXPECT_FALSE(r.at(1, "USO_INTERNO").has_value());
    // A printed invoice prints again: the master form does not look at the mark.
    EXPECT_EQ(master(9001).size(), 1);
}

// Once the statement translator rewrites "(+)", its text must give the rows of the hand
// translation the other tests check.
TEST_F(InvoiceDataTest, TranslatorAgreesWithHandTranslation)
{
    // A translation that still contains "(+)" would fail on PostgreSQL, so the test is skipped
    // until the translator rewrites outer joins.
    const std::string translated = mavren::sql::translate(invoice_sql::masterOracle).statements.at(0).text;
    if (translated.find("(+)") != std::string::npos)
        GTEST_SKIP() << "the statement translator does not rewrite outer joins yet";
    // 9001, 9005 and 9006 exercise the carrier and address joins; 9007 checks that both texts
    // agree on giving no row.
    for (double nota : {9001.0, 9005.0, 9006.0, 9007.0}) {
        SCOPED_TRACE(nota);
        const Rows byTranslator = db().query(translated, {bindNumber(nota)});
        const Rows byHand = db().query(invoice_sql::masterPostgres, {bindNumber(nota)});
        EXPECT_EQ(byTranslator.columns, byHand.columns);
        // The cells are compared as optionals, so a Null in one and "" in the other counts as a
        // difference.
        EXPECT_EQ(byTranslator.data, byHand.data);
    }
    // Only the data of the items is compared, not the column names.
    const std::string items = mavren::sql::translate(invoice_sql::itemsOracle).statements.at(0).text;
    EXPECT_EQ(db().query(items, {bindNumber(9001)}).data,
              db().query(invoice_sql::itemsPostgres, {bindNumber(9001)}).data);
}

} // namespace
} // namespace mavren::test

namespace mavren::test {
namespace {

// The host's session works as the installation's login with mavren_user enabled, not as the
// superuser the fixtures use: the print statements, the numbering lock and the marking must be
// allowed to it.
TEST(InvoiceDataRights, ApplicationRoleRunsThePrintStatements)
{
    // Connects with the installation's login conninfo rather than the fixture's session, then
    // enables MAVREN_USER with the password taken from the test settings.
    PgSession app(TestDatabase::loginConninfo());
    app.query("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    // LOCK TABLE works only inside a transaction block, and SET LOCAL lasts only until its end.
    // Opening the transaction first gives both their effect, and the final ROLLBACK undoes the
    // marking and releases the lock.
    app.script("BEGIN");
    app.script("SET LOCAL search_path = oracle, pg_catalog, public");
    // With sequence "1" each statement is expected to return no row. What counts is that it runs:
    // a refused right raises PgError, which fails the test.
    EXPECT_EQ(app.query(runnable(invoice_sql::masterOracle, invoice_sql::masterPostgres), {"1"}).size(), 0);
    EXPECT_EQ(app.query(runnable(invoice_sql::masterClientOracle, invoice_sql::masterClientPostgres), {"1"}).size(), 0);
    EXPECT_EQ(app.query(runnable(invoice_sql::itemsOracle, invoice_sql::itemsPostgres), {"1"}).size(), 0);
    EXPECT_EQ(app.query(mavren::sql::translate(invoice_sql::instalmentsOracle).statements.at(0).text, {"1"}).size(), 0);
    // Only the right to run the update is checked here; its result is not read.
    app.query(mavren::sql::translate(invoice_sql::markingUpdateOracle).statements.at(0).text, {"1"});
    // Taking the numbering table's lock in exclusive mode checks that the role may lock it; the
    // lock is held until the rollback.
    app.script("LOCK TABLE mavren_mat.nota_saida_sequencia IN EXCLUSIVE MODE");
    app.script("ROLLBACK");
}

} // namespace
} // namespace mavren::test
