#include "report/PrintQueue.h"

#include <cups/cups.h>

namespace report {

namespace {

QString notAccepting()
{
    return QStringLiteral("a impressora não está aceitando trabalhos.");
}

QString notFound()
{
    return QStringLiteral("a impressora não foi encontrada (pode ter sido removida).");
}

} // namespace

QString queueRefusal(const QString& queue)
{
    if (queue.isEmpty())
        return QStringLiteral("nenhuma impressora foi escolhida.");
    const QByteArray name = queue.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = queue.section(u'/', 1).toLocal8Bit();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                   ? notFound()
                   : QStringLiteral("o sistema de impressão não respondeu (%1).")
                         .arg(QString::fromUtf8(cupsLastErrorString()));
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? notAccepting() : QString();
}

QString jobRefusal()
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return notAccepting();
    case IPP_STATUS_ERROR_NOT_FOUND:
        return notFound();
    default:
        return QStringLiteral("o sistema de impressão recusou o trabalho (%1).")
            .arg(QString::fromUtf8(cupsLastErrorString()));
    }
}

} // namespace report
