// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmSekkei.h"

#include "files/SekkeiFile.h"
#include "state/AppState.h"
#include "state/CowInput.h"
#include "state/Numbers.h"
#include "state/Text.h"
#include "ui/toolkit/MainRoutines.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/LineDelegate.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace zkt {
namespace {

constexpr double kWidth = 6360, kHeight = 5660; // outer size, twips
constexpr double kButtonLeft = 4800, kButtonWidth = 1200, kButtonHeight = 360;

QString Digits3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QString Trimmed(const QString& text) { return QStr(RTrimCtl(StdStr(text))); }

QString Slots(const std::vector<int>& list) {
    QStringList numbers;
    for (int i : list) numbers << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return numbers.join(QStringLiteral(", "));
}

// A design that holds numbers no window would take (a damaged or foreign file) is read
// without them; the user is told which, so nothing changes unseen.
void TellOutOfRange(int n, const SekkeiOutOfRange& r) {
    if (r.Empty()) return;
    QString text = QStringLiteral("設計書 No.") + Digits3(n) +
                   QStringLiteral(" には入力できる範囲を外れた数値があり、次の値は読み込んでいません。");
    if (!r.Cow.empty() || r.Nin) {
        QStringList fields;
        for (CowField f : r.Cow)
            fields << QString::fromStdString(CowFieldWithRange(f));
        if (r.Nin) fields << QStringLiteral("妊娠末期 (0 か 1)");
        text += QStringLiteral("\r牛の状態: ") + fields.join(QStringLiteral("、")) + QStringLiteral(" … 今までの値のままです。");
    }
    if (!r.Feeds.empty())
        text += QStringLiteral("\r飼料の成分 (0-110): ") + Slots(r.Feeds) + QStringLiteral(" … 飼料を空にしました。");
    if (!r.Amounts.empty())
        text += QStringLiteral("\r給与量 (10000 kg 未満): ") + Slots(r.Amounts) + QStringLiteral(" … 0 にしました。");
    if (!r.Packages.empty())
        text += QStringLiteral("\r規格・価格 (1000000 未満): ") + Slots(r.Packages) + QStringLiteral(" … 0 にしました。");
    MsgBox(text, kMbOk | kMbExclamation, QStringLiteral("給与設計書"));
}

} // namespace

FrmSekkei::FrmSekkei(AppState& state, MainRoutines& main, int& topIndex)
    : QDialog(main.Window()), m_state(state), m_main(main), m_topIndex(topIndex) {
    setObjectName(QStringLiteral("FrmSekkei"));
    setWindowTitle(QStringLiteral("給与設計書  - ") + QStr(m_state.CurrentSekkeiFile));
    SetBorderStyle(this, BorderStyle::FixedDialog);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed));
    setFont(ToolkitFont(kGothic, 9));

    const char* captions[] = {"No.", "見　出　し"};
    const double labelLeft[] = {240, 960}, labelWidth[] = {600, 3600};
    for (int i = 0; i < 2; ++i) {
        Lbl[i] = new Label(QString::fromUtf8(captions[i]), this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl(%1)").arg(i));
        PlaceTwips(Lbl[i], labelLeft[i], 120, labelWidth[i], 240);
    }
    TxtNumber = new TextBox(this);
    TxtNumber->setObjectName(QStringLiteral("TxtNumber"));
    TxtNumber->SetMaxLength(3);
    TxtNumber->SetCharFilter(TextBox::Digit);
    PlaceTwips(TxtNumber, 240, 360, 600, 315);
    TxtName = new TextBox(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->SetMaxLength(static_cast<int>(kSekkeiTextBytes) - 2); // a title holds 32 of the field's 34 bytes
    TxtName->SetLengthMeasure(TextBox::Cp932Bytes);
    TxtName->SetCharFilter(TextBox::Cp932Char);
    PlaceTwips(TxtName, 960, 360, 3600, 315);
    // Screen readers name each box by its label, read without the spacing.
    TextBox* boxes[] = {TxtNumber, TxtName};
    for (int i = 0; i < 2; ++i) {
        Lbl[i]->setBuddy(boxes[i]);
        boxes[i]->setAccessibleName(Lbl[i]->text().remove(QChar(0x3000)));
    }

    LstSekkei = new QListWidget(this);
    LstSekkei->setObjectName(QStringLiteral("LstSekkei"));
    LstSekkei->setAccessibleName(QStringLiteral("給与設計書の一覧"));
    LstSekkei->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole lines, so that the scroll bar's value is the first visible line.
    LstSekkei->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    LstSekkei->setUniformItemSizes(true);
    UseLineDelegate(LstSekkei);
    PlaceTwips(LstSekkei, 240, 840, 4320, 4200);

    CmdRead = MakeButton(this, "CmdRead", QStringLiteral("読込(&R)"), kButtonLeft, 360, kButtonWidth, kButtonHeight);
    CmdWright = MakeButton(this, "CmdWright", QStringLiteral("書込(&W)"), kButtonLeft, 840, kButtonWidth, kButtonHeight);
    CmdDel = MakeButton(this, "CmdDel", QStringLiteral("削除(&D)"), kButtonLeft, 1320, kButtonWidth, kButtonHeight);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("&Cancel"), kButtonLeft, 5040 - kButtonHeight, kButtonWidth,
                           kButtonHeight);
    // No button answers Enter in the boxes: a read would replace the ration unasked.
    for (QPushButton* b : {CmdRead, CmdWright, CmdDel, CmdCancel}) b->setAutoDefault(false);
    connect(CmdRead, &QPushButton::clicked, this, &FrmSekkei::Read);
    connect(CmdWright, &QPushButton::clicked, this, &FrmSekkei::Write);
    connect(CmdDel, &QPushButton::clicked, this, &FrmSekkei::Delete);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(LstSekkei, &QListWidget::itemDoubleClicked, this, &FrmSekkei::Read);

    SetKeyPreview(this);
    MoveFromMainWindow(this, main.Window(), 300, 550);
    FillList();
    TxtNumber->setFocus();
}

QString FrmSekkei::MainCaption(int n, const QString& title) {
    // The number with a blank where its sign would be. A title from the file may hold a
    // line break; the caption stays one line.
    return QStringLiteral("和牛飼料計算     ( ") + QString::number(n) + QStringLiteral(") ") + OneLine(title);
}

// The design read or written becomes the current one: the state keeps it for printing and
// the main window's caption shows it.
void FrmSekkei::SetCurrentDesign(int n, const QString& title) {
    m_state.SekkeiNo = n;
    m_state.SekkeiTitle = StdStr(OneLine(title));
    m_main.SetCaption(MainCaption(n, title));
}

void FrmSekkei::FillList() {
    // A design file that is not there yet is made, so that designs can be stored at once;
    // the user is told, since a mistyped name would otherwise look like an empty book.
    bool created = false;
    if (MakeSekkeiFileIfMissing(m_state.CurrentSekkeiFile, created) == FileStatus::Ok && created)
        MsgBox(QStringLiteral("設計ファイルが見つからないため、空の設計ファイル (300 件) を作成しました。\r") +
                   QStr(m_state.CurrentSekkeiFile),
               kMbInformation, QStringLiteral("給与設計書"));
    SekkeiTitles titles;
    const FileStatus st = ReadSekkeiTitles(m_state, titles);
    m_titlesRead = st == FileStatus::Ok;
    AddLines(LstSekkei, kDesigns,
             [&](int n) { return LineText(n, m_titlesRead ? QStr(RTrimCtl(titles[n])) : QString()); });
    FileError(st);
}

QListWidgetItem* FrmSekkei::Line(int n) const { return LstSekkei->item(n - 1); }

QString FrmSekkei::LineTitle(int n) const { return Trimmed(Line(n)->text().mid(4)); }

// A title's control characters show as "?", so a line break in the file keeps the list
// one line per design.
QString FrmSekkei::LineText(int n, const QString& title, bool cleared) {
    return cleared ? Digits3(n) : Digits3(n) + QLatin1Char(' ') + OneLine(title);
}

void FrmSekkei::SetLine(int n, const QString& title, bool cleared) { Line(n)->setText(LineText(n, title, cleared)); }

void FrmSekkei::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The list lays its lines out late; it must know them before it can scroll.
    LstSekkei->doItemsLayout();
    LstSekkei->verticalScrollBar()->setValue(m_topIndex);
}

int FrmSekkei::TopIndex() const { return LstSekkei->verticalScrollBar()->value(); }

void FrmSekkei::done(int result) {
    m_topIndex = TopIndex();
    QDialog::done(result);
}

bool FrmSekkei::FileError(FileStatus st) {
    if (st == FileStatus::Ok) return false;
    ReportSekkeiFileFailed();
    return true;
}

int FrmSekkei::DesignNumber(const QString& message) {
    const double n = NumericValue(StdStr(TxtNumber->text()));
    if (n > 0 && n <= kDesigns) return static_cast<int>(n);
    MsgBox(message, kMbExclamation, QStringLiteral("注意 !"));
    TxtNumber->setFocus();
    TxtNumber->selectAll();
    return 0;
}

void FrmSekkei::CopyLine(const QListWidgetItem* line, bool number, bool title) {
    if (!line) return;
    if (number) TxtNumber->SetText(line->text().left(3));
    if (title) TxtName->SetText(line->text().mid(4));
}

// The modifier held on release chooses the box: none both, Shift the number, Ctrl the title.
void FrmSekkei::ListMouseUp(const QMouseEvent* e) {
    const auto held = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QListWidgetItem* line = LstSekkei->itemAt(e->position().toPoint());
    if (held == Qt::NoModifier) CopyLine(line, true, true);
    else if (held == Qt::ShiftModifier) CopyLine(line, true, false);
    else if (held == Qt::ControlModifier) CopyLine(line, false, true);
}

// Shows which box a click will fill.
void FrmSekkei::Underline(bool number, bool title) {
    const bool on[] = {number, title};
    for (int i = 0; i < 2; ++i) {
        QFont f = Lbl[i]->font();
        if (f.underline() == on[i]) continue;
        f.setUnderline(on[i]);
        Lbl[i]->setFont(f);
    }
}

bool FrmSekkei::eventFilter(QObject* watched, QEvent* e) {
    if (watched == LstSekkei->viewport() && e->type() == QEvent::MouseButtonRelease) {
        ListMouseUp(static_cast<QMouseEvent*>(e));
    } else if (RejectOnEscape(this, e)) {
        return true;
    } else if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == LstSekkei) {
            CopyLine(LstSekkei->currentItem(), true, true);
            return true;
        }
        if (auto* button = qobject_cast<QPushButton*>(watched); enter && button) {
            button->click();
            return true;
        }
        Underline(k->key() == Qt::Key_Shift || (k->modifiers() & Qt::ShiftModifier),
                  k->key() == Qt::Key_Control || (k->modifiers() & Qt::ControlModifier));
    } else if (e->type() == QEvent::KeyRelease) {
        Underline(false, false);
    }
    return QDialog::eventFilter(watched, e);
}

// No question: the book reads what is asked for, over unsaved changes too. The core leaves
// the ration as it was when the read fails, so nothing half-read remains.
void FrmSekkei::Read() {
    const int n = DesignNumber(QStringLiteral("設計書NOが不適切です。"));
    if (n == 0) return;
    std::string title;
    SekkeiOutOfRange refused;
    if (FileError(ReadSekkei(m_state, n, title, refused))) return;
    SetCurrentDesign(n, QStr(RTrimCtl(title)));
    TellOutOfRange(n, refused);
    accept();
}

void FrmSekkei::Write() {
    const int n = DesignNumber(QStringLiteral("設計書NOが不適切です。"));
    if (n == 0) return;
    LstSekkei->setCurrentRow(n - 1);
    LstSekkei->scrollToItem(Line(n));
    if ((!m_titlesRead || !LineTitle(n).isEmpty()) &&
        MsgBox(QStringLiteral("更新してもいいですか？"), kMbOkCancel | kMbQuestion, QStringLiteral("注意")) == kIdCancel)
        return;
    const QString title = TxtName->text();
    if (FileError(WriteSekkei(m_state, n, StdStr(title)))) return;
    SetCurrentDesign(n, Trimmed(title));
    SetLine(n, title);
}

// The line changes only once the file has: a failed clear leaves the design listed as it is.
void FrmSekkei::Delete() {
    const int n = DesignNumber(QStringLiteral("設計書Noが不適切です。"));
    if (n == 0 || LineTitle(n).isEmpty()) return;
    if (MsgBox(QStringLiteral("削除してもいいですか？"), kMbOkCancel | kMbQuestion, QStringLiteral("No.") + Digits3(n)) ==
        kIdCancel)
        return;
    if (FileError(ClearSekkei(m_state, n))) return;
    SetLine(n, {}, true);
}

} // namespace zkt
