#pragma once

#include "platform/platform_export.h"
#include "platform/print/page.h"

#include <QByteArray>
#include <QString>

namespace mavren::print {

// The pages as plain text, one character per cell whatever its style: every page has its
// lines per page (more when a text was placed further down), trailing blanks removed, and
// ends with a form feed on a line of its own.
MAVREN_PLATFORM_EXPORT QString textCapture(const QList<Page>& pages, const PageFormat& format);
// The same in UTF-8, as a text file holds it.
MAVREN_PLATFORM_EXPORT QByteArray textCaptureUtf8(const QList<Page>& pages, const PageFormat& format);

} // namespace mavren::print
