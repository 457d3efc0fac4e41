#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <utility>

// The host's command lines in the language of its users: Qt's parser says what went wrong in
// English, and its help text too.

// Why `parser` refused the arguments, in Portuguese.
QString commandLineError(const QCommandLineParser& parser);

// Two columns, a name and what it means, the second aligned and wrapped within 100 characters.
QString helpColumns(const QList<std::pair<QString, QString>>& rows);

// The options' names and values in the first column, their descriptions in the second.
QString optionsHelp(const QList<QCommandLineOption>& options);
