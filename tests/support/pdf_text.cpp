#include "tests/support/pdf_text.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace mavren::test {

QString pdfText(const QString& pdf, const QString& mode)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "pdftotext " << mode.toStdString() << ' ' << pdf.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace mavren::test
