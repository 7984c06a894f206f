// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace zkt {

// A text box whose longest text limits only what the user types: a longer text set by the
// program is shown whole, and the user can still shorten it. (QLineEdit's own maximum
// would cut a stored value such as 480.5 down to "480".)
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The program's way to put a text in the box: it is shown whole, whatever its length.
    void SetText(const QString& text);

    void SetMaxLength(int n) { m_maxLength = n; }
    int MaxLength() const { return m_maxLength; }
    // Whether an edit that leads to `text` stays within the limit.
    bool WithinLimit(const QString& text) const;

private:
    int m_maxLength = 0; // 0: no limit
    QString m_current;   // the text before the edit being checked
};

} // namespace zkt
