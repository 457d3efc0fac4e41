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

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mavren::sql::detail {

namespace {

// What a token starting with a character is, and which characters go on a word: the tokenizer
// asks these of nearly every character.
enum class Start : std::uint8_t {
    Other,
    Blank,
    Word,
    Digit,
    Quote,
    DoubleQuote,
    Colon,
    Dot,
    Open,
    Close,
    Comma,
    Semicolon,
    Maybe
};

struct CharTable {
    Start start[256] = {};
    bool plain[256] = {}; // identifier characters
    bool chars[256] = {}; // the same with '#'
    constexpr CharTable()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            plain[c] = letter || c >= 0x80 || (c >= '0' && c <= '9') || c == '_' || c == '$';
            chars[c] = plain[c] || c == '#';
            start[c] = letter || c >= 0x80 || c == '_' ? Start::Word
                : c >= '0' && c <= '9'                 ? Start::Digit
                                                       : Start::Other;
        }
        for (int c : {' ', '\t', '\n', '\r', '\f', '\v'})
            start[c] = Start::Blank;
        start[static_cast<int>('\'')] = Start::Quote;
        start[static_cast<int>('"')] = Start::DoubleQuote;
        start[static_cast<int>(':')] = Start::Colon;
        start[static_cast<int>('.')] = Start::Dot;
        start[static_cast<int>('(')] = Start::Open;
        start[static_cast<int>(')')] = Start::Close;
        start[static_cast<int>(',')] = Start::Comma;
        start[static_cast<int>(';')] = Start::Semicolon;
        start[static_cast<int>('-')] = Start::Maybe; // a comment, or an operator
        start[static_cast<int>('/')] = Start::Maybe;
    }
};
constexpr CharTable charTable;
inline Start startOf(char c)
{
    return charTable.start[static_cast<unsigned char>(c)];
}
inline bool isIdentChar(unsigned char c)
{
    return charTable.chars[c];
}
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(unsigned char c)
{
    return charTable.start[c] == Start::Blank;
}

// The end of a run of blanks from `i`: indentation runs long in some statements.
inline std::size_t endOfBlanks(const char* text, std::size_t i, std::size_t n)
{
#if defined(__SSE2__)
    if (i + 16 <= n && text[i] == ' ') {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned blank = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
        return i + (blank == 0xFFFF ? 16 : static_cast<std::size_t>(__builtin_ctz(~blank)));
    }
#endif
    return i;
}

// The end of the run of identifier characters (without '#') from `p`: sixteen at a time where
// the text goes on that far, since names such as SEQUENCIAL_NOTA_ENTRADA make most of a statement.
inline const char* endOfWord(const char* p, const char* end)
{
#if defined(__SSE2__)
    const auto inRange = [](__m128i v, char lo, char hi) {
        const __m128i shifted = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8(lo)), _mm_set1_epi8(char(0x80)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>((hi - lo + 1) ^ 0x80)));
    };
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i letter = inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digit = inRange(v, '0', '9');
        const __m128i mark = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$')));
        const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128()); // 0x80 and up
        const unsigned word = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(mark, high))));
        if (word != 0xFFFF)
            return p + __builtin_ctz(~word);
        p += 16;
    }
#endif
    while (p < end && charTable.plain[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

[[noreturn]] void failAt(std::string_view what, std::size_t offset)
{
    unsupported(std::string(what) + " at offset " + std::to_string(offset));
}

} // namespace

Lexer::Lexer(std::string_view sql) : m_sql(sql)
{
    const std::size_t nul = sql.find('\0');
    if (nul != std::string_view::npos)
        failAt("NUL character", nul);
}

// Inlined into the loops of this file, its only callers: it runs once per token.
[[gnu::always_inline]] inline void Lexer::read(Token& t)
{
    const char* const text = m_sql.data();
    const std::size_t n = m_sql.size();
    // Most leads are blanks alone: read here; a comment sends the lead to readLead().
    std::size_t i = m_pos;
    while (i < n && startOf(text[i]) == Start::Blank)
        i = endOfBlanks(text, i + 1, n);
    if (i + 1 < n && ((text[i] == '-' && text[i + 1] == '-') || (text[i] == '/' && text[i + 1] == '*'))) {
        t.lead = readLead(t.leadComment);
    } else {
        t.lead = std::string_view(text + m_pos, i - m_pos);
        m_pos = i;
    }
    if (m_pos >= n) {
        t.kind = Token::Kind::Raw;
        m_done = true;
        return;
    }
    const std::size_t start = m_pos;
    const char c = text[m_pos];
    const auto single = [&](Token::Kind kind) {
        ++m_pos;
        t.kind = kind;
        t.text = std::string_view(text + start, 1);
    };
    switch (startOf(c)) {
    case Start::Word:
        readWord(t, start);
        break;
    case Start::Quote:
        readString(t, start);
        break;
    case Start::DoubleQuote:
        readQuotedIdentifier(t, start);
        break;
    case Start::Colon:
        readBind(t, start);
        break;
    case Start::Digit:
        readNumber(t, start);
        break;
    case Start::Dot:
        if (m_pos + 1 < n && isDigit(static_cast<unsigned char>(text[m_pos + 1])))
            readNumber(t, start);
        else
            single(Token::Kind::Dot);
        break;
    case Start::Open:
        readOpenParenthesis(t, start);
        break;
    case Start::Close:
        single(Token::Kind::RParen);
        break;
    case Start::Comma:
        single(Token::Kind::Comma);
        break;
    case Start::Semicolon:
        single(Token::Kind::Semicolon);
        break;
    case Start::Blank:
    case Start::Maybe:
    case Start::Other:
        if (c == '@')
            failAt("database link '@'", start);
        readOperator(t, start);
        break;
    }
}

Token Lexer::next()
{
    Token t;
    read(t);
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
[[gnu::always_inline]] inline void Lexer::readWord(Token& t, std::size_t start)
{
    const std::size_t n = m_sql.size();
    const char c = m_sql[m_pos];
    if ((c == 'q' || c == 'Q') && m_pos + 1 < n && m_sql[m_pos + 1] == '\'')
        failAt("q'...' quoting", start);
    const char* const p = endOfWord(m_sql.data() + m_pos + 1, m_sql.data() + n);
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

// ---- nesting by parentheses ----------------------------------------------------------------

namespace {

bool isNameToken(const Token& t)
{
    return t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedIdent;
}

// The rewrites a word calls for.
void noteWord(Token& t, bool afterOpen, Triggers& triggers)
{
    const std::uint16_t marks = wordMarks(t.text);
    if (marks == 0)
        return;
    t.marks = marks;
    triggers.marks |= marks;
    triggers.subqueries = triggers.subqueries || (afterOpen && (marks & Mark::Query));
}

// Nests tokens as they come. The nodes of every list still open wait in one vector, one list
// after the other, each behind its "(" node; a group that closes takes its nodes into a list of
// exactly their number, so no list grows by doubling. Each token is read straight into its node.
// What is left at the end is the statement's own list.
// A structural error is kept until the whole text was read, so that an error of the tokenizer
// further on is the one reported, as when the text was read first.
class TreeBuilder {
public:
    explicit TreeBuilder(std::size_t mostPending) { m_pending.reserve(mostPending); }

    // Where the next token is read into; took() then puts it in its place.
    Token& slot() { return m_pending.emplace_back().tok; }

    void took()
    {
        const Token& t = m_pending.back().tok;
        if (!m_error.empty()) {
            m_pending.pop_back();
            return;
        }
        if (t.kind == Token::Kind::LParen) {
            // The rewrites recurse once per level; no statement of ours nests anywhere near this.
            if (m_opens.size() >= 200) {
                m_error = "parentheses nested more than 200 deep";
                return;
            }
            m_opens.push_back(m_pending.size() - 1);
        } else if (t.kind == Token::Kind::RParen) {
            if (m_opens.empty()) {
                m_error = "unbalanced ')'";
                return;
            }
            const std::string_view closeLead = t.lead;
            const std::string_view close = t.text;
            m_pending.pop_back();
            const std::size_t open = m_opens.back();
            m_opens.pop_back();
            Node& g = m_pending[open];
            g.group = makeGroup();
            g.group->closeLead = closeLead;
            g.group->close = close;
            const auto first = m_pending.begin() + static_cast<std::ptrdiff_t>(open + 1);
            for (auto kid = first; kid != m_pending.end(); ++kid)
                g.tok.marks |= kid->tok.marks;
            g.group->kids.assign(std::make_move_iterator(first), std::make_move_iterator(m_pending.end()));
            m_pending.erase(first, m_pending.end());
        }
    }

    Nodes finish()
    {
        if (!m_error.empty())
            unsupported(m_error);
        if (!m_opens.empty())
            unsupported("unbalanced '('");
        // Room reserved for the groups' contents is not kept when it is much more than the
        // statement's own list (moving the list costs more than the room for a short text).
        if (m_pending.capacity() > 2 * m_pending.size() + 256)
            m_pending.shrink_to_fit();
        return std::move(m_pending);
    }

private:
    Nodes m_pending;
    PoolVector<std::size_t> m_opens; // where each open "(" waits, innermost last
    std::string_view m_error;
};

// How many nodes wait at most at once while a text is nested (the open lists together). A long
// text is counted, so that its nodes are allocated once and never moved by a growing list; a
// short one is guessed, which is cheaper.
std::size_t mostPending(std::string_view sql)
{
    if (sql.size() < 64 * 1024)
        return sql.size() / 6 + 16;
    Lexer counter(sql);
    PoolVector<std::size_t> opened; // what was pending at each open "("
    std::size_t pending = 0;
    std::size_t most = 0;
    do {
        const Token t = counter.next();
        ++pending; // every token waits, the ")" until it closes its group
        most = std::max(most, pending);
        if (t.kind == Token::Kind::LParen) {
            opened.push_back(pending);
        } else if (t.kind == Token::Kind::RParen && !opened.empty()) {
            pending = opened.back();
            opened.pop_back();
        }
    } while (!counter.done());
    return most;
}

} // namespace

Nodes parse(std::string_view sql, Triggers& triggers)
{
    TreeBuilder tree(mostPending(sql));
    Lexer lexer(sql);
    Token::Kind previous = Token::Kind::Raw;
    std::size_t chain = 0;      // name parts of the chain a.b.c that the last token ended
    std::size_t chainAtDot = 0; // the same, when the last token is the dot after it
    do {
        Token& t = tree.slot();
        lexer.read(t);
        if (t.kind == Token::Kind::Word) {
            noteWord(t, previous == Token::Kind::LParen, triggers);
        } else if (t.kind == Token::Kind::OuterJoin) {
            t.marks = Mark::OuterJoin;
            triggers.marks |= Mark::OuterJoin;
        }
        if (isNameToken(t)) {
            chain = previous == Token::Kind::Dot && chainAtDot > 0 ? chainAtDot + 1 : 1;
            chainAtDot = 0;
            triggers.longNames = triggers.longNames || chain >= 3;
        } else {
            chainAtDot = t.kind == Token::Kind::Dot ? chain : 0;
            chain = 0;
        }
        previous = t.kind;
        tree.took();
    } while (!lexer.done());
    return tree.finish();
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
