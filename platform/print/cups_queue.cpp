/*
 * Lists the print service's queues and its default queue, and sends a byte stream to a queue as
 * one raw job. Each lookup fetches the whole destination list through Dests, which frees it when
 * the function returns. sendRawJob checks that the queue exists, then creates a job, starts one
 * raw document, writes the bytes and finishes the document, in that order. A failure at any step
 * after creation cancels the job and raises PrintError, with the service's last error put into
 * Portuguese by lastCupsError.
 */
#include "platform/print/cups_queue.h"

#include "platform/print/print_error.h"

#include <cups/cups.h>

#include <memory>

namespace mavren::print {

namespace {

// Owns the default server's destination list for one scope. Copying is deleted so that the list is
// freed only once.
struct Dests {
    int count = 0;
    cups_dest_t* dests = nullptr;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~Dests() { cupsFreeDests(count, dests); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

// The print service's last error said in Portuguese: its own text is in the locale's language
// and names IPP statuses that mean nothing to a user.
QString lastCupsError()
{
    const ipp_status_t status = cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("a fila não existe mais");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("o usuário não tem permissão de imprimir nela");
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("a fila não está aceitando trabalhos");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("a fila não aceita dados brutos da impressora");
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS:
        return QStringLiteral("a fila não tem espaço para o trabalho");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_DEVICE:
    case IPP_STATUS_ERROR_TEMPORARY:
        return QStringLiteral("o serviço de impressão não está disponível");
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return QStringLiteral("a impressora está desativada");
    default:
        // Any other status is shown in hex, padded to four digits: status 1280 gives "0x0500".
        return QStringLiteral("o serviço de impressão recusou o trabalho (código %1)")
            .arg(QString::number(int(status), 16).rightJustified(4, u'0').prepend(QStringLiteral("0x")));
    }
}

[[noreturn]] void refuse(const QString& queue, const QString& reason)
{
    throw PrintError(QStringLiteral("A fila de impressão %1 recusou a impressão: %2").arg(queue, reason));
}

} // namespace

QStringList printQueues()
{
    const Dests all;
    QStringList names;
    // Entries with an instance are skipped, so a queue with saved instances is listed once, under
    // its plain name.
    for (int i = 0; i < all.count; ++i)
        if (!all.dests[i].instance)
            names << QString::fromUtf8(all.dests[i].name);
    return names;
}

QString defaultPrintQueue()
{
    const Dests all;
    // With a null name, cupsGetDest picks the destination marked as default, or gives null when
    // none is.
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, all.count, all.dests);
    return dest ? QString::fromUtf8(dest->name) : QString();
}

void sendRawJob(const QString& queue, const QByteArray& bytes, const QString& title)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    {
        // This lookup only checks that the queue exists. The destination is freed at the end of
        // the block, before the job is created.
        std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr),
            [](cups_dest_t* d) { cupsFreeDests(1, d); });
        if (!dest)
            throw PrintError(QStringLiteral("A fila de impressão %1 não foi encontrada.").arg(queue));
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    // A job id of 0 means the service did not create the job.
    if (job == 0)
        refuse(queue, lastCupsError());
    // Any failure after the job exists cancels it, so that no half job is left to print.
    const auto cancel = [&] { cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0); };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The reason is read before cancelling, because the cancel request sets the last error
        // anew.
        const QString reason = lastCupsError();
        cancel();
        refuse(queue, reason);
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        // The open document request is closed before the cancel request goes out on the same
        // connection.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cancel();
        refuse(queue, reason);
    }
    // Finishing reports an IPP status, unlike the HTTP status of the two steps before it.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK) {
        const QString reason = lastCupsError();
        cancel();
        refuse(queue, reason);
    }
}

} // namespace mavren::print
