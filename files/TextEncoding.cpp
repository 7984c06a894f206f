// SPDX-License-Identifier: MIT
#include "files/TextEncoding.h"

#include "state/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <utility>

namespace zkt {
namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Well-formed UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view s, bool& nonAscii) {
    nonAscii = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        std::size_t n;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto t = static_cast<unsigned char>(s[i + k]);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n + 1;
    }
    return true;
}

// UTF-16 to UTF-8 with iconv; false unless the whole text converts.
bool FromUtf16(const char* from, std::string_view in, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    bool ok = true;
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

} // namespace

const char* TextEncodingName(TextEncoding e) {
    switch (e) {
    case TextEncoding::Cp932: return "CP932";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8Bom: return "UTF-8 (BOM)";
    case TextEncoding::Utf16Le: return "UTF-16LE (BOM)";
    case TextEncoding::Utf16Be: return "UTF-16BE (BOM)";
    }
    return "";
}

DecodedText DecodeTextFile(std::string_view bytes) {
    DecodedText d;
    const struct { std::string_view mark; const char* from; TextEncoding e; } utf16[] = {
        {"\xFF\xFE", "UTF-16LE", TextEncoding::Utf16Le}, {"\xFE\xFF", "UTF-16BE", TextEncoding::Utf16Be}};
    for (const auto& u : utf16) {
        if (StartsWith(bytes, u.mark) && FromUtf16(u.from, bytes.substr(2), d.Text)) {
            d.Encoding = u.e;
            return d;
        }
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bool nonAscii = false;
        if (IsUtf8(bytes.substr(3), nonAscii)) {
            d.Encoding = TextEncoding::Utf8Bom;
            d.Text = std::string(bytes.substr(3));
            return d;
        }
    }
    bool nonAscii = false;
    if (IsUtf8(bytes, nonAscii) && nonAscii && !DecodeCp932(bytes)) {
        d.Encoding = TextEncoding::Utf8;
        d.Text = std::string(bytes);
        return d;
    }
    d.Text = std::string(bytes);
    return d;
}

std::string TextPiece(TextEncoding e, std::string_view raw, bool& altered) {
    altered = false;
    if (e == TextEncoding::Cp932) {
        // Converted once where it decodes whole, as nearly every name does: converting it
        // again leniently gave the same text and doubled a feed file's reading time.
        if (auto whole = DecodeCp932(raw)) return std::move(*whole);
        altered = true;
        return DecodeCp932Lenient(raw, "?");
    }
    if (const auto bytes = EncodeCp932(raw); bytes && DecodeCp932(*bytes) == raw) return std::string(raw);
    // Character by character: what code page 932 cannot hold becomes "?"; what it holds only
    // as a look-alike ("£" is written as the full-width "￡") is taken as a save will write
    // it, so that the text shown is the text saved. Both are reported.
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const std::string_view ch = raw.substr(i, len);
        const auto bytes = EncodeCp932(ch);
        const auto back = bytes ? DecodeCp932(*bytes) : std::nullopt;
        if (back) {
            out += *back;
            altered = altered || *back != ch;
        } else {
            out += '?';
            altered = true;
        }
        i += len;
    }
    return out;
}

} // namespace zkt
