// SPDX-License-Identifier: MIT
#include "print/FrmPrint.h"

#include "print/Printer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/Program.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zkt {
namespace {

// Asks for the date and name that head a printout and for what to do with it. The constructor
// builds the boxes and buttons from two tables and fills in today's date and the last name. Each
// of the three actions first copies the texts into the shared PrintHeader, because the page is
// drawn from there. Print and Preview then only record an outcome and close, leaving the work to
// whoever reads it, while the PDF is written here before the dialog closes.
constexpr double kWidth = 5580, kHeight = 2280; // outer size, twips
constexpr double kRowHeight = 300, kStripHeight = 540;
constexpr double kButtonWidth = 1080, kButtonHeight = 360;

} // namespace

FrmPrint::FrmPrint(AppState& state, PrintKind kind, const QString& pdfName, QWidget* parent)
    : QDialog(parent), m_state(state), m_kind(kind), m_pdfName(pdfName) {
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(kind == PrintKind::Seibun ? QStringLiteral("成分印刷") : QStringLiteral("結果印刷"));
    // A fixed dialog without minimise and maximise buttons.
    SetBorderStyle(this, BorderStyle::FixedDialog);
    // The constants give the window with its frame, but a widget's fixed size is without it, so
    // the frame is taken off first.
    const QSize client = ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed);
    setFixedSize(client);

    // One row per box: where to store its pointer, its name and longest text, its place, then its
    // label and the label's place, in twips. A label takes its top from its box.
    const struct {
        TextBox** box;
        const char* name;
        int maxLength;
        double left, top, width;
        const char* label;
        double labelLeft, labelWidth;
    } boxes[] = {
        {&TxtYear, "TxtYear", 4, 240, 240, 660, "年", 930, 270},
        {&TxtMonth, "TxtMonth", 2, 1260, 240, 420, "月", 1710, 270},
        {&TxtDay, "TxtDay", 2, 2040, 240, 420, "日", 2490, 270},
        {&TxtName, "TxtName", 20, 1260, 720, 3960, "畜主氏名", 240, 960},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& b = boxes[i];
        auto* t = new TextBox(this);
        t->setObjectName(QString::fromLatin1(b.name));
        t->SetMaxLength(b.maxLength);
        PlaceTwips(t, b.left, b.top, b.width, kRowHeight);
        *b.box = t;
        Lbl[i] = new QLabel(QString::fromUtf8(b.label), this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl(%1)").arg(i));
        PlaceTwips(Lbl[i], b.labelLeft, b.top + 30, b.labelWidth, 240);
        Lbl[i]->setBuddy(t);
        t->setAccessibleName(Lbl[i]->text());
    }
    // The date boxes take digits only, but nothing here checks the range: a month of 13 can be
    // typed.
    for (TextBox* t : {TxtYear, TxtMonth, TxtDay}) {
        t->SetCharFilter(TextBox::Digit);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // The button strip along the bottom edge, the whole width.
    PicFrame = new QWidget(this);
    PicFrame->setObjectName(QStringLiteral("PicFrame"));
    const double clientWidth = TwX(client.width()), clientHeight = TwY(client.height());
    PlaceTwips(PicFrame, 0, clientHeight - kStripHeight, clientWidth, kStripHeight);
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
    } buttons[] = {{&CmdOk, "CmdOk", "&Print"},
                   {&CmdPreview, "CmdPreview", "P&review"},
                   {&CmdPdf, "CmdPdf", "PDF保存(&F)"},
                   {&CmdCancel, "CmdCancel", "&Cancel"}};
    // Four buttons leave five equal gaps, one at each end. A client width of 5490 gives (5490 -
    // 4320) / 5 = 234, so the buttons start at 234, 1548, 2862 and 4176, and the last ends 234
    // before the edge.
    const double gap = (clientWidth - 4 * kButtonWidth) / 5;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].caption), PicFrame);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        PlaceTwips(b, gap + i * (kButtonWidth + gap), (kStripHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        *buttons[i].button = b;
    }
    connect(CmdOk, &QPushButton::clicked, this, &FrmPrint::Print);
    connect(CmdPreview, &QPushButton::clicked, this, &FrmPrint::Preview);
    connect(CmdPdf, &QPushButton::clicked, this, &FrmPrint::SavePdfFile);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    SetKeyPreview(this);
    MoveFromMainWindow(this, parent, 300, 550);
    // Today as yyyy/MM/dd: the year, the month and the day with their leading zeros.
    const QString today = Today();
    TxtYear->SetText(today.left(4));
    TxtMonth->SetText(today.mid(5, 2));
    TxtDay->SetText(today.right(2));
    TxtName->SetText(QStr(m_state.PrintHeader.Name));
    TxtYear->setFocus();
}

// Enter prints from anywhere, a focused button included (Space presses that button, and
// its mnemonic reaches it); Escape cancels.
bool FrmPrint::eventFilter(QObject* watched, QEvent* e) {
    // Returning true keeps the key from the focused widget. Otherwise Enter on a focused button
    // could set off that button as well as the printing.
    if (RejectOnEscape(this, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Print();
            // The key is used up even when Print stopped for want of a printer and the dialog
            // stays open.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Only the name is stored on every close. The year, month and day change through StoreHeader
// alone, so a plain cancel leaves the earlier ones in place.
void FrmPrint::done(int r) {
    m_state.PrintHeader.Name = StdStr(TxtName->text());
    QDialog::done(r);
}

// Guards printing and preview. It tells the user itself, so a caller simply returns on false, with
// the dialog open and the header unchanged.
bool FrmPrint::PrinterReady() {
    if (PrinterInstalled()) return true;
    MsgBox(QStringLiteral("プリンタが組み込まれていません。"), kMbOk);
    return false;
}

void FrmPrint::StoreHeader() {
    PrintHeader& h = m_state.PrintHeader;
    h.Year = StdStr(TxtYear->text());
    h.Month = StdStr(TxtMonth->text());
    h.Day = StdStr(TxtDay->text());
    h.Name = StdStr(TxtName->text());
}

void FrmPrint::Print() {
    if (!PrinterReady()) return;
    StoreHeader();
    // Set before closing, so that Result() is right as soon as the dialog has ended; a cancelled
    // dialog keeps Outcome::Closed.
    m_outcome = Outcome::Print;
    accept();
}

void FrmPrint::Preview() {
    if (!PrinterReady()) return;
    StoreHeader();
    m_outcome = Outcome::Preview;
    accept();
}

// Works with or without a printer; the dialog stays open when nothing was saved.
void FrmPrint::SavePdfFile() {
    // SavePdf draws from the state, so the header must be there first. It stays stored even if no
    // file is then chosen.
    StoreHeader();
    FileDialogOptions o;
    o.DialogTitle = QStringLiteral("PDF保存");
    o.Filter = QStringLiteral("PDF|*.pdf|");
    o.DefaultExt = QStringLiteral("pdf");
    o.FileName = m_pdfName;
    o.Flags = kOfnOverwritePrompt | kOfnHideReadOnly | kOfnPathMustExist;
    const auto path = ShowFileDialog(FileDialogMode::Save, o, this);
    if (!path) return;
    // The PDF has a page layout of its own instead of the printer's, which is why no printer is
    // asked for.
    if (!SavePdf(m_state, m_kind, *path, PdfPageLayout())) {
        ReportPdfNotSaved(*path, o.DialogTitle);
        return;
    }
    m_outcome = Outcome::SavedPdf;
    accept();
}

} // namespace zkt
