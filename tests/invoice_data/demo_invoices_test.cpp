// The demo invoices are what their comments say: loaded over the bare schema, each one gives
// the master rows, item count and observation length its layouts' cases need.

#include "tests/invoice_data/invoice_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mavren::test {
namespace {

// Replaces the base fixture's rows with the demo script. The script runs inside the transaction
// that InvoiceDataTest::SetUp opens, so TearDown's rollback removes the demo rows as well.
class DemoInvoicesTest : public InvoiceDataTest {
protected:
    void loadData() override
    {
        // MAVREN_SOURCE_DIR gives the source tree. If the file is missing, ASSERT_TRUE returns
        // from loadData, so the failure shows here instead of as empty query results later.
        std::ifstream in(std::string(MAVREN_SOURCE_DIR) + "/db/demo/40_invoices.sql");
        ASSERT_TRUE(in) << "db/demo/40_invoices.sql not found";
        std::stringstream sql;
        // Reads the whole file so that script() receives every statement in one call.
        sql << in.rdbuf();
        db().script(sql.str());
    }
};

// "2.668,12" for 2668.12: the pattern "###,###,##0.00" with the decimal comma.
std::string money(double value)
{
    // Converts to whole cents, rounding half up for non-negative values. For 2668.12: 266812.0 +
    // 0.5 is truncated to 266812.
    const long long cents = static_cast<long long>(value * 100 + 0.5);
    std::string whole = std::to_string(cents / 100);
    // Inserts a dot every three digits, counting from the right. Walking right to left leaves the
    // positions still to visit unchanged. For "2668", i = 1 gives "2.668"; for "1234567", i = 4
    // and then i = 1 give "1.234.567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<size_t>(i), ".");
    const long long c = cents % 100;
    // Pads the cents to two digits, so 5 cents gives ",05".
    return whole + "," + (c < 10 ? "0" : "") + std::to_string(c);
}

TEST_F(DemoInvoicesTest, EachDemoInvoiceHasTheRowsItsCommentNames)
{
    // The expected shape of one demo invoice: whether each master form returns a row, its item
    // count, and the length of its observations.
    struct Demo {
        double nota;
        bool supplierRow; // common master form
        bool clientRow;   // client-counterpart form
        int items;
        int observations; // characters of OBSERVACOES, -1 for none
    };
    const std::vector<Demo> demos = {
        {4001, true, false, 3, 39},   {4002, true, false, 13, -1},  {4003, true, false, 14, -1},
        {4004, true, false, 10, 170}, {4005, true, false, 11, 240}, {4006, true, false, 2, -1},
        {4008, true, false, 5, -1},   {4009, true, false, 3, -1},   {4010, false, false, 2, -1},
        {4011, false, false, 2, -1},  {4012, false, false, 2, -1},  {4013, true, false, 2, 35},
        {4101, true, true, 20, -1},   {4102, true, true, 20, -1},   {4103, true, true, 21, -1},
        {4104, true, true, 18, 300},  {4105, true, true, 18, 150},  {4201, false, true, 32, -1},
        {4202, false, true, 33, -1},  {4203, false, true, 63, -1},  {4204, false, true, 30, 300},
        {4205, false, true, 25, -1},  {4206, false, true, 26, -1},  {4207, false, true, 24, 260},
        {4208, false, true, 3, 130},  {4301, true, false, 10, 56},  {4303, true, false, 14, -1},
        {4401, true, false, 19, 100}, {4403, true, false, 20, -1},  {4404, true, false, 18, 300},
        {4405, true, false, 17, 300}, {4406, true, false, 0, 140},  {4407, true, false, 19, 140},
        {4501, true, false, 5, 200},  {4601, false, true, 11, 44},  {4602, false, true, 12, -1},
        {4605, false, true, 20, -1},  {4606, false, true, 21, -1},  {4701, false, true, 21, 200},
        {4704, false, true, 37, -1},  {4707, false, true, 3, 51},
    };
    for (const Demo& d : demos) {
        SCOPED_TRACE(d.nota);
        // The master forms join the invoice's supplier or client with inner joins, so an invoice
        // without that counterpart gives no row in that form.
        EXPECT_EQ(master(d.nota).size(), d.supplierRow ? 1 : 0);
        EXPECT_EQ(masterClient(d.nota).size(), d.clientRow ? 1 : 0);
        EXPECT_EQ(items(d.nota).size(), d.items);
        // length() of a null OBSERVACOES is null, and the check at 483 maps that to -1 before
        // comparing.
        const Rows obs = db().query(
            "SELECT length(observacoes) n FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = $1",
            {bindNumber(d.nota)});
        ASSERT_EQ(obs.size(), 1);
        EXPECT_EQ(obs.at(0, "n").has_value() ? static_cast<int>(obs.number(0, "n")) : -1, d.observations);
    }
}

// These expectations follow the master select's rules. A missing carrier name becomes "O Mesmo".
// The plate is taken from the carrier, then from the invoice, and is "DVS" when neither has one.
// The freight type is 1 only for the carrier named "PROPRIO" and 2 otherwise.
TEST_F(DemoInvoicesTest, DemoCarrierCasesGiveTheirFreightTypeAndPlate)
{
    struct Case {
        double nota;
        const char* transportadora;
        int tipoFrete;
        const char* placa;
    };
    for (const Case& c : std::vector<Case>{{4001, "Transportes Rodoviários Andorinha Ltda", 2, "AAB1C23"},
                                           {4006, "O Mesmo", 2, "DVS"},
                                           {4007, "O Mesmo", 2, "MKT4F21"},
                                           {4008, "PROPRIO", 1, "BRA2E19"},
                                           {4015, "Expresso Oeste Cargas Ltda", 2, "QWE7R88"}}) {
        SCOPED_TRACE(c.nota);
        const Rows r = master(c.nota);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_TRANSPORTADORA"), c.transportadora);
        EXPECT_EQ(r.number(0, "TIPO_FRETE"), c.tipoFrete);
        EXPECT_EQ(r.text(0, "PLACA_CAMINHAO"), c.placa);
    }
}

// Lintavo places "number  due  value" entries from column 1, nine blanks apart, and wraps an
// entry that would end past column 146: 4008's five 30-character entries fill columns 1, 40, 79
// and go on at column 1 of the next line.
TEST_F(DemoInvoicesTest, Invoice4008HasFiveInstalmentEntriesOfThirtyCharacters)
{
    // Only the 'TIT' species counts, so advances attached to the invoice are not among the five
    // entries.
    const Rows r = instalments(4008);
    ASSERT_EQ(r.size(), 5);
    for (int i = 0; i < r.size(); ++i) {
        // Each entry is built as the layout places it: number, two blanks, due date, two blanks,
        // and the value in "###,###,##0.00" form.
        const std::string entry = r.text(i, "NUMERO_TITULO") + "  " + r.text(i, "DATA_VENCIMENTO") + "  "
            + money(r.number(i, "VALOR"));
        SCOPED_TRACE(entry);
        EXPECT_EQ(entry.size(), 30u);
    }
}

TEST_F(DemoInvoicesTest, ZeroValueInvoiceHasZeroItemsAndTotals)
{
    const Rows it = items(4009);
    ASSERT_EQ(it.size(), 3);
    for (int i = 0; i < it.size(); ++i)
        EXPECT_DOUBLE_EQ(it.number(i, "VALOR_TOTAL"), 0);
    const Rows m = master(4009);
    ASSERT_EQ(m.size(), 1);
    // Every total and weight in the master row must be zero, in addition to every item total.
    for (const char* column : {"TOTAL_PRODUTOS", "VALOR_TOTAL", "FRETE", "BASE_CALCULO_ICMS", "VALOR_ICMS", "VALOR_IPI",
                               "PESO_BRUTO", "PESO_LIQUIDO"})
        EXPECT_DOUBLE_EQ(m.number(0, column), 0) << column;
}

TEST_F(DemoInvoicesTest, SelfNumberingCompaniesHaveTheirCounters)
{
    // The LEFT JOIN keeps company 9 in the result even though it has no counter row; its sequence
    // then comes back null.
    const Rows r = db().query("SELECT e.codigo_empresa, s.sequencia_nota FROM mavren_fis.empresa e "
                              "LEFT JOIN mavren_mat.nota_saida_sequencia s ON s.codigo_empresa = e.codigo_empresa "
                              "WHERE e.codigo_empresa IN (6, 7, 9) ORDER BY 1");
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.number(0, "sequencia_nota"), 999999);
    EXPECT_EQ(r.number(1, "sequencia_nota"), 1234567);
    EXPECT_FALSE(r.at(2, "sequencia_nota").has_value());
    // Their invoices wait for a number.
    const Rows pending = db().query(
        "SELECT count(*) n FROM mavren_mat.nota_entrada WHERE codigo_empresa IN (6, 7) AND uso_interno IS NULL "
        "AND sequencial_nota_entrada BETWEEN 4700 AND 4799 "
        "AND nota_entrada IS NULL");
    // Counts the self-numbering companies' invoices in the 4700 range that have no number and no
    // internal-use mark.
    EXPECT_EQ(pending.number(0, "n"), 7);
}

// The other layouts' own statements (as those layouts write them, outer joins and the derived
// table's alias rewritten by hand) find their tables and columns, and the demo rows they need.

// Holdrave: the rural property; missing district, city and state come back as "null".
TEST_F(DemoInvoicesTest, HoldraveFindsTheRuralPropertyWithNullTexts)
{
    // The Oracle-style nvl and DECODE resolve through the oracle schema, which SetUp places first
    // on the search path. DECODE takes INSCRICAO_PRODUTOR only when INSCRICAO_ESTADUAL is null.
    const Rows r = db().query(
        "select /*PRG# 1688*/ endereco, nvl(bairro,'null') bairro, "
        "DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, CNPJ, "
        "nvl(cidade, 'null') cidade, cep, nvl(uf, 'null') uf, id_propriedade_rural "
        "from mavren_coop.propriedade_rural where id_propriedade_rural = $1",
        {"3"});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "bairro"), "null");
    EXPECT_EQ(r.text(0, "cidade"), "null");
    EXPECT_EQ(r.text(0, "uf"), "null");
    // The unquoted alias is folded to lower case, so the column is read as "inscricao_produtor".
    EXPECT_EQ(r.text(0, "inscricao_produtor"), "285123456");
}

// HoldraveNovo items: the state join adds no rows; IPI columns; null ICMS rates on 4701.
TEST_F(DemoInvoicesTest, HoldraveNovoItemsWithIpiAndNullIcmsRates)
{
    const Rows r = db().query(
        "SELECT /*PRG# 1688*/ I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.VALOR_UNITARIO_ITEM VALOR_UNITARIO, "
        "I.VALOR_TOTAL, "
        "M.CODIGO_MATERIAL, M.NOME, C.CODIGO_NCM, I.CODIGO_SITUACAO_TRIBUTARIA, 0 DESCONTO, I.ICMS ALIQUOTA_ICMS, "
        "I.IPI ALIQUOTA_IPI, I.VALOR_IPI FROM MAVREN_MAT.ITEM_ENTRADA I "
        "JOIN MAVREN_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
        "LEFT JOIN MAVREN_MAT.ESTADO ES ON ES.UF = $2 "
        "LEFT JOIN MAVREN_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL "
        "WHERE I.SEQUENCIAL_NOTA_ENTRADA = $1 ORDER BY M.NOME",
        {"4701", "SP"});
    // 21 rows match the item count that the demo table lists for 4701.
    ASSERT_EQ(r.size(), 21);
    // Rows are ordered by material name, so this checks the item whose material sorts first.
    EXPECT_FALSE(r.at(0, "ALIQUOTA_ICMS").has_value());
    EXPECT_DOUBLE_EQ(r.number(0, "ALIQUOTA_IPI"), 10);
}

// Holdrave and Sapdorin master: the client by the host form's code, the invoice's carrier or
// the form's one; 4707 has none of its own.
TEST_F(DemoInvoicesTest, SelfNumberedMasterTakesTheClientAndTheCarrier)
{
    // The CROSS JOIN with the OR condition picks the invoice's own carrier. When the invoice has
    // none, it picks the carrier whose sequence is $3.
    const std::string selfNumbered =
        "SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA.SITUACAO, NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO, "
        "CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA, CLIENTE.CGC CGC_CLIENTE, CLIENTE.FAX, "
        "CLIENTE.TIPO_PESSOA, DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE, "
        "TRANSPORTADORA.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, "
        "TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP, "
        "MAVREN_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS, "
        "NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO "
        "FROM MAVREN_MAT.NOTA_ENTRADA CROSS JOIN MAVREN_FIN.CLIENTE CROSS JOIN MAVREN_VEN.TRANSPORTADORA "
        "LEFT JOIN MAVREN_MAT.NATUREZA_OPERACAO ON NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO = "
        "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) "
        "WHERE CLIENTE.CODIGO_CLIENTE = $2 AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = $1 "
        "AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR "
        "( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = $3) ) )";
    const Rows r = db().query(selfNumbered, {"4707", "202", "3"});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "RAZAO_SOCIAL_TRANSPORTADORA"), "Expresso Oeste Cargas Ltda");
    // With $3 null, the equality with the carrier's sequence is never true. Invoice 4707 has no
    // carrier of its own, so no row matches.
    EXPECT_EQ(db().query(selfNumbered, {"4707", "202", Value{}}).size(), 0);
    // DECODE gives an empty CEP when the client's UF is 'EX'. The test expects empty text for
    // client 203 on 4604, which has a carrier of its own because $3 is null.
    EXPECT_EQ(db().query(selfNumbered, {"4604", "203", Value{}}).text(0, "CEP_CLIENTE"), "");
}

// The numbering: counter, invoice with the chosen property, stock ledger of its items.
TEST_F(DemoInvoicesTest, SelfNumberingWritesTheCounterTheInvoiceAndTheStockLedger)
{
    // The lock lasts until TearDown's rollback, so the counter cannot change between the read of
    // its maximum and the updates that follow.
    db().script("LOCK TABLE mavren_mat.nota_saida_sequencia IN EXCLUSIVE MODE");
    Rows r = db().query(
        "Select /*PRG# 1688*/ Max(sequencia_nota) + 1 proxima_nota from mavren_mat.nota_saida_sequencia "
        "where codigo_empresa = $1",
        {"6"});
    // The counter for company 6 holds 999999, so the next number is 1000000.
    EXPECT_EQ(r.number(0, "proxima_nota"), 1000000);
    db().query("UPDATE /*PRG# 1688*/ MAVREN_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = $1 WHERE CODIGO_EMPRESA = $2",
               {"1000001", "6"});
    db().query("UPDATE MAVREN_MAT.NOTA_ENTRADA SET USO_INTERNO = 'I', NOTA_ENTRADA = $1, ID_PROPRIEDADE_RURAL = 3 "
               "WHERE SEQUENCIAL_NOTA_ENTRADA = $2",
               {"1000001", "4701"});
    // The ledger rows are picked through the materials of the invoice's items. The count at 634
    // therefore depends on how many ledger rows those materials have.
    db().query("UPDATE MAVREN_MAT.CONTA_CORRENTE_ESTOQUE SET DOCUMENTO = $1 WHERE SEQUENCIAL_MATERIAL IN "
               "( SELECT SEQUENCIAL_MATERIAL FROM MAVREN_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = $2)",
               {"1000001", "4701"});
    r = db().query("SELECT count(*) n FROM mavren_mat.conta_corrente_estoque WHERE documento = 1000001");
    EXPECT_EQ(r.number(0, "n"), 21);
}

// Quenrol: goods through the sales product's fiscal class, services, and the ISS credited.
TEST_F(DemoInvoicesTest, QuenrolGoodsTakeTheProductsFiscalClassAndTheIssIsCredited)
{
    // The fiscal class comes through the sales product, not through the material. Only goods ('P'
    // and 'M') are kept, so service items are left out.
    Rows r = db().query(
        "SELECT M.TIPO_MATERIAL, C.CODIGO_CLASSIFICACAO FROM MAVREN_MAT.ITEM_ENTRADA I "
        "JOIN MAVREN_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
        "LEFT JOIN MAVREN_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
        "LEFT JOIN MAVREN_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL "
        "WHERE I.SEQUENCIAL_NOTA_ENTRADA = $1 AND M.TIPO_MATERIAL IN ('P','M') ORDER BY M.NOME",
        {"4304"});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "CODIGO_CLASSIFICACAO"), "3923"); // the product's class, not the material's 4819
    // NVL counts a null credited amount as zero in the sum of the type-11 taxes.
    r = db().query("SELECT SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS FROM MAVREN_MAT.TRIBUTACAO_ENTRADA T "
                   "WHERE T.CODIGO_TIPO_IMPOSTO = 11 AND T.SEQUENCIAL_NOTA_ENTRADA = $1",
                   {"4303"});
    EXPECT_GT(r.number(0, "VALOR_ISS"), 0);
}

// Merlune and OsquineCP: the sales parameters of a company; company 7 has none.
TEST_F(DemoInvoicesTest, MerluneAndOsquineReadTheCompanysSalesParameters)
{
    // Company 1 has exactly one parameters row, and company 7 none, as the query at 662 checks.
    const Rows r = db().query("SELECT * FROM MAVREN_VEN.PARAMETROS WHERE CODIGO_EMPRESA = $1", {"1"});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.number(0, "IMPRIME_TIPO_NOTA"), 2);
    EXPECT_EQ(r.number(0, "CONTROLA_NUMERACAO_NOTA"), 0);
    EXPECT_EQ(db().query("SELECT * FROM MAVREN_VEN.PARAMETROS WHERE CODIGO_EMPRESA = $1", {"7"}).size(), 0);
}

} // namespace
} // namespace mavren::test
