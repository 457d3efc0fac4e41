#include "integration/Webhooks.API.Produtos.h"
#include "integration/row_json.h"
#include "integration/webhook_protocol.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

using namespace mavren::integration;
using Kind = RowColumn::Kind;

namespace {

QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// The product row as the material query gives it; the names keep the case the query gives.
Row produto(QVariant code, QVariant name, QVariant tipo, QVariant unidade, QVariant almoxarifado, QVariant familia,
            QVariant grupo)
{
    return {{"codigo_produto", Kind::Number, code},
            {"nome", Kind::Text, name},
            {"tipo", Kind::Text, tipo},
            {"codigo_unidade_medida", Kind::Text, unidade},
            {"codigo_almoxarifado", Kind::Number, almoxarifado},
            {"codigo_familia", Kind::Number, familia},
            {"codigo_grupo", Kind::Number, grupo}};
}

} // namespace

TEST(ProductDocument, MatchesTheGoldenDocumentWithNulls)
{
    const Row row = produto(1234.0, nullOf(QMetaType::QString), "M", QVariant(), 3.0, nullOf(QMetaType::Double),
                            QVariant());
    const std::string document = productDocument(RetornaOperacao("U"), "1234", rowToJson(row)).dump();
    mavren::test::expectGolden(QStringLiteral("integration/produto_com_nulos.json"),
                               QByteArray::fromStdString(document));
}

TEST(ProductDocument, MembersInDocumentOrderAndColumnOrder)
{
    const Row row = produto(7.0, "Sal grosso", "M", "KG", 1.0, 20.0, 5.0);
    const auto document = productDocument("insert", "7", rowToJson(row));
    std::vector<std::string> members;
    for (const auto& [key, value] : document.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"documento", "operacao", "id_integracao", "dados"}));
    std::vector<std::string> columns;
    for (const auto& [key, value] : document["dados"].items())
        columns.push_back(key);
    EXPECT_EQ(columns,
              (std::vector<std::string>{"codigo_produto", "nome", "tipo", "codigo_unidade_medida",
                                        "codigo_almoxarifado", "codigo_familia", "codigo_grupo"}));
    EXPECT_EQ(document.dump(),
              R"({"documento":"Produtos","operacao":"insert","id_integracao":7,"dados":{"codigo_produto":7,)"
              R"("nome":"Sal grosso","tipo":"M","codigo_unidade_medida":"KG","codigo_almoxarifado":1,)"
              R"("codigo_familia":20,"codigo_grupo":5}})");
}

TEST(RowJson, NamesAreLowerCasedAndTextKeepsItsAccents)
{
    const Row row{{"NOME", Kind::Text, QString::fromUtf8("Feijão Preto")}, {"Codigo_Grupo", Kind::Number, 12.0}};
    EXPECT_EQ(rowToJson(row).dump(), R"({"nome":"Feijão Preto","codigo_grupo":12})");
}

struct NumberCase {
    QVariant value;
    const char* json;
};

class RowJsonNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(RowJsonNumber, IsWrittenAsJson)
{
    const Row row{{"n", Kind::Number, GetParam().value}};
    EXPECT_EQ(rowToJson(row)["n"].dump(), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Values, RowJsonNumber,
                         testing::Values(NumberCase{1234.0, "1234"}, NumberCase{-5.0, "-5"}, NumberCase{0.0, "0"},
                                         NumberCase{QVariant(), "0"}, NumberCase{12.5, "12.5"},
                                         NumberCase{QString("123.00"), "123"}, NumberCase{qlonglong(99), "99"},
                                         NumberCase{QString("abc"), "0"},
                                         NumberCase{9007199254740992.0, "9007199254740992"}));

TEST(ProductDocument, IdIntegracaoIsTheCallersNumber)
{
    const auto data = nlohmann::ordered_json::object();
    EXPECT_EQ(productDocument("insert", "1234", data)["id_integracao"].dump(), "1234");
    EXPECT_EQ(productDocument("insert", "12.5", data)["id_integracao"].dump(), "12.5");
    // Not valid JSON as it stands: the value it reads as keeps the document valid.
    EXPECT_EQ(productDocument("insert", "01234", data)["id_integracao"].dump(), "1234");
    EXPECT_EQ(productDocument("insert", "abc", data)["id_integracao"].dump(), "0");
}

TEST(ProductDocument, MaterialCodeFromText)
{
    EXPECT_EQ(materialCode("1234"), 1234.0);
    EXPECT_EQ(materialCode(" 42 "), 42.0);
    EXPECT_EQ(materialCode(""), 0.0);
    EXPECT_EQ(materialCode("12a"), 0.0);
}
