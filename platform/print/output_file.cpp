#include "platform/print/output_file.h"

#include "platform/print/print_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mavren::print {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw PrintError(QStringLiteral("Não foi possível gravar em %1: %2").arg(path, reason));
}

void writeDevice(const QString& path, const QByteArray& bytes)
{
    QFile device(path);
    // Unbuffered, so that a printer port gets the stream as written and a short write shows at
    // once instead of at a close whose error is easy to lose.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, device.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            fail(path, device.errorString());
        written += n;
    }
    device.close();
    if (device.error() != QFileDevice::NoError)
        fail(path, device.errorString());
}

void replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    // commit() flushes to disk before the rename: a disk that fills up on the flush fails here.
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path); // follows links: a link to a device is a device
    if (info.isDir())
        fail(path, QStringLiteral("é uma pasta"));
    if (info.exists() && !info.isFile())
        writeDevice(path, bytes);
    else
        replaceFile(path, bytes);
}

} // namespace mavren::print
