// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zkt {

// The fields of the comma-separated text files (feed file, clip file), read the way their
// writer lays them out: commas and line ends alike end a field, so one record may run over
// several lines. Works on the CP932 bytes: no double-byte character contains a comma, a
// double quote, CR or LF, so fields split before decoding.
class CsvFieldReader {
public:
    explicit CsvFieldReader(std::string_view bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // Skips blanks and whole line ends, so that blank lines between or after records vanish.
    void SkipBlankLines();

    // The next field. Blanks before it are skipped. A field that begins with a double quote
    // is the text up to the next double quote (or the end of the file), and the rest up to
    // the next comma or line end is dropped; any other field runs to the next comma or line
    // end, its trailing blanks removed unless told to keep them (a feed name is kept as
    // read). At the end of the file it is empty.
    std::string_view Next(bool keepTrailingBlanks = false);

    // The line (from 1) on which the field last returned by Next begins: a reader that
    // refuses a field can say where it stands.
    int FieldLine() const;

    // Whether the field last returned by Next opened a double quote that nothing closes:
    // it then holds the rest of the file.
    bool FieldUnclosed() const { return m_unclosed; }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_fieldStart = 0;
    bool m_unclosed = false;
    mutable std::size_t m_countedTo = 0; // FieldLine's count so far: lines before this byte
    mutable int m_countedLines = 1;
};

// Appends a text between double quotes. There is no escape for a double quote inside, so
// each one is written as an apostrophe: the file stays readable and the byte count of the
// text is unchanged.
void AppendQuoted(std::string& out, std::string_view cp932);

} // namespace zkt
