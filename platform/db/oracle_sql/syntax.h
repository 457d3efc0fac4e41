#pragma once

// Internal to the translator: tokens, the tree of parenthesised groups the rewrites work on, and
// the helpers they share. Nothing here is exported.
//
// Error policy of the translator: every construct it cannot turn into PostgreSQL with Oracle's
// meaning raises TranslationError("not supported: <construct>"). Messages name the construct and
// at most a character offset, never a piece of the statement, so that no secret (a role password)
// can reach an error text.

#include "platform/db/oracle_sql/translator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace mavren::sql::detail {

struct Token {
    enum class Kind : std::uint8_t {
        Word,        // unquoted identifier or keyword
        QuotedIdent, // "..." (text holds the quotes)
        String,      // '...' (text holds the quotes)
        Number,
        Bind, // :NAME or :1 (text is the name, without the colon)
        Op,   // operators: = <> <= || + - * / ...
        LParen,
        RParen,
        Comma,
        Semicolon,
        Dot,
        OuterJoin, // (+)
        Raw,       // text made by a rewrite: emitted as is, never looked into
    };
    Kind kind = Kind::Raw;
    bool leadComment = false; // the lead holds a /* */ comment (written with care, see emit)
    // The words and marks that some rewrite looks for (Mark), in this token; for a group, in
    // anything inside it. A rewrite skips what holds none of its own: most of a statement.
    std::uint16_t marks = 0;
    std::string_view text;
    std::string_view lead; // blanks and comments in front of the token
};

namespace Mark {
constexpr std::uint16_t Like = 1 << 0;         // LIKE
constexpr std::uint16_t Pseudo = 1 << 1;       // SYSDATE, USER, ROWID, SYSTIMESTAMP
constexpr std::uint16_t NullFunction = 1 << 2; // DECODE, NVL
constexpr std::uint16_t Rownum = 1 << 3;       // ROWNUM
constexpr std::uint16_t Sequence = 1 << 4;     // NEXTVAL, CURRVAL
constexpr std::uint16_t SetOrTree = 1 << 5;    // MINUS, START, CONNECT
constexpr std::uint16_t Query = 1 << 6;        // SELECT, WITH
constexpr std::uint16_t Change = 1 << 7;       // INSERT, UPDATE, DELETE
constexpr std::uint16_t OuterJoin = 1 << 8;    // (+)
} // namespace Mark

// The memory of one translation's tree. A statement becomes hundreds of small lists that the
// rewrites cut, join and regrow; taken from the general heap they cost more than the rewrites
// themselves. The pool hands out pieces by powers of two from blocks of its own and takes freed
// ones back for the next request of their size, so a translation costs a few allocations of the
// heap however it reshapes its tree, and none when the thread's blocks of earlier translations
// are at hand (they are kept between translations, up to a bound).
// While a pool lives, the lists and groups made on its thread come from it; the tree must not
// outlive it (the translator keeps both in one function).
class NodePool {
public:
    NodePool();
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* allocate(std::size_t bytes);
    void deallocate(void* p, std::size_t bytes) noexcept;
    // The pool of this thread's translation; nullptr outside one (the heap serves then).
    static NodePool* current() noexcept;

private:
    static constexpr int kClasses = 48;
    static constexpr std::size_t kBlockSize = 32 * 1024;
    static int sizeClass(std::size_t bytes) noexcept;
    void* fresh(std::size_t bytes);
    void takeBlock(std::size_t bytes);

    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* m_free[kClasses] = {};
    std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> m_blocks;
    char* m_at = nullptr;
    std::size_t m_left = 0;
    NodePool* m_outer;
};

template <class T> class PoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    PoolAllocator() noexcept : m_pool(NodePool::current()) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : m_pool(other.pool()) {}
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(m_pool ? m_pool->allocate(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (m_pool)
            m_pool->deallocate(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    NodePool* pool() const noexcept { return m_pool; }
    template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept { return m_pool == other.pool(); }

private:
    NodePool* m_pool;
};

template <class T> using PoolVector = std::vector<T, PoolAllocator<T>>;

struct Node;
using Nodes = PoolVector<Node>;
struct Group;
struct GroupDelete {
    void operator()(Group* g) const noexcept;
};
using GroupPtr = std::unique_ptr<Group, GroupDelete>;
GroupPtr makeGroup();
GroupPtr makeGroup(const Group& copy);

// A leaf token, or a parenthesised group: `tok` is then its "(" and `group` holds what stands
// between it and its ")". Groups sit behind a pointer so that a node stays small: a statement
// is mostly leaves, and every rewrite walks them.
struct Node {
    Token tok;
    GroupPtr group; // set for a group only

    Node() = default;
    Node(const Node& other);
    Node(Node&&) noexcept = default;
    Node& operator=(const Node& other);
    Node& operator=(Node&&) noexcept = default;
    ~Node();

    // The nodes inside a group (only for a group).
    Nodes& kids();
    const Nodes& kids() const;
};

struct Group {
    Nodes kids;
    std::string_view closeLead;   // the lead of the ")"
    std::string_view close = ")"; // the ")" itself (in the Oracle text for the groups read from it)
    NodePool* pool = nullptr;     // where it was taken from (none: the heap)
};

inline Node::Node(const Node& other) : tok(other.tok), group(other.group ? makeGroup(*other.group) : nullptr) {}
inline Node& Node::operator=(const Node& other)
{
    if (this != &other) {
        tok = other.tok;
        group = other.group ? makeGroup(*other.group) : nullptr;
    }
    return *this;
}
inline Node::~Node() = default;
inline Nodes& Node::kids()
{
    return group->kids;
}
inline const Nodes& Node::kids() const
{
    return group->kids;
}

// Owns the text of tokens that rewrites make, for the life of one translation: the texts are
// packed into blocks, so that a rewrite made thousands of times costs no allocation each.
class Arena {
public:
    std::string_view keep(std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlock = 1024;
};

[[noreturn]] void unsupported(std::string_view construct);

// The tokenizer, one token at a time (tokenizer.cpp). Comments and blanks become the `lead` of
// the next token; the last token is a Raw one with empty text that carries the trailing
// comments, after which done() is true. A NUL character anywhere is refused at once: libpq sends
// a statement as a C string and would cut it there, comment, string or quoted name alike.
class Lexer {
public:
    explicit Lexer(std::string_view sql);
    Token next();
    // The same, into a token made with no contents (the tree's own node, so it is not copied).
    void read(Token& t);
    bool done() const { return m_done; }

private:
    std::string_view readLead(bool& comment);
    void readString(Token& t, std::size_t start);
    void readQuotedIdentifier(Token& t, std::size_t start);
    void readBind(Token& t, std::size_t start);
    void readNumber(Token& t, std::size_t start);
    void readWord(Token& t, std::size_t start);
    void readOpenParenthesis(Token& t, std::size_t start);
    void readOperator(Token& t, std::size_t start);

    std::string_view m_sql;
    std::size_t m_pos = 0;
    bool m_done = false;
};

// Every token of the text, the final Raw one included.
std::vector<Token> tokenize(std::string_view sql);

// Which rewrites a text can need at all, read from the words and marks it holds: a rewrite whose
// trigger stands nowhere in the text would change nothing, and is not run.
struct Triggers {
    std::uint16_t marks = 0; // every mark of the text's tokens (Mark)
    bool longNames = false;  // a name of three parts or more (packaged routines)
    bool subqueries = false; // "(" before SELECT or WITH
    bool has(std::uint16_t mark) const { return (marks & mark) != 0; }
    bool queryBlocks() const { return subqueries || has(Mark::OuterJoin | Mark::Rownum | Mark::SetOrTree); }
};

// Tokenizes and nests by parentheses in one pass; an unbalanced parenthesis is an error (one the
// tokenizer finds anywhere in the text comes first).
Nodes parse(std::string_view sql, Triggers& triggers);

// ---- small helpers over nodes -------------------------------------------------------------
// Inline: the block rewrites ask these of every node, many times over.
inline bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x != y && (x ^ 0x20) != y)
            return false;
        if (x != y && !((x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
            return false;
    }
    return true;
}
// The marks of a word, by its spelling in any case: by length first, as most words are none.
[[gnu::always_inline]] inline std::uint16_t wordMarks(std::string_view w)
{
    switch (w.size()) {
    case 3:
        return equalsIgnoreCase(w, "NVL") ? Mark::NullFunction : 0;
    case 4:
        return equalsIgnoreCase(w, "LIKE") ? Mark::Like
            : equalsIgnoreCase(w, "USER")  ? Mark::Pseudo
            : equalsIgnoreCase(w, "WITH")  ? Mark::Query
                                           : 0;
    case 5:
        return equalsIgnoreCase(w, "ROWID")                                ? Mark::Pseudo
            : equalsIgnoreCase(w, "MINUS") || equalsIgnoreCase(w, "START") ? Mark::SetOrTree
                                                                           : 0;
    case 6:
        return equalsIgnoreCase(w, "DECODE") ? Mark::NullFunction
            : equalsIgnoreCase(w, "ROWNUM")  ? Mark::Rownum
            : equalsIgnoreCase(w, "SELECT")  ? Mark::Query
            : equalsIgnoreCase(w, "INSERT") || equalsIgnoreCase(w, "UPDATE") || equalsIgnoreCase(w, "DELETE")
            ? Mark::Change
            : 0;
    case 7:
        return equalsIgnoreCase(w, "SYSDATE")                                  ? Mark::Pseudo
            : equalsIgnoreCase(w, "NEXTVAL") || equalsIgnoreCase(w, "CURRVAL") ? Mark::Sequence
            : equalsIgnoreCase(w, "CONNECT")                                   ? Mark::SetOrTree
                                                                               : 0;
    case 12:
        return equalsIgnoreCase(w, "SYSTIMESTAMP") ? Mark::Pseudo : 0;
    default:
        return 0;
    }
}

inline bool isWord(const Node& n, std::string_view upperKeyword)
{
    return !n.group && n.tok.kind == Token::Kind::Word && n.tok.text.size() == upperKeyword.size()
        && equalsIgnoreCase(n.tok.text, upperKeyword);
}
inline bool isWord(const Node& n)
{
    return !n.group && n.tok.kind == Token::Kind::Word;
}
inline bool isKind(const Node& n, Token::Kind kind)
{
    return !n.group && n.tok.kind == kind;
}
std::string lower(std::string_view s);
bool isIdentifier(const Node& n); // a word that is not a reserved word, or a quoted identifier
bool isReserved(std::string_view word);
// The name an identifier token stands for in PostgreSQL: quoted names as written (all upper-case
// ones folded, as Oracle and PostgreSQL fold unquoted names to opposite cases), others lower-cased.
std::string identifierName(const Token& t);
// A group whose contents start a query (SELECT or WITH).
bool isSubquery(const Node& n);
Node leaf(Token::Kind kind, std::string_view text, std::string_view lead = " ");
Node group(Nodes kids, std::string_view lead = " ");
// What the nodes hold together (a group's marks).
std::uint16_t marksOf(const Nodes& nodes);
// The first token that a node writes (the lead of the node is that token's lead).
std::string_view leadOf(const Node& n);
void setLead(Node& n, std::string_view lead);
// Puts `replacement` in the place of nodes [begin, end), moving what follows at most once.
void replaceRange(Nodes& nodes, std::size_t begin, std::size_t end, Nodes replacement);
// Splits a node range at top-level commas.
PoolVector<Nodes> splitByComma(Nodes&& nodes);
Nodes joinWithCommas(PoolVector<Nodes> parts);

// ---- one statement as the rewrites see it -------------------------------------------------
struct Statement {
    TranslatedStatement::Kind kind = TranslatedStatement::Kind::Sql;
    Nodes nodes;
    bool carriesSecret = false;
    std::string redacted; // set by the rewrite that puts a secret in
};

struct Context {
    Arena arena;
    Triggers triggers;
    int derivedTables = 0; // aliases given to derived tables, per statement
};

// Serialises the nodes; binds become $1..$n in the order they are written. `sizeHint` is about
// the length of the text to come.
void emit(const Nodes& nodes, TranslatedStatement& out, std::size_t sizeHint);

// ---- the rewrites (one file each) ---------------------------------------------------------
// blocks.cpp: statement boundaries; BEGIN ... END; blocks into their statements.
PoolVector<Statement> splitStatements(Nodes nodes, Context& ctx);
// set_role.cpp: SET ROLE ... IDENTIFIED BY; returns false when the statement is something else.
bool rewriteSetRole(Statement& st, Context& ctx);
// routine_names.cpp: schema.package.routine and parameterless calls.
void rewriteRoutineNames(Nodes& nodes, Context& ctx);
// Turns a PL/SQL procedure call statement into a SELECT; false when it is not a call.
bool rewriteProcedureCall(Nodes& nodes, Context& ctx);
// sequences.cpp: seq.NEXTVAL / seq.CURRVAL.
void rewriteSequences(Nodes& nodes, Context& ctx);
// pseudo_columns.cpp: bare SYSDATE and USER; ROWID and other pseudo-columns refused.
void rewritePseudoColumns(Nodes& nodes, Context& ctx);
// null_functions.cpp: DECODE to CASE, NVL to COALESCE, with Oracle's typing of binds.
void rewriteNullFunctions(Nodes& nodes, Context& ctx);
// like_escape.cpp: LIKE with only % and _ special.
void rewriteLike(Nodes& nodes, Context& ctx);
// delete_from.cpp: DELETE without FROM.
void rewriteDeleteFrom(Nodes& nodes, Context& ctx);
// query_blocks.cpp: finds every query block (top level, sub-selects, INSERT ... SELECT) and
// applies the block rewrites below to each, innermost first.
void rewriteQueryBlocks(Nodes& nodes, Context& ctx);

// The clauses of one SELECT branch, as index ranges into its node list.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool empty() const { return begin == end; }
};
struct SelectBlock {
    Nodes* nodes = nullptr;
    Range select; // after SELECT up to FROM
    Range from;   // after FROM
    Range where;  // after WHERE
    std::size_t whereKeyword = 0;
    bool hasWhere = false;
    bool hasGroupBy = false;
    bool hasOrderBy = false;
    bool hasHaving = false;
    bool inSetOperation = false;
    std::size_t tailBegin = 0; // where GROUP/HAVING/ORDER/FOR start (end of WHERE)
};

// Reads the branch that starts at the SELECT at `start`.
SelectBlock parseBranch(Nodes& nodes, std::size_t start, bool inSetOperation);
// One top-level AND conjunct of a WHERE, with the AND in front of it (not for the first).
struct Conjunct {
    Nodes nodes;
    Node andWord;
    bool hasAnd = false;
};
// Moves the nodes of the range out (the caller writes the WHERE back).
PoolVector<Conjunct> splitConjuncts(Nodes& nodes, Range where);
// Writes conjuncts back as "WHERE c1 AND c2 ..."; nothing when there are none.
Nodes whereClause(PoolVector<Conjunct> conjuncts, const Node& whereWord);

// derived_alias.cpp
// Each returns whether it changed the list (the block must then be read again).
bool nameDerivedTables(SelectBlock& block, Context& ctx);
// outer_join.cpp
bool rewriteOuterJoins(SelectBlock& block, Context& ctx);
// rownum.cpp
void rewriteRownum(SelectBlock& block, Context& ctx);

// True when a node list, outside nested sub-selects, holds a token of that kind.
bool containsKind(const Nodes& nodes, Token::Kind kind);
bool containsWord(const Nodes& nodes, std::string_view upperKeyword);

} // namespace mavren::sql::detail
