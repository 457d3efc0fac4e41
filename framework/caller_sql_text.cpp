/*
 * Checks texts that callers splice into SQL statements and throws db::UsageError at the first
 * thing outside the expected shape. Names are split on dots and checked part by part, and table
 * lists are split on commas and then on blanks. Expressions go through ExpressionCheck, a one-pass
 * tokenizer that tracks the previous token, the last word read and the parenthesis depth. Once the
 * shape checks pass, qualified names, table lists and expressions are also handed to the
 * translator's namesServerPackage, so a server package routine is refused even without
 * parentheses. requireIdentifier skips that step.
 */
#include "framework/caller_sql_text.h"

#include "platform/db/errors.h"
#include "platform/db/oracle_sql/routine_names.h"
#include "platform/db/oracle_sql/translator.h"

#include <QSet>
#include <QStringList>

namespace mavren::framework {

namespace {

[[noreturn]] void refuse(const char* routine, const char* argument, const QString& text, const QString& why)
{
    // The text is cut at 120 characters plus an ellipsis, so a long argument does not swamp the
    // message; the routine and argument names are read as UTF-8.
    const QString shown = text.size() > 120 ? text.left(120) + QStringLiteral("...") : text;
    throw db::UsageError(QStringLiteral("%1: o argumento %2 não é um texto SQL aceito (%3): %4")
                             .arg(QString::fromUtf8(routine), QString::fromUtf8(argument), why, shown));
}

bool isIdentStart(QChar c)
{
    // ASCII letters and '_' only, so a non-ASCII letter fails a name and ends in the 'caractere'
    // refusal of an expression.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isIdentPart(QChar c)
{
    // '$' and '#' may appear inside a name but never start it, so a leading '$' in an expression
    // is refused as an unknown character.
    return isIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'$' || c == u'#';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Words that begin, join or extend a statement or a query: an expression never needs them.
const QSet<QString>& forbiddenWords()
{
    // Every lookup upper-cases the word first, so the entries must be upper case; the
    // function-local static is built once, on first use.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),
        QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),
        QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"),
        QStringLiteral("MINUS"),
        QStringLiteral("EXCEPT"),
        QStringLiteral("INTO"),
        QStringLiteral("FROM"),
        QStringLiteral("WHERE"),
        QStringLiteral("DROP"),
        QStringLiteral("ALTER"),
        QStringLiteral("CREATE"),
        QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"),
        QStringLiteral("TRUNCATE"),
        QStringLiteral("EXECUTE"),
        QStringLiteral("CALL"),
        QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("DECLARE"),
        QStringLiteral("COPY"),
        QStringLiteral("RETURNING"),
        QStringLiteral("SET"),
        QStringLiteral("WITH"),
        QStringLiteral("LOCK"),
        QStringLiteral("FOR"),
        // TABLE x is a query of its own; a sequence's pseudo-columns draw or read its values.
        QStringLiteral("TABLE"),
        QStringLiteral("NEXTVAL"),
        QStringLiteral("CURRVAL"),
    };
    return words;
}

// The functions an expression may call: Oracle's common built-ins.
const QSet<QString>& allowedFunctions()
{
    // Looked up with m_lastWord, which readWord upper-cases, so 'nvl(' and 'NVL(' are both
    // accepted.
    static const QSet<QString> names = {
        QStringLiteral("NVL"),    QStringLiteral("NVL2"),     QStringLiteral("DECODE"),    QStringLiteral("COALESCE"),
        QStringLiteral("NULLIF"), QStringLiteral("UPPER"),    QStringLiteral("LOWER"),     QStringLiteral("TRIM"),
        QStringLiteral("LTRIM"),  QStringLiteral("RTRIM"),    QStringLiteral("SUBSTR"),    QStringLiteral("INSTR"),
        QStringLiteral("LENGTH"), QStringLiteral("LPAD"),     QStringLiteral("RPAD"),      QStringLiteral("REPLACE"),
        QStringLiteral("CONCAT"), QStringLiteral("TO_CHAR"),  QStringLiteral("TO_NUMBER"), QStringLiteral("TO_DATE"),
        QStringLiteral("TRUNC"),  QStringLiteral("ROUND"),    QStringLiteral("ABS"),       QStringLiteral("MOD"),
        QStringLiteral("SIGN"),   QStringLiteral("GREATEST"), QStringLiteral("LEAST"),     QStringLiteral("COUNT"),
        QStringLiteral("SUM"),    QStringLiteral("MIN"),      QStringLiteral("MAX"),       QStringLiteral("AVG"),
    };
    return names;
}

// Words after which a parenthesis opens a list or a group, not a call.
const QSet<QString>& operatorWords()
{
    // Without these, 'A IN (1, 2)' or 'NOT (X = 1)' would be refused as a call of IN or NOT, since
    // openParenthesis treats any word followed by '(' as a call.
    static const QSet<QString> words = {
        QStringLiteral("AND"),     QStringLiteral("OR"),   QStringLiteral("NOT"),  QStringLiteral("IN"),
        QStringLiteral("CASE"),    QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("BETWEEN"), QStringLiteral("LIKE"), QStringLiteral("IS"),
    };
    return words;
}

// Splits "a.b.c" and checks each part; none may be a word of the statement's own.
bool isQualifiedName(const QString& text, int maxParts)
{
    // split keeps empty parts, so 'A..B', '.A' and 'A.' each yield an empty part and are refused
    // below; an empty text yields one empty part and is refused too.
    const QStringList parts = text.split(u'.');
    // maxParts 1 accepts only a bare identifier; 3 allows up to two qualifiers.
    if (parts.size() > maxParts)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || !isIdentStart(part.at(0)))
            return false;
        for (QChar c : part)
            if (!isIdentPart(c))
                return false;
        // Each part is tested on its own, so 'S.NEXTVAL' is refused for its last part.
        if (forbiddenWords().contains(part.toUpper()))
            return false;
    }
    return true;
}

// The translator calls a routine of the server's packages even without parentheses
// (MAVREN.PKG_MAVREN.GET_EMPRESA), so such a name in a spliced text is a call.
void refusePackageRoutines(const char* routine, const char* argument, const QString& text)
{
    bool names = true;
    try {
        // The translator's own parser decides; a text it cannot parse is refused outright rather
        // than let through.
        names = sql::namesServerPackage(text.toStdString());
    } catch (const sql::TranslationError&) {
        refuse(routine, argument, text, QStringLiteral("texto que o tradutor de SQL recusa"));
    }
    if (names)
        refuse(routine, argument, text, QStringLiteral("rotina de pacote do servidor"));
}

// Reads an expression token by token and refuses it at the first token an expression of
// the callers never needs: a statement's word, a call of a routine other than the common
// built-ins, a comment, an unclosed quote or parenthesis.
class ExpressionCheck {
public:
    // Holds a reference to text, so the object must not outlive the caller's string;
    // requireExpression builds and runs it in one statement.
    ExpressionCheck(const char* routine, const char* argument, const QString& text)
        : m_routine(routine), m_argument(argument), m_text(text), m_size(text.size())
    {}

    void run()
    {
        // A text of blanks only is refused here, because the loop skips blanks and would otherwise
        // accept it.
        if (m_text.trimmed().isEmpty())
            fail(QStringLiteral("texto vazio"));
        while (m_at < m_size) {
            const QChar c = m_text.at(m_at);
            if (isBlank(c)) {
                ++m_at;
                continue;
            }
            // The flags describe the token before this one; they are saved and cleared so that
            // each branch sees the previous token while setting its own.
            const bool wasAfterWord = m_afterWord;
            const bool wasAfterDot = m_afterDot;
            m_afterWord = false;
            m_afterDot = false;
            // ';', '?', ':', '@', '&' and '\\' are not listed, so they end in the 'caractere'
            // refusal; '-' and '/' are listed but are tested for comments first.
            static const QString operators = QStringLiteral("=<>!+-*/|,.%");
            // A '.' followed by a digit starts a number, so '.5' is read as one number and not as
            // a dot and a 5.
            if (isIdentStart(c))
                readWord(wasAfterDot);
            else if (isDigit(c) || (c == u'.' && isDigit(next())))
                skipNumber();
            else if (c == u'\'' || c == u'"')
                readQuoted(c);
            else if ((c == u'-' && next() == u'-') || (c == u'/' && next() == u'*'))
                fail(QStringLiteral("comentário"));
            else if (c == u'(')
                openParenthesis(wasAfterWord);
            else if (c == u')')
                closeParenthesis();
            else if (operators.contains(c)) {
                // Blanks leave the flags untouched, so in 'F . Codigo(' the word after the spaced
                // dot still counts as qualified.
                m_afterDot = c == u'.';
                ++m_at;
            } else
                fail(QStringLiteral("caractere '%1'").arg(c));
        }
        // Reached only when every token passed; 'NVL(A, 0' ends at depth 1 and is refused.
        if (m_depth != 0)
            fail(QStringLiteral("parêntese sem fechamento"));
    }

private:
    [[noreturn]] void fail(const QString& why) const { refuse(m_routine, m_argument, m_text, why); }

    // A null QChar past the end matches none of the characters it is compared with.
    QChar next() const { return m_at + 1 < m_size ? m_text.at(m_at + 1) : QChar(); }

    void readWord(bool wasAfterDot)
    {
        const qsizetype start = m_at;
        while (m_at < m_size && isIdentPart(m_text.at(m_at)))
            ++m_at;
        // A word glued to a quote, as in N'x' or q'[x]', is a prefixed literal and is refused; so
        // is a word followed directly by '&'.
        if (m_at < m_size && (m_text.at(m_at) == u'\'' || m_text.at(m_at) == u'"' || m_text.at(m_at) == u'&'))
            fail(QStringLiteral("literal com prefixo"));
        // Upper-cased so that lookups ignore case: 'select' is refused like 'SELECT'.
        m_lastWord = m_text.mid(start, m_at - start).toUpper();
        if (forbiddenWords().contains(m_lastWord))
            fail(QStringLiteral("palavra %1").arg(m_lastWord));
        m_afterWord = true;
        m_qualifiedWord = wasAfterDot;
    }

    void skipNumber()
    {
        // Takes any run of digits and dots, such as '1.2.3', as one number; in '1E5' the number
        // stops at 'E', and 'E5' is then read as a word.
        while (m_at < m_size && (isDigit(m_text.at(m_at)) || m_text.at(m_at) == u'.'))
            ++m_at;
    }

    // A complete literal or quoted name; a doubled quote stands for itself.
    void readQuoted(QChar quote)
    {
        ++m_at;
        bool closed = false;
        while (m_at < m_size) {
            // A backslash is refused anywhere inside a quote, before the closing test, so a
            // backslash can never escape the closing quote.
            if (m_text.at(m_at) == u'\\')
                fail(QStringLiteral("barra invertida"));
            if (m_text.at(m_at) == quote) {
                // In 'O''Brien' the doubled quote is skipped as one character and the scan goes on
                // to the last quote.
                if (next() == quote) {
                    m_at += 2;
                    continue;
                }
                closed = true;
                ++m_at;
                break;
            }
            ++m_at;
        }
        if (!closed)
            fail(QStringLiteral("aspas sem fechamento"));
        // A double-quoted name counts as a word, so a '(' after it reaches the call check with an
        // empty m_lastWord and is refused as 'nome entre aspas'; after a string literal, '(' only
        // opens a group.
        m_afterWord = quote == u'"';
        m_lastWord.clear();
    }

    void openParenthesis(bool wasAfterWord)
    {
        // Oracle's outer-join mark "(+)" after a column is no call.
        if (wasAfterWord && m_text.mid(m_at, 3) == QStringLiteral("(+)")) {
            m_at += 3;
            return;
        }
        const QString called = m_lastWord.isEmpty() ? QStringLiteral("nome entre aspas") : m_lastWord;
        // The built-in functions are never written with a schema: a qualified name is
        // some schema's routine of the same name.
        if (wasAfterWord && m_qualifiedWord)
            fail(QStringLiteral("chamada qualificada de %1").arg(called));
        // A '(' after anything other than a word, such as an operator, a comma or another '(',
        // opens a group and is not checked.
        if (wasAfterWord && !allowedFunctions().contains(m_lastWord) && !operatorWords().contains(m_lastWord))
            fail(QStringLiteral("chamada de %1").arg(called));
        ++m_depth;
        ++m_at;
    }

    void closeParenthesis()
    {
        // Decrementing first lets 'A)' fall below zero at once and be refused at the first surplus
        // ')'.
        if (--m_depth < 0)
            fail(QStringLiteral("parêntese sem abertura"));
        ++m_at;
    }

    const char* m_routine;
    const char* m_argument;
    const QString& m_text;
    const qsizetype m_size;
    qsizetype m_at = 0;
    int m_depth = 0;
    QString m_lastWord; // the identifier just read, when the previous token was one
    // The previous token was a word or a double-quoted name, so a '(' now would be a call.
    bool m_afterWord = false;
    bool m_afterDot = false;      // the previous token was a '.'
    bool m_qualifiedWord = false; // the identifier just read followed a '.'
};

} // namespace

void requireIdentifier(const char* routine, const char* argument, const QString& text)
{
    if (!isQualifiedName(text, 1))
        refuse(routine, argument, text, QStringLiteral("esperado um nome"));
}

void requireQualifiedName(const char* routine, const char* argument, const QString& text)
{
    if (!isQualifiedName(text, 3))
        refuse(routine, argument, text, QStringLiteral("esperado um nome, qualificado ou não"));
    refusePackageRoutines(routine, argument, text);
}

void requireTableList(const char* routine, const char* argument, const QString& text)
{
    // split keeps empty items, so a trailing comma or ',,' gives an item with no words and is
    // refused.
    const QStringList items = text.split(u',');
    for (const QString& item : items) {
        // simplified folds tabs and line breaks into single spaces, so 'MAVREN_MAT.Familia\n  F'
        // splits into a table and an alias.
        const QStringList words = item.simplified().split(u' ', Qt::SkipEmptyParts);
        // An item is one qualified name of up to three parts, optionally followed by a single bare
        // alias; three words, such as 'T AS X', are refused.
        const bool ok = (words.size() == 1 || words.size() == 2) && isQualifiedName(words.at(0), 3)
            && (words.size() == 1
                || (isQualifiedName(words.at(1), 1) && !forbiddenWords().contains(words.at(1).toUpper())));
        if (!ok)
            refuse(routine, argument, text, QStringLiteral("esperada uma lista de tabelas"));
    }
    // Runs on the whole list text, once every item has passed.
    refusePackageRoutines(routine, argument, text);
}

void requireExpression(const char* routine, const char* argument, const QString& text)
{
    // The tokenizer runs first, so a text is refused for its shape before the translator ever
    // parses it.
    ExpressionCheck(routine, argument, text).run();
    refusePackageRoutines(routine, argument, text);
}

} // namespace mavren::framework
