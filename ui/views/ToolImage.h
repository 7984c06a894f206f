// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QToolButton>

namespace zkt {

// An image of a tool bar: its normal picture, its pressed picture while a mouse button is
// held on it, and a tip that it reports when the mouse comes over it and takes back when
// the mouse leaves. A button to assistive tools, named by its tip.
class ToolImage final : public QToolButton {
    Q_OBJECT
public:
    enum class Picture { Open, Save, Clip, Clear, Close };
    ToolImage(Picture picture, const QString& tip, QWidget* parent);

    QString Tip() const { return m_tip; }
    // The picture shown now: the pressed one while held down.
    const QPixmap& Shown() const { return isDown() ? m_pressed : m_normal; }

    QSize sizeHint() const override { return m_normal.size() / m_normal.devicePixelRatio(); }

signals:
    void TipChanged(const QString& tip);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString m_tip;
    QPixmap m_normal, m_pressed;
};

} // namespace zkt
