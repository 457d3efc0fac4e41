// Which texts the routines accept in the arguments that they splice into SQL.
#include "framework/caller_sql_text.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

using namespace mavren::framework;

namespace {

struct Case {
    const char* text;
    bool accepted;
};

// Runs each case through check with a fixed routine and argument name. An accepted text must not
// throw at all, and a refused one must throw a UsageError. The text is streamed into the failure
// message, so a failing case names itself.
void expectAll(void (*check)(const char*, const char*, const QString&), std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // A refusal raised as any exception other than UsageError also fails the refused branch,
        // so the exception type is part of what is tested.
        if (c.accepted)
            EXPECT_NO_THROW(check("Rotina", "argumento", QString::fromUtf8(c.text))) << c.text;
        else
            EXPECT_THROW(check("Rotina", "argumento", QString::fromUtf8(c.text)), mavren::db::UsageError) << c.text;
    }
}

// A plain identifier may hold letters, digits, underscore, $ and #. It may not start with a digit,
// hold a dot or a blank, be empty, or be a quoted name.
TEST(CallerSqlText, Identifiers)
{
    expectAll(requireIdentifier,
              {{"ATIVA_CAD_PRODUTO_SUPRIMENTO", true},
               {"obrigatorio_ncm", true},
               {"COL$1#", true},
               {"1COL", false},
               {"A.B", false},
               {"A B", false},
               {"", false},
               {"\"A\"", false}});
}

// Up to three dot-separated identifiers pass. Four parts, an empty part from a doubled or trailing
// dot, and any character that no identifier holds are refused.
TEST(CallerSqlText, QualifiedNames)
{
    expectAll(requireQualifiedName,
              {{"MAVREN_MAT.SQ_CODIGO_MATERIAL", true},
               {"F.Codigo_Familia", true},
               {"a.b.c", true},
               {"a.b.c.d", false},
               {"a..b", false},
               {"a.", false},
               {"a-b", false},
               {"a;b", false}});
}

// One or more comma-separated tables pass, each with at most one alias. A second alias, a keyword
// in the alias place, a trailing comma or a parenthesised subquery is refused.
TEST(CallerSqlText, TableLists)
{
    expectAll(requireTableList,
              {{"MAVREN_VEN.Grupo_Icms", true},
               {"MAVREN_MAT.Familia F, MAVREN_VEN.Linha L", true},
               {"t", true},
               {"t x y", false},
               {"t WHERE", false},
               {"t,", false},
               {"(select 1)", false}});
}

// These are the shapes callers pass: column lists, comparisons, quoted constants with doubled
// quotes, built-in calls, outer-join markers, CASE and quoted identifiers. Separators and comment
// marks count only outside a literal.
TEST(CallerSqlText, ExpressionsThatTheCallersUse)
{
    expectAll(requireExpression,
              {
                  {"sequencial_grupo_icms", true},
                  {"ID_TIPO_ITEM_EFD, DESCRICAO", true},
                  {"L.Sequencial_Linha = F.Sequencial_Linha", true},
                  {"ATIVO = 1 AND TIPO = 'B'", true},
                  {"TIPO = 'it''s'", true},
                  {"NVL(A, 0) + B * 2.5 >= .5", true},
                  {"A IN (1, 2) AND NOT (B <> 3 OR C IS NULL)", true},
                  {"L.X = F.X(+)", true},
                  {"CASE WHEN A = 1 THEN 'S' ELSE 'N' END", true},
                  {"\"Data\"", true},
                  {"TIPO = 'a;b--c/*d'", true}, // inside a literal these are plain characters
              });
}

// Refused texts would end, comment out or reopen the statement around them. Also refused are
// unbalanced quotes or parentheses, any string form other than plain single quotes, bind markers,
// subqueries, calls of unknown or schema-qualified functions, and blank text.
TEST(CallerSqlText, ExpressionsCarryingSql)
{
    expectAll(requireExpression,
              {
                  {"1=1; DROP TABLE x", false},
                  {"a -- b", false},
                  {"a /* b */", false},
                  {"a) OR (b", false},
                  {"(a", false},
                  {"a = 'b", false},
                  {"a = \"b", false},
                  {"a = E'b'", false},
                  {"a = q'[b]'", false},
                  {"a = $$b$$", false},
                  {"a = :p", false},
                  {"a = ?", false},
                  {"a = 'x\\' OR 1=1", false},
                  {"a UNION SELECT b", false},
                  {"x FROM y", false},
                  {"a = (SELECT 1)", false},
                  {"pg_sleep(1)", false},
                  {"mavren.pkg_mavren.set_empresa(2) IS NULL", false},
                  {"   ", false},
                  {"a INTO b", false},
              });
}

// What the translator makes more than a name of: a routine of a server package (called even
// without parentheses), a sequence's pseudo-columns, TABLE x (a query of its own), and a
// schema's routine that bears a built-in's name.
TEST(CallerSqlText, NamesThatCallOrQuery)
{
    // A package name, a routine inside a package, or a name ending in NEXTVAL or CURRVAL in any
    // letter case is refused, as is the bare word TABLE. A package name with one more letter, and
    // an ordinary table of the same schema, still pass.
    expectAll(requireQualifiedName,
              {
                  {"MAVREN.PKG_MAVREN.GET_EMPRESA", false},
                  {"mavren.pkg_mavren", false},
                  {"MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.X", false},
                  {"MAVREN_MAT.SQ_X.NEXTVAL", false},
                  {"SQ_X.currval", false},
                  {"TABLE", false},
                  {"MAVREN.PKG_MAVRENS.X", true},
                  {"MAVREN.CONFIG_MAVREN", true},
              });
    // As bare identifiers the pseudo-column and TABLE keywords are refused in any letter case. A
    // longer name that only starts like one passes.
    expectAll(requireIdentifier, {{"NEXTVAL", false}, {"table", false}, {"NEXT_VALUE", true}});
    // In a table list a package routine is refused, and so is TABLE before or after a name.
    // Two-part names that only resemble packages stay acceptable as tables with aliases.
    expectAll(requireTableList,
              {
                  {"MAVREN.PKG_MAVREN.LISTA", false},
                  {"TABLE x", false},
                  {"t TABLE", false},
                  {"MAVREN.CONFIG_MAVREN C, mavren_ven.pkg_produtos P", true},
              });
    // The same refusals hold inside expressions, also when parts are double-quoted or followed by
    // an operator. The word TABLE inside a string literal and a column name that only resembles a
    // pseudo-column pass.
    expectAll(requireExpression,
              {
                  {"MAVREN.PKG_MAVREN.GET_EMPRESA", false},
                  {"\"MAVREN\".\"PKG_MAVREN\".GET_EMPRESA + 1", false},
                  {"mavren_ven.pkg_produto.x = 1", false},
                  {"MAVREN_MAT.SQ_X.NEXTVAL", false},
                  {"A = SQ_X.CURRVAL", false},
                  {"(1) IN (TABLE mavren.senha_role)", false},
                  {"mavren_mat.upper(descricao)", false},
                  {"pg_catalog.upper(descricao)", false},
                  {"M.NEXT_VALUE = 1", true},
                  {"MAVREN.PKG_MAVREN_X = 1", true},
                  {"UPPER(T.DESCRICAO) = 'TABLE'", true},
              });
}

} // namespace
