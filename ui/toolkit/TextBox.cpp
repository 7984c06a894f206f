// SPDX-License-Identifier: MIT
#include "ui/toolkit/TextBox.h"

#include "state/Cp932.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/QtText.h"

#include <QAction>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace zkt {
namespace {

// Refuses an edit that leaves the text longer than the limit and longer than before, or
// that brings in a character the filter refuses (typed, pasted, dropped or from an input
// method alike: every one of them ends here), and drops the control characters an edit
// brings in at its ends. QLineEdit checks the text after the edit, and takes it as this
// leaves it; the text before it is the box's own record.
class EditRule final : public QValidator {
public:
    explicit EditRule(TextBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int& caret) const override {
        return m_box->TakeEdit(input, caret) ? Acceptable : Invalid;
    }

private:
    TextBox* m_box;
};

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new EditRule(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { m_current = t; });
}

void TextBox::SetText(const QString& text) {
    m_current = text;
    m_settingText = true;
    setText(text);
    m_settingText = false;
}

bool TextBox::ControlChar(QChar c) { return IsControlChar(c); }

bool TextBox::DropControlChars(const QString& before, QString& after, int& caret) {
    // What the edit brought in lies between the part it kept in front and the part it kept
    // behind.
    qsizetype front = 0;
    const qsizetype most = std::min(before.size(), after.size());
    while (front < most && before[front] == after[front]) ++front;
    qsizetype back = 0;
    while (back < most - front && before[before.size() - 1 - back] == after[after.size() - 1 - back]) ++back;
    qsizetype first = front, last = after.size() - back; // the new part: [first, last)
    const qsizetype newFirst = first;
    while (first < last && ControlChar(after[first])) ++first;
    while (last > first && ControlChar(after[last - 1])) --last;
    for (qsizetype i = first; i < last; ++i)
        if (ControlChar(after[i])) return false;
    const qsizetype newLast = after.size() - back;
    if (first == newFirst && last == newLast) return true;
    // The caret stays behind the same characters it was behind.
    const auto droppedBefore = [&](qsizetype at) {
        return std::clamp(at, newFirst, first) - newFirst + std::clamp(at, last, newLast) - last;
    };
    caret -= static_cast<int>(droppedBefore(caret));
    after = after.left(newFirst) + after.mid(first, last - first) + after.mid(newLast);
    return true;
}

bool TextBox::TakeEdit(QString& text, int& caret) const {
    if (m_settingText) return true;
    return DropControlChars(m_current, text, caret) && Allows(text);
}

bool TextBox::WithinLimit(const QString& text) const {
    if (m_maxLength <= 0) return true;
    const qsizetype length = Length(text);
    return length <= m_maxLength || length <= Length(m_current);
}

bool TextBox::Cp932Char(QChar c) {
    // Every character of code page 932 lies in the basic plane: half a surrogate pair is
    // something it cannot hold.
    return !c.isSurrogate() && IsCp932(StdStr(QString(c)));
}

qsizetype TextBox::Cp932Bytes(const QString& text) {
    if (const auto bytes = Cp932Length(StdStr(text))) return static_cast<qsizetype>(*bytes);
    qsizetype bytes = 0;
    for (QChar c : text) bytes += Cp932Char(c) ? static_cast<qsizetype>(*Cp932Length(StdStr(QString(c)))) : 2;
    return bytes;
}

qsizetype TextBox::Refused(const QString& text) const {
    if (!m_filter) return 0;
    return std::count_if(text.begin(), text.end(), [this](QChar c) { return !m_filter(c); });
}

bool TextBox::Allows(const QString& text) const {
    return WithinLimit(text) && Refused(text) <= Refused(m_current);
}

bool TextBox::MenuShortcut(const QKeyEvent* e) const {
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const QKeySequence key(e->keyCombination());
    const auto actions = window()->findChildren<QAction*>();
    for (const QAction* a : actions)
        if (a->isEnabled() && a->shortcuts().contains(key)) return true;
    return false;
}

bool TextBox::event(QEvent* e) {
    // Left unaccepted, the key goes on to the shortcut.
    if (e->type() == QEvent::ShortcutOverride && MenuShortcut(static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

namespace {

// A menu opening or another window coming to the front leaves the box the focus of its
// window: the user has not left the field.
bool LeavesTheField(const QFocusEvent* e) {
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!LeavesTheField(e)) return;
    if (m_selectAllOnEntry) {
        selectAll();
        m_selectOnRelease = e->reason() == Qt::MouseFocusReason;
    }
    emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    m_selectOnRelease = false;
    if (LeavesTheField(e)) emit LostFocus();
}

// The press of the click that entered the box has put the caret where it landed; its
// release selects the whole text again, unless the user dragged over a part of it.
void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (m_selectOnRelease && !hasSelectedText()) selectAll();
    m_selectOnRelease = false;
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // A key taken on its way down types no character.
    bool taken = m_keyDownHook && m_keyDownHook(e->key(), e->modifiers());
    if (!taken) {
        const int ch = TypedChar(e);
        taken = ch && m_keyPressHook && m_keyPressHook(ch);
    }
    if (taken) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace zkt
