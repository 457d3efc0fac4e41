// The guard of a user's selection criterion: the rules are in criterion_guard.h.
//
// It reads the criterion with the translator's own tokenizer, so that what it judges is what
// the translator then sends: strings, quoted names and comments are never mistaken for SQL.
// Where PostgreSQL would read the text otherwise than the tokenizer does, the guard refuses:
// an escape string E'...' (a backslash there hides a quote from the tokenizer).
//
// Example: "NOME LIKE 'B%' AND UPPER(X.\"UF\") = 'SP'" passes;
//          "set_config('role', 'none', true) IS NOT NULL" is refused for set_config, and
//          "EXISTS (SELECT 1 FROM MAVREN_MAT.MATERIAL)" for its sub-query.

#include "platform/db/oracle_sql/criterion_guard.h"

#include "platform/db/oracle_sql/syntax.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace mavren::sql {

namespace {

using detail::Token;

// Functions a criterion may call: they compute a value from their arguments and nothing else.
constexpr std::string_view allowedFunctions[] = {
    // text
    "upper", "lower", "initcap", "substr", "substring", "instr", "length", "trim", "ltrim", "rtrim", "lpad", "rpad",
    "replace", "translate", "concat", "ascii", "chr", "position", "regexp_like", "regexp_replace", "regexp_substr",
    "regexp_instr",
    // null and choice
    "nvl", "nvl2", "decode", "coalesce", "nullif", "greatest", "least",
    // conversion, and types written with a size (CAST(x AS VARCHAR2(10)))
    "to_char", "to_date", "to_number", "to_timestamp", "cast", "varchar", "varchar2", "char", "numeric", "number",
    "decimal", "timestamp",
    // numbers
    "abs", "ceil", "floor", "round", "trunc", "mod", "sign", "power", "sqrt",
    // dates
    "add_months", "months_between", "last_day", "next_day", "extract"};

// Keywords that may stand before a parenthesis without calling anything.
constexpr std::string_view structuralKeywords[] = {
    "AND",   "OR",        "NOT",    "IN",    "EXISTS", "ANY",    "ALL",    "SOME",    "SELECT", "FROM",  "WHERE",
    "ON",    "AS",        "BY",     "THEN",  "ELSE",   "WHEN",   "CASE",   "BETWEEN", "LIKE",   "IS",    "DISTINCT",
    "UNION", "INTERSECT", "EXCEPT", "MINUS", "JOIN",   "HAVING", "ESCAPE", "OVER",    "USING",  "VALUES"};

// Words that open a query of their own: a criterion reads the list's row, nothing else.
constexpr std::string_view queryKeywords[] = {"SELECT", "VALUES", "TABLE", "LATERAL"};

// The alias under which the list's statement is filtered: "SELECT * FROM ( ... ) X".
constexpr std::string_view listAlias = "x";

// Schemas of the server and of its extensions (pg_... apart): nothing of a criterion's lies there.
constexpr std::string_view systemSchemas[] = {"information_schema", "public",        "oracle",
                                              "mavren_compat",      "mavren_dblink", "plunit"};

[[noreturn]] void refuse(const std::string& what)
{
    throw CriterionRefused("O critério de seleção não pode " + what + ".");
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool isName(const Token& t)
{
    return t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedIdent;
}

template <std::size_t N> bool listed(const std::string_view (&list)[N], std::string_view value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool isSystemSchema(const std::string& name)
{
    return listed(systemSchemas, name) || name.rfind("dbms_", 0) == 0 || name.rfind("utl_", 0) == 0
        || name.rfind("plv", 0) == 0;
}

// A line comment that the end of the criterion closes would also take in whatever is written
// after the criterion on the same line.
bool endsInLineComment(std::string_view lead)
{
    std::size_t i = 0;
    while (i < lead.size()) {
        if (lead.compare(i, 2, "--") == 0) {
            const std::size_t end = lead.find('\n', i);
            if (end == std::string_view::npos)
                return true;
            i = end + 1;
        } else if (lead.compare(i, 2, "/*") == 0) {
            const std::size_t end = lead.find("*/", i + 2);
            if (end == std::string_view::npos)
                return false; // the tokenizer refuses it first
            i = end + 2;
        } else {
            ++i;
        }
    }
    return false;
}

} // namespace

void checkCriterion(std::string_view criterion)
{
    if (criterion.find('\0') != std::string_view::npos)
        refuse("conter o caractere NUL");
    std::vector<Token> tokens;
    try {
        tokens = detail::tokenize(criterion);
    } catch (const TranslationError& e) {
        throw CriterionRefused(std::string("O critério de seleção não pôde ser lido: ") + e.what() + ".");
    }
    const std::size_t n = tokens.size();
    int depth = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Kind::LParen:
            ++depth;
            continue;
        case Token::Kind::RParen:
            if (--depth < 0)
                refuse("fechar um parêntese que não abriu");
            continue;
        case Token::Kind::Semicolon:
            refuse("conter ';'");
        case Token::Kind::String:
            continue;
        default:
            break;
        }
        if (!isName(t))
            continue;
        if (t.kind == Token::Kind::Word) {
            const std::string word = upper(t.text);
            if ((word == "E") && i + 1 < n && tokens[i + 1].kind == Token::Kind::String && tokens[i + 1].lead.empty())
                refuse("usar textos com escapes (E'...')");
            if (listed(queryKeywords, word) || (word == "WITH" && i > 0 && tokens[i - 1].kind == Token::Kind::LParen))
                refuse("conter sub-consultas (" + word + "): use apenas as colunas da lista");
            if (word == "NEXTVAL" || word == "CURRVAL")
                refuse("usar sequências (" + word + ")");
            if (word == "FOR" && i + 1 < n && tokens[i + 1].kind == Token::Kind::Word) {
                const std::string next = upper(tokens[i + 1].text);
                if (next == "UPDATE" || next == "SHARE" || next == "NO" || next == "KEY")
                    refuse("bloquear registros (FOR " + next + ")");
            }
        }
        const std::string name = detail::identifierName(t);
        if (name.rfind("pg_", 0) == 0)
            refuse("usar objetos do catálogo do servidor (" + upper(name) + ")");
        // The rest concerns a name chain a.b.c as a whole, judged at its first part.
        if (i > 0 && tokens[i - 1].kind == Token::Kind::Dot)
            continue;
        std::size_t parts = 1;
        std::size_t last = i;
        while (last + 2 < n && tokens[last + 1].kind == Token::Kind::Dot && isName(tokens[last + 2])) {
            last += 2;
            ++parts;
        }
        std::string chain;
        for (std::size_t k = i; k <= last; k += 2)
            chain += (chain.empty() ? "" : ".") + upper(detail::identifierName(tokens[k]));
        if (parts >= 3)
            refuse("chamar rotinas de pacote nem usar nomes de três partes (" + chain + ")");
        if (parts == 2 && isSystemSchema(name))
            refuse("usar objetos do esquema " + upper(name));
        if (parts == 2 && name != listAlias)
            refuse("usar nomes de outras tabelas (" + chain + "): use apenas as colunas da lista");
        const bool call = last + 1 < n && tokens[last + 1].kind == Token::Kind::LParen;
        if (!call)
            continue;
        if (parts > 1)
            refuse("chamar a função " + chain);
        if (t.kind == Token::Kind::Word && listed(structuralKeywords, upper(t.text)))
            continue;
        if (!listed(allowedFunctions, name))
            refuse("chamar a função " + chain);
    }
    if (depth != 0)
        refuse("deixar parênteses abertos");
    if (n > 0 && endsInLineComment(tokens.back().lead))
        refuse("terminar num comentário de linha (--)");
}

} // namespace mavren::sql
