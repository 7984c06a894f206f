// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace zkt {

// What the print queue made of a job, asked of CUPS itself: Qt's print engine drops CUPS's
// answer to the job, so a queue that refused it (rejecting jobs, or the user not allowed)
// looked as if it had printed.
class QueueJob {
public:
    // Takes the queue's state and its newest job of this user, before anything is sent.
    // `printerName` is Qt's name of the queue, "queue" or "queue/instance".
    explicit QueueJob(const QString& printerName);

    // Whether the queue exists and takes jobs at all. A paused queue takes them: they wait.
    bool Accepting() const { return m_accepting; }
    // After the page was sent: whether the queue holds a job of this user newer than the
    // newest one before, neither cancelled nor aborted.
    bool Created() const;

private:
    QByteArray m_queue;
    bool m_accepting = false;
    int m_lastJob = 0;
};

} // namespace zkt
