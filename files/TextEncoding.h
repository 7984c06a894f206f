// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace zkt {

// The settings, feed and clip files are code page 932 by format, but an editor on Linux
// saves UTF-8, sometimes UTF-16 with a byte-order mark. Each reader decodes by one rule.
enum class TextEncoding { Cp932, Utf8, Utf8Bom, Utf16Le, Utf16Be };

// The encoding's name as it is shown: "UTF-8", "UTF-16LE (BOM)" and so on.
const char* TextEncodingName(TextEncoding e);

struct DecodedText {
    TextEncoding Encoding = TextEncoding::Cp932;
    // The bytes as they are for code page 932; otherwise UTF-8, without the mark. The
    // line ends, commas and quotes stay single ASCII bytes in both, so that readers split
    // before they decode a piece (TextPiece).
    std::string Text;
};

// A UTF-16 byte-order mark, or a UTF-8 one, or text that is valid UTF-8 and holds non-ASCII
// characters while not being valid code page 932 text, is read as that encoding;
// everything else as code page 932. A UTF-16 text that does not convert whole (an odd
// length, a lone surrogate) is taken as code page 932 bytes, which its NUL bytes give away.
DecodedText DecodeTextFile(std::string_view bytes);

// A piece of a decoded text as UTF-8 in memory. What a save in code page 932 could not
// write back as it stands becomes "?" and sets `altered`: a byte that is not code page 932,
// or a character that code page 932 cannot hold.
std::string TextPiece(TextEncoding e, std::string_view raw, bool& altered);

} // namespace zkt
