// SPDX-License-Identifier: MIT
#pragma once

#include <QStaticText>
#include <QStyledItemDelegate>

class QListWidget;

namespace zkt {

// Paints a list's plain one-line texts as the style's own item drawing does, from a laid-out
// text kept per line and font for the run: the style lays each line out anew at every paint, three times over,
// which made a window of long lists slow to open. Anything but a plain line (an icon, a
// check box, wrapping, an editor, a line too long for its row) is left to the style.
class LineDelegate final : public QStyledItemDelegate {
public:
    explicit LineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The line laid out in the font, from the texts kept for every list.
    static const QStaticText& Text(const QString& line, const QFont& font);
};

// Gives the list a LineDelegate of its own.
void UseLineDelegate(QListWidget* list);

} // namespace zkt
