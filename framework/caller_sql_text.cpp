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
    const QString shown = text.size() > 120 ? text.left(120) + QStringLiteral("...") : text;
    throw db::UsageError(QStringLiteral("%1: o argumento %2 não é um texto SQL aceito (%3): %4")
                             .arg(QString::fromUtf8(routine), QString::fromUtf8(argument), why, shown));
}

bool isIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isIdentPart(QChar c)
{
    return isIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'$' || c == u'#';
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Words that begin, join or extend a statement or a query: an expression never needs them.
const QSet<QString>& forbiddenWords()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),   QStringLiteral("INSERT"),    QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),   QStringLiteral("MERGE"),     QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("MINUS"),    QStringLiteral("EXCEPT"),
        QStringLiteral("INTO"),     QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("DROP"),     QStringLiteral("ALTER"),     QStringLiteral("CREATE"),
        QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),    QStringLiteral("TRUNCATE"),
        QStringLiteral("EXECUTE"),  QStringLiteral("CALL"),      QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK"),  QStringLiteral("DECLARE"),
        QStringLiteral("COPY"),     QStringLiteral("RETURNING"), QStringLiteral("SET"),
        QStringLiteral("WITH"),     QStringLiteral("LOCK"),      QStringLiteral("FOR"),
        // TABLE x is a query of its own; a sequence's pseudo-columns draw or read its values.
        QStringLiteral("TABLE"),    QStringLiteral("NEXTVAL"),   QStringLiteral("CURRVAL"),
    };
    return words;
}

// The functions an expression may call: Oracle's common built-ins.
const QSet<QString>& allowedFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("NVL"),    QStringLiteral("NVL2"),     QStringLiteral("DECODE"),
        QStringLiteral("COALESCE"), QStringLiteral("NULLIF"), QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),  QStringLiteral("TRIM"),     QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"),  QStringLiteral("SUBSTR"),   QStringLiteral("INSTR"),
        QStringLiteral("LENGTH"), QStringLiteral("LPAD"),     QStringLiteral("RPAD"),
        QStringLiteral("REPLACE"), QStringLiteral("CONCAT"),  QStringLiteral("TO_CHAR"),
        QStringLiteral("TO_NUMBER"), QStringLiteral("TO_DATE"), QStringLiteral("TRUNC"),
        QStringLiteral("ROUND"),  QStringLiteral("ABS"),      QStringLiteral("MOD"),
        QStringLiteral("SIGN"),   QStringLiteral("GREATEST"), QStringLiteral("LEAST"),
        QStringLiteral("COUNT"),  QStringLiteral("SUM"),      QStringLiteral("MIN"),
        QStringLiteral("MAX"),    QStringLiteral("AVG"),
    };
    return names;
}

// Words after which a parenthesis opens a list or a group, not a call.
const QSet<QString>& operatorWords()
{
    static const QSet<QString> words = {
        QStringLiteral("AND"),  QStringLiteral("OR"),   QStringLiteral("NOT"),
        QStringLiteral("IN"),   QStringLiteral("CASE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("BETWEEN"),
        QStringLiteral("LIKE"), QStringLiteral("IS"),
    };
    return words;
}

// Splits "a.b.c" and checks each part; none may be a word of the statement's own.
bool isQualifiedName(const QString& text, int maxParts)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() > maxParts)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || !isIdentStart(part.at(0)))
            return false;
        for (QChar c : part)
            if (!isIdentPart(c))
                return false;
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
        names = sql::namesServerPackage(text.toStdString());
    } catch (const sql::TranslationError&) {
        refuse(routine, argument, text, QStringLiteral("texto que o tradutor de SQL recusa"));
    }
    if (names)
        refuse(routine, argument, text, QStringLiteral("rotina de pacote do servidor"));
}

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
    const QStringList items = text.split(u',');
    for (const QString& item : items) {
        const QStringList words = item.simplified().split(u' ', Qt::SkipEmptyParts);
        const bool ok = (words.size() == 1 || words.size() == 2) && isQualifiedName(words.at(0), 3)
                        && (words.size() == 1
                            || (isQualifiedName(words.at(1), 1) && !forbiddenWords().contains(words.at(1).toUpper())));
        if (!ok)
            refuse(routine, argument, text, QStringLiteral("esperada uma lista de tabelas"));
    }
    refusePackageRoutines(routine, argument, text);
}

void requireExpression(const char* routine, const char* argument, const QString& text)
{
    auto fail = [&](const QString& why) { refuse(routine, argument, text, why); };
    if (text.trimmed().isEmpty())
        fail(QStringLiteral("texto vazio"));

    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString lastWord;     // the identifier just read, when the previous token was one
    bool afterWord = false;
    bool afterDot = false;      // the previous token was a '.'
    bool qualifiedWord = false; // the identifier just read followed a '.'

    while (i < n) {
        const QChar c = text.at(i);
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const bool wasAfterWord = afterWord;
        const bool wasAfterDot = afterDot;
        afterWord = false;
        afterDot = false;
        if (isIdentStart(c)) {
            const qsizetype start = i;
            while (i < n && isIdentPart(text.at(i)))
                ++i;
            if (i < n && (text.at(i) == u'\'' || text.at(i) == u'"' || text.at(i) == u'&'))
                fail(QStringLiteral("literal com prefixo"));
            lastWord = text.mid(start, i - start).toUpper();
            if (forbiddenWords().contains(lastWord))
                fail(QStringLiteral("palavra %1").arg(lastWord));
            afterWord = true;
            qualifiedWord = wasAfterDot;
            continue;
        }
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(text.at(i + 1)))) {
            while (i < n && (isDigit(text.at(i)) || text.at(i) == u'.'))
                ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A complete literal or quoted name; a doubled quote stands for itself.
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == u'\\')
                    fail(QStringLiteral("barra invertida"));
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                ++i;
            }
            if (!closed)
                fail(QStringLiteral("aspas sem fechamento"));
            afterWord = c == u'"';
            lastWord.clear();
            continue;
        }
        if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-')
            fail(QStringLiteral("comentário"));
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*')
            fail(QStringLiteral("comentário"));
        if (c == u'(') {
            // Oracle's outer-join mark "(+)" after a column is no call.
            const bool outerJoinMark = wasAfterWord && text.mid(i, 3) == QStringLiteral("(+)");
            if (outerJoinMark) {
                i += 3;
                continue;
            }
            // The built-in functions are never written with a schema: a qualified name is
            // some schema's routine of the same name.
            if (wasAfterWord && qualifiedWord)
                fail(QStringLiteral("chamada qualificada de %1").arg(lastWord.isEmpty() ? QStringLiteral("nome entre aspas") : lastWord));
            if (wasAfterWord && !allowedFunctions().contains(lastWord) && !operatorWords().contains(lastWord))
                fail(QStringLiteral("chamada de %1").arg(lastWord.isEmpty() ? QStringLiteral("nome entre aspas") : lastWord));
            ++depth;
            ++i;
            continue;
        }
        if (c == u')') {
            if (--depth < 0)
                fail(QStringLiteral("parêntese sem abertura"));
            ++i;
            continue;
        }
        static const QString operators = QStringLiteral("=<>!+-*/|,.%");
        if (operators.contains(c)) {
            afterDot = c == u'.';
            ++i;
            continue;
        }
        fail(QStringLiteral("caractere '%1'").arg(c));
    }
    if (depth != 0)
        fail(QStringLiteral("parêntese sem fechamento"));
    refusePackageRoutines(routine, argument, text);
}

} // namespace mavren::framework
