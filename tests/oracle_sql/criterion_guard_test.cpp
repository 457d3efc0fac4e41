// The guard of a user's selection criterion: what passes, what is refused and why.

#include "platform/db/oracle_sql/criterion_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mavren::sql::checkCriterion;
using mavren::sql::CriterionRefused;

struct Passes {
    const char* criterion;
};

class CriterionThatPasses : public ::testing::TestWithParam<Passes> {};

TEST_P(CriterionThatPasses, IsLeftToTheServer)
{
    EXPECT_NO_THROW(checkCriterion(GetParam().criterion)) << GetParam().criterion;
}

INSTANTIATE_TEST_SUITE_P(
    Guard, CriterionThatPasses,
    ::testing::Values(
        Passes{""}, Passes{"   "}, Passes{" \"NOME\" = 'abc'"}, Passes{"NOME LIKE 'B%' AND UPPER(X.\"UF\") = 'SP'"},
        Passes{" \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('29/02/2024', 'DD-MM-YYYY')"},
        Passes{"NVL(PESO, 0) > 2 OR DECODE(SITUACAO, 'B', 1, 0) = 1"},
        Passes{"SUBSTR(NOME, 1, 3) IN ('Alf', 'Bet') AND TRUNC(SYSDATE) >= ADD_MONTHS(SYSDATE, -1)"},
        Passes{"CAST(PESO AS VARCHAR2(10)) = '2' AND SUBSTRING(NOME FROM 1 FOR 2) = 'Be'"},
        // FROM and WITH inside the functions that take them open no query
        Passes{"EXTRACT(YEAR FROM \"DATA\") = 2024 AND TRIM(BOTH ' ' FROM NOME) = 'a'"},
        Passes{"CAST(\"DATA\" AS TIMESTAMP WITH TIME ZONE) IS NOT NULL"},
        // the list's own alias, and a column that is named like a keyword
        Passes{"x.\"NOME\" = 'a' AND \"SELECT\" = 1"}, Passes{"\"UPPER\"(NOME) = 'GAMA'"},
        // strings, quoted names and comments are not SQL
        Passes{"NOME = 'pg_sleep(10); set_config(''role'', ''none'', true)'"},
        Passes{"\"pg\" = 1 /* pg_terminate_backend(1) */"}, Passes{"NOME = 'x' -- a note\n AND PESO > 1"},
        Passes{"NOME = 'x' -- a note that ends the line\n"}, Passes{"USER = 'MAVREN_APP' AND ROWNUM < 10"}));

struct Refused {
    const char* criterion;
    const char* because; // a part of the message
};

class CriterionThatIsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(CriterionThatIsRefused, NamesWhatIsNotAllowed)
{
    try {
        checkCriterion(GetParam().criterion);
        ADD_FAILURE() << "passed: " << GetParam().criterion;
    } catch (const CriterionRefused& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("O critério de seleção ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().because), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guard, CriterionThatIsRefused,
    ::testing::Values(
        // settings and role, signals, sleep, locks, pipes, large objects, files
        Refused{"set_config('role', 'none', true) IS NOT NULL", "SET_CONFIG"},
        Refused{"\"set_config\"('role', 'none', true) IS NOT NULL", "SET_CONFIG"},
        Refused{"pg_terminate_backend(12345)", "PG_TERMINATE_BACKEND"},
        Refused{"PG_CATALOG.PG_CANCEL_BACKEND(1)", "PG_CATALOG"}, Refused{"1 = 1 AND pg_sleep(30) IS NULL", "PG_SLEEP"},
        Refused{"current_setting('mavren.empresa') = '1'", "CURRENT_SETTING"},
        Refused{"1 = 1 FOR UPDATE", "FOR UPDATE"},
        Refused{"dbms_pipe.receive_message('mavren_ctb$1', 0) = 0", "DBMS_PIPE"},
        Refused{"dbms_pipe.db_pipes IS NOT NULL", "DBMS_PIPE"}, Refused{"lo_get(16400) IS NOT NULL", "LO_GET"},
        Refused{"utl_file.fopen('/tmp', 'x', 'w') IS NULL", "UTL_FILE"},
        Refused{"pg_stat_activity IS NOT NULL", "PG_STAT_ACTIVITY"},
        Refused{"length(pg_read_file('/etc/passwd')) > 0", "PG_READ_FILE"},
        Refused{"query_to_xml('select 1', true, true, '') IS NOT NULL", "QUERY_TO_XML"},
        Refused{"generate_series(1, 100000000) IS NOT NULL", "GENERATE_SERIES"},
        // another table's rows, read through a sub-query or named: the server's error text
        // would echo them, and EXISTS answer yes or no about them
        Refused{"TO_NUMBER((SELECT MAX(senha) FROM mavren_mat.integracao_api)) = 1", "sub-consultas (SELECT)"},
        Refused{"EXISTS (SELECT 1 FROM MAVREN_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = X.CODIGO)", "sub-consultas"},
        Refused{"CODIGO IN (select MAX(CODIGO) FROM MAVREN_MAT.T_BASE_ITEM)", "sub-consultas (SELECT)"},
        Refused{"CODIGO IN (WITH t AS (SELECT 1) SELECT * FROM t)", "sub-consultas (WITH)"},
        Refused{"(1, 'a') IN (VALUES (1, 'a'))", "sub-consultas (VALUES)"},
        Refused{"(1) IN (TABLE mavren.senha_role)", "sub-consultas (TABLE)"},
        Refused{"NOME = mavren_mat.integracao_api.senha", "três partes"},
        Refused{"NOME = integracao_api.senha", "INTEGRACAO_API.SENHA"},
        Refused{"CAST(NULL AS mavren_mat.integracao_api) IS NULL", "MAVREN_MAT.INTEGRACAO_API"},
        // the library's own routines, sequences
        Refused{"MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia IS NULL", "rotinas de pacote"},
        Refused{"MAVREN.PKG_MAVREN.GET_EMPRESA = 1", "MAVREN.PKG_MAVREN.GET_EMPRESA"},
        Refused{"MAVREN.ID_SESSAO() IS NOT NULL", "MAVREN.ID_SESSAO"},
        Refused{"MAVREN_MAT.SQ_INTEGRACAO_LOG.NEXTVAL > 0", "NEXTVAL"}, Refused{"SQ.CURRVAL > 0", "CURRVAL"},
        // leaving the parentheses it is put in
        Refused{"1 = 1) OR (1 = 1", "parêntese"}, Refused{"(1 = 1", "parênteses abertos"},
        Refused{"1 = 1; DELETE FROM MAVREN_MAT.MATERIAL", "';'"}, Refused{"1 = 1 --", "comentário de linha"},
        Refused{"1 = 1 /* x */ -- y", "comentário de linha"},
        // texts the server would read otherwise than the tokenizer
        Refused{"NOME = E'\\'' OR pg_sleep(1) IS NULL --'", "E'...'"}, Refused{"NOME = 'abc", "não pôde ser lido"}));

TEST(CriterionGuard, RefusesANulByte)
{
    const std::string text("NOME = 'a'\0 OR 1 = 1", 20);
    EXPECT_THROW(checkCriterion(text), CriterionRefused);
}

} // namespace
