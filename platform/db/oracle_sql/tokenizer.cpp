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
// Refused: a NUL character anywhere (libpq would cut the statement there); unterminated strings,
// quoted identifiers and comments; Oracle's q'...' quoting; '#' in an identifier and '@'
// (database links), which PostgreSQL has no counterpart for; ':=' (PL/SQL assignment).
//
// Phases, for each token: its lead (blanks and comments), then the token itself by its first
// character: string, quoted identifier, bind, number, word, "(" or (+), punctuation, operator.
// Debug by printing the kinds of `tokenize(text)`.

#include "platform/db/oracle_sql/syntax.h"

namespace mavren::sql::detail {

namespace {

bool isIdentStart(unsigned char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80; }

// Identifier characters by table: the tokenizer asks this of nearly every character.
struct IdentTable {
    bool chars[256] = {};
    bool plain[256] = {}; // the same without '#'
    constexpr IdentTable()
    {
        for (int c = 0; c < 256; ++c) {
            plain[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80 || (c >= '0' && c <= '9')
                       || c == '_' || c == '$';
            chars[c] = plain[c] || c == '#';
        }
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

Lexer::Lexer(std::string_view sql)
    : m_sql(sql)
{
    const std::size_t nul = sql.find('\0');
    if (nul != std::string_view::npos)
        failAt("NUL character", nul);
}

Token Lexer::next()
{
    Token t;
    // Nearly every lead is one blank or none: read those here, the rest in readLead().
    const char* const text = m_sql.data();
    const std::size_t leadBegin = m_pos;
    std::size_t i = m_pos;
    while (i < m_sql.size() && (text[i] == ' ' || text[i] == '\n'))
        ++i;
    const unsigned char after = i < m_sql.size() ? static_cast<unsigned char>(text[i]) : 'x';
    if (after <= ' ' || after == '-' || after == '/') {
        t.lead = readLead(t.leadComment);
    } else {
        m_pos = i;
        t.lead = std::string_view(text + leadBegin, i - leadBegin);
    }
    if (m_pos >= m_sql.size()) {
        t.kind = Token::Kind::Raw;
        m_done = true;
        return t;
    }
    const std::size_t start = m_pos;
    const unsigned char c = m_sql[m_pos];
    const auto digitNext = [&] { return m_pos + 1 < m_sql.size() && isDigit(static_cast<unsigned char>(m_sql[m_pos + 1])); };
    if (isIdentStart(c) || c == '_') {
        readWord(t, start);
    } else if (c == '\'') {
        readString(t, start);
    } else if (c == '"') {
        readQuotedIdentifier(t, start);
    } else if (c == ':') {
        readBind(t, start);
    } else if (isDigit(c) || (c == '.' && digitNext())) {
        readNumber(t, start);
    } else if (c == '(') {
        readOpenParenthesis(t, start);
    } else if (c == ')' || c == ',' || c == ';' || c == '.') {
        ++m_pos;
        t.kind = c == ')' ? Token::Kind::RParen
                 : c == ',' ? Token::Kind::Comma
                 : c == ';' ? Token::Kind::Semicolon
                            : Token::Kind::Dot;
        t.text = std::string_view(text + start, 1);
    } else if (c == '@') {
        failAt("database link '@'", start);
    } else {
        readOperator(t, start);
    }
    return t;
}

// Blanks and comments.
std::string_view Lexer::readLead(bool& comment)
{
    const std::size_t begin = m_pos;
    const std::size_t n = m_sql.size();
    while (m_pos < n) {
        const unsigned char c = m_sql[m_pos];
        if (c == ' ' || c == '\n') {
            ++m_pos;
        } else if (c > ' ' && c != '-' && c != '/') {
            break;
        } else if (isBlank(c)) {
            ++m_pos;
        } else if (c == '-' && m_pos + 1 < n && m_sql[m_pos + 1] == '-') {
            const std::size_t end = m_sql.find('\n', m_pos);
            m_pos = end == std::string_view::npos ? n : end;
        } else if (c == '/' && m_pos + 1 < n && m_sql[m_pos + 1] == '*') {
            const std::size_t end = m_sql.find("*/", m_pos + 2);
            if (end == std::string_view::npos)
                failAt("unterminated comment", m_pos);
            m_pos = end + 2;
            comment = true;
        } else {
            break;
        }
    }
    return m_sql.substr(begin, m_pos - begin);
}

// '...' with '' inside.
void Lexer::readString(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    ++m_pos;
    while (true) {
        if (m_pos >= n)
            failAt("unterminated string", start);
        if (m_sql[m_pos] == '\'') {
            if (m_pos + 1 < n && m_sql[m_pos + 1] == '\'') {
                m_pos += 2;
                continue;
            }
            ++m_pos;
            break;
        }
        ++m_pos;
    }
    if (m_pos - start == 2) {
        // Oracle's empty string is NULL: DECODE(UF,'EX','',IE) gives NULL, and '' = '' is
        // never true. Read it as the word NULL so that every rewrite sees it as such.
        t.kind = Token::Kind::Word;
        t.text = "NULL";
        return;
    }
    t.kind = Token::Kind::String;
    t.text = m_sql.substr(start, m_pos - start);
}

// "..." with "" inside.
void Lexer::readQuotedIdentifier(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    ++m_pos;
    while (true) {
        if (m_pos >= n)
            failAt("unterminated quoted identifier", start);
        if (m_sql[m_pos] == '"') {
            if (m_pos + 1 < n && m_sql[m_pos + 1] == '"') {
                m_pos += 2;
                continue;
            }
            ++m_pos;
            break;
        }
        ++m_pos;
    }
    if (m_pos - start == 2)
        failAt("empty quoted identifier", start);
    t.kind = Token::Kind::QuotedIdent;
    t.text = m_sql.substr(start, m_pos - start);
}

// :NAME or :1; the text is the name.
void Lexer::readBind(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    if (m_pos + 1 < n && m_sql[m_pos + 1] == '=')
        failAt("PL/SQL assignment :=", start);
    ++m_pos;
    const std::size_t nameBegin = m_pos;
    while (m_pos < n && isIdentChar(static_cast<unsigned char>(m_sql[m_pos])))
        ++m_pos;
    if (m_pos == nameBegin)
        failAt("':' without a bind name", start);
    t.kind = Token::Kind::Bind;
    t.text = m_sql.substr(nameBegin, m_pos - nameBegin);
    if (t.text.find('#') != std::string_view::npos)
        failAt("'#' in a bind name", start);
}

// 12, 1.5, .5, 1e10; a letter right after a number is an error (1abc).
void Lexer::readNumber(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    const auto digitAt = [&](std::size_t k) { return k < n && isDigit(static_cast<unsigned char>(m_sql[k])); };
    while (digitAt(m_pos))
        ++m_pos;
    if (m_pos < n && m_sql[m_pos] == '.' && !(m_pos + 1 < n && m_sql[m_pos + 1] == '.')) {
        ++m_pos;
        while (digitAt(m_pos))
            ++m_pos;
    }
    if (m_pos < n && (m_sql[m_pos] == 'e' || m_sql[m_pos] == 'E')) {
        std::size_t j = m_pos + 1;
        if (j < n && (m_sql[j] == '+' || m_sql[j] == '-'))
            ++j;
        if (digitAt(j)) {
            m_pos = j;
            while (digitAt(m_pos))
                ++m_pos;
        }
    }
    if (m_pos < n && isIdentChar(static_cast<unsigned char>(m_sql[m_pos])))
        failAt("malformed number", start);
    t.kind = Token::Kind::Number;
    t.text = m_sql.substr(start, m_pos - start);
}

// An unquoted identifier or keyword.
void Lexer::readWord(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    const char c = m_sql[m_pos];
    if ((c == 'q' || c == 'Q') && m_pos + 1 < n && m_sql[m_pos + 1] == '\'')
        failAt("q'...' quoting", start);
    const char* p = m_sql.data() + m_pos;
    const char* const end = m_sql.data() + n;
    while (p < end && identTable.plain[static_cast<unsigned char>(*p)])
        ++p;
    m_pos = static_cast<std::size_t>(p - m_sql.data());
    // '#' is an identifier character that no name of PostgreSQL's may hold.
    if (m_pos < n && m_sql[m_pos] == '#')
        failAt("'#' in an identifier", start);
    t.kind = Token::Kind::Word;
    t.text = std::string_view(m_sql.data() + start, m_pos - start);
}

// "(", or the outer-join mark (+) with blanks allowed between its three characters.
void Lexer::readOpenParenthesis(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    std::size_t j = m_pos + 1;
    while (j < n && isBlank(static_cast<unsigned char>(m_sql[j])))
        ++j;
    if (j < n && m_sql[j] == '+') {
        std::size_t k = j + 1;
        while (k < n && isBlank(static_cast<unsigned char>(m_sql[k])))
            ++k;
        if (k < n && m_sql[k] == ')') {
            m_pos = k + 1;
            t.kind = Token::Kind::OuterJoin;
            t.text = m_sql.substr(start, m_pos - start);
            return;
        }
    }
    ++m_pos;
    t.kind = Token::Kind::LParen;
    t.text = m_sql.substr(start, 1);
}

// Operators: two-character ones first.
void Lexer::readOperator(Token& t, std::size_t start)
{
    static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", "**"};
    t.kind = Token::Kind::Op;
    bool matched = false;
    if (m_pos + 1 < m_sql.size()) {
        const std::string_view two = m_sql.substr(m_pos, 2);
        for (std::string_view op : twoChar) {
            if (two == op) {
                m_pos += 2;
                matched = true;
                break;
            }
        }
    }
    if (!matched) {
        static constexpr std::string_view oneChar = "=<>+-*/%^!|&~?[]{}";
        if (oneChar.find(m_sql[m_pos]) == std::string_view::npos)
            failAt("unexpected character", start);
        ++m_pos;
    }
    t.text = m_sql.substr(start, m_pos - start);
    if (t.text == "^=")
        t.text = "<>"; // Oracle's other spelling of not-equal
    else if (t.text == "**")
        failAt("operator **", start);
}

std::vector<Token> tokenize(std::string_view sql)
{
    Lexer lexer(sql);
    std::vector<Token> out;
    out.reserve(sql.size() / 8 + 4);
    do
        out.push_back(lexer.next());
    while (!lexer.done());
    return out;
}

} // namespace mavren::sql::detail
