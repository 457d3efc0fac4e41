// The SQL text the search dialogs build around a caller's statement, as tables of cases.
#include "framework/C_PesquisaGlobalSql.h"
#include "platform/db/oracle_sql/clauses.h"
#include "platform/db/oracle_sql/translator.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mavren::framework::search;

namespace {

// The caller's statement stays a single list element even with its own newline. An order column is
// trimmed, double-quoted and added after the ORDER BY marker. A blank column adds nothing. The
// report form names the subquery T.
TEST(SearchSqlWrapper, WrapsTheCallersStatementBetweenItsLinesAndTheMarkers)
{
    const QString caller = QStringLiteral("SELECT CODIGO, NOME\nFROM MAVREN_MAT.FAMILIA");
    EXPECT_EQ(wrappedSearchSql(caller),
              (QStringList{"SELECT * FROM (", caller, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    // "  NOME " loses its spaces before quoting, so the last line reads ORDER BY "NOME" and not
    // ORDER BY "  NOME ".
    EXPECT_EQ(wrappedSearchSql(caller, QStringLiteral("  NOME ")),
              (QStringList{"SELECT * FROM (", caller, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                           "ORDER BY \"NOME\""}));
    // A column of only spaces trims to empty, so no ORDER BY line is added and the list keeps its
    // five lines.
    EXPECT_EQ(wrappedSearchSql(caller, QStringLiteral("   ")).size(), 5);
    // The report wrapper selects T.* from an aliased subquery, and its first and third lines keep
    // their trailing spaces.
    EXPECT_EQ(wrappedReportSql(caller),
              (QStringList{"SELECT T.*  FROM (", caller, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

// One row of the condition table: the inputs searchCondition takes, then the WHERE line and the
// bound value it must produce.
struct ConditionCase {
    LetterCase letterCase;
    // Either a word label (Contendo, Iniciado, Finalizado), which the table expects to become LIKE
    // with % placed on both sides, after, or before, or a comparison sign written into the line as
    // given.
    QString operador;
    QString text;
    QString line;
    QString value;
};

class SearchConditionCases : public ::testing::TestWithParam<ConditionCase> {};

// The line and the value are checked apart because the typed text must only ever reach the value,
// never the SQL line.
TEST_P(SearchConditionCases, BuildsTheLineAndTheBoundValue)
{
    const ConditionCase& c = GetParam();
    // The column is always NOME here, which is why the expected lines below are built from the
    // NOME constants.
    const SearchCondition condition = searchCondition(QStringLiteral("NOME"), c.letterCase, c.operador, c.text);
    EXPECT_EQ(condition.line, c.line);
    EXPECT_EQ(condition.value, c.value);
}

// Upper and Lower wrap the quoted column in a case function. Exact compares the column as stored,
// for LetterCase::AsTyped.
const QString Upper = QStringLiteral("WHERE Upper(\"NOME\")");
const QString Lower = QStringLiteral("WHERE Lower(\"NOME\")");
const QString Exact = QStringLiteral("WHERE \"NOME\"");
// Every LIKE case binds the same placeholder name, so the line never depends on the typed text.
const QString Like = QStringLiteral(" LIKE :PESQUISA_VALOR");

// The text is trimmed before use: " d'Ávila " becomes D'ÁVILA and then %D'ÁVILA%, and " 10 " binds
// as 10. Upper and Lower change the value's letters to match the column function, while AsTyped
// keeps "AbC" as typed.
INSTANTIATE_TEST_SUITE_P(
    PredicadoByLetterCase, SearchConditionCases,
    ::testing::Values(ConditionCase{LetterCase::Upper, "Contendo", " d'Ávila ", Upper + Like, "%D'ÁVILA%"},
                      ConditionCase{LetterCase::Upper, "Iniciado", "abc", Upper + Like, "ABC%"},
                      ConditionCase{LetterCase::Upper, "Finalizado", "abc", Upper + Like, "%ABC"},
                      ConditionCase{LetterCase::Lower, "Contendo", "AbC", Lower + Like, "%abc%"},
                      ConditionCase{LetterCase::Lower, "Iniciado", "AbC", Lower + Like, "abc%"},
                      ConditionCase{LetterCase::AsTyped, "Finalizado", "AbC", Exact + Like, "%AbC"},
                      ConditionCase{LetterCase::AsTyped, "=", " 10 ", Exact + " = :PESQUISA_VALOR", "10"},
                      ConditionCase{LetterCase::AsTyped, "<", "10", Exact + " < :PESQUISA_VALOR", "10"},
                      ConditionCase{LetterCase::AsTyped, "<=", "10", Exact + " <= :PESQUISA_VALOR", "10"},
                      ConditionCase{LetterCase::AsTyped, ">", "10", Exact + " > :PESQUISA_VALOR", "10"},
                      ConditionCase{LetterCase::AsTyped, ">=", "10", Exact + " >= :PESQUISA_VALOR", "10"},
                      ConditionCase{LetterCase::Upper, "<>", "x", Upper + " <> :PESQUISA_VALOR", "X"},
                      // An empty text still searches: every row whose column is not null.
                      ConditionCase{LetterCase::Upper, "Contendo", "", Upper + Like, "%%"},
                      // What the user types stays a value, wildcards with their LIKE meaning included.
                      ConditionCase{LetterCase::AsTyped, "Contendo", "50%_\\'x", Exact + Like, "%50%_\\'x%"},
                      ConditionCase{LetterCase::AsTyped, "=", "' OR 1=1 --", Exact + " = :PESQUISA_VALOR",
                                    "' OR 1=1 --"}));

// Only operators from the known list are accepted. Anything else, including an empty string or SQL
// text such as "= 1 OR 1", throws std::invalid_argument.
TEST(SearchSqlPredicado, RefusesAnOperatorOutsideTheList)
{
    EXPECT_THROW(predicate(QStringLiteral("= 1 OR 1"), QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(predicate(QString(), QStringLiteral("x")), std::invalid_argument);
}

// A double quote inside the column name is doubled, A"B to "A""B", so the name cannot close its
// own quoting.
TEST(SearchSqlPredicado, QuotesTheColumnWithInnerQuotesDoubled)
{
    EXPECT_EQ(
        searchCondition(QStringLiteral("A\"B"), LetterCase::AsTyped, QStringLiteral("="), QStringLiteral("1")).line,
        QStringLiteral("WHERE \"A\"\"B\" = :PESQUISA_VALOR"));
}

// withCondition writes its line directly after the WHERE marker, and a later call replaces that
// line rather than adding a second one.
TEST(SearchSqlRepeatedSearch, EachSearchReplacesThePreviousCondition)
{
    // A fresh wrapper has nothing between the two markers.
    const QStringList base = wrappedSearchSql(QStringLiteral("SELECT 1 A FROM DUAL"));
    const QStringList first = withCondition(base, QStringLiteral("WHERE \"A\" = :PESQUISA_VALOR"));
    EXPECT_EQ(first,
              (QStringList{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", "/* Clausula WHERE */",
                           "WHERE \"A\" = :PESQUISA_VALOR", "/* Clausula ORDER BY */"}));
    // After the second call only the > condition is left, and the list still has six lines.
    const QStringList second = withCondition(first, QStringLiteral("WHERE \"A\" > :PESQUISA_VALOR"));
    EXPECT_EQ(second,
              (QStringList{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", "/* Clausula WHERE */",
                           "WHERE \"A\" > :PESQUISA_VALOR", "/* Clausula ORDER BY */"}));
}

// The ORDER BY line sits after its own marker, so condition changes never move it or drop it.
TEST(SearchSqlRepeatedSearch, TheInitialOrderAndATitleOrderStayBehindTheCondition)
{
    QStringList lines = wrappedSearchSql(QStringLiteral("SELECT 1 A FROM DUAL"), QStringLiteral("A"));
    lines = withCondition(lines, QStringLiteral("WHERE c1"));
    lines = withCondition(lines, QStringLiteral("WHERE c2"));
    EXPECT_EQ(lines,
              (QStringList{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", "/* Clausula WHERE */", "WHERE c2",
                           "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
    // A title click drops the initial order line and keeps the condition.
    lines = withTitleOrder(lines, QStringLiteral("B\"x"));
    // withTitleOrder replaced ORDER BY "A" in place. The quote inside B"x is doubled just as for
    // conditions.
    EXPECT_EQ(lines,
              (QStringList{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", "/* Clausula WHERE */", "WHERE c2",
                           "/* Clausula ORDER BY */", "ORDER BY \"B\"\"x\""}));
    // mid(3) skips the three wrapper lines, which never change. The new condition replaces c2 and
    // leaves the title order alone.
    lines = withCondition(lines, QStringLiteral("WHERE c3"));
    EXPECT_EQ(lines.mid(3),
              (QStringList{"/* Clausula WHERE */", "WHERE c3", "/* Clausula ORDER BY */", "ORDER BY \"B\"\"x\""}));
}

// name becomes the gtest case name through the lambda at the end of the instantiation, so it must
// be a valid identifier. s is the statement before the click and field is the clicked column.
struct OrderCase {
    const char* name;
    QString s;
    QString field;
    QString expected;
};

class OrdenaPorTituloCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrdenaPorTituloCases, BuildsTheNewStatement)
{
    // Each case is one title click on statement s.
    EXPECT_EQ(titleOrderStatement(GetParam().s, GetParam().field), GetParam().expected);
}

// These markers follow the direction keyword in every output below. The three-click test finds the
// current direction by looking for Desc.
const QString Asc = QStringLiteral(" ASC /* ORDER ASC */");
const QString Desc = QStringLiteral(" DESC /* ORDER DESC */");

// The pattern shared by the cases: text before the outer WHERE is kept, the WHERE body is trimmed
// and rewritten after " where ", any outer ORDER BY is dropped, and order by "field" is appended.
// For example, "SELECT A FROM T\nWHERE A > 1\nORDER BY B\n" gives "SELECT A FROM T\n where A > 1
// order by \"A\" ASC …". Clicking the same column again flips ASC and DESC, while a different
// column starts at ASC.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OrdenaPorTituloCases,
    ::testing::Values(
        OrderCase{"Neither", "SELECT A, B FROM T\n", "A", "SELECT A, B FROM T\n order by \"A\"" + Asc},
        OrderCase{"WhereOnly", "SELECT A FROM T\nWHERE A LIKE :W\n", "A",
                  "SELECT A FROM T\n where A LIKE :W order by \"A\"" + Asc},
        OrderCase{"OrderOnly", "SELECT A FROM T\nORDER BY B\n", "A", "SELECT A FROM T\n order by \"A\"" + Asc},
        OrderCase{"Both", "SELECT A FROM T\nWHERE A > 1\nORDER BY B\n", "A",
                  "SELECT A FROM T\n where A > 1 order by \"A\"" + Asc},
        OrderCase{"AscendingTurnsDescending", "SELECT A FROM T where A > 1 order by \"A\"" + Asc + "\n", "A",
                  "SELECT A FROM T  where A > 1 order by \"A\"" + Desc},
        OrderCase{"DescendingTurnsAscending", "SELECT A FROM T where A > 1 order by \"A\"" + Desc + "\n", "A",
                  "SELECT A FROM T  where A > 1 order by \"A\"" + Asc},
        OrderCase{"AnotherColumnSortsAscending", "SELECT A FROM T order by \"A\"" + Asc + "\n", "B",
                  "SELECT A FROM T  order by \"B\"" + Asc},
        // The caller's own order by exactly that column: the first click writes no order.
        OrderCase{"OrderExactlyTheColumn", "SELECT A FROM T WHERE A > 1 ORDER BY \"A\"\n", "A",
                  "SELECT A FROM T  where A > 1"},
        OrderCase{"InnerQuotesDoubled", "SELECT 1 \"A\"\"B\" FROM DUAL\n", "A\"B",
                  "SELECT 1 \"A\"\"B\" FROM DUAL\n order by \"A\"\"B\"" + Asc},
        OrderCase{"KeywordsInAnyCaseAndSpacing", "select a from t\nwhere  a = 1\norder   by b\n", "A",
                  "select a from t\n where a = 1 order by \"A\"" + Asc},
        // The cases a text search gets wrong: an ORDER BY or WHERE that is not the statement's.
        OrderCase{"OrderByInSubSelectBeforeWhere", "SELECT * FROM (SELECT A FROM T ORDER BY A) X\nWHERE A = 1\n", "A",
                  "SELECT * FROM (SELECT A FROM T ORDER BY A) X\n where A = 1 order by \"A\"" + Asc},
        OrderCase{"OrderByInAnalyticFunctionBeforeWhere",
                  "SELECT A, ROW_NUMBER() OVER (ORDER BY B) RN FROM T\nWHERE A = 1\n", "RN",
                  "SELECT A, ROW_NUMBER() OVER (ORDER BY B) RN FROM T\n where A = 1 order by \"RN\"" + Asc},
        OrderCase{"WhereInSubSelectOnly", "SELECT * FROM (SELECT A FROM T WHERE A = 1) X\n", "A",
                  "SELECT * FROM (SELECT A FROM T WHERE A = 1) X\n order by \"A\"" + Asc},
        OrderCase{
            "WordsInStringsCommentsAndNames",
            "SELECT 'where x order by y' \"WHERE\" /* order by z */ -- where\nFROM T WHERE A = 'it''s'\n", "A",
            "SELECT 'where x order by y' \"WHERE\" /* order by z */ -- where\nFROM T  where A = 'it''s' order by \"A\""
                + Asc},
        OrderCase{"WordsThatOnlyContainTheKeywords", "SELECT NOWHERE, BORDER FROM T\n", "NOWHERE",
                  "SELECT NOWHERE, BORDER FROM T\n order by \"NOWHERE\"" + Asc},
        // Accents before the clauses: the cuts fall on characters, not on bytes of the text.
        OrderCase{"AccentsBeforeWhere", "SELECT 'São' X FROM T WHERE A = 1\n", "A",
                  "SELECT 'São' X FROM T  where A = 1 order by \"A\"" + Asc},
        OrderCase{"AccentsBeforeAndInsideBoth", "SELECT 'Ação' X FROM T\nWHERE NOME = 'José'\nORDER BY B\n", "A",
                  "SELECT 'Ação' X FROM T\n where NOME = 'José' order by \"A\"" + Asc},
        OrderCase{"AccentedColumnsInTheOrder", "SELECT DESCRIÇÃO FROM T ORDER BY DESCRIÇÃO\n", "DESCRIÇÃO",
                  "SELECT DESCRIÇÃO FROM T  order by \"DESCRIÇÃO\"" + Asc},
        // A character outside the basic plane is two QChars and four bytes.
        OrderCase{"SurrogatePairBeforeWhere", "SELECT '😀' X FROM T WHERE A = 1 ORDER BY B\n", "A",
                  "SELECT '😀' X FROM T  where A = 1 order by \"A\"" + Asc},
        // Text the SQL reader refuses has no clauses it can find: only the order is appended.
        OrderCase{"UnterminatedStringHasNoClauses", "SELECT A FROM T WHERE A = 'x ORDER BY B\n", "A",
                  "SELECT A FROM T WHERE A = 'x ORDER BY B\n order by \"A\"" + Asc},
        OrderCase{"UnterminatedCommentHasNoClauses", "SELECT A FROM T /* x\nWHERE A = 1\n", "A",
                  "SELECT A FROM T /* x\nWHERE A = 1\n order by \"A\"" + Asc},
        OrderCase{"DatabaseLinkHasNoClauses", "SELECT A FROM T@LINK WHERE A = 1\n", "A",
                  "SELECT A FROM T@LINK WHERE A = 1\n order by \"A\"" + Asc},
        // Unbalanced parentheses: a stray ")" is ignored, an unclosed "(" hides what follows it.
        OrderCase{"StrayClosingParenthesis", "SELECT A FROM T) WHERE A = 1\n", "A",
                  "SELECT A FROM T)  where A = 1 order by \"A\"" + Asc},
        OrderCase{"UnclosedParenthesis", "SELECT (A FROM T WHERE A = 1\n", "A",
                  "SELECT (A FROM T WHERE A = 1\n order by \"A\"" + Asc}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

// Each click's output, with a newline added, becomes the next click's input, so the flip from each
// output back to the next must hold across repeats.
TEST(SearchSqlOrdenaPorTitulo, ThreeClicksOnOneColumnAlternate)
{
    QString s = QStringLiteral("SELECT A FROM T WHERE A LIKE :WORDSEARCH\n");
    QStringList directions;
    for (int click = 0; click < 3; ++click) {
        // The newline is added so each input ends the way the table inputs do.
        s = titleOrderStatement(s, QStringLiteral("A")) + u'\n';
        directions << (s.contains(Desc) ? "desc" : "asc");
        // The WHERE condition must come through every rewrite without change, other than the
        // lowercase keyword.
        EXPECT_TRUE(s.contains(QStringLiteral("where A LIKE :WORDSEARCH"))) << s.toStdString();
    }
    EXPECT_EQ(directions, (QStringList{"asc", "desc", "asc"}));
}

// There are 22 characters before WHERE but 23 bytes, because ã takes two bytes in UTF-8, so the
// offsets are byte positions into the string_view.
TEST(SearchSqlOuterClauses, GivesByteOffsetsIntoTheUtf8Text)
{
    // "São" is four bytes: every offset after it is one more than the character count.
    const std::string_view text = "SELECT 'São' X FROM T WHERE A = 1 ORDER  BY B";
    const mavren::sql::OuterClauses found = mavren::sql::findOuterClauses(text);
    // where and order point at the start of their keywords. orderByEnd points just past BY, even
    // with two spaces between ORDER and BY.
    EXPECT_EQ(found.where, text.find("WHERE"));
    EXPECT_EQ(found.order, text.find("ORDER"));
    EXPECT_EQ(found.orderByEnd, text.find("BY") + 2);
    EXPECT_EQ(found.where, 23u);

    // Only clauses outside every parenthesis count, so a WHERE inside the subquery leaves all
    // three offsets at npos.
    const mavren::sql::OuterClauses none = mavren::sql::findOuterClauses("SELECT A FROM (SELECT A FROM T WHERE A = 1)");
    EXPECT_EQ(none.where, mavren::sql::OuterClauses::npos);
    EXPECT_EQ(none.order, mavren::sql::OuterClauses::npos);
    EXPECT_EQ(none.orderByEnd, mavren::sql::OuterClauses::npos);

    // Here the unterminated string throws TranslationError. For the same kind of text,
    // titleOrderStatement appended only the order, as the UnterminatedStringHasNoClauses case
    // expects.
    EXPECT_THROW(mavren::sql::findOuterClauses("SELECT 'x FROM T"), mavren::sql::TranslationError);
}

} // namespace
