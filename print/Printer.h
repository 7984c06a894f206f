// SPDX-License-Identifier: MIT
#pragma once

#include "print/Printouts.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace zkt {

// Whether the system has a print queue. Without one a default QPrinter silently writes a
// PDF file instead, so nothing is ever sent "to the printer" in that state.
bool PrinterInstalled();
// Tests decide the answer; an empty handler restores the real check.
using PrinterCheck = std::function<bool()>;
PrinterCheck SetPrinterCheck(PrinterCheck check);

// The printer of the run: the default queue (or the first one) when first asked for, then
// whatever the printer set-up chose. Lives as long as the application.
QPrinter& SystemPrinter();

// The printer set-up dialog on the system printer (paper, orientation). Tests put their
// own choice in its place; an empty handler restores the dialog.
void ShowPrinterSetup(QWidget* parent);
using PrinterSetupHandler = std::function<void(QPrinter&)>;
PrinterSetupHandler SetPrinterSetupHandler(PrinterSetupHandler handler);

// The page a PDF file gets: the system printer's paper when there is a printer, else A4
// portrait with 10 mm margins.
QPageLayout PdfPageLayout();

// Prints the page of `kind` on the system printer in the paper sizes and ends the
// document; a printer that refuses the job is reported.
bool PrintOnPrinter(const AppState& s, PrintKind kind);

// Writes the page of `kind` as a PDF file. The file is written beside its place and renamed
// over it only when complete, so a failure leaves an earlier file as it was.
bool SavePdf(const AppState& s, PrintKind kind, const QString& path, const QPageLayout& layout);

// The design title in the main window's caption ("和牛飼料計算     ( 5) 給与A"), empty
// while no design has been read or written.
QString DesignTitleOfCaption(const QString& caption);
// The name the PDF button offers: the design title, else the page's own name; characters
// a file name cannot hold on any desktop become "_".
QString PdfFileName(PrintKind kind, const QString& designTitle);
// The same for the current design of the state (SekkeiTitle).
QString PdfFileName(PrintKind kind, const AppState& s);

} // namespace zkt
