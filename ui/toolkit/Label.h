// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace zkt {

// A label that answers a double-click, as the labels of the cow fields do.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

} // namespace zkt
