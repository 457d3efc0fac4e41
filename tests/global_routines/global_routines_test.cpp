// The global routines against the cluster, in the host's session as the library reaches it:
// the data module's database bound to a prepared session of the installation's login.
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Global_Routines.h"
#include "tests/support/db_session.h"

#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using mavren::test::DbSession;

namespace {

// Tests run in a host session whose connection the data module's Database1 adopts. The rows and
// objects they read are seeded once per test program.
class GlobalRoutines : public ::testing::Test {
protected:
    // Seeds the data through a superuser session and commits it. Nothing here deletes it again, so
    // every test and every suite of this program shares it.
    static void SetUpTestSuite()
    {
        // Rows and objects of these tests, committed once in the program's own database
        // (each suite of cases calls this again).
        static bool done = false;
        // The static flag keeps the seeding to one run per process, although each derived
        // parameterised suite calls SetUpTestSuite again. Without it, the second run's CREATE
        // statements would fail on existing objects.
        if (done)
            return;
        done = true;
        auto admin = DbSession::superuser();
        // Company 1 gets a logo below, company 2 keeps a Null logo and company 3 holds bytes that
        // are no picture. The layouts cover active, inactive and Null flags, and the second API
        // has no URL, for the inactive case.
        admin->run(QStringLiteral(
            "BEGIN "
            "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (1, 'Frigorífico Teste "
            "Ltda', NULL); "
            "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (2, 'Filial sem Logo', "
            "NULL); "
            "INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (3, 'Logo Ilegível', "
            "'\\x00010203'); "
            "INSERT INTO mavren.config_mavren (ativa_cad_produto_suprimento, faixa_numerica_ativar) VALUES (1, NULL); "
            "INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (1, 'Ativo', 1); "
            "INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (2, 'Inativo', 0); "
            "INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (3, 'Sem valor', NULL); "
            "INSERT INTO mavren_mat.integracao_api (id_integracao_api, nome, url) VALUES (1, 'ZelmarWebhooks', "
            "'http://127.0.0.1:1'); "
            "INSERT INTO mavren_mat.integracao_api (id_integracao_api, nome, url) VALUES (2, 'OutraApi', NULL); "
            "INSERT INTO mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso) VALUES "
            "(1, 1, 'Produtos'); "
            "INSERT INTO mavren_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso) VALUES "
            "(2, 2, 'Familia'); "
            "END;"));
        // A small PNG, bound as bytea hex text made of a \x prefix and the hex of the bytes. The
        // logo test expects it to load as 16 by 16.
        const QByteArray png = QByteArray::fromBase64(
            QByteArrayLiteral("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAJElEQVR42mOQt5oMRx+"
                              "2CMARLnGGQaiBGEXI4oNRw2g8DAoNANcuUBDVV0KdAAAAAElFTkSuQmCC"));
        admin->run(QStringLiteral("UPDATE mavren_fis.empresa SET logotipo = :png WHERE codigo_empresa = 1"),
                   {{QStringLiteral("png"), QString::fromLatin1("\\x" + png.toHex())}});
        // The join of the family and line tables that a caller passes, on tables of this test.
        admin->run(QStringLiteral("CREATE TABLE mavren_mat.t_familia (codigo_familia numeric PRIMARY KEY, "
                                  "sequencial_linha numeric, tipo_produto varchar(10), descricao varchar(50))"));
        admin->run(QStringLiteral("CREATE TABLE mavren_ven.t_linha (sequencial_linha numeric PRIMARY KEY, codigo_linha "
                                  "numeric, descricao varchar(50))"));
        admin->run(QStringLiteral("CREATE TABLE mavren_mat.t_motivo (id_motivo numeric PRIMARY KEY, descricao "
                                  "varchar(50), ativo numeric, tipo varchar(1))"));
        // The tests only compare successive values of this sequence, never its start.
        admin->run(QStringLiteral("CREATE SEQUENCE mavren_mat.t_sq_teste START WITH 41"));
        // Family 8 has a Null type and description, for the Null cases. Motive 2 has type D, so
        // the condition on type B excludes it.
        admin->run(QStringLiteral("BEGIN "
                                  "INSERT INTO mavren_ven.t_linha VALUES (10, 500, 'Linha Bovina'); "
                                  "INSERT INTO mavren_mat.t_familia VALUES (7, 10, 'MP', 'Embalagens'); "
                                  "INSERT INTO mavren_mat.t_familia VALUES (8, 10, NULL, NULL); "
                                  "INSERT INTO mavren_mat.t_motivo VALUES (1, 'Avaria', 1, 'B'); "
                                  "INSERT INTO mavren_mat.t_motivo VALUES (2, 'Retorno', 1, 'D'); "
                                  "END;"));
        // Granted to the application role, so look-ups and statements of the host sessions can
        // reach these tables and the sequence.
        admin->run(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON mavren_mat.t_familia, mavren_ven.t_linha, "
                                  "mavren_mat.t_motivo TO mavren_user"));
        admin->run(QStringLiteral("GRANT USAGE ON SEQUENCE mavren_mat.t_sq_teste TO mavren_user"));
        // A view whose column writes (it counts its reads), and a routine under a package's
        // name that does the same: what a look-up must never be able to run.
        admin->run(QStringLiteral("CREATE TABLE mavren_mat.t_contador (n numeric)"));
        admin->run(QStringLiteral("INSERT INTO mavren_mat.t_contador VALUES (0)"));
        // Each call adds one to the counter and returns it. The tests read the counter back as 0
        // to prove that no refused or read-only look-up ran it.
        admin->run(QStringLiteral("CREATE FUNCTION mavren_mat.t_conta() RETURNS numeric LANGUAGE sql VOLATILE AS "
                                  "'UPDATE mavren_mat.t_contador SET n = n + 1 RETURNING n'"));
        admin->run(QStringLiteral("CREATE VIEW mavren_mat.t_familia_contada AS "
                                  "SELECT codigo_familia, mavren_mat.t_conta() AS vezes FROM mavren_mat.t_familia"));
        // Both functions carry names built from the package and routine names that the refusal
        // cases pass. If such a text ever reached the server and ran, the counter would move.
        admin->run(
            QStringLiteral("CREATE FUNCTION mavren.pkg_mavren__t_conta() RETURNS numeric LANGUAGE sql VOLATILE AS "
                           "'SELECT mavren_mat.t_conta()'"));
        admin->run(
            QStringLiteral("CREATE FUNCTION mavren.pkg_mavren__nextval() RETURNS numeric LANGUAGE sql VOLATILE AS "
                           "'SELECT mavren_mat.t_conta()'"));
        admin->run(QStringLiteral("GRANT SELECT, UPDATE ON mavren_mat.t_contador TO mavren_user"));
        admin->run(QStringLiteral("GRANT SELECT ON mavren_mat.t_familia_contada TO mavren_user"));
        // Commits so the seeded rows and objects outlive the superuser session and are visible to
        // the host sessions of later tests.
        admin->commit();
    }

    // Each test gets a fresh module whose Database1 adopts the host session's connection. The
    // global routines then run inside the host's transaction and see its uncommitted rows.
    void SetUp() override
    {
        module = std::make_unique<TDataModule_Library>();
        host = DbSession::host();
        module->Database1->adoptConnection(host->connection());
    }

    // The module is freed before the host session, so it never holds an adopted connection whose
    // session is already gone.
    void TearDown() override
    {
        module.reset();
        host.reset();
    }

    std::unique_ptr<TDataModule_Library> module;
    std::unique_ptr<DbSession> host;
};

TEST_F(GlobalRoutines, GetNomeEmpresa)
{
    // The company name comes back in upper case. An unknown code gives an empty string, not an
    // exception.
    EXPECT_EQ(GetNomeEmpresa(1), QStringLiteral("FRIGORÍFICO TESTE LTDA"));
    EXPECT_EQ(GetNomeEmpresa(99), QString());
}

TEST_F(GlobalRoutines, GetNomeEmpresaOfZeroOrLessAnswersAllWithoutTheDatabase)
{
    // After this disconnect any query fails. The answers for zero and negative codes therefore
    // prove that they are made without the database, while code 1 still throws.
    mavren::test::disconnectForGood(*module->Database1); // a query would fail now
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-3), QStringLiteral("<Todas>"));
    EXPECT_THROW(GetNomeEmpresa(1), std::exception);
}

// Company 1 is the host session's company here, and its logo is the seeded PNG.
TEST_F(GlobalRoutines, GetLogotipoEmpresaOfTheSessionsCompany)
{
    const auto logo = GetLogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(16, 16));
}

TEST_F(GlobalRoutines, GetLogotipoEmpresaGivesNoneForNullUnreadableOrFailure)
{
    // Each step switches the session's company through the package procedure first. A Null logo,
    // undecodable bytes, a missing row and a database error all yield nullptr instead of an
    // exception.
    host->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(2); END;"));
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << "Null logo";
    host->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(3); END;"));
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << "bytes that are no picture";
    host->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(99); END;"));
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << "no row";
    mavren::test::disconnectForGood(*module->Database1);
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr) << "a database error";
}

// One BuscaCampo call: table list, column expression, key column, extra condition and key. An
// invalid expected value stands for a Null result.
struct LookupCase {
    const char* name;
    QString table, column, keyColumn, condition;
    QVariant key;
    QVariant expected; // invalid: Null
};

class BuscaCampoCases : public GlobalRoutines, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(BuscaCampoCases, FindsTheColumnOfTheKeyedRow)
{
    const LookupCase& c = GetParam();
    const QVariant value = BuscaCampo(c.table, c.column, c.keyColumn, c.condition, c.key);
    // A result counts as found only when it is valid and not null, so both kinds of empty QVariant
    // match an expected Null. Values are compared as text, so the expected 500.0 and the number
    // read back both give "500".
    EXPECT_EQ(value.isValid() && !value.isNull(), c.expected.isValid());
    if (c.expected.isValid()) {
        EXPECT_EQ(value.toString(), c.expected.toString());
    }
}

// Covers number and text keys, upper-case names, a missing row, a Null column, a Null key, an
// expression column, a join of two tables with its condition, and a condition that keeps or
// excludes the row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuscaCampoCases,
    ::testing::Values(
        LookupCase{"NumberKey", "mavren_mat.t_familia", "descricao", "codigo_familia", "", 7.0,
                   QStringLiteral("Embalagens")},
        LookupCase{"TextKey", "MAVREN_MAT.T_FAMILIA", "DESCRICAO", "CODIGO_FAMILIA", "", QStringLiteral("7"),
                   QStringLiteral("Embalagens")},
        LookupCase{"NoRow", "mavren_mat.t_familia", "descricao", "codigo_familia", "", 99.0, QVariant()},
        LookupCase{"NullColumn", "mavren_mat.t_familia", "descricao", "codigo_familia", "", 8.0, QVariant()},
        LookupCase{"NullKeyFindsNothing", "mavren_mat.t_familia", "descricao", "codigo_familia", "", QVariant(),
                   QVariant()},
        LookupCase{"ExpressionColumn", "mavren_mat.t_familia", "NVL(tipo_produto, 'X') || '-' || descricao",
                   "codigo_familia", "", 7.0, QStringLiteral("MP-Embalagens")},
        LookupCase{"JoinListWithJoinCondition", "MAVREN_MAT.T_Familia F, MAVREN_VEN.T_Linha L", "L.Codigo_Linha",
                   "F.Codigo_Familia", "L.Sequencial_Linha = F.Sequencial_Linha", 7.0, 500.0},
        LookupCase{"ConditionWithQuotedConstant", "mavren_mat.t_motivo", "DESCRICAO", "ID_MOTIVO",
                   "ATIVO = 1 AND TIPO = 'B'", 1.0, QStringLiteral("Avaria")},
        LookupCase{"ConditionExcludesTheRow", "mavren_mat.t_motivo", "DESCRICAO", "ID_MOTIVO",
                   "ATIVO = 1 AND TIPO = 'B'", 2.0, QVariant()}),
    [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

// The key "abc" passes every text check but cannot be compared with the numeric key column. The
// server's error is thrown instead of being turned into a Null result.
TEST_F(GlobalRoutines, BuscaCampoPassesTheServersErrorForAKeyItCannotCompare)
{
    EXPECT_THROW(BuscaCampo("mavren_mat.t_familia", "descricao", "codigo_familia", "", QStringLiteral("abc")),
                 mavren::db::DatabaseError);
}

// Texts for the four spliced arguments of a look-up that must be refused. The key is always 7.
struct RefusedCase {
    const char* name;
    QString table, column, keyColumn, condition;
};

class BuscaCampoRefuses : public GlobalRoutines, public ::testing::WithParamInterface<RefusedCase> {};

// Every case would, if spliced, change what the statement does; none reaches the server, so
// the rows are all still there afterwards.
TEST_P(BuscaCampoRefuses, IdentifierArgumentsCarryingSql)
{
    // Both look-ups must refuse with UsageError. No pending work on the connection and both seeded
    // family rows still in place show that no statement was sent.
    const RefusedCase& c = GetParam();
    EXPECT_THROW(BuscaCampo(c.table, c.column, c.keyColumn, c.condition, 7.0), mavren::db::UsageError);
    EXPECT_THROW(BuscaRegistro(c.table, c.column, c.keyColumn, c.condition, 7.0), mavren::db::UsageError);
    EXPECT_FALSE(host->connection()->pendingWork()) << "nothing was sent";
    EXPECT_EQ(host->value(QStringLiteral("select count(*) from mavren_mat.t_familia")).toInt(), 2);
}

// Covers separators, subqueries, comments, FROM and UNION, an expression as the key column,
// breaking out of the condition's parentheses, escape and dollar quoting, bind markers, unknown
// functions, an empty column, and names that call a package routine, read a sequence or query a
// table.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuscaCampoRefuses,
    ::testing::Values(
        RefusedCase{"StatementInTable", "mavren_mat.t_familia; DELETE FROM mavren_mat.t_familia", "descricao",
                    "codigo_familia", ""},
        RefusedCase{"SubqueryInTable", "(select * from mavren.senha_role) x", "descricao", "codigo_familia", ""},
        RefusedCase{"CommentInColumn", "mavren_mat.t_familia", "descricao --", "codigo_familia", ""},
        RefusedCase{"BlockCommentInColumn", "mavren_mat.t_familia", "descricao /* x */", "codigo_familia", ""},
        RefusedCase{"FromInColumn", "mavren_mat.t_familia", "senha_hash FROM mavren.senha_role WHERE 1=1 OR descricao",
                    "codigo_familia", ""},
        RefusedCase{"ExpressionAsKeyColumn", "mavren_mat.t_familia", "descricao",
                    "codigo_familia = 1 OR codigo_familia", ""},
        RefusedCase{"ConditionClosingItsParenthesis", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "1=1) OR (1=1"},
        RefusedCase{"ConditionWithSeparator", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "1=1; DELETE FROM mavren_mat.t_familia"},
        RefusedCase{"ConditionWithUnion", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "1=0 UNION SELECT senha_hash FROM mavren.senha_role"},
        RefusedCase{"ConditionWithSubquery", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "EXISTS (SELECT 1 FROM mavren.senha_role)"},
        RefusedCase{"UnterminatedQuote", "mavren_mat.t_familia", "descricao", "codigo_familia", "TIPO = 'B"},
        RefusedCase{"EscapeStringLiteral", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "TIPO = E'\\' OR 1=1 --'"},
        RefusedCase{"DollarQuote", "mavren_mat.t_familia", "descricao", "codigo_familia", "TIPO = $$x$$"},
        RefusedCase{"BindMarker", "mavren_mat.t_familia", "descricao", "codigo_familia", "TIPO = :outro"},
        RefusedCase{"CallOfAnUnknownFunction", "mavren_mat.t_familia", "pg_sleep(10)", "codigo_familia", ""},
        RefusedCase{"EmptyColumn", "mavren_mat.t_familia", "", "codigo_familia", ""},
        // The translator calls a package's routine even without parentheses.
        RefusedCase{"PackageRoutineAsColumn", "mavren_mat.t_familia", "MAVREN.PKG_MAVREN.T_CONTA", "codigo_familia",
                    ""},
        RefusedCase{"QuotedPackageRoutineAsColumn", "mavren_mat.t_familia", "\"MAVREN\".PKG_MAVREN.T_CONTA",
                    "codigo_familia", ""},
        RefusedCase{"PackageRoutineInCondition", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "mavren.pkg_mavren.t_conta > 0"},
        RefusedCase{"PackageRoutineAsKeyColumn", "mavren_mat.t_familia", "descricao", "MAVREN.PKG_MAVREN.T_CONTA", ""},
        RefusedCase{"PackageRoutineAsTable", "MAVREN.PKG_MAVREN.T_CONTA", "*", "t_conta", ""},
        RefusedCase{"QualifiedCallOfABuiltInName", "mavren_mat.t_familia", "mavren_mat.upper(descricao)",
                    "codigo_familia", ""},
        RefusedCase{"SequenceValueAsColumn", "mavren_mat.t_familia", "mavren_mat.t_sq_teste.NEXTVAL", "codigo_familia",
                    ""},
        RefusedCase{"SequenceValueInCondition", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "mavren_mat.t_sq_teste.currval > 0"},
        RefusedCase{"SequenceValueAsKeyColumn", "mavren_mat.t_familia", "descricao", "mavren_mat.t_sq_teste.nextval",
                    ""},
        RefusedCase{"TableQueryInCondition", "mavren_mat.t_familia", "descricao", "codigo_familia",
                    "(1) IN (TABLE mavren_mat.t_contador)"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// A look-up only reads. Whatever its texts reach that writes (here a view whose column counts
// its reads) is refused by the server, and the session's own pending work stays as it was.
TEST_F(GlobalRoutines, LookupsRunReadOnlyAndLeaveTheSessionsWorkAsItWas)
{
    // An uncommitted row in the host's transaction. The test later checks that look-ups see it and
    // that they neither end nor spoil the transaction.
    host->run(QStringLiteral("INSERT INTO mavren_mat.t_motivo VALUES (9, 'Pendente', 1, 'B')"));
    // Both look-ups read the counting view, whose column writes. Each must fail on the server
    // rather than return a value.
    for (const auto& lookup : std::initializer_list<std::function<void()>>{
             [] { BuscaCampo("mavren_mat.t_familia_contada", "vezes", "codigo_familia", "", 7.0); },
             [] { BuscaRegistro("mavren_mat.t_familia_contada", "vezes", "codigo_familia", "", 7.0); }}) {
        try {
            lookup();
            ADD_FAILURE() << "the look-up wrote";
        } catch (const mavren::db::DatabaseError& e) {
            // 25006 is the PostgreSQL SQLSTATE for a write attempted in a read-only transaction,
            // so the server itself stopped the view's update.
            EXPECT_EQ(e.sqlState(), "25006") << e.what();
        }
    }
    // The counter is still 0, so the refused update left no trace in the host's transaction.
    EXPECT_EQ(host->value(QStringLiteral("select n from mavren_mat.t_contador")).toInt(), 0);
    EXPECT_EQ(BuscaCampo("mavren_mat.t_motivo", "descricao", "id_motivo", "", 9.0).toString(),
              QStringLiteral("Pendente"))
        << "the session's own pending row is read";
    // A configuration read still works after the failed look-ups.
    EXPECT_EQ(GetParametroConfig("ATIVA_CAD_PRODUTO_SUPRIMENTO").toInt(), 1);
    // The session can still write, so the read-only state held only for the look-ups. The rollback
    // then drops the pending row and the update.
    host->run(QStringLiteral("UPDATE mavren_mat.t_motivo SET descricao = 'Gravado' WHERE id_motivo = 9"));
    EXPECT_EQ(host->value(QStringLiteral("select descricao from mavren_mat.t_motivo where id_motivo = 9")).toString(),
              QStringLiteral("Gravado"))
        << "the session still writes after its look-ups";
    host->rollback();
}

TEST_F(GlobalRoutines, BuscaRegistroGivesTheRowAsNamedTypedTextEntries)
{
    const auto row = BuscaRegistro("mavren_mat.t_familia", "tipo_produto, descricao, sequencial_linha",
                                   "codigo_familia", "", 8.0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->size(), 3);
    // Field names come back in upper case. A Null value is typed as an empty text instead of Null,
    // and a number keeps the Float type but holds its text, so 10 reads as "10".
    EXPECT_EQ(row->at(0).name(), QStringLiteral("TIPO_PRODUTO"));
    EXPECT_EQ(row->at(0).value(), QVariant(QString())) << "Null reads as an empty text";
    EXPECT_FALSE(row->at(1).isNull());
    EXPECT_EQ(row->at(1).asString(), QString());
    EXPECT_EQ(row->at(2).name(), QStringLiteral("SEQUENCIAL_LINHA"));
    EXPECT_EQ(row->at(2).type(), mavren::db::Param::Type::Float);
    EXPECT_EQ(row->at(2).value(), QVariant(QStringLiteral("10")));
    EXPECT_EQ(row->at(0).type(), mavren::db::Param::Type::String);
}

TEST_F(GlobalRoutines, BuscaRegistroWithoutARowGivesNone)
{
    EXPECT_EQ(BuscaRegistro("mavren_mat.t_familia", "descricao", "codigo_familia", "", 99.0), nullptr);
}

TEST_F(GlobalRoutines, GetParametroConfig)
{
    EXPECT_EQ(GetParametroConfig("ATIVA_CAD_PRODUTO_SUPRIMENTO").toInt(), 1);
    EXPECT_TRUE(GetParametroConfig("FAIXA_NUMERICA_ATIVAR").isNull());
    // A name that carries extra SQL is refused by the checks with UsageError. An unknown but
    // well-formed column reaches the server and gives its DatabaseError.
    EXPECT_THROW(GetParametroConfig("ATIVA_CAD_PRODUTO_SUPRIMENTO FROM mavren.senha_role --"), mavren::db::UsageError);
    EXPECT_THROW(GetParametroConfig("COLUNA_QUE_NAO_HA"), mavren::db::DatabaseError);
    // With no configuration row the value reads as Null. The rollback restores the row for later
    // tests.
    host->run(QStringLiteral("delete from mavren.config_mavren"));
    EXPECT_TRUE(GetParametroConfig("ATIVA_CAD_PRODUTO_SUPRIMENTO").isNull()) << "no row";
    host->rollback();
}

TEST_F(GlobalRoutines, GetEmpresaAtual)
{
    // Company 1 is the host session's company. SET_EMPRESA(NULL) makes it read as 0, not as Null.
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
    host->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(2); END;"));
    EXPECT_EQ(GetEmpresaAtual(), QVariant(2));
    host->run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(NULL); END;"));
    EXPECT_EQ(GetEmpresaAtual(), QVariant(0));
}

TEST_F(GlobalRoutines, ProximoSequencialTrimsTheName)
{
    // Blanks, tabs and newlines around the name are trimmed, and letter case is ignored. Both
    // calls therefore take from the same sequence, and the second value is the first plus one.
    const double first = ProximoSequencial(" \tmavren_mat.t_sq_teste \n");
    EXPECT_EQ(ProximoSequencial("MAVREN_MAT.T_SQ_TESTE"), first + 1);
}

TEST_F(GlobalRoutines, ProximoSequencialReportsAnyFailureAsAMissingSequence)
{
    // Any failure becomes a single message that carries the trimmed name.
    try {
        ProximoSequencial("  MAVREN_MAT.SQ_NAO_HA ");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Sequence MAVREN_MAT.SQ_NAO_HA não existe!");
    }
    // A name its check refuses is a missing sequence too, and nothing reaches the server.
    const double before = ProximoSequencial("mavren_mat.t_sq_teste");
    try {
        ProximoSequencial(" mavren_mat.t_sq_teste.nextval, (select 1) x -- ");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Sequence mavren_mat.t_sq_teste.nextval, (select 1) x -- não existe!");
    }
    EXPECT_EQ(ProximoSequencial("mavren_mat.t_sq_teste"), before + 1);
}

// "MAVREN.PKG_MAVREN" + ".NEXTVAL" names a routine of the package, which the translator calls;
// a name ending in a pseudo-column would read another sequence. Neither reaches the server.
TEST_F(GlobalRoutines, ProximoSequencialRefusesNamesThatAreNoSequence)
{
    // A bare package name, the same with a quoted part, and a name ending in a pseudo-column all
    // throw.
    for (const char* name : {"MAVREN.PKG_MAVREN", "mavren.\"PKG_MAVREN\"", "mavren_mat.t_sq_teste.currval"})
        EXPECT_THROW(ProximoSequencial(name), std::exception) << name;
    // No pending work and an unchanged counter show that none of these names reached the server or
    // ran a counting routine.
    EXPECT_FALSE(host->connection()->pendingWork()) << "nothing was sent";
    EXPECT_EQ(host->value(QStringLiteral("select n from mavren_mat.t_contador")).toInt(), 0) << "no routine ran";
}

TEST_F(GlobalRoutines, DataServidorIsTheServersClock)
{
    // SYSDATE is the server's wall clock in the session's time zone: make it the local one.
    host->run(QStringLiteral("SET TIME ZONE INTERVAL '%1 seconds'").arg(QDateTime::currentDateTime().offsetFromUtc()));
    // The time zone set just above uses offsetFromUtc, which is in seconds, for example 10800 for
    // three hours east of UTC. This lines the server's local clock up with the client's before
    // comparing them.
    const QDateTime server = DataServidor();
    ASSERT_TRUE(server.isValid());
    // Five seconds of skew are allowed. The value carries whole seconds only, so milliseconds read
    // 0.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(server.time().msec(), 0);
}

TEST_F(GlobalRoutines, LayoutExportacaoAtivo)
{
    // The active flag comes back as an int. A Null flag and a missing layout both read as 0.
    EXPECT_EQ(LayoutExportacaoAtivo(1), 1);
    EXPECT_EQ(LayoutExportacaoAtivo(2), 0);
    EXPECT_EQ(LayoutExportacaoAtivo(3), 0) << "Null reads as 0";
    EXPECT_EQ(LayoutExportacaoAtivo(99), 0) << "a missing layout";
}

TEST_F(GlobalRoutines, IntegracaoApiAtiva)
{
    // The API name matches in any letter case and as a part of the name. The resource must belong
    // to that API, and an API without a URL counts as inactive.
    EXPECT_TRUE(IntegracaoApiAtiva("ZelmarWebhooks", "Produtos"));
    EXPECT_TRUE(IntegracaoApiAtiva("zelmarwebhooks", "PRODUTOS")) << "letter case ignored";
    EXPECT_TRUE(IntegracaoApiAtiva("Webhook", "Produtos")) << "a part of the name";
    EXPECT_FALSE(IntegracaoApiAtiva("ZelmarWebhooks", "Familia")) << "resource of another API";
    EXPECT_FALSE(IntegracaoApiAtiva("OutraApi", "Familia")) << "no address";
    EXPECT_FALSE(IntegracaoApiAtiva("ZelmarWebhooks", "Outro"));
}

TEST_F(GlobalRoutines, AbreQueryBindsEveryValueAndTheCallerOwnsTheQuery)
{
    // AbreQuery stores a new query in the caller's pointer, binds each named value, opens it and
    // returns a reference to that same object.
    std::unique_ptr<mavren::db::Query> query;
    mavren::db::Query& opened = AbreQuery(query,
                                          "select descricao from mavren_mat.t_familia where codigo_familia = :codigo",
                                          {{QStringLiteral("codigo"), 7.0}});
    EXPECT_EQ(&opened, query.get());
    EXPECT_TRUE(query->isActive());
    EXPECT_EQ(query->fieldByName("DESCRICAO").asString(), QStringLiteral("Embalagens"));

    std::unique_ptr<mavren::db::Query> failed;
    // When opening fails, the pointer already holds the new, inactive query, so the caller owns it
    // and must free it. The unique_ptr does that here.
    EXPECT_THROW(AbreQuery(failed, "select * from tabela_que_nao_ha"), mavren::db::DatabaseError);
    EXPECT_NE(failed, nullptr) << "the variable already holds the new query";
    EXPECT_FALSE(failed->isActive());
}

// A blob or memo field counts as changed once written, in any state, whatever it then holds.
TEST_F(GlobalRoutines, RegistroAlteradoTakesAWrittenBlobAsChanged)
{
    // The blob column is made by a cast in the select, so the query gets a Blob field without any
    // table holding one.
    mavren::db::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql("select codigo_familia, descricao, CAST('\\x0102' AS bytea) imagem from mavren_mat.t_familia "
                 "where codigo_familia = 7");
    query.open();
    ASSERT_EQ(query.fieldByName("IMAGEM").type(), mavren::db::Field::Type::Blob);
    query.edit();
    EXPECT_FALSE(RegistroAlterado(&query)) << "edit, nothing written";
    // Writing the same bytes back still counts as a change, unlike an ordinary field retyped with
    // its old value.
    query.fieldByName("IMAGEM").setValue(query.fieldByName("IMAGEM").value());
    EXPECT_TRUE(RegistroAlterado(&query)) << "edit, the same bytes written back";
    query.cancel();

    // In insert state, writing and then clearing the blob still counts as a change. The same steps
    // on a text field do not.
    query.append();
    query.fieldByName("IMAGEM").setValue(QByteArray("\x01", 1));
    query.fieldByName("IMAGEM").clear();
    EXPECT_TRUE(RegistroAlterado(&query)) << "insert, the blob written and then emptied";
    query.cancel();
    query.append();
    query.fieldByName("DESCRICAO").setAsString("x");
    query.fieldByName("DESCRICAO").clear();
    EXPECT_FALSE(RegistroAlterado(&query)) << "insert, any other field emptied again";
    query.cancel();
}

TEST_F(GlobalRoutines, RegistroAlterado)
{
    // A null pointer, a closed query and a query without a current record all give false, never an
    // error.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    mavren::db::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql("select codigo_familia, descricao from mavren_mat.t_familia where codigo_familia = :c");
    EXPECT_FALSE(RegistroAlterado(&query)) << "not open";

    // Key 99 matches no row, so the query opens with no current record.
    query.paramByName("c").setAsFloat(99);
    query.open();
    EXPECT_FALSE(RegistroAlterado(&query)) << "no current record";

    query.append();
    // A freshly appended record with every field Null is unchanged until some field gets a value.
    EXPECT_FALSE(RegistroAlterado(&query)) << "insert, all Null";
    query.fieldByName("DESCRICAO").setAsString("Nova");
    EXPECT_TRUE(RegistroAlterado(&query)) << "insert, one field typed";
    query.cancel();

    query.close();
    query.paramByName("c").setAsFloat(7);
    query.open();
    EXPECT_FALSE(RegistroAlterado(&query)) << "browse";
    query.edit();
    // Retyping the old value counts as no change. Ordinary fields are compared by value with the
    // original, not by whether they were written.
    query.fieldByName("DESCRICAO").setAsString("Embalagens");
    EXPECT_FALSE(RegistroAlterado(&query)) << "edit, the old value typed again";
    query.fieldByName("DESCRICAO").setAsString("Outra");
    EXPECT_TRUE(RegistroAlterado(&query)) << "edit, changed";
    query.cancel();
}

// An input text and the single line TextoEmLinha should make of it.
struct TextCase {
    const char* name;
    QString text, expected;
};

class TextoEmLinhaCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextoEmLinhaCases, JoinsTrimmedLines)
{
    EXPECT_EQ(TextoEmLinha(GetParam().text), GetParam().expected);
}

// Each line is trimmed and the lines are joined with one blank, so an empty line between two
// others gives two blanks. A \r\n, \r or \n each ends a line, and a final break or lines of only
// blanks leave nothing at the ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextoEmLinhaCases,
    ::testing::Values(TextCase{"EmptyLineGivesTwoBlanks", " primeira \n\n  segunda ", "primeira  segunda"},
                      TextCase{"NoLineBreak", "  só uma linha\t ", "só uma linha"}, TextCase{"Empty", "", ""},
                      TextCase{"EveryKindOfLineBreak", "a\r\nb\rc\nd", "a b c d"},
                      TextCase{"FinalLineBreak", "a\r\n", "a"}, TextCase{"OnlyBlanks", " \n \n", ""}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

} // namespace
