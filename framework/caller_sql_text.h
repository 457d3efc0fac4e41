#pragma once

#include <QString>

// The global routines splice the table, column, condition and sequence texts that their
// callers pass into the statements they build. Those texts are the calling code's own
// constants, never what a user typed; these checks make sure of it, so that a value that
// found its way into such an argument cannot change what the statement does. Each check
// throws mavren::db::UsageError naming the routine and the argument, and sends nothing.
namespace mavren::framework {

// Refused in every kind of text: the words that start or join another statement or query
// (SELECT, UNION, FROM, WHERE, INSERT, DELETE, ..., and TABLE, which is a query of its own), a
// sequence's NEXTVAL and CURRVAL, and the names of the server packages' routines, which the
// translator calls even when they are written without parentheses.

// A single unquoted identifier: a letter or '_', then letters, digits, '_', '$' or '#'.
void requireIdentifier(const char* routine, const char* argument, const QString& text);

// An identifier qualified by up to two more: "MAVREN_MAT.SQ_CODIGO_MATERIAL", "F.Codigo_Familia".
void requireQualifiedName(const char* routine, const char* argument, const QString& text);

// A FROM list: qualified names, each with an optional alias, separated by commas
// ("MAVREN_MAT.Familia F, MAVREN_VEN.Linha L").
void requireTableList(const char* routine, const char* argument, const QString& text);

// A column expression, a column list or a condition ("L.Sequencial_Linha = F.Sequencial_Linha",
// "ATIVO = 1 AND TIPO = 'B'", "NVL(A, 0) + B"): names, numbers, complete string literals,
// operators, balanced parentheses and calls of the common built-in functions, never written
// with a schema. Refused besides: ';', comments, bind markers, '$', backslashes, prefixed
// literals (E'..', q'..'), a ')' that closes more than it opened.
void requireExpression(const char* routine, const char* argument, const QString& text);

} // namespace mavren::framework
