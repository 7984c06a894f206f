// SPDX-License-Identifier: MIT
#include "ui/toolkit/LineDelegate.h"

#include "ui/toolkit/QtText.h"

#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QPainter>

#include <vector>

namespace zkt {
namespace {

// A list box's lines seldom exceed a few hundred; a text changed many times must not
// keep every former text.
constexpr qsizetype kMostKept = 2000;

// The laid-out lines of every list, by font, kept for the run: the windows of 300 lines
// open again and again on the same lines. Let go as the application ends, while the fonts
// they were laid out in still exist.
struct FontTexts {
    QFont font;
    QHash<QString, QStaticText> texts;
};

std::vector<FontTexts>& KeptTexts() {
    static std::vector<FontTexts> kept;
    return kept;
}

void ForgetTexts() { KeptTexts().clear(); }

} // namespace

const QStaticText& LineDelegate::Text(const QString& line, const QFont& font) {
    std::vector<FontTexts>& kept = KeptTexts();
    qsizetype count = 0;
    FontTexts* inFont = nullptr;
    for (FontTexts& f : kept) {
        count += f.texts.size();
        if (f.font == font) inFont = &f;
    }
    if (!inFont) {
        if (kept.empty()) qAddPostRoutine(ForgetTexts);
        inFont = &kept.emplace_back(FontTexts{font, {}});
    }
    auto it = inFont->texts.find(line);
    if (it != inFont->texts.end()) return *it;
    if (count >= kMostKept) {
        for (FontTexts& f : kept) f.texts.clear();
    }
    QStaticText text(line);
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), font);
    return *inFont->texts.insert(line, text);
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // A name from a file may hold a tab or an escape; its line stays one line of text.
    opt.text = OneLine(opt.text);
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
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // as the style's delegate does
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
