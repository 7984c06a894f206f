// SPDX-License-Identifier: MIT
// The same text as each editor saves it: code page 932 (the format), UTF-8 with and without
// a byte-order mark, UTF-16 in both byte orders with one, and binary bytes.
#pragma once

#include "state/Cp932.h"

#include <iconv.h>

#include <string>
#include <vector>

namespace zkt::test {

enum class Saved { Cp932, Utf8, Utf8Bom, Utf16Le, Utf16Be, Binary };

struct SavedAs {
    Saved as;
    const char* name;
    const char* told; // the encoding as the message names it; empty for code page 932
};

inline const std::vector<SavedAs>& EverySaving() {
    static const std::vector<SavedAs> all = {
        {Saved::Cp932, "CP932", ""},
        {Saved::Utf8, "UTF-8", "UTF-8"},
        {Saved::Utf8Bom, "UTF-8 with BOM", "UTF-8 (BOM)"},
        {Saved::Utf16Le, "UTF-16LE with BOM", "UTF-16LE (BOM)"},
        {Saved::Utf16Be, "UTF-16BE with BOM", "UTF-16BE (BOM)"},
        {Saved::Binary, "binary", ""},
    };
    return all;
}

inline std::string Utf16Of(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    std::string out(utf8.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    char* dst = out.data();
    size_t room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

// Five thousand bytes of no text at all, the same at every run.
inline std::string BinaryBytes() {
    std::string b(5000, '\0');
    unsigned x = 12345;
    for (char& c : b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>((x >> 16) & 0xFF);
    }
    return b;
}

// `utf8` as saved: the bytes on disk.
inline std::string SavedBytes(Saved as, const std::string& utf8) {
    switch (as) {
    case Saved::Cp932: return *EncodeCp932(utf8);
    case Saved::Utf8: return utf8;
    case Saved::Utf8Bom: return "\xEF\xBB\xBF" + utf8;
    case Saved::Utf16Le: return "\xFF\xFE" + Utf16Of(utf8, "UTF-16LE");
    case Saved::Utf16Be: return "\xFE\xFF" + Utf16Of(utf8, "UTF-16BE");
    case Saved::Binary: return BinaryBytes();
    }
    return {};
}

} // namespace zkt::test
