// SPDX-License-Identifier: MIT
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace zkt::test {

// Whether a text is exactly one JSON value (RFC 8259), blanks around it allowed. Strict
// where output goes wrong: bare inf or nan, a control character inside a string, a
// missing comma, a number without digits.
class JsonCheck {
public:
    static bool Valid(std::string_view text) {
        JsonCheck c(text);
        c.Blanks();
        if (!c.Value()) return false;
        c.Blanks();
        // A value alone is not enough: "1 2" or "truex" parses its first part, and the text left
        // over fails here.
        return c.m_pos == text.size();
    }

private:
    explicit JsonCheck(std::string_view t) : m_t(t) {}

    bool At(char c) const { return m_pos < m_t.size() && m_t[m_pos] == c; }
    bool Eat(char c) { return At(c) ? (++m_pos, true) : false; }
    bool Digit() const { return m_pos < m_t.size() && m_t[m_pos] >= '0' && m_t[m_pos] <= '9'; }
    // Just the four blanks JSON allows; isspace would also let vertical tabs and form feeds
    // through.
    void Blanks() {
        while (m_pos < m_t.size() && (m_t[m_pos] == ' ' || m_t[m_pos] == '\n' || m_t[m_pos] == '\r' || m_t[m_pos] == '\t'))
            ++m_pos;
    }
    bool Word(std::string_view w) {
        // substr throws when m_pos is past the end, so each advance elsewhere first checks that a
        // character is there.
        if (m_t.substr(m_pos, w.size()) != w) return false;
        m_pos += w.size();
        return true;
    }
    bool Digits() {
        if (!Digit()) return false;
        while (Digit()) ++m_pos;
        return true;
    }
    bool Number() {
        Eat('-');
        // A leading 0 stands alone: in "01" the 1 stays unread, and the caller fails on it.
        if (!Eat('0') && !Digits()) return false;
        if (Eat('.') && !Digits()) return false;
        if (Eat('e') || Eat('E')) {
            // At most one sign: "1e+-5" takes the plus and then finds no digit.
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return true;
    }
    bool String() {
        if (!Eat('"')) return false;
        while (m_pos < m_t.size()) {
            // Unsigned, because UTF-8 bytes of 0x80 and up could be negative as plain char and
            // fail the control character test.
            const unsigned char c = static_cast<unsigned char>(m_t[m_pos++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (m_pos >= m_t.size()) return false;
            const char e = m_t[m_pos++];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i, ++m_pos)
                    if (m_pos >= m_t.size() || !std::isxdigit(static_cast<unsigned char>(m_t[m_pos]))) return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    template <class Item> bool List(char open, char close, Item item) {
        if (!Eat(open)) return false;
        Blanks();
        // Only an empty list may close here. After a comma an item must follow, so "[1,]" fails
        // when Value meets the bracket.
        if (Eat(close)) return true;
        do {
            Blanks();
            if (!item()) return false;
            Blanks();
        } while (Eat(','));
        return Eat(close);
    }
    bool Value() {
        // Bounds the recursion through List. Scalars count too, so a number inside 64 nested
        // arrays is the 65th level and fails. Early returns need no decrement, as one failure ends
        // the whole check.
        if (++m_depth > 64) return false;
        bool ok;
        if (At('{')) {
            ok = List('{', '}', [this] {
                if (!String()) return false;
                Blanks();
                if (!Eat(':')) return false;
                Blanks();
                return Value();
            });
        } else if (At('[')) {
            ok = List('[', ']', [this] { return Value(); });
        } else if (At('"')) {
            ok = String();
        } else if (At('t')) {
            ok = Word("true");
        } else if (At('f')) {
            ok = Word("false");
        } else if (At('n')) {
            ok = Word("null");
        } else {
            // Whatever starts no other value lands here, so bare inf, a stray comma or the end of
            // the text fails for want of a digit.
            ok = Number();
        }
        --m_depth;
        return ok;
    }

    std::string_view m_t;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace zkt::test
