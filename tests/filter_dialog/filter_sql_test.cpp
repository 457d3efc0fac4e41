// The statements of the filter dialog, as tables of cases.
#include "framework/C_FiltroGlobal.h"
#include "platform/db/oracle_sql/translator.h"

#include <gtest/gtest.h>

using namespace mavren::framework::filter;

namespace {

// Each case gives combinedCondition a criterion and an extra condition, with the exact text
// expected back.
struct ConditionCase {
    QString criterion;
    QString extra;
    QString expected;
};

class CondicaoCases : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(CondicaoCases, JoinsThePresentPartsUntrimmed)
{
    EXPECT_EQ(combinedCondition(GetParam().criterion, GetParam().extra), GetParam().expected);
}

// A present part keeps its spaces inside the parentheses, so " A = 1 " and " B = 2" give "( A = 1
// ) AND ( B = 2)". A part holding only whitespace, such as "  " or "\n ", counts as absent, and
// two absent parts give "".
INSTANTIATE_TEST_SUITE_P(Presence, CondicaoCases,
                         ::testing::Values(ConditionCase{" A = 1 ", " B = 2", "( A = 1 ) AND ( B = 2)"},
                                           ConditionCase{" A = 1 ", "  ", "( A = 1 )"},
                                           ConditionCase{"\n ", "B = 2", "(B = 2)"}, ConditionCase{"", "", ""}));

TEST(FilterSql, StatementsWithAndWithoutConditionAndSort)
{
    const QString base = QStringLiteral("SELECT CODIGO, NOME FROM T");
    EXPECT_EQ(resultCommand(base, {}, {}), "SELECT * FROM ( SELECT CODIGO, NOME FROM T) X");
    EXPECT_EQ(checkStatement(base, {}, {}), "SELECT * FROM ( SELECT CODIGO, NOME FROM T) X where 1 = 0");
    EXPECT_EQ(resultCommand(base, "(A = 1)", {"NOME desc", "CODIGO"}),
              "SELECT * FROM ( SELECT CODIGO, NOME FROM T) X where (A = 1)/* Clausula ORDER BY */ order by \"NOME\" "
              "desc,CODIGO");
    EXPECT_EQ(
        checkStatement(base, "(A = 1)", {"CODIGO"}),
        "SELECT * FROM ( SELECT CODIGO, NOME FROM T) X where (A = 1) and 1 = 0/* Clausula ORDER BY */ order by CODIGO");
}

// Each case ties a sort list to its comma text and to the ORDER BY text built from that comma
// text.
struct SortCase {
    QStringList entries;
    QString commaText;
    QString orderBy;
};

class SortListCases : public ::testing::TestWithParam<SortCase> {};

// commaText and fromCommaText must undo each other on every case. AjustaOrdemDesc works from the
// comma text, not from the list.
TEST_P(SortListCases, QuotesOnlyWhatNeedsItAndMovesDescOutOfTheQuotes)
{
    EXPECT_EQ(commaText(GetParam().entries), GetParam().commaText);
    EXPECT_EQ(fromCommaText(GetParam().commaText), GetParam().entries);
    EXPECT_EQ(AjustaOrdemDesc(GetParam().commaText), GetParam().orderBy);
}

// An entry with a space or a quote is quoted, and an inner quote is doubled: "A\"B desc" becomes
// "\"A\"\"B desc\"". AjustaOrdemDesc then moves a trailing " desc" outside the quotes. "CODIGO"
// stays bare throughout.
INSTANTIATE_TEST_SUITE_P(
    Entries, SortListCases,
    ::testing::Values(SortCase{{"NOME desc", "CODIGO"}, "\"NOME desc\",CODIGO", "\"NOME\" desc,CODIGO"},
                      SortCase{{"A desc", "B desc"}, "\"A desc\",\"B desc\"", "\"A\" desc,\"B\" desc"},
                      SortCase{{"Data Emissao desc"}, "\"Data Emissao desc\"", "\"Data Emissao\" desc"},
                      SortCase{{"Data Emissao"}, "\"Data Emissao\"", "\"Data Emissao\""},
                      SortCase{{"CODIGO"}, "CODIGO", "CODIGO"},
                      SortCase{{"A\"B desc"}, "\"A\"\"B desc\"", "\"A\"\"B\" desc"}));

// An upper-case DESC is also moved out of the quotes, and it keeps its case.
TEST(FilterSql, AjustaOrdemDescIgnoresLetterCase)
{
    EXPECT_EQ(AjustaOrdemDesc("\"NOME DESC\",X"), "\"NOME\" DESC,X");
}

// stringLiteral doubles single quotes. likePattern trims the value and adds % after it in mode 1,
// on both sides in mode 2 and before it in mode 3. numberOrLiteral passes a plain number through
// and quotes anything else, so "1 OR 1=1" stays a value inside the condition.
TEST(FilterSql, HelperValuesAreLiterals)
{
    EXPECT_EQ(stringLiteral("d'Ávila"), "'d''Ávila'");
    EXPECT_EQ(likePattern(1, " o'B "), "'o''B%'");
    EXPECT_EQ(likePattern(2, "x"), "'%x%'");
    EXPECT_EQ(likePattern(3, "x"), "'%x'");
    EXPECT_EQ(numberOrLiteral("10"), "10");
    EXPECT_EQ(numberOrLiteral("-10.25"), "-10.25");
    EXPECT_EQ(numberOrLiteral("1 OR 1=1"), "'1 OR 1=1'");
    EXPECT_EQ(numberOrLiteral("0) OR (1=1"), "'0) OR (1=1'");
}

TEST(FilterSql, OnlyASingleStatementPasses)
{
    EXPECT_TRUE(isSingleStatement("SELECT * FROM ( SELECT 1 A FROM DUAL) X where (A = 1) and 1 = 0"));
    // The translator itself refuses statements joined by ';' outside a block.
    EXPECT_THROW(isSingleStatement("SELECT * FROM ( SELECT 1 A FROM DUAL) X where (1=1) X; DELETE FROM T; "
                                   "SELECT * FROM (SELECT 1 FROM DUAL) and 1 = 0"),
                 mavren::sql::TranslationError);
    // A BEGIN ... END block returns false rather than throwing, even though it holds several
    // statements.
    EXPECT_FALSE(isSingleStatement("BEGIN DELETE FROM T; COMMIT; END;"));
}

} // namespace
