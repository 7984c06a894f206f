// SPDX-License-Identifier: MIT
#include "state/Cp932.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace zkt {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The two conversion descriptors of one thread, opened at its first conversion and closed
// when it ends. iconv_open costs far more than converting a name, so they are kept; a
// descriptor holds conversion state, so no two threads (a test's, a tool's, a fuzzer's)
// may share one.
class Descriptors {
public:
    Descriptors() : m_toCp932(iconv_open("CP932", "UTF-8")), m_fromCp932(iconv_open("UTF-8", "CP932")) {}
    ~Descriptors() {
        for (iconv_t cd : {m_toCp932, m_fromCp932})
            if (cd != kNoDescriptor) iconv_close(cd);
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

    iconv_t Get(bool encode) const { return encode ? m_toCp932 : m_fromCp932; }

private:
    iconv_t m_toCp932, m_fromCp932;
};

// The calling thread's descriptor for one direction, in its initial state.
iconv_t Descriptor(bool encode) {
    thread_local const Descriptors descriptors;
    iconv_t cd = descriptors.Get(encode);
    if (cd != kNoDescriptor) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// One conversion with glibc iconv. Returns false at the first byte or character that the
// target cannot take; `consumed` then tells how far the input was converted.
bool Convert(bool encode, std::string_view in, std::string& out,
             size_t* consumed = nullptr) {
    out.clear();
    iconv_t cd = Descriptor(encode);
    if (cd == kNoDescriptor) return false;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    if (ok) { // flush any shift state
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, dst - buf);
    }
    if (consumed) *consumed = in.size() - srcLeft;
    return ok;
}

// Byte length of the UTF-8 sequence that starts with `lead`.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

} // namespace

std::optional<std::string> EncodeCp932(std::string_view utf8) {
    // Plain ASCII is the same bytes in code page 932; most texts of the files and of the
    // command-line tool's tables are, and going through iconv for them costs the most.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    std::string out;
    if (!Convert(true, utf8, out)) return std::nullopt;
    return out;
}

std::optional<std::string> DecodeCp932(std::string_view cp932) {
    std::string out;
    if (!Convert(false, cp932, out)) return std::nullopt;
    return out;
}

std::string DecodeCp932Lenient(std::string_view cp932, std::string_view substitute) {
    std::string out;
    while (!cp932.empty()) {
        std::string part;
        size_t consumed = 0;
        const bool ok = Convert(false, cp932, part, &consumed);
        out += part;
        if (ok) break;
        out += substitute;
        cp932.remove_prefix(std::min(cp932.size(), consumed + 1));
    }
    return out;
}

bool IsCp932(std::string_view utf8) { return EncodeCp932(utf8).has_value(); }

namespace {

// What the converter makes of each character of the Basic Multilingual Plane, learnt the
// first time one is measured: the command-line tool measures every cell and feed name it
// lines up, and the same few hundred characters recur. Taken from the converter itself,
// since code page 932 is not simply "ASCII one byte, the rest two" (U+00A5 and U+203E are
// single bytes, many characters have no code). The code page keeps no state between
// characters, so a text's length is the sum of its characters'. A race only writes the same
// value twice.
enum : unsigned char { kUnknown = 0, kUnrepresentable = 3, kAskConverter = 4 };
std::atomic<unsigned char> g_charLength[0x10000];

// Asks the converter for one character and keeps the answer.
unsigned LearnLength(char32_t cp, std::string_view utf8) {
    std::string out;
    unsigned char n = kAskConverter;
    if (!Convert(true, utf8, out)) n = kUnrepresentable;
    else if (out.size() == 1 || out.size() == 2) n = static_cast<unsigned char>(out.size());
    g_charLength[cp].store(n, std::memory_order_relaxed);
    return n;
}

// The well-formed two- or three-byte UTF-8 sequence at `p` and its code point; its length,
// or 0 for anything else (a stray, overlong or cut sequence, a surrogate, a four-byte one),
// which the converter alone judges.
size_t DecodeBmp(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80) return 0;
        cp = (lead & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        return 2;
    }
    if (lead < 0xE0 || lead > 0xEF || end - p < 3) return 0;
    if ((p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)) return 0;
    cp = (lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return 3;
}

std::optional<std::size_t> ConverterLength(std::string_view utf8) {
    const auto bytes = EncodeCp932(utf8);
    if (!bytes) return std::nullopt;
    return bytes->size();
}

} // namespace

std::optional<std::size_t> Cp932Length(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    std::size_t bytes = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++bytes;
            ++p;
            continue;
        }
        char32_t cp = 0;
        const size_t len = DecodeBmp(p, end, cp);
        if (len == 0) return ConverterLength(utf8);
        unsigned n = g_charLength[cp].load(std::memory_order_relaxed);
        if (n == kUnknown) n = LearnLength(cp, std::string_view(reinterpret_cast<const char*>(p), len));
        if (n == kUnrepresentable) return std::nullopt;
        if (n == kAskConverter) return ConverterLength(utf8);
        bytes += n;
        p += len;
    }
    return bytes;
}

std::string CutCp932(std::string_view utf8, std::size_t maxBytes) {
    std::string out;
    size_t bytes = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const auto ch = Cp932Length(utf8.substr(i, len));
        if (!ch || bytes + *ch > maxBytes) break;
        bytes += *ch;
        out.append(utf8.substr(i, len));
        i += len;
    }
    return out;
}

std::string FitCp932Field(std::string_view cp932, std::size_t width) {
    std::string out;
    for (size_t i = 0; i < cp932.size();) {
        const size_t len = IsCp932Lead(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (out.size() + len > width || i + len > cp932.size()) break;
        out.append(cp932.substr(i, len));
        i += len;
    }
    out.append(width - out.size(), ' ');
    return out;
}

} // namespace zkt
