#include "platform/print/text_capture.h"

#include <algorithm>

namespace mavren::print {

QString textCapture(const QList<Page>& pages, const PageFormat& format)
{
    QString out;
    out.reserve(pages.size() * (format.linesPerPage * (format.columns + 1) + 2));
    for (const Page& page : pages) {
        const int lines = std::max(format.linesPerPage, page.lastLine());
        for (int line = 1; line <= lines; ++line) {
            page.appendLineText(line, out);
            out += u'\n';
        }
        out += QStringLiteral("\f\n");
    }
    return out;
}

} // namespace mavren::print
