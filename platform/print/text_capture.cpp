#include "platform/print/text_capture.h"

#include <QStringEncoder>

#include <algorithm>

namespace mavren::print {

QByteArray textCaptureUtf8(const QList<Page>& pages, const PageFormat& format)
{
    // Each line is encoded as soon as it is built: a long report is held once, as the bytes
    // that go to the file.
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray out;
    out.reserve(pages.size() * format.linesPerPage * 64);
    QString line;
    line.reserve(format.columns + 1);
    const auto append = [&](QStringView text) {
        const qsizetype at = out.size();
        out.resize(at + utf8.requiredSpace(text.size()));
        out.resize(utf8.appendToBuffer(out.data() + at, text) - out.constData());
    };
    for (const Page& page : pages) {
        const int lines = std::max(format.linesPerPage, page.lastLine());
        for (int n = 1; n <= lines; ++n) {
            line.resize(0); // keeps its room, where clear() would give it back
            page.appendLineText(n, line);
            line += u'\n';
            append(line);
        }
        append(u"\f\n");
    }
    return out;
}

QString textCapture(const QList<Page>& pages, const PageFormat& format)
{
    return QString::fromUtf8(textCaptureUtf8(pages, format));
}

} // namespace mavren::print
