// SPDX-License-Identifier: MIT
#include "ui/toolkit/Style.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include <algorithm>

namespace zkt {
namespace {

// Qt's raster engine hands any fill of about a hundred lines or more to its thread pool
// and waits for the threads, however narrow the fill: a vertical scroll bar's groove,
// slider and edges cost a thread hand-off each, milliseconds on a busy machine, for a few
// thousand pixels. Each band of a tall bar is drawn on a picture of fewer lines instead,
// where every fill stays on this thread, and the picture laid on the bar. (Clipping to
// the band is not enough: the style sets clips of its own for the groove.) Only for the
// Fusion style, the one this draws pixel for pixel as it draws itself: its groove covers
// the bar, so the bands start transparent; other styles draw their edges as lines, whose
// last pixel Qt leaves out where a line enters a band from outside it.
constexpr int kBand = 64;

// A standard icon of the style beneath, asked of it only when first shown or measured.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : m_style(style), m_which(which), m_widget(widget) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!m_asked) {
            // A style replaced meanwhile is gone: the one in use then draws it.
            const QStyle* style = m_style ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which, nullptr, m_widget.data());
            m_asked = true;
        }
        return m_icon;
    }
    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget; // the button asking, for its layout direction
    bool m_asked = false;
    QIcon m_icon;
};

class ToolkitStyle final : public QProxyStyle {
public:
    explicit ToolkitStyle(QStyle* base)
        : QProxyStyle(base), m_banded(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const QRect r = option->rect;
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        if (!m_banded || control != CC_ScrollBar || r.height() <= kBand ||
            painter->deviceTransform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        for (int y = r.top(); y <= r.bottom(); y += kBand) {
            const int lines = std::min(kBand, r.bottom() + 1 - y);
            QImage band(QSize(r.width(), lines) * ratio, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(ratio);
            band.fill(Qt::transparent);
            {
                QPainter p(&band);
                p.translate(-r.left(), -y);
                QProxyStyle::drawComplexControl(control, option, &p, widget);
            }
            painter->drawImage(QPoint(r.left(), y), band);
        }
    }

    // Every menu bar makes the button that shows the menus it cannot fit, hidden, and gives
    // it its icon at once: reading that picture first finds and loads Qt's picture format
    // plug-ins, 3 million instructions of the start-up, for a button a fixed-size window
    // never shows. The icon is asked of the style beneath when first wanted instead, so
    // it is the same icon.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredIconEngine(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    bool m_banded;
};

} // namespace

QStyle* NewToolkitStyle(QStyle* base) { return new ToolkitStyle(base); }

void InstallToolkitStyle(QApplication& app) {
    // Over the style in use, which honours -style and QT_STYLE_OVERRIDE; the proxy takes it
    // over, so replacing the application's style does not delete it.
    app.setStyle(NewToolkitStyle(QApplication::style()));
}

} // namespace zkt
