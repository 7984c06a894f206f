// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zkt {

// Texts are UTF-8 in memory and code page 932 in every file. The strict forms refuse what
// cannot be converted instead of writing a substitute.
std::optional<std::string> EncodeCp932(std::string_view utf8);
std::optional<std::string> DecodeCp932(std::string_view cp932);

// Decoding that never fails: a byte that is not CP932 becomes `substitute` (U+FFFD unless
// told). For files edited by other means, where refusing the whole file would lose more
// than it protects. The data file readers substitute "?" so that whatever they read can
// be written back in code page 932.
std::string DecodeCp932Lenient(std::string_view cp932,
                               std::string_view substitute = "\xEF\xBF\xBD");

// Whether code page 932 can hold the text.
bool IsCp932(std::string_view utf8);

// The length of the text in CP932 bytes; nullopt when it cannot be encoded.
std::optional<std::size_t> Cp932Length(std::string_view utf8);

// The longest head of the text whose CP932 form has at most maxBytes bytes; a double-byte
// character is never split. Characters CP932 cannot hold end the text.
std::string CutCp932(std::string_view utf8, std::size_t maxBytes);

// A CP932 byte string cut or blank-padded to exactly `width` bytes, never cutting
// inside a double-byte character (the cut character's place is padded).
std::string FitCp932Field(std::string_view cp932, std::size_t width);

} // namespace zkt
