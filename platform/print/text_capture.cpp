#include "platform/print/text_capture.h"

#include <algorithm>

namespace mavren::print {

QString textCapture(const QList<Page>& pages, const PageFormat& format)
{
    QString out;
    for (const Page& page : pages) {
        const int lines = std::max(format.linesPerPage, page.lastLine());
        for (int line = 1; line <= lines; ++line) {
            out += page.lineText(line);
            out += u'\n';
        }
        out += QStringLiteral("\f\n");
    }
    return out;
}

} // namespace mavren::print
