#pragma once

#include <QString>

#include <vector>

namespace mavren::test {

// A PDF as pdftotext (poppler-utils) reads it back: `mode` "-layout" keeps the columns,
// "-bbox" gives every word with its box. A pdftotext that fails is a test failure.
QString pdfText(const QString& pdf, const QString& mode = QStringLiteral("-layout"));

// Every word of the PDF with its box, in points from the page's top left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};
std::vector<PdfWord> pdfWords(const QString& pdf);

} // namespace mavren::test
