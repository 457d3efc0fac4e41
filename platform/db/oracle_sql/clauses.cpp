// The outer WHERE and ORDER BY of a statement, over the translator's tokens.

#include "platform/db/oracle_sql/clauses.h"

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql {

using detail::Token;

namespace {

bool isKeyword(const Token& t, std::string_view upperKeyword)
{
    return t.kind == Token::Kind::Word && detail::equalsIgnoreCase(t.text, upperKeyword);
}

// The token's offset in the text: its lead always lies in the text and ends where it starts
// (the text of a token may not: '' reads as the word NULL).
std::size_t offsetOf(const Token& t, std::string_view sql)
{
    return static_cast<std::size_t>(t.lead.data() - sql.data()) + t.lead.size();
}

} // namespace

OuterClauses findOuterClauses(std::string_view sql)
{
    OuterClauses found;
    const std::vector<Token> tokens = detail::tokenize(sql);
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::LParen) {
            ++depth;
        } else if (t.kind == Token::Kind::RParen) {
            if (depth > 0)
                --depth;
        } else if (depth == 0) {
            if (found.where == OuterClauses::npos && isKeyword(t, "WHERE")) {
                found.where = offsetOf(t, sql);
            } else if (found.order == OuterClauses::npos && isKeyword(t, "ORDER") && i + 1 < tokens.size()
                       && isKeyword(tokens[i + 1], "BY")) {
                found.order = offsetOf(t, sql);
                found.orderByEnd = offsetOf(tokens[i + 1], sql) + tokens[i + 1].text.size();
            }
        }
    }
    return found;
}

} // namespace mavren::sql
