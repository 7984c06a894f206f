// SPDX-License-Identifier: MIT
#pragma once

#include "ui/toolkit/PrintTarget.h"

#include <QStringList>

#include <vector>

namespace zkt {

// A page kept as text: every line with the column each item starts in. Columns are those
// of a line printer in the font in use, a full-width character taking two, so a test can
// check a printout character by character and a screen reader can read the page.
class RecordingTarget final : public PrintTarget {
public:
    struct Item {
        double Column; // from 1, in half-width characters of the item's own font
        QString Text;
        double Points;
        bool Bold;
    };
    struct Line {
        std::vector<Item> Items;
        double Points = 0; // the font the line ended in, which sets its height
    };

    // The printable area of A4 portrait less 10 mm margins, unless told.
    explicit RecordingTarget(double widthTwips = 10772, double heightTwips = 15705);

    void SetFont(const QString& name, double points, bool bold) override;
    void Print(const QString& item) override;
    void Tab(int column) override;
    void Spaces(int n) override;
    void EndLine() override;
    void Line(double x1, double y1, double x2, double y2, bool box) override;
    void Cls() override;
    void EndDoc() override { ++m_docs; }
    double TextWidth(const QString& item) override { return Columns(item) * HalfWidth() * 20; }
    double PrintableWidth() const override { return m_width; }
    double PrintableHeight() const override { return m_height; }

    // The lines ended so far.
    const std::vector<struct Line>& Lines() const { return m_lines; }
    // Line i (from 0) as it reads on paper: each item at its column, blanks before it.
    QString Text(std::size_t line) const;
    QStringList Texts() const;
    // The item of line i that holds `text`, or nullptr.
    const Item* Find(std::size_t line, const QString& text) const;
    int Documents() const { return m_docs; }
    const QString& FontName() const { return m_font; }

    // Columns a text takes: one for an ASCII or half-width kana character, two otherwise.
    static int Columns(const QString& text);

private:
    double HalfWidth() const { return m_points / 2; }

    double m_width, m_height;
    QString m_font;
    double m_points = 0;
    bool m_bold = false;
    double m_x = 0; // points from the left edge
    std::vector<struct Line> m_lines;
    struct Line m_open;
    int m_docs = 0;
};

} // namespace zkt
