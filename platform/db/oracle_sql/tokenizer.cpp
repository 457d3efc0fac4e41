// Tokenizer: Oracle SQL text into tokens.
//
// Rule: every character belongs to exactly one token or to the `lead` (blanks and comments) of the
// next token, so that writing the tokens back gives the text again. Strings '...' (with '' inside),
// quoted identifiers "...", comments /* */ and --, binds :NAME and :1, numbers, words, operators,
// and the outer-join mark (+) (blanks allowed inside) are recognised here, so that no rewrite ever
// mistakes the inside of a string or a comment for SQL.
//
// Example: "SELECT /*PRG# 1731*/ 'a:b' X FROM T WHERE T.A(+) = :1" gives Word SELECT,
// String 'a:b' (lead " /*PRG# 1731*/ "), Word X, Word FROM, Word T, Word WHERE, Word T, Dot,
// Word A, OuterJoin, Op =, Bind 1, and a final empty Raw token.
//
// The empty string '' becomes the word NULL, which is what it is in Oracle.
//
// Refused: unterminated strings, quoted identifiers and comments; Oracle's q'...' quoting; '#' in
// an identifier and '@' (database links), which PostgreSQL has no counterpart for; ':=' (PL/SQL
// assignment). Debug by printing the kinds of `tokenize(text)`.

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

bool isIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

// Identifier characters by table: the tokenizer asks this of nearly every character.
struct IdentTable {
    bool chars[256] = {};
    constexpr IdentTable()
    {
        for (int c = 0; c < 256; ++c)
            chars[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 || (c >= '0' && c <= '9')
                       || c == '_' || c == '$' || c == '#';
    }
};
constexpr IdentTable identTable;
inline bool isIdentChar(unsigned char c) { return identTable.chars[c]; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

[[noreturn]] void failAt(std::string_view what, std::size_t offset)
{
    unsupported(std::string(what) + " at offset " + std::to_string(offset));
}

} // namespace

std::vector<Token> tokenize(std::string_view s)
{
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 4);
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (true) {
        // Lead: blanks and comments.
        const std::size_t leadBegin = i;
        while (i < n) {
            const unsigned char c = s[i];
            if (isBlank(c)) {
                ++i;
            } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
                while (i < n && s[i] != '\n')
                    ++i;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                const std::size_t end = s.find("*/", i + 2);
                if (end == std::string_view::npos)
                    failAt("unterminated comment", i);
                i = end + 2;
            } else {
                break;
            }
        }
        Token t;
        t.lead = s.substr(leadBegin, i - leadBegin);
        if (i >= n) {
            t.kind = Token::Kind::Raw;
            t.text = {};
            out.push_back(t);
            return out;
        }
        const std::size_t start = i;
        const unsigned char c = s[i];
        if (c == '\'') {
            ++i;
            while (true) {
                if (i >= n)
                    failAt("unterminated string", start);
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            t.kind = Token::Kind::String;
            if (i - start == 2) {
                // Oracle's empty string is NULL: DECODE(UF,'EX','',IE) gives NULL, and '' = '' is
                // never true. Read it as the word NULL so that every rewrite sees it as such.
                t.kind = Token::Kind::Word;
                t.text = "NULL";
                out.push_back(t);
                continue;
            }
        } else if (c == '"') {
            ++i;
            while (true) {
                if (i >= n)
                    failAt("unterminated quoted identifier", start);
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            if (i - start == 2)
                failAt("empty quoted identifier", start);
            t.kind = Token::Kind::QuotedIdent;
        } else if (c == ':') {
            if (i + 1 < n && s[i + 1] == '=')
                failAt("PL/SQL assignment :=", start);
            ++i;
            const std::size_t nameBegin = i;
            while (i < n && (isIdentChar(static_cast<unsigned char>(s[i]))))
                ++i;
            if (i == nameBegin)
                failAt("':' without a bind name", start);
            t.kind = Token::Kind::Bind;
            t.text = s.substr(nameBegin, i - nameBegin);
            if (t.text.find('#') != std::string_view::npos)
                failAt("'#' in a bind name", start);
            out.push_back(t);
            continue;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i < n && isDigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && isDigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-'))
                    ++j;
                if (j < n && isDigit(static_cast<unsigned char>(s[j]))) {
                    i = j;
                    while (i < n && isDigit(static_cast<unsigned char>(s[i])))
                        ++i;
                }
            }
            if (i < n && isIdentChar(static_cast<unsigned char>(s[i])))
                failAt("malformed number", start);
            t.kind = Token::Kind::Number;
        } else if (isIdentStart(c) || c == '_') {
            if ((c == 'q' || c == 'Q' || c == 'n' || c == 'N') && i + 1 < n && s[i + 1] == '\'') {
                if (c == 'q' || c == 'Q')
                    failAt("q'...' quoting", start);
            }
            while (i < n && isIdentChar(static_cast<unsigned char>(s[i])))
                ++i;
            t.kind = Token::Kind::Word;
            t.text = s.substr(start, i - start);
            if (t.text.find('#') != std::string_view::npos)
                failAt("'#' in an identifier", start);
            out.push_back(t);
            continue;
        } else if (c == '(') {
            // (+), blanks allowed between the three characters.
            std::size_t j = i + 1;
            while (j < n && isBlank(static_cast<unsigned char>(s[j])))
                ++j;
            if (j < n && s[j] == '+') {
                std::size_t k = j + 1;
                while (k < n && isBlank(static_cast<unsigned char>(s[k])))
                    ++k;
                if (k < n && s[k] == ')') {
                    i = k + 1;
                    t.kind = Token::Kind::OuterJoin;
                    t.text = s.substr(start, i - start);
                    out.push_back(t);
                    continue;
                }
            }
            ++i;
            t.kind = Token::Kind::LParen;
        } else if (c == ')') {
            ++i;
            t.kind = Token::Kind::RParen;
        } else if (c == ',') {
            ++i;
            t.kind = Token::Kind::Comma;
        } else if (c == ';') {
            ++i;
            t.kind = Token::Kind::Semicolon;
        } else if (c == '.') {
            ++i;
            t.kind = Token::Kind::Dot;
        } else if (c == '@') {
            failAt("database link '@'", start);
        } else {
            // Operators: two-character ones first.
            static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", "**"};
            t.kind = Token::Kind::Op;
            bool matched = false;
            if (i + 1 < n) {
                const std::string_view two = s.substr(i, 2);
                for (std::string_view op : twoChar) {
                    if (two == op) {
                        i += 2;
                        matched = true;
                        break;
                    }
                }
            }
            if (!matched) {
                static constexpr std::string_view oneChar = "=<>+-*/%^!|&~?[]{}";
                if (oneChar.find(static_cast<char>(c)) == std::string_view::npos)
                    failAt("unexpected character", start);
                ++i;
            }
            t.text = s.substr(start, i - start);
            if (t.text == "^=")
                t.text = "<>"; // Oracle's other spelling of not-equal
            else if (t.text == "**")
                failAt("operator **", start);
            out.push_back(t);
            continue;
        }
        t.text = s.substr(start, i - start);
        out.push_back(t);
    }
}

} // namespace mavren::sql::detail
