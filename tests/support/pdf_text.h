#pragma once

#include <QString>

namespace mavren::test {

// A PDF as pdftotext (poppler-utils) reads it back: `mode` "-layout" keeps the columns,
// "-bbox" gives every word with its box. A pdftotext that fails is a test failure.
QString pdfText(const QString& pdf, const QString& mode = QStringLiteral("-layout"));

} // namespace mavren::test
