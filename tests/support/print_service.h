#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace mavren::test {

// A CUPS print service of the test's own: cupsd started on a free loopback port, with its
// configuration, spool and logs in a temporary folder, stopped when the object goes. Its queues
// are raw (no driver, no filter) and write each job's bytes to a file, as a dot-matrix printer
// on a port takes them. Nothing of the system's own print service is touched.
//
// start() points this process's libcups at it (CUPS_SERVER); serverName() is what another
// process (mavren-host) needs in its environment.
class PrintService {
public:
    PrintService();
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // False, with the reason in error(), when cupsd cannot be started here.
    bool start();
    QString error() const { return m_error; }
    QString serverName() const;

    // Adds a raw queue whose device writes every job to a file of its own (replacing it) and
    // returns that file's path; empty, with the reason in error(), when lpadmin refuses.
    QString addRawQueue(const QString& name);
    // Waits until `path` exists with at least `size` bytes, at most `timeoutMs`.
    static bool waitForFile(const QString& path, qint64 size, int timeoutMs = 20000);

private:
    bool run(const QString& program, const QStringList& arguments);
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    int m_port = 0;
    QString m_error;
};

} // namespace mavren::test
