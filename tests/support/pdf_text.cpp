/*
 * Reads PDFs back through the external pdftotext tool. pdfText runs it in a given mode and returns
 * what it printed. pdfWords runs it in -bbox mode and parses that output into words with their
 * coordinates.
 */
#include "tests/support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace mavren::test {

QString pdfText(const QString& pdf, const QString& mode)
{
    QProcess p;
    // The output file "-" makes pdftotext write to standard output.
    p.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    // The wait is capped at 30 s. The failure is not fatal, and whatever was printed, possibly
    // nothing, is still returned.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "pdftotext " << mode.toStdString() << ' ' << pdf.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = pdfText(pdf, QStringLiteral("-bbox"));
    // Depends on pdftotext writing the attributes in the order xMin, yMin, xMax, yMax. The word
    // text is taken as is, without decoding HTML entities.
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return out;
}

} // namespace mavren::test
