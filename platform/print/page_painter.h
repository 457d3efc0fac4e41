#pragma once

#include "platform/platform_export.h"
#include "platform/print/page.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

class QPainter;

namespace mavren::print {

// Margin around the character grid on a painted page, in inches.
inline constexpr double pageMarginInches = 0.25;

// Size of a painted page in inches: the grid's columns at the default pitch and its lines
// (more when a text lies below the last line) at the line spacing, plus the margins.
MAVREN_PLATFORM_EXPORT QSizeF pageSizeInches(const Page& page, const PageFormat& format);

// Paints a page in a monospaced font on a device of `dotsPerInch`, the origin at the page's
// top left: each run starts where its column lies at the default pitch, and its characters
// are as wide as its own pitch (twice that when expanded) says.
MAVREN_PLATFORM_EXPORT void paintPage(QPainter& painter, const Page& page, const PageFormat& format,
                                      double dotsPerInch);

// The pages as a PDF document.
MAVREN_PLATFORM_EXPORT QByteArray pdfDocument(const QList<Page>& pages, const PageFormat& format);
// Writes the pages as a PDF file (writeOutputFile()); throws PrintError when it cannot be written.
MAVREN_PLATFORM_EXPORT void writePdf(const QString& path, const QList<Page>& pages, const PageFormat& format);

// Prints the pages on a printer of the system's print service; throws PrintError when the
// printer does not exist or refuses the job.
MAVREN_PLATFORM_EXPORT void printOnSystemPrinter(const QString& printerName, const QList<Page>& pages,
                                                 const PageFormat& format);

} // namespace mavren::print
