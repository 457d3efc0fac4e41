/*
 * Builds the search dialogs' SQL as plain text. The caller's statement is wrapped in a sub-select
 * with marker lines. A search condition replaces the text between the WHERE and ORDER BY markers,
 * and a title click replaces everything from the ORDER BY marker on. The comparison comes from a
 * fixed list of operator texts and names the bound parameter, so the typed value travels only as
 * the value to bind. titleOrderStatement instead works on flat text: it finds the outer WHERE and
 * ORDER BY through the SQL tokenizer and rebuilds the tail with a toggled direction.
 */
#include "framework/C_PesquisaGlobalSql.h"

#include "framework/C_EntryGrid2.h"
#include "platform/db/oracle_sql/clauses.h"
#include "platform/db/oracle_sql/translator.h"

#include <QByteArray>

#include <stdexcept>

namespace mavren::framework::search {

QString searchValueParameter()
{
    return QStringLiteral("PESQUISA_VALOR");
}

QString quotedName(const QString& fieldName)
{
    // Example: a"b becomes "a""b" inside the outer quotes, so a name cannot close the quoted
    // identifier early.
    QString inner = fieldName;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QStringList wrappedSearchSql(const QString& callerSql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"), whereMarker(),
                      orderByMarker()};
    // A blank or all-space field adds no order line; " NOME " adds ORDER BY "NOME".
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(orderField.trimmed());
    return lines;
}

QStringList wrappedReportSql(const QString& callerSql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), callerSql, QStringLiteral(") T "), whereMarker(), orderByMarker()};
}

Predicate predicate(const QString& operatorText, const QString& value)
{
    // The value is trimmed before the wildcards are added: with " ab ", Contendo binds %ab%,
    // Iniciado ab% and Finalizado %ab.
    const QString v = value.trimmed();
    const QString bind = u':' + searchValueParameter();
    if (operatorText == QLatin1String("Contendo"))
        return {QStringLiteral(" LIKE ") + bind, u'%' + v + u'%'};
    if (operatorText == QLatin1String("Iniciado"))
        return {QStringLiteral(" LIKE ") + bind, v + u'%'};
    if (operatorText == QLatin1String("Finalizado"))
        return {QStringLiteral(" LIKE ") + bind, u'%' + v};
    static const QStringList comparisons{"=", "<", "<=", ">", ">=", "<>"};
    // An operator reaches the text only as one of these exact strings, with a space on each side,
    // followed by the bind name.
    if (comparisons.contains(operatorText))
        return {u' ' + operatorText + u' ' + bind, v};
    throw std::invalid_argument(("Operador de pesquisa inválido: " + operatorText).toStdString());
}

SearchCondition searchCondition(const QString& fieldName, LetterCase letterCase, const QString& operatorText,
                                const QString& text)
{
    QString expression;
    QString value;
    // The case function wraps the column and the same change is applied to the text, so both sides
    // compare in one case; example: Upper, NOME, Contendo and "silva " give WHERE Upper("NOME")
    // LIKE :PESQUISA_VALOR with %SILVA% to bind.
    switch (letterCase) {
    case LetterCase::Upper:
        expression = QStringLiteral("Upper(") + quotedName(fieldName) + u')';
        value = text.toUpper();
        break;
    case LetterCase::Lower:
        expression = QStringLiteral("Lower(") + quotedName(fieldName) + u')';
        value = text.toLower();
        break;
    case LetterCase::AsTyped:
        expression = quotedName(fieldName);
        value = text;
        break;
    }
    const Predicate p = predicate(operatorText, value);
    return {QStringLiteral("WHERE ") + expression + p.comparison, p.value};
}

namespace {

int lastLineContaining(const QStringList& lines, const QString& marker)
{
    // Searches from the end, so the last matching line wins; any line whose text contains the
    // marker counts.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

} // namespace

QStringList withCondition(QStringList lines, const QString& conditionLine)
{
    int w = lastLineContaining(lines, whereMarker());
    const int o = lastLineContaining(lines, orderByMarker());
    // Without a WHERE marker, the marker and the condition go after the last line.
    if (w < 0) {
        w = int(lines.size());
    } else if (o > w) {
        lines.erase(lines.begin() + w, lines.begin() + o);
    }
    lines.insert(w, whereMarker());
    lines.insert(w + 1, conditionLine);
    return lines;
}

QStringList withTitleOrder(QStringList lines, const QString& fieldName)
{
    const int o = lastLineContaining(lines, orderByMarker());
    // Without an ORDER BY marker nothing is dropped, and the marker and the order are only
    // appended.
    if (o >= 0)
        lines.erase(lines.begin() + o, lines.end());
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return lines;
}

namespace {

// The statement's own WHERE and ORDER BY, as positions in the QString; -1 when absent.
struct OuterClauses {
    qsizetype where = -1;      // the W of WHERE
    qsizetype order = -1;      // the O of ORDER
    qsizetype orderByEnd = -1; // just after BY
};

OuterClauses outerClauses(const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sql::OuterClauses found;
    try {
        found = sql::findOuterClauses(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    } catch (const sql::TranslationError&) {
        // Text the tokenizer refuses (an unterminated string or comment...) would be refused
        // when it runs too; it is read as having no clauses, and only an order is appended.
        return {};
    }
    // Byte offsets in the UTF-8 text to positions in the QString.
    const auto position = [&utf8](std::size_t offset) -> qsizetype {
        if (offset == sql::OuterClauses::npos)
            return -1;
        // The tokenizer's offsets count UTF-8 bytes, so the prefix is decoded and its UTF-16 units
        // counted; example: a prefix "é" is two bytes but one QChar, so offset 2 becomes position
        // 1.
        return QString::fromUtf8(utf8.constData(), qsizetype(offset)).size();
    };
    return {position(found.where), position(found.order), position(found.orderByEnd)};
}

} // namespace

QString titleOrderStatement(const QString& s, const QString& fieldName)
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
    // Condition only, order only, or both; with neither, the whole text, final line break
    // included, is the head. std::max keeps a clause at the very end from giving a negative
    // length.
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
    // A statement already ordered ascending by this column turns descending; any other order turns
    // ascending.
    const QString direction = s.contains(QStringLiteral(" order by ") + n + ascendingMarker()) ? descendingMarker()
                                                                                               : ascendingMarker();
    // An order text that is exactly the quoted name, with nothing after it, gets no new order
    // clause.
    if (orderClause != n)
        result += QStringLiteral(" order by ") + n + direction;
    return result;
}

} // namespace mavren::framework::search
