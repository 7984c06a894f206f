// SPDX-License-Identifier: MIT
#pragma once

#include "print/Printouts.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zkt {

class TextBox;

// The print dialog: the date and the farmer's name that head the page, then print, preview,
// save as PDF or cancel. The texts go into the state's PrintHeader; the farmer's name does
// whenever the dialog closes, so it is offered again next time even after a cancel.
class FrmPrint final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmPrint)
public:
    enum class Outcome { Closed, Print, Preview, SavedPdf };

    // `pdfName` is the file name the PDF button offers; `parent` the main window, which it is
    // placed from.
    FrmPrint(AppState& state, PrintKind kind, const QString& pdfName, QWidget* parent);

    Outcome Result() const { return m_outcome; }
    // 1 when the dialog ended with "&Print", 0 otherwise.
    int PrintOutcome() const { return m_outcome == Outcome::Print ? 1 : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    bool PrinterReady();
    void StoreHeader();
    void Print();
    void Preview();
    void SavePdfFile();

    AppState& m_state;
    PrintKind m_kind;
    QString m_pdfName;
    Outcome m_outcome = Outcome::Closed;

    std::array<QLabel*, 4> Lbl{};
    TextBox* TxtYear = nullptr;
    TextBox* TxtMonth = nullptr;
    TextBox* TxtDay = nullptr;
    TextBox* TxtName = nullptr;
    QWidget* PicFrame = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdPreview = nullptr;
    QPushButton* CmdPdf = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
