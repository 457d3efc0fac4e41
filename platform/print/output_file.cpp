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

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw PrintError(QStringLiteral("Não foi possível gravar em %1: %2").arg(path, reason));
}

[[noreturn]] void failWith(const QString& path, int error)
{
    fail(path, format::systemErrorText(error));
}

// False with errno set when not every byte went out; a write that takes nothing counts as an
// input/output error.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += n;
    }
    return true;
}

// Written straight through, so that a printer port gets the stream as written and a short write
// shows at once instead of at a close whose error is easy to lose.
void writeDevice(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        failWith(path, errno);
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        failWith(path, error);
    }
    if (::close(fd) != 0)
        failWith(path, errno);
}

// By hand rather than with QSaveFile, which (Qt 6.4) commits a file whose buffered bytes failed
// to reach the disk: here each write and the close are checked before the rename.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // Through a link the file it points to is replaced, not the link.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    QByteArray temporary = QFile::encodeName(
        targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        failWith(path, errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        failWith(path, error);
    };
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    // No fsync: a full disk or quota fails the write itself, a network file system fails the
    // close, and syncing each page to the platter would cost more than the whole print run.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes))
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failWith(path, error);
    }
    if (std::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failWith(path, error);
    }
}

} // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path); // follows links: a link to a device is a device
    if (info.isDir())
        failWith(path, EISDIR);
    if (info.exists() && !info.isFile())
        writeDevice(path, bytes);
    else
        replaceFile(path, bytes);
}

} // namespace mavren::print
