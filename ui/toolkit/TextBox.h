// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/Keys.h"

#include <QLineEdit>

#include <functional>

namespace zkt {

// A text box whose longest text limits only what the user types: a longer text set by the
// program is shown whole, and the user can still shorten it. (QLineEdit's own maximum
// would cut a stored value such as 480.5 down to "480".)
//
// A key that a menu of its window uses as a shortcut (Ctrl+X, Ctrl+E, ...) goes to the
// menu, not to the box's own editing. A character filter, when set, discards the typed
// characters it refuses, as a numeric box needs. A window handles keys through the key
// hooks, which return true when they have taken the key.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The program's way to put a text in the box: it is shown whole, whatever its length.
    void SetText(const QString& text);

    // Entering the box by any means, a click included, selects its whole text, so that
    // typing replaces it. (A click alone would put the caret where it lands.)
    void SetSelectAllOnEntry(bool on) { m_selectAllOnEntry = on; }

    void SetMaxLength(int n) { m_maxLength = n; }
    // How the longest text is counted: in characters unless told otherwise (a feed name
    // counts code page 932 bytes, Cp932Bytes).
    using LengthMeasure = std::function<qsizetype(const QString&)>;
    void SetLengthMeasure(LengthMeasure measure) { m_measure = std::move(measure); }
    int MaxLength() const { return m_maxLength; }
    // Whether an edit that leads to `text` stays within the limit, and whether it is let
    // through at all (the limit and the filter).
    bool WithinLimit(const QString& text) const;
    bool Allows(const QString& text) const;
    // The whole rule on an edit: control characters dropped or refused, then Allows.
    bool TakeEdit(QString& text, int& caret) const;

    // Characters for which `accept` is false never reach the text, typed or pasted.
    // Backspace and the editing keys are not characters and always work.
    using CharFilter = std::function<bool(QChar)>;
    void SetCharFilter(CharFilter accept) { m_filter = std::move(accept); }

    // No box takes a control character (C0, DEL, C1) or a line or paragraph separator,
    // whatever its filter: typed, pasted, dropped or from an input method. Those at either
    // end of what comes in are dropped (a path copied with its line end); what still holds
    // one inside is refused whole, since joining its lines would make a text the user never
    // saw. A text the program sets is shown as it is.
    static bool ControlChar(QChar c);
    // The edit from `before` to `after` with the control characters it brings in dropped
    // at its ends, `caret` moved with them; false when one remains inside.
    static bool DropControlChars(const QString& before, QString& after, int& caret);

    // Digits only, or digits and ".".
    static bool Digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    static bool DigitOrPoint(QChar c) { return Digit(c) || c == QLatin1Char('.'); }
    // A character code page 932 can hold, and the length of a text in its bytes (a
    // character it cannot hold counts 2, so such a text never looks shorter than it is).
    static bool Cp932Char(QChar c);
    static qsizetype Cp932Bytes(const QString& text);

    // The window's handling of a key pressed and of the character it types: the box does not
    // edit for a key taken, and a key taken on its way down types no character.
    void SetKeyDownHook(KeyHook hook) { m_keyDownHook = std::move(hook); }
    void SetKeyPressHook(CharHook hook) { m_keyPressHook = std::move(hook); }

signals:
    // The focus coming into the field and leaving it for another control; not a menu
    // opening or another window coming to the front.
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool MenuShortcut(const QKeyEvent* e) const;
    qsizetype Refused(const QString& text) const;
    qsizetype Length(const QString& text) const { return m_measure ? m_measure(text) : text.size(); }

    int m_maxLength = 0; // 0: no limit
    bool m_selectAllOnEntry = false;
    bool m_selectOnRelease = false; // entered by the press of the click now under way
    QString m_current;   // the text before the edit being checked
    bool m_settingText = false; // SetText under way: the program's text is taken as it is
    CharFilter m_filter;
    LengthMeasure m_measure;
    KeyHook m_keyDownHook;
    CharHook m_keyPressHook;
};

} // namespace zkt
