// mavren.pkg_erro__mensagem_erro: the user's text for the server's own error texts.
#include "tests/support/pg_session.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;

// One failing statement run as superuser, together with the text the mapping must give for the
// server's error on it. `name` becomes the test's suffix, so it may hold only letters, digits and
// underscores.
struct ServerErrorCase {
    const char* name;
    const char* failingStatement;
    const char* userText;
};

class ErrorText : public ::testing::TestWithParam<ServerErrorCase> {
protected:
    // Company 21 and a user link to it are what the "unique" case collides with and what the
    // "child_rows" case is blocked by. That delete fails, so the row stays for later cases and
    // later runs, and ON CONFLICT keeps reruns from failing here.
    static void SetUpTestSuite()
    {
        PgSession admin = PgSession::superuser();
        admin.rows("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (21, 'Usada') "
                   "ON CONFLICT DO NOTHING");
        admin.rows("INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES ('alguem', 21) "
                   "ON CONFLICT DO NOTHING");
    }
};

// The error text goes to the routine exactly as the client library hands it over.
TEST_P(ErrorText, MapsTheServersMessageToTheUsersText)
{
    const ServerErrorCase& c = GetParam();
    PgSession admin = PgSession::superuser();
    // The statement runs as superuser so that it fails on the constraint or column rule itself
    // rather than on a permission check.
    const PgSession::Error failure = admin.error(c.failingStatement);
    ASSERT_FALSE(failure.message.empty());
    // The mapping is called from the application's session, the one the ERP itself uses.
    PgSession s = PgSession::application();
    EXPECT_EQ(s.value("SELECT mavren.pkg_erro__mensagem_erro($1)", {failure.message}), Value(c.userText))
        << "server said: " << failure.message;
}

// Six of the seven cases quote a constraint or column name from the server's message. The
// "too_long" value is one character over the 100 that the expected text names.
INSTANTIATE_TEST_SUITE_P(
    ServerErrors, ErrorText,
    ::testing::Values(
        ServerErrorCase{"unique", "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (21, 'x')",
                        "Registro já cadastrado: já existe um registro com estes dados (restrição empresa_pkey)."},
        ServerErrorCase{"missing_parent",
                        "INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES ('x', 98765)",
                        "O valor informado não existe no cadastro relacionado "
                        "(restrição usuario_empresa_codigo_empresa_fkey)."},
        ServerErrorCase{"child_rows", "DELETE FROM mavren_fis.empresa WHERE codigo_empresa = 21",
                        "O registro não pode ser excluído ou alterado: há registros que dependem dele em "
                        "usuario_empresa."},
        ServerErrorCase{"not_null", "INSERT INTO mavren_fis.empresa (codigo_empresa) VALUES (77)",
                        "O campo razao_social é de preenchimento obrigatório."},
        ServerErrorCase{"too_long",
                        "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (78, repeat('x', 101))",
                        "O texto informado é maior que o tamanho máximo do campo (100 caracteres)."},
        ServerErrorCase{"check", "INSERT INTO mavren.config_mavren (id_config_mavren) VALUES (2)",
                        "O valor informado não é permitido (restrição config_mavren_id_config_mavren_check)."},
        ServerErrorCase{"numeric_overflow",
                        "INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (1, 'x', 12)",
                        "O número informado é maior que o permitido para o campo."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The server's message in its Portuguese form, with the ERRO and DETALHE prefixes, must give the
// same text as the English-shaped ones. The constraint name is taken from between the quotes.
TEST(ErrorTextOther, KnowsThePortugueseShapeOfTheServersMessage)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.value("SELECT mavren.pkg_erro__mensagem_erro($1)",
                      {"ERRO:  duplicar valor da chave viola a restrição de unicidade \"material_pk\"\n"
                       "DETALHE:  Chave (codigo_material)=(10) já existe.\n"}),
              Value("Registro já cadastrado: já existe um registro com estes dados (restrição material_pk)."));
}

// Texts the routine does not know come back unchanged, including an empty string and one with
// surrounding blanks, a trailing newline and a placeholder. A Null comes back as Null.
TEST(ErrorTextOther, ReturnsAnUnknownTextUnchanged)
{
    PgSession s = PgSession::application();
    for (const char* text : {"ORA-20001: Material bloqueado para movimentação", "", "  texto qualquer %1 \n"})
        EXPECT_EQ(s.value("SELECT mavren.pkg_erro__mensagem_erro($1)", {text}), Value(text));
    EXPECT_EQ(s.value("SELECT mavren.pkg_erro__mensagem_erro($1)", {std::nullopt}), std::nullopt);
}

} // namespace
} // namespace mavren::test
