// SPDX-License-Identifier: MIT
#include "files/CsvFields.h"

#include <algorithm>

namespace zkt {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsField(char c) { return c == ',' || c == '\r' || c == '\n'; }

} // namespace

void CsvFieldReader::SkipBlankLines() {
    while (m_pos < m_bytes.size() &&
           (IsBlank(m_bytes[m_pos]) || m_bytes[m_pos] == '\r' || m_bytes[m_pos] == '\n'))
        ++m_pos;
}

std::string_view CsvFieldReader::Next(bool keepTrailingBlanks) {
    const std::size_t size = m_bytes.size();
    while (m_pos < size && IsBlank(m_bytes[m_pos])) ++m_pos;
    m_fieldStart = m_pos;
    m_unclosed = false;
    std::string_view field;
    if (m_pos < size && m_bytes[m_pos] == '"') {
        const std::size_t start = m_pos + 1;
        std::size_t close = m_bytes.find('"', start);
        if (close == std::string_view::npos) {
            close = size;
            m_unclosed = true;
        }
        field = m_bytes.substr(start, close - start);
        m_pos = close < size ? close + 1 : size;
        while (m_pos < size && !EndsField(m_bytes[m_pos])) ++m_pos;
    } else {
        const std::size_t start = m_pos;
        while (m_pos < size && !EndsField(m_bytes[m_pos])) ++m_pos;
        std::size_t end = m_pos;
        while (!keepTrailingBlanks && end > start && IsBlank(m_bytes[end - 1])) --end;
        field = m_bytes.substr(start, end - start);
    }
    if (m_pos < size) {
        // CR LF, a lone CR and a lone LF each count as one line end.
        const char delimiter = m_bytes[m_pos++];
        if (delimiter == '\r' && m_pos < size && m_bytes[m_pos] == '\n') ++m_pos;
    }
    return field;
}

int CsvFieldReader::FieldLine() const {
    // Counted on from the last call, so that asking at every record stays linear. A field
    // never begins between the CR and the LF of one line end.
    const std::size_t end = std::min(m_fieldStart, m_bytes.size());
    if (end < m_countedTo) {
        m_countedTo = 0;
        m_countedLines = 1;
    }
    for (std::size_t i = m_countedTo; i < end; ++i)
        if (m_bytes[i] == '\n' || (m_bytes[i] == '\r' && (i + 1 >= m_bytes.size() || m_bytes[i + 1] != '\n')))
            ++m_countedLines;
    m_countedTo = end;
    return m_countedLines;
}

void AppendQuoted(std::string& out, std::string_view cp932) {
    out += '"';
    const std::size_t start = out.size();
    out += cp932;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '"') out[i] = '\'';
    out += '"';
}

} // namespace zkt
