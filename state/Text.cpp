// SPDX-License-Identifier: MIT
#include "state/Text.h"

namespace zkt {

std::string RTrimCtl(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
    return std::string(text.substr(0, n));
}

std::string TrimBlanks(std::string_view text) {
    const size_t b = text.find_first_not_of(' ');
    // A text of blanks alone has no first position; returning here keeps npos out of the length
    // sum below.
    if (b == std::string_view::npos) return {};
    const size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // An empty directory gets no separator, so the name stays relative instead of becoming a path
    // from the root.
    if (!out.empty() && out.back() != '/') out += '/';
    return out + std::string(name);
}

} // namespace zkt
