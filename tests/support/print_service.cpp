/*
 * Runs a private cupsd for tests. start() prepares a temporary root with spool, log and output
 * folders, a shell backend and two configuration files. It then launches cupsd on a port found
 * free on the loopback and polls until that port accepts connections. addRawQueue() asks lpadmin,
 * through run(), to create queues whose device URI names a file under out/, and waitForFile()
 * polls until that file reaches a given size. start() must succeed before addRawQueue(), because
 * the queue command addresses the port start() chose, and the destructor stops cupsd when it is
 * still running.
 */
#include "tests/support/print_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mavren::test {

namespace {

const char* Cupsd = "/usr/sbin/cupsd";
const char* Lpadmin = "/usr/sbin/lpadmin";
// System folder whose filter and daemon subfolders are linked into the private ServerBin, so cupsd
// still finds its own helper programs there.
const char* SystemServerBin = "/usr/lib/cups";

// The device of the queues: a backend of our own that copies the job to the file its URI
// names, under a temporary name first so that a reader never sees half a job.
const char* FileBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file arquivo "Unknown" "Arquivo"'; exit 0; }
out="${DEVICE_URI#arquivo:}"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi && mv -f "$out.part" "$out"
)";

// Writes the whole text or returns false; with no permissions given it keeps the mode the file was
// created with, otherwise it sets them after closing.
bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions ? file.setPermissions(permissions) : true;
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now: the kernel's choice for a socket bound to port 0.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 lets the kernel pick a port and getsockname reads back which one; 0 is returned when
    // either call fails. The socket is closed again before cupsd binds that port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// True when anything completes a TCP connection on that loopback port; start() polls this to learn
// that cupsd is listening.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

PrintService::PrintService() = default;

PrintService::~PrintService()
{
    // Asks cupsd to end with terminate(), waits up to 10 s, then kills it and waits up to 5 s more
    // so the process is reaped.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QString PrintService::serverName() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

bool PrintService::start()
{
    if (!QFileInfo::exists(QLatin1String(Cupsd)) || !QFileInfo::exists(QLatin1String(Lpadmin))) {
        m_error = QStringLiteral("cupsd or lpadmin is not installed (scripts/setup installs cups)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QDir root(m_dir.path());
    // mkpath also creates missing parents, so "bin/backend" does not depend on "bin" coming first.
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin", "bin/backend", "out"})
        root.mkpath(QLatin1String(sub));
    // cupsd drops to its own user for the backend: the folders it writes must let it.
    const auto open = QFileDevice::Permissions(0x7777);
    // 0x7777 sets every read, write and execute flag of Qt's permission set on the root, out and
    // tmp folders.
    QFile::setPermissions(m_dir.path(), open);
    QFile::setPermissions(path(QStringLiteral("out")), open);
    QFile::setPermissions(path(QStringLiteral("tmp")), open);
    QFile::link(QStringLiteral("%1/filter").arg(QLatin1String(SystemServerBin)), path(QStringLiteral("bin/filter")));
    QFile::link(QStringLiteral("%1/daemon").arg(QLatin1String(SystemServerBin)), path(QStringLiteral("bin/daemon")));
    // The backend must be executable by the user cupsd drops to, hence the execute bits for group
    // and other as well.
    if (!writeFile(path(QStringLiteral("bin/backend/arquivo")), FileBackend,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)) {
        m_error = QStringLiteral("cannot write the file backend");
        return false;
    }

    // Chosen just before the configuration is written, because cupsd's Listen line carries it.
    m_port = freePort();
    // Listens only on loopback, with no web interface, browsing or authentication, and the
    // Location and Policy blocks allow every request, so lpadmin can add queues without
    // credentials.
    const QByteArray cupsdConf = QStringLiteral(
                                     "Listen 127.0.0.1:%1\n"
                                     "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                     .arg(m_port)
                                     .toUtf8();
    // Every folder and log cupsd writes resolves inside the temporary folder, and ServerBin makes
    // it look for backends in bin/backend.
    const QByteArray filesConf =
        QStringLiteral(
            "ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
            "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
            .arg(m_dir.path())
            .toUtf8();
    if (!writeFile(path(QStringLiteral("cupsd.conf")), cupsdConf)
        || !writeFile(path(QStringLiteral("cups-files.conf")), filesConf)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so QProcess owns and can stop it; -c and -s name the two
    // configuration files.
    m_cupsd.start(QLatin1String(Cupsd),
                  {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                   path(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 100 ms and gives up when cupsd has exited or 20 s have passed, reporting
    // whatever cupsd printed on its merged output.
    for (;;) {
        if (accepts(m_port))
            break;
        if (m_cupsd.state() == QProcess::NotRunning || clock.elapsed() > 20000) {
            m_error = QStringLiteral("cupsd does not answer: %1").arg(QString::fromLocal8Bit(m_cupsd.readAll()));
            return false;
        }
        QThread::msleep(100);
    }
    // Set only after cupsd answers, so libcups calls made later in this process reach the private
    // server.
    qputenv("CUPS_SERVER", serverName().toUtf8());
    return true;
}

bool PrintService::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot start, runs past 30 s or exits non-zero fails the same way, with its
    // merged output as the reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

QString PrintService::addRawQueue(const QString& name)
{
    // For name "lx" the file is <temp>/out/lx.prn and the device URI is
    // "arquivo:<temp>/out/lx.prn"; the backend strips the prefix back to that path. The -E given
    // after -p enables the queue and lets it accept jobs.
    const QString output = path(QStringLiteral("out/%1.prn").arg(name));
    // No model and no driver: a raw queue, whose jobs reach the device untouched.
    if (!run(QLatin1String(Lpadmin),
             {QStringLiteral("-h"), serverName(), QStringLiteral("-p"), name, QStringLiteral("-v"),
              QStringLiteral("arquivo:") + output, QStringLiteral("-E")}))
        return {};
    return output;
}

bool PrintService::waitForFile(const QString& path, qint64 size, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The size is a lower bound, and size 0 waits only for the file to exist. Because the backend
    // renames from .part, a file that exists already holds a whole job.
    while (clock.elapsed() < timeoutMs) {
        const QFileInfo info(path);
        if (info.exists() && info.size() >= size)
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace mavren::test
