#pragma once

#include "platform/platform_export.h"
#include "platform/print/page.h"

#include <QByteArray>

namespace mavren::print {

// Printer models the raw stream is written for.
enum class PrinterModel {
    EscP,      // Epson ESC/P dot-matrix command set: pitch, expanded, bold, form length
    PlainText, // any line printer: the character grid, no commands at all
};

// The pages as the byte stream a printer takes. Characters go out in ISO 8859-1; one the
// printer has no code for goes out as "?". Only the stream's own commands are control bytes:
// placed texts carry none (Page::place blanks them).
//
// ESC/P: ESC @ resets the printer, ESC 2 / ESC 0 set 6 or 8 lines per inch, ESC C n the form
// length in lines, then the default pitch (ESC P 10, ESC M 12, ESC P SI 17, ESC M SI 20
// characters per inch). Each run of a line starts at its absolute position (ESC $, in 1/60 inch,
// so that texts in other pitches stand where their column says) and switches its style on and
// off around its characters; lines end in CR LF and pages in FF.
MAVREN_PLATFORM_EXPORT QByteArray rawStream(const QList<Page>& pages, const PageFormat& format, PrinterModel model);

} // namespace mavren::print
