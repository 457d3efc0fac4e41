#include "platform/print/output_file.h"

#include "platform/format/system_error.h"
#include "platform/print/print_error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mavren::print {

namespace {

using mavren::format::systemErrorText;

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw PrintError(QStringLiteral("Não foi possível gravar em %1: %2").arg(path, reason));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

void writeDevice(const QString& path, const QByteArray& bytes)
{
    // Straight to the descriptor, so that a printer port gets the stream as written and a short
    // write shows at once instead of at a close whose error is easy to lose.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, systemErrorText(errno));
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        fail(path, systemErrorText(error));
    }
    if (::close(fd) != 0)
        fail(path, systemErrorText(errno));
}

// By hand rather than with QSaveFile, which (Qt 6.4) commits a file whose buffered bytes failed
// to reach the disk: here each write and the close are checked before the rename.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // Through a link the file it points to is replaced, not the link.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    QByteArray temporary = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                                             + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(path, systemErrorText(errno));
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        fail(path, systemErrorText(error));
    };
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                                      : 0644;
    // No fsync: a full disk or quota fails the write itself, a network file system fails the
    // close, and syncing each page to the platter would cost more than the whole print run.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes))
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(path, systemErrorText(error));
    }
    if (std::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(path, systemErrorText(error));
    }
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
