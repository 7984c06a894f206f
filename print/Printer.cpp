// SPDX-License-Identifier: MIT
#include "print/Printer.h"

#include "files/SafeFile.h"
#include "print/PainterTarget.h"
#include "print/PrintQueue.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace zkt {
namespace {

PrinterCheck& Check() {
    static PrinterCheck check;
    return check;
}

PrinterSetupHandler& SetupHandler() {
    static PrinterSetupHandler handler;
    return handler;
}

// Owned by the application object, so the printer (and its CUPS connection) goes before
// the application does, not at static destruction.
class PrinterHolder final : public QObject {
public:
    explicit PrinterHolder(QObject* parent) : QObject(parent) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) info = QPrinterInfo::availablePrinters().first();
        printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    std::unique_ptr<QPrinter> printer;
};

bool Draw(const AppState& s, PrintKind kind, QPagedPaintDevice& page) {
    PainterTarget t(page);
    if (!t.Active()) return false;
    PrintPage(s, kind, t, kPaperTitleSize, kPaperBodySize);
    t.EndDoc();
    return t.Sent();
}

} // namespace

bool PrinterInstalled() {
    if (Check()) return Check()();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

PrinterCheck SetPrinterCheck(PrinterCheck check) {
    PrinterCheck old = std::move(Check());
    Check() = std::move(check);
    return old;
}

QPrinter& SystemPrinter() {
    static QPointer<PrinterHolder> holder;
    if (!holder) holder = new PrinterHolder(QCoreApplication::instance());
    return *holder->printer;
}

PrinterSetupHandler SetPrinterSetupHandler(PrinterSetupHandler handler) {
    PrinterSetupHandler old = std::move(SetupHandler());
    SetupHandler() = std::move(handler);
    return old;
}

void ShowPrinterSetup(QWidget* parent) {
    if (SetupHandler()) {
        SetupHandler()(SystemPrinter());
        return;
    }
    QPageSetupDialog dialog(&SystemPrinter(), parent);
    dialog.exec();
}

QPageLayout PdfPageLayout() {
    if (PrinterInstalled()) return SystemPrinter().pageLayout();
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// A page that goes to a file is Qt's to report. One that goes to a queue is checked with
// CUPS before and after: Qt's engine ignores CUPS's refusal of the job.
bool PrintOnPrinter(const AppState& s, PrintKind kind) {
    QPrinter& printer = SystemPrinter();
    const bool printed = [&] {
        if (printer.outputFormat() != QPrinter::NativeFormat) return Draw(s, kind, printer);
        const QueueJob job(printer.printerName());
        return job.Accepting() && Draw(s, kind, printer) && job.Created();
    }();
    if (printed) return true;
    MsgBox(QStringLiteral("印刷できませんでした。\rプリンタの状態を確かめてください。"), kMbExclamation);
    return false;
}

// The page is made in memory and written with the core's file replacement: QPdfWriter
// ignores failed writes, so through QSaveFile a full disk left a cut file that committed.
bool SavePdf(const AppState& s, PrintKind kind, const QString& path, const QPageLayout& layout) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(layout);
        pdf.setCreator(QStringLiteral("ZKT WIN"));
        pdf.setTitle(kind == PrintKind::Seibun ? QStringLiteral("給与飼料成分") : QStringLiteral("和牛飼料計算"));
        if (!Draw(s, kind, pdf)) return false;
    }
    const QByteArray& bytes = buffer.data();
    return ReplaceFile(StdStr(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ==
           FileStatus::Ok;
}

QString DesignTitleOfCaption(const QString& caption) {
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : caption.indexOf(QStringLiteral(") "), open);
    return close < 0 ? QString() : caption.mid(close + 2).trimmed();
}

QString PdfFileName(PrintKind kind, const QString& designTitle) {
    const bool seibun = kind == PrintKind::Seibun;
    QString name = designTitle.trimmed();
    if (name.isEmpty()) name = seibun ? QStringLiteral("給与飼料成分") : QStringLiteral("計算結果");
    else if (seibun) name += QStringLiteral(" 成分");
    for (QChar& c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}

QString PdfFileName(PrintKind kind, const AppState& s) { return PdfFileName(kind, QStr(s.SekkeiTitle)); }

} // namespace zkt
