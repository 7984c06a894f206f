// SPDX-License-Identifier: MIT
// A private CUPS daemon of our own with a PDF queue (scripts/print-queue), reached through
// CUPS_SERVER. The tests that include this define ZKT_SOURCE_DIR (tests/CMakeLists.txt).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace zkt::test {

class PrivatePrintQueue {
public:
    static QString Script() { return QStringLiteral(ZKT_SOURCE_DIR "/scripts/print-queue"); }

    // Starts the daemon: empty then, otherwise why it could not start. Called before the
    // first use of the printers, so that Qt's CUPS connection goes there.
    QString Start() {
        m_dir = std::make_unique<QTemporaryDir>();
        QProcess p;
        p.start(Script(), {QStringLiteral("start"), Spool()});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString why = QString::fromUtf8(p.readAllStandardError()).trimmed();
            return why.isEmpty() ? QStringLiteral("scripts/print-queue failed (exit %1)").arg(p.exitCode()) : why;
        }
        setenv("CUPS_SERVER", p.readAllStandardOutput().trimmed().constData(), 1);
        m_running = true;
        return {};
    }
    void Stop() {
        if (m_running) QProcess::execute(Script(), {QStringLiteral("stop"), Spool()});
        m_running = false;
        m_dir.reset();
    }
    // The daemon's directory; its spooled documents are in spool/ under it.
    QString Spool() const { return m_dir->path() + QStringLiteral("/cups"); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_running = false;
};

} // namespace zkt::test
