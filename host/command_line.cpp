/*
 * Turns Qt's command-line parser output into Portuguese messages and help text. commandLineError
 * first reports unknown options. Failing that, it maps the parser's English error text by its
 * leading words, using the option name found between single quotes. optionsHelp builds a
 * name-and-description row for each option and leaves the layout to helpColumns.
 */
#include "host/command_line.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QString dashed(const QString& name)
{
    // Single-letter names take one dash and longer ones two, so "v" gives "-v" and "verbose" gives
    // "--verbose".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QString commandLineError(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& name : unknown)
            names << dashed(name);
        return (names.size() == 1 ? QStringLiteral("opção desconhecida: %1")
                                  : QStringLiteral("opções desconhecidas: %1"))
            .arg(names.join(QStringLiteral(", ")));
    }
    // The parser names the option only inside its English text.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QString text = parser.errorText();
    const QString option = quoted.match(text).captured(1);
    // Only these two English forms are recognised; any other error text passes through
    // untranslated under a generic lead.
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("falta o valor da opção %1").arg(option);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("a opção %1 não leva valor").arg(option);
    return QStringLiteral("argumentos inválidos: %1").arg(text);
}

QString helpColumns(const QList<std::pair<QString, QString>>& rows)
{
    constexpr qsizetype lineWidth = 100;
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    // Continuation lines start under the second column: with a widest name of 10 characters, the
    // indent is 14 spaces.
    const QString indent(2 + width + 2, u' ');
    QString text;
    for (const auto& [name, meaning] : rows) {
        // The negative field width pads the name on the right up to the widest name, which lines
        // up the descriptions.
        QString line = QStringLiteral("  %1  ").arg(name, -int(width));
        bool first = true;
        for (const QString& word : meaning.split(u' ', Qt::SkipEmptyParts)) {
            // A word stays on the current line unless it would pass 100 characters. The first word
            // of a row or continuation line is always placed, so a word longer than the width
            // overflows the line instead of wrapping forever.
            if (!first && line.size() + 1 + word.size() > lineWidth) {
                text += line + u'\n';
                line = indent;
                first = true;
            }
            line += (first ? QString() : QStringLiteral(" ")) + word;
            first = false;
        }
        text += line + u'\n';
    }
    return text;
}

QString optionsHelp(const QList<QCommandLineOption>& options)
{
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << dashed(name);
        QString head = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            head += QStringLiteral(" <%1>").arg(option.valueName());
        rows.append({head, option.description()});
    }
    return helpColumns(rows);
}
