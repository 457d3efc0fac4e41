#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The system's print service (CUPS), reached through libcups: the server named by CUPS_SERVER or
// the client configuration, else the local one.
namespace mavren::print {

// The service's queues; empty when there is no server or it does not answer.
MAVREN_PLATFORM_EXPORT QStringList printQueues();
// The default queue; empty when there is none.
MAVREN_PLATFORM_EXPORT QString defaultPrintQueue();

// Sends `bytes` to `queue` as one raw job, untouched by any filter: a dot-matrix printer must
// get its own command stream, never a drawn page. Raises PrintError when the queue does not
// exist or the service refuses or loses any part of the job.
MAVREN_PLATFORM_EXPORT void sendRawJob(const QString& queue, const QByteArray& bytes, const QString& title);

} // namespace mavren::print
