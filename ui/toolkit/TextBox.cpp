// SPDX-License-Identifier: MIT
#include "ui/toolkit/TextBox.h"

#include <QValidator>

namespace zkt {
namespace {

// Refuses an edit that leaves the text longer than the limit and longer than before.
// QLineEdit checks the text after the edit; the text before it is the box's own record.
class LengthLimit final : public QValidator {
public:
    explicit LengthLimit(TextBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int&) const override { return m_box->WithinLimit(input) ? Acceptable : Invalid; }

private:
    TextBox* m_box;
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_current = t; });
}

void TextBox::SetText(const QString& text) {
    m_current = text;
    setText(text);
}

bool TextBox::WithinLimit(const QString& text) const {
    return m_maxLength <= 0 || text.size() <= m_maxLength || text.size() <= m_current.size();
}

} // namespace zkt
