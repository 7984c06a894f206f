// SPDX-License-Identifier: MIT
#include "print/FrmPreview.h"

#include "print/PainterTarget.h"
#include "print/Printer.h"
#include "print/RecordingTarget.h"
#include "state/Numbers.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/Twips.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace zkt {

// The white page: it keeps its drawing when uncovered, a click asks for the next zoom, and
// the arrow and page keys scroll it.
class PreviewPage final : public QWidget {
public:
    // Opaque: the page covers the dark frame behind it, which need not be filled first.
    explicit PreviewPage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // Takes over a finished drawing. The cached text belongs to the old drawing, so it is dropped
    // and built again when next asked for; update() only schedules the repaint.
    void SetImage(QImage image) {
        m_image = std::move(image);
        m_description.reset();
        update();
    }
    // The page's text, for screen readers; asked for only when one reads the page.
    std::function<QString()> Describe;
    // Built on the first call after SetImage and kept from then on, so repeated queries do not run
    // the printout again. The reference points into the cache and holds only until the next
    // SetImage.
    const QString& Description() {
        if (!m_description) m_description = Describe ? Describe() : QString();
        return *m_description;
    }
    std::function<void()> Clicked;
    // The handler reports through the event's accepted flag whether it used the key; keyPressEvent
    // acts on that flag.
    std::function<void(QKeyEvent*)> Key;

protected:
    void paintEvent(QPaintEvent*) override {
        // White only where the drawing does not reach: filling a page the size of the
        // window and then covering it cost as much as drawing the printout's text.
        QPainter p(this);
        p.drawImage(0, 0, m_image);
        // The part of the page outside the image. Before the first SetImage the image is null and
        // its rectangle empty, so the whole page turns white. An opaque widget has to paint every
        // pixel itself.
        for (const QRect& r : QRegion(rect()).subtracted(QRegion(m_image.rect()))) p.fillRect(r, Qt::white);
    }
    void mousePressEvent(QMouseEvent*) override {
        if (Clicked) Clicked();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (Key) Key(e);
        // A key the page did not use goes to the base class, which leaves it to the parents; that
        // is how Escape still reaches the dialog.
        if (!e->isAccepted()) QWidget::keyPressEvent(e);
    }

private:
    QImage m_image;
    // No value means not built yet; an empty string is a built description and is not asked for
    // again.
    std::optional<QString> m_description;
};

namespace {

// A screen reader cannot read a picture: the page reads as its text.
class PreviewPageAccessible final : public QAccessibleWidget {
public:
    explicit PreviewPageAccessible(PreviewPage* page) : QAccessibleWidget(page, QAccessible::Client) {}
    QString text(QAccessible::Text t) const override {
        // Only the description is replaced. The name and the other texts still come from the
        // widget's own accessible properties.
        if (t == QAccessible::Description) return static_cast<PreviewPage*>(widget())->Description();
        return QAccessibleWidget::text(t);
    }
};

// Qt offers each object that needs an accessible interface to this factory, so anything but a
// preview page must give null to let Qt look further. The class name is of no use here:
// PreviewPage has no Q_OBJECT and reports itself as QWidget.
QAccessibleInterface* PreviewPageFactory(const QString&, QObject* object) {
    auto* page = dynamic_cast<PreviewPage*>(object);
    return page ? new PreviewPageAccessible(page) : nullptr;
}

// All in twips. The scroll slack is the page's inset of 100 plus the 150 that stay free beyond the
// far edge.
constexpr double kMenuHeight = 400, kPageInset = 100, kScrollSlack = 250;
constexpr double kMinWidth = 2000, kMinHeight = 1000;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, double left, double width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without this, Enter pressed on the page would trigger one of the buttons, since push buttons
    // in a dialog are auto-default.
    b->setAutoDefault(false);
    PlaceTwips(b, left, 30, width, kMenuHeight - 60);
    return b;
}

// A bar of `length` twips of page against `view` twips of frame: its maximum leaves the
// page's far edge 150 twips inside the frame's.
void SetUpBar(QScrollBar* bar, double length, double view) {
    // A page of 10000 in a frame of 6000 gives a maximum of 4250. Scrolled fully, the page starts
    // at 100 - 4250 = -4150 and ends at 5850, which is 150 inside the frame. An arrow then moves
    // 213 twips and a page key 6000.
    const int max = static_cast<int>(std::lround(length - view + kScrollSlack));
    bar->setRange(0, std::max(max, 0));
    bar->setSingleStep(static_cast<int>(std::lround(0.05 * max)));
    bar->setPageStep(static_cast<int>(std::lround(view)));
    bar->setValue(0);
}

} // namespace

FrmPreview::FrmPreview(AppState& state, PrintKind kind, QWidget* parent)
    : QDialog(parent), m_state(state), m_kind(kind) {
    // Before the page exists: a screen reader asks for it as soon as it is named.
    static const bool readable = (QAccessible::installFactory(PreviewPageFactory), true);
    (void)readable;
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // Sizable, no minimise button.
    SetBorderStyle(this, BorderStyle::Sizable);
    setSizeGripEnabled(true);

    PicMenu = new QWidget(this);
    PicMenu->setObjectName(QStringLiteral("PicMenu"));
    CmdSettei = MakeButton(PicMenu, QStringLiteral("CmdSettei"), QStringLiteral("印刷設定"), 60, 1080);
    CmdPrint = MakeButton(PicMenu, QStringLiteral("CmdPrint"), QStringLiteral("印刷"), 1200, 840);
    CmdQuit = MakeButton(PicMenu, QStringLiteral("CmdQuit"), QStringLiteral("閉じる"), 2100, 840);
    CmdZoom[0] = MakeButton(PicMenu, QStringLiteral("CmdZoom(0)"), QStringLiteral("拡大"), 3180, 720);
    CmdZoom[1] = MakeButton(PicMenu, QStringLiteral("CmdZoom(1)"), QStringLiteral("縮小"), 3960, 720);
    LblZoom = new QLabel(PicMenu);
    LblZoom->setObjectName(QStringLiteral("LblZoom"));
    PlaceTwips(LblZoom, 4800, 80, 720, kMenuHeight - 160);

    PicFrame = new QWidget(this);
    PicFrame->setObjectName(QStringLiteral("PicFrame"));
    PicFrame->setAutoFillBackground(true);
    QPalette dark = PicFrame->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    PicFrame->setPalette(dark);
    PicPreview = new PreviewPage(PicFrame);
    PicPreview->setObjectName(QStringLiteral("PicPreview"));
    PicPreview->setAccessibleName(QStringLiteral("印刷プレビュー"));
    PicPreview->setFocusPolicy(Qt::StrongFocus);
    // Runs the same PrintPage as the drawing, but into a recorder, so the spoken text follows the
    // printout. It reads the state at the moment of asking and uses the unzoomed font sizes.
    PicPreview->Describe = [this] {
        RecordingTarget text;
        PrintPage(m_state, m_kind, text, kPreviewTitleSize, kPreviewBodySize);
        return text.Texts().join(QLatin1Char('\n'));
    };
    Vscrl = new QScrollBar(Qt::Vertical, this);
    Vscrl->setObjectName(QStringLiteral("Vscrl"));
    Vscrl->setAccessibleName(QStringLiteral("縦スクロール"));
    Hscrl = new QScrollBar(Qt::Horizontal, this);
    Hscrl->setObjectName(QStringLiteral("Hscrl"));
    Hscrl->setAccessibleName(QStringLiteral("横スクロール"));

    connect(CmdSettei, &QPushButton::clicked, this, &FrmPreview::Settei);
    connect(CmdPrint, &QPushButton::clicked, this, [this] { PrintOnPrinter(m_state, m_kind); });
    connect(CmdQuit, &QPushButton::clicked, this, &QDialog::reject);
    // The zoom moves through 0.6, 0.75 and 1. The limits 0.7 and 0.8 lie between these steps, so
    // each test tells two neighbours apart without comparing for equality.
    connect(CmdZoom[0], &QPushButton::clicked, this, [this] { SetZoom(m_zoom < 0.7 ? 0.75 : 1); });
    connect(CmdZoom[1], &QPushButton::clicked, this, [this] { SetZoom(m_zoom > 0.8 ? 0.75 : 0.6); });
    // A click goes round: 60 to 75, 75 to 100, and 100 back to 60 per cent.
    PicPreview->Clicked = [this] { SetZoom(m_zoom < 0.7 ? 0.75 : m_zoom < 0.8 ? 1 : 0.6); };
    PicPreview->Key = [this](QKeyEvent* e) {
        const struct {
            int key;
            QScrollBar* bar;
            QAbstractSlider::SliderAction action;
        } keys[] = {{Qt::Key_Down, Vscrl, QAbstractSlider::SliderSingleStepAdd},
                    {Qt::Key_Up, Vscrl, QAbstractSlider::SliderSingleStepSub},
                    {Qt::Key_PageDown, Vscrl, QAbstractSlider::SliderPageStepAdd},
                    {Qt::Key_PageUp, Vscrl, QAbstractSlider::SliderPageStepSub},
                    {Qt::Key_Right, Hscrl, QAbstractSlider::SliderSingleStepAdd},
                    {Qt::Key_Left, Hscrl, QAbstractSlider::SliderSingleStepSub}};
        // Ignored unless a bar takes it: other keys, and arrows for a bar that is hidden, must
        // travel on to the dialog.
        e->ignore();
        for (const auto& k : keys)
            if (e->key() == k.key && !k.bar->isHidden()) {
                k.bar->triggerAction(k.action);
                e->accept();
            }
    };
    connect(Vscrl, &QScrollBar::valueChanged, this, &FrmPreview::ScrollPage);
    connect(Hscrl, &QScrollBar::valueChanged, this, &FrmPreview::ScrollPage);

    // Where and how large it was when last closed in this run; else over the main window.
    const WindowPlace& kept = m_state.PreviewPlace;
    // The parent is used without a check, so the preview needs one.
    const QPoint corner = parent->pos();
    // Each of the four values falls back on its own. A corner counts as kept only above zero, and
    // a size only above its minimum; a window closed at 1500 twips wide reopens at the parent's
    // width.
    const double top = kept.Top > 0 ? kept.Top : TwY(corner.y());
    const double left = kept.Left > 0 ? kept.Left : TwX(corner.x());
    const double width = kept.Width > kMinWidth ? kept.Width : TwX(parent->width());
    const double height = kept.Height > kMinHeight ? kept.Height : TwY(parent->height());
    move(PxX(left), PxY(top));
    resize(PxX(width), PxY(height));

    m_zoom = 0.6;
    // The layout comes first, because DrawPreview takes the size of its image from the page
    // widget.
    LayoutPreview();
    DrawPreview();
}

FrmPreview::~FrmPreview() = default;

// Places everything from the window's size, the zoom and the printer's printable area, and returns
// the page to its top left. It does not redraw: a caller that changes the page's size must call
// DrawPreview afterwards.
void FrmPreview::LayoutPreview() {
    const double W = TwX(width()), H = TwY(height());
    const double S = VScrollBarWidth() * TwipsPerPixelX();
    PlaceTwips(PicMenu, 0, 0, W, kMenuHeight);
    const double T = kMenuHeight;

    const QSizeF printable = PrintableTwips(SystemPrinter().pageLayout());
    // A printable area of 11000 by 16000 twips becomes a page of 6600 by 9600 at 60 per cent.
    const double pw = m_zoom * printable.width(), ph = m_zoom * printable.height();
    PicPreview->setGeometry(TwipsRect(kPageInset, kPageInset, pw, ph));

    // A bar is needed when the page and its inset overrun the window, less the menu for the
    // height. A page 9600 high in a window 7000 high exceeds 7000 - 400 - 100 = 6500 and gets the
    // vertical bar.
    const bool needV = ph > H - T - kPageInset, needH = pw > W - kPageInset;
    const double V = needV ? S : 0, B = needH ? S : 0;
    // A window smaller than the menu and bars would give a negative size, so the frame stops at
    // zero.
    const double fw = std::max(W - V, 0.0), fh = std::max(H - T - B, 0.0);
    PlaceTwips(PicFrame, 0, T, fw, fh);
    PlaceTwips(Vscrl, W - V, T, V, fh);
    PlaceTwips(Hscrl, 0, H - B, fw, B);
    // Visibility is settled before the ranges: setting a bar's value can call ScrollPage, which
    // checks whether each bar is hidden.
    Vscrl->setVisible(needV);
    Hscrl->setVisible(needH);
    if (needV) SetUpBar(Vscrl, ph, fh);
    if (needH) SetUpBar(Hscrl, pw, fw);

    // Exact comparison works because m_zoom only ever receives the literals 0.6, 0.75 and 1.
    CmdZoom[1]->setEnabled(m_zoom != 0.6);
    CmdZoom[0]->setEnabled(m_zoom != 1);
    LblZoom->setText(QStr(FormatNumber(m_zoom * 100, "###")) + QLatin1Char('%'));
    LblZoom->setAccessibleName(QStringLiteral("倍率 ") + LblZoom->text());
}

// Moves the page widget under the frame without drawing it anew. The bars count in twips, so a
// value of 300 puts the page's top at 100 - 300 = -200. A hidden bar may still hold an old value
// and therefore counts as zero.
void FrmPreview::ScrollPage() {
    const double v = Vscrl->isHidden() ? 0 : Vscrl->value(), h = Hscrl->isHidden() ? 0 : Hscrl->value();
    PicPreview->move(PxX(kPageInset - h), PxY(kPageInset - v));
}

// Draws the whole page once into an image of the widget's size; scrolling and uncovering then only
// copy from it.
void FrmPreview::DrawPreview() {
    const QSize size = PicPreview->size();
    if (size.isEmpty()) return;
    QImage image(size, QImage::Format_RGB32);
    // The page's fonts are in points of the screen, as the window's own are.
    const double dpm = logicalDpiX() / 0.0254;
    // At 96 dots per inch this is 3780 dots per metre. PainterTarget turns twips and points into
    // pixels by the image's resolution, so it has to match the screen's.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpm)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
    {
        // The inner block ends the painter before the image is moved away, since an image must not
        // change hands while being painted on. An image has no page layout, so the printable size
        // is passed in, already zoomed.
        PainterTarget page(image, QSizeF(TwX(size.width()), TwY(size.height())));
        page.Cls();
        // The resolution stays the screen's at every zoom, so the font sizes have to shrink with
        // the page.
        PrintPage(m_state, m_kind, page, kPreviewTitleSize * m_zoom, kPreviewBodySize * m_zoom);
    }
    PicPreview->SetImage(std::move(image));
}

void FrmPreview::SetZoom(double zoom) {
    m_zoom = zoom;
    LayoutPreview();
    DrawPreview();
}

void FrmPreview::Settei() {
    ShowPrinterSetup(this);
    // The set-up may have changed the paper or its orientation, and with it the page's size. Both
    // steps run even when nothing was changed.
    LayoutPreview();
    DrawPreview();
}

void FrmPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The page's size depends on the zoom and the printer, not on the window, so the existing
    // drawing still fits and only the frame and bars are placed again.
    LayoutPreview();
    // The arrow and page keys scroll only while the page has the focus; on a button, the arrows
    // would move between buttons.
    PicPreview->setFocus();
}

void FrmPreview::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PicPreview->setFocus();
}

// Accepting, rejecting and closing the window all end here, so the place is kept each time. The
// position includes the window's frame and the size does not, just as move() and resize() in the
// constructor expect.
void FrmPreview::done(int r) {
    WindowPlace& kept = m_state.PreviewPlace;
    kept.Top = TwY(pos().y());
    kept.Left = TwX(pos().x());
    kept.Width = TwX(width());
    kept.Height = TwY(height());
    QDialog::done(r);
}

} // namespace zkt
