// SPDX-License-Identifier: MIT
#include "ui/toolkit/LineDelegate.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>

namespace zkt {
namespace {

// A list box's lines seldom exceed a few hundred; a text changed many times must not
// keep every former text.
constexpr qsizetype kMostKept = 2000;

} // namespace

const QStaticText& LineDelegate::Text(const QString& line, const QFont& font) const {
    if (font != m_font) {
        m_texts.clear();
        m_font = font;
    }
    auto it = m_texts.find(line);
    if (it == m_texts.end()) {
        if (m_texts.size() >= kMostKept) m_texts.clear();
        QStaticText text(line);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font);
        it = m_texts.insert(line, text);
    }
    return *it;
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const auto plain = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::Alternate;
    const bool plainLine = !(opt.features & ~plain) && !(opt.state & QStyle::State_Editing) &&
                           opt.direction == Qt::LeftToRight &&
                           opt.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
                           !opt.text.contains(QChar::LineSeparator) && !opt.text.contains(QLatin1Char('\n'));
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The text's room: the row less the style's margins either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* text = plainLine ? &Text(opt.text, opt.font) : nullptr;
    // A line too long for its row is shortened by the style.
    if (!text || (opt.textElideMode != Qt::ElideNone && text->size().width() > room.width())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (!opt.text.isEmpty()) {
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
        painter->setFont(opt.font);
        // Centred on the row by whole pixels, as the style places a line.
        const int height = qCeil(text->size().height());
        painter->drawStaticText(QPointF(room.left(), room.top() + (room.height() - height) / 2), *text);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

void UseLineDelegate(QListWidget* list) { list->setItemDelegate(new LineDelegate(list)); }

} // namespace zkt
