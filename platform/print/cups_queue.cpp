#include "platform/print/cups_queue.h"

#include "platform/print/print_error.h"

#include <cups/cups.h>

#include <memory>

namespace mavren::print {

namespace {

struct Dests {
    int count = 0;
    cups_dest_t* dests = nullptr;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~Dests() { cupsFreeDests(count, dests); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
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
    for (int i = 0; i < all.count; ++i)
        if (!all.dests[i].instance)
            names << QString::fromUtf8(all.dests[i].name);
    return names;
}

QString defaultPrintQueue()
{
    const Dests all;
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, all.count, all.dests);
    return dest ? QString::fromUtf8(dest->name) : QString();
}

void sendRawJob(const QString& queue, const QByteArray& bytes, const QString& title)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    {
        std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest(
            cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr),
            [](cups_dest_t* d) { cupsFreeDests(1, d); });
        if (!dest)
            throw PrintError(QStringLiteral("A fila de impressão %1 não foi encontrada.").arg(queue));
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job == 0)
        refuse(queue, lastCupsError());
    // Any failure after the job exists cancels it, so that no half job is left to print.
    const auto cancel = [&] { cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0); };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        cancel();
        refuse(queue, reason);
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
        const QString reason = lastCupsError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cancel();
        refuse(queue, reason);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK) {
        const QString reason = lastCupsError();
        cancel();
        refuse(queue, reason);
    }
}

} // namespace mavren::print
