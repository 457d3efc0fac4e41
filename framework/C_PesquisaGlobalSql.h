#pragma once

#include <QString>
#include <QStringList>

// The SQL text the search dialogs build around a caller's statement. Pure text work, no
// database: the dialogs put the result into their query.
//
// A search value is never part of the text: the condition line names the parameter
// searchValueParameter(), and the dialog binds the value that predicate() gives to it.
namespace mavren::framework::search {

// The markers that cut a wrapped statement into its WHERE and ORDER BY parts are the browse
// list's (C_EntryGrid2.h: whereMarker() and the others).

// The name of the bound search value in a condition line.
QString searchValueParameter(); // "PESQUISA_VALOR"

// A column name as a quoted identifier: in double quotes, inner double quotes doubled.
QString quotedName(const QString& fieldName);

// The lines of TF_PesquisaGlobal2/5's wrapped statement: "SELECT * FROM (", the caller's
// text, ")", the WHERE marker, the ORDER BY marker and, when `orderField` is not blank,
// "ORDER BY " + the trimmed name in double quotes.
QStringList wrappedSearchSql(const QString& callerSql, const QString& orderField = {});
// The report search dialog's: "SELECT T.*  FROM (", the text, ") T ", the two markers.
QStringList wrappedReportSql(const QString& callerSql);

// The comparison a search appends to its column expression, and the value bound to it.
struct Predicate {
    QString comparison; // " LIKE :PESQUISA_VALOR", " = :PESQUISA_VALOR", ...
    QString value;
};
// `operatorText` is the text of the operator list ("Contendo", "Iniciado", "Finalizado", "=",
// "<", "<=", ">", ">=", "<>"); the value is trimmed; % and _ the user types keep their LIKE
// meaning. Any other text is refused (std::invalid_argument), so that nothing but these
// operators can reach the statement.
Predicate predicate(const QString& operatorText, const QString& value);

enum class LetterCase { Upper, Lower, AsTyped };

// The condition line of a search and the value to bind: "WHERE " + the column expression
// (Upper("F"), Lower("F") or "F") + the comparison.
struct SearchCondition {
    QString line;
    QString value;
};
SearchCondition searchCondition(const QString& fieldName, LetterCase letterCase, const QString& operatorText,
                                const QString& text);

// Replaces the condition between the last WHERE marker and the last ORDER BY marker by the
// marker and `conditionLine`. Lines without a WHERE marker get both at the end.
QStringList withCondition(QStringList lines, const QString& conditionLine);

// A title click of TF_PesquisaGlobal2/5: drops the last ORDER BY marker and everything after
// it, then appends the marker and "ORDER BY " + the quoted field name.
QStringList withTitleOrder(QStringList lines, const QString& fieldName);

// The statement of OrdenaGridPorTitulo for a click on `fieldName`, from the query's text `s`
// (its lines, each followed by a line break). The WHERE and ORDER BY that are cut are the
// statement's own, at the outer level: one inside a sub-select, a string, a quoted name, a
// comment or an analytic function's OVER (...) is part of the text before them.
QString titleOrderStatement(const QString& s, const QString& fieldName);

} // namespace mavren::framework::search
