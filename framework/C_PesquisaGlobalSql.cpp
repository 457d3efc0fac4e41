#include "framework/C_PesquisaGlobalSql.h"

#include "framework/C_EntryGrid2.h"

#include <stdexcept>

namespace mavren::framework::pesquisa {

QString clausulaWhere() { return sqlClausulaWhere(); }
QString clausulaOrderBy() { return sqlClausulaOrderBy(); }
QString orderAsc() { return sqlOrderAsc(); }
QString orderDesc() { return sqlOrderDesc(); }
QString pesquisaParametro() { return QStringLiteral("PESQUISA_VALOR"); }

QString quotedName(const QString& fieldName)
{
    QString inner = fieldName;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QStringList wrappedSearchSql(const QString& callerSql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"), clausulaWhere(),
                      clausulaOrderBy()};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(orderField.trimmed());
    return lines;
}

QStringList wrappedReportSql(const QString& callerSql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), callerSql, QStringLiteral(") T "), clausulaWhere(),
            clausulaOrderBy()};
}

Predicate predicado(const QString& operador, const QString& valor)
{
    const QString v = valor.trimmed();
    const QString bind = u':' + pesquisaParametro();
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral(" LIKE ") + bind, u'%' + v + u'%'};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral(" LIKE ") + bind, v + u'%'};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral(" LIKE ") + bind, u'%' + v};
    static const QStringList comparisons{"=", "<", "<=", ">", ">=", "<>"};
    if (comparisons.contains(operador))
        return {u' ' + operador + u' ' + bind, v};
    throw std::invalid_argument("predicado: no such operator");
}

SearchCondition searchCondition(const QString& fieldName, LetterCase letterCase, const QString& operador,
                                const QString& text)
{
    QString expression;
    QString value;
    switch (letterCase) {
    case LetterCase::Maiusculas:
        expression = QStringLiteral("Upper(") + quotedName(fieldName) + u')';
        value = text.toUpper();
        break;
    case LetterCase::Minusculas:
        expression = QStringLiteral("Lower(") + quotedName(fieldName) + u')';
        value = text.toLower();
        break;
    case LetterCase::Identico:
        expression = quotedName(fieldName);
        value = text;
        break;
    }
    const Predicate p = predicado(operador, value);
    return {QStringLiteral("WHERE ") + expression + p.comparison, p.value};
}

namespace {

int lastLineContaining(const QStringList& lines, const QString& marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

} // namespace

QStringList withCondition(QStringList lines, const QString& conditionLine)
{
    int w = lastLineContaining(lines, clausulaWhere());
    const int o = lastLineContaining(lines, clausulaOrderBy());
    if (w < 0) {
        w = int(lines.size());
    } else if (o > w) {
        lines.erase(lines.begin() + w, lines.begin() + o);
    }
    lines.insert(w, clausulaWhere());
    lines.insert(w + 1, conditionLine);
    return lines;
}

QStringList withTitleOrder(QStringList lines, const QString& fieldName)
{
    const int o = lastLineContaining(lines, clausulaOrderBy());
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << clausulaOrderBy() << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return lines;
}

namespace {

// Where the statement's own WHERE and ORDER BY stand: offsets into the text, -1 when absent.
// Strings, quoted names and comments are skipped whole, and only words outside every
// parenthesis count, so a sub-select's or an OVER (... ORDER BY ...)'s clauses are not taken
// for the statement's.
struct OuterClauses {
    qsizetype where = -1;        // the W of WHERE
    qsizetype order = -1;        // the O of ORDER
    qsizetype orderByEnd = -1;   // just after BY
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

OuterClauses outerClauses(const QString& s)
{
    OuterClauses found;
    const qsizetype n = s.size();
    int depth = 0;
    // The last outer word, to pair ORDER with the BY after it.
    qsizetype pendingOrder = -1;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            // A literal or quoted name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
            pendingOrder = -1;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            const qsizetype end = s.indexOf(u'\n', i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'(') {
            ++depth;
            pendingOrder = -1;
            ++i;
            continue;
        }
        if (c == u')') {
            if (depth > 0)
                --depth;
            pendingOrder = -1;
            ++i;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(s[j]))
                ++j;
            if (depth == 0) {
                const QStringView word = QStringView(s).mid(i, j - i);
                if (found.where < 0 && word.compare(u"where", Qt::CaseInsensitive) == 0) {
                    found.where = i;
                } else if (found.order < 0 && pendingOrder >= 0
                           && word.compare(u"by", Qt::CaseInsensitive) == 0) {
                    found.order = pendingOrder;
                    found.orderByEnd = j;
                }
                pendingOrder = word.compare(u"order", Qt::CaseInsensitive) == 0 ? i : -1;
            } else {
                pendingOrder = -1;
            }
            i = j;
            continue;
        }
        if (!c.isSpace())
            pendingOrder = -1;
        ++i;
    }
    return found;
}

} // namespace

QString ordenaPorTitulo(const QString& s, const QString& fieldName)
{
    const OuterClauses clauses = outerClauses(s);
    // The end less the final line break.
    const qsizetype end = s.endsWith(u'\n') ? s.size() - 1 : s.size();
    // "where" and the character after it; "order by" and the character after it.
    const qsizetype conditionStart = clauses.where + 6;
    const qsizetype orderStart = clauses.orderByEnd + 1;

    QString head = s;
    QString condition;
    QString orderClause;
    if (clauses.where >= 0 && clauses.order < 0) {
        condition = s.mid(conditionStart, std::max<qsizetype>(0, end - conditionStart));
        head = s.left(clauses.where);
    } else if (clauses.where < 0 && clauses.order >= 0) {
        orderClause = s.mid(orderStart, std::max<qsizetype>(0, end - orderStart));
        head = s.left(clauses.order);
    } else if (clauses.where >= 0 && clauses.order >= 0) {
        condition = s.mid(conditionStart, std::max<qsizetype>(0, clauses.order - conditionStart));
        orderClause = s.mid(orderStart, std::max<qsizetype>(0, end - orderStart));
        head = s.left(clauses.where);
    }

    QString result = head;
    if (!condition.isEmpty())
        result += QStringLiteral(" where ") + condition.trimmed();
    const QString n = quotedName(fieldName);
    const QString direction = s.contains(QStringLiteral(" order by ") + n + orderAsc()) ? orderDesc() : orderAsc();
    if (orderClause != n)
        result += QStringLiteral(" order by ") + n + direction;
    return result;
}

} // namespace mavren::framework::pesquisa
