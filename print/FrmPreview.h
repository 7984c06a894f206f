// SPDX-License-Identifier: MIT
#pragma once

#include "print/Printouts.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

namespace zkt {

class PreviewPage;

// The preview: the page drawn on screen at 60, 75 or 100 per cent, the printer set-up, and
// printing from here. It reopens where and at the size it was closed, always at 60 per cent.
class FrmPreview final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmPreview)
public:
    FrmPreview(AppState& state, PrintKind kind, QWidget* parent);
    ~FrmPreview() override;

    double PreviewZoom() const { return m_zoom; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void LayoutPreview();
    void DrawPreview();
    void SetZoom(double zoom);
    void Settei();
    void ScrollPage();

    AppState& m_state;
    PrintKind m_kind;
    double m_zoom = 0.6;

    QWidget* PicMenu = nullptr;
    QPushButton* CmdSettei = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdQuit = nullptr;
    std::array<QPushButton*, 2> CmdZoom{};
    QLabel* LblZoom = nullptr;
    QWidget* PicFrame = nullptr;
    PreviewPage* PicPreview = nullptr;
    QScrollBar* Vscrl = nullptr;
    QScrollBar* Hscrl = nullptr;
};

} // namespace zkt
