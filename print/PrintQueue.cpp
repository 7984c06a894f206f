// SPDX-License-Identifier: MIT
#include "print/PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>

namespace zkt {
namespace {

// This user's jobs on the queue, finished ones included; `use` sees them before they are
// freed. False when CUPS could not be asked.
template <typename Use>
bool WithJobs(const QByteArray& queue, Use use) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (n < 0) return false;
    use(jobs, n);
    cupsFreeJobs(n, jobs);
    return true;
}

} // namespace

QueueJob::QueueJob(const QString& printerName) : m_queue(printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit()) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.constData(), nullptr);
    if (!dest) return;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A server that does not say is taken at its word when the job is made.
    m_accepting = !accepting || std::strcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    if (!m_accepting) return;
    m_accepting = WithJobs(m_queue, [this](const cups_job_t* jobs, int n) {
        for (int i = 0; i < n; ++i) m_lastJob = std::max(m_lastJob, jobs[i].id);
    });
}

bool QueueJob::Created() const {
    bool created = false;
    WithJobs(m_queue, [&](const cups_job_t* jobs, int n) {
        for (int i = 0; i < n; ++i)
            if (jobs[i].id > m_lastJob && jobs[i].state != IPP_JSTATE_CANCELED && jobs[i].state != IPP_JSTATE_ABORTED)
                created = true;
    });
    return created;
}

} // namespace zkt
