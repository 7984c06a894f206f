// SPDX-License-Identifier: MIT
#pragma once

#include <QPalette>
#include <QWidget>

namespace zkt {

// A horizontal line one pixel high in a system colour (button shadow, 3-D highlight).
class LineControl final : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);
    void SetBorderColor(QPalette::ColorRole role);
    QPalette::ColorRole BorderColor() const { return m_role; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPalette::ColorRole m_role = QPalette::WindowText;
};

} // namespace zkt
