// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QDialog>

#include <array>

class QFrame;
class QLabel;

namespace zkt {

// A picture that acts as a button: it looks pressed (a one-line border) while the mouse
// button is down on it, and a click is a press.
class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap m_picture;
};

// The about box: the program's name and version, and the directory that holds the settings
// file; closed by its OK picture, Enter or Escape.
class FrmAboutZKT final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmAboutZKT)
public:
    // Centred over `parent`, the main window; `dataDir` is where the settings and data files
    // are kept.
    FrmAboutZKT(const QString& dataDir, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::array<QFrame*, 1> Pic{};
    QLabel* ImgPLV = nullptr;
    std::array<QLabel*, 4> Lbl{}; // 0, 1 and 3
    PictureButton* ImgOk = nullptr;
    QLabel* m_dataDir = nullptr;
};

} // namespace zkt
