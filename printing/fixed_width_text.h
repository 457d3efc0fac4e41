#pragma once

#include <QChar>
#include <QString>

// Text routines that fit values into the fixed columns of a character-grid page. A blank is
// U+0020 alone: tabs and other white space are kept as they are.
namespace mavren::printing {

// The text right-aligned in a field of `width`: width minus the length of the text as passed
// gives the blanks, followed by the trimmed text. A text at least as long as the width is
// returned trimmed, never cut.
QString PadLeft(const QString& text, int width);
QString AllTrim(const QString& text);
// The text after (width - length) blanks, untrimmed; a text at least as long as the width is
// returned unchanged. The item columns of the Quenrol and client-counterpart forms use it.
QString AlinhaDireita(const QString& text, int width);
QString TrimLeftBlanks(const QString& text);
QString TrimRightBlanks(const QString& text);
// Empty for a count of 0 or less.
QString RepeatChar(QChar character, int count);
// Accented letters and other signs replaced one for one by plain characters, for printers
// that print plain characters only; the result is as long as the text.
QString StripAccents(const QString& text);

} // namespace mavren::printing
