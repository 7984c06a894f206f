// SPDX-License-Identifier: MIT
#include "ui/dialogs/FrmIni.h"

#include "files/FoodFile.h"
#include "files/SettingsFile.h"
#include "state/Numbers.h"
#include "ui/dialogs/CowFieldCheck.h"
#include "ui/toolkit/FileMessage.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/MsgBox.h"
#include "ui/toolkit/QtText.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include <functional>

namespace zkt {
namespace {

constexpr double kWidth = 6060, kHeight = 5460;
constexpr double kBoxHeight = 300;

QLabel* MakeLabel(QWidget* parent, const QString& text, double left, double top, double width) {
    auto* l = new QLabel(text, parent);
    PlaceTwips(l, left, top + 30, width, 240);
    return l;
}

// A box with its label before it, named by the label for screen readers, and its unit after.
TextBox* MakeBox(QWidget* parent, const char* name, const QString& label, const QString& unit, int maxLength,
                 TextBox::CharFilter filter, double left, double top, double width) {
    QLabel* l = MakeLabel(parent, label, left, top, 720);
    auto* t = new TextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->SetMaxLength(maxLength);
    t->SetCharFilter(std::move(filter));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(t, left + 720, top, width, kBoxHeight);
    l->setBuddy(t);
    t->setAccessibleName(QString(label).remove(QChar(0x3000)));
    if (!unit.isEmpty()) MakeLabel(parent, unit, left + 720 + width + 60, top, 720);
    return t;
}

// The width in pixels a box needs to show `chars` full-width characters of its font whole,
// its frame, margins and caret included.
int WidthToShow(const QLineEdit* box, int chars) {
    const QString widest(chars, QChar(0x3000)); // a full-width character is one em wide
    QStyleOptionFrame o;
    o.initFrom(box);
    o.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box);
    const QMargins text = box->textMargins();
    constexpr int kInnerMargin = 2; // what QLineEdit keeps on either side of its text
    const int inner = box->fontMetrics().horizontalAdvance(widest) + 2 * kInnerMargin + text.left() + text.right() + 1;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(inner, box->height()), box).width();
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& title, double top, double height) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QString::fromLatin1(name));
    PlaceTwips(f, 120, top, 5700, height);
    return f;
}

} // namespace

FrmIni::FrmIni(AppState& state, const QString& programDir, QWidget* parent)
    : QDialog(parent), m_state(state), m_programDir(programDir) {
    setObjectName(QStringLiteral("FrmIni"));
    setWindowTitle(QStringLiteral("初期設定"));
    // Fixed, without minimise and maximise, not in the task bar.
    SetBorderStyle(this, BorderStyle::FixedToolWindow);
    setFixedSize(ClientSizeOfOuterTwips(kWidth, kHeight, FrameKind::Fixed));

    QLabel* name = MakeLabel(this, QStringLiteral("設計者氏名"), 120, 150, 1200);
    TxtUserName = new TextBox(this);
    TxtUserName->setObjectName(QStringLiteral("TxtUserName"));
    TxtUserName->SetMaxLength(20);
    PlaceTwips(TxtUserName, 1380, 150, 3000, kBoxHeight);
    TxtUserName->resize(std::max(TxtUserName->width(), WidthToShow(TxtUserName, 20)), TxtUserName->height());
    name->setBuddy(TxtUserName);
    TxtUserName->setAccessibleName(name->text());

    FrameJoutai = MakeFrame(this, "FrameJoutai", QStringLiteral("牛状態"), 600, 1620);
    TxtBw = MakeBox(FrameJoutai, "TxtBw", QStringLiteral("体　重"), QStringLiteral("kg"), 4, TextBox::Digit, 240, 330, 660);
    TxtSan = MakeBox(FrameJoutai, "TxtSan", QStringLiteral("産　歴"), QStringLiteral("産"), 2, TextBox::Digit, 3000, 330, 480);
    TxtMilk = MakeBox(FrameJoutai, "TxtMilk", QStringLiteral("乳　量"), QStringLiteral("kg"), 4, TextBox::DigitOrPoint, 240, 750, 660);
    ChkNin = new QCheckBox(QStringLiteral("妊娠末期"), FrameJoutai);
    ChkNin->setObjectName(QStringLiteral("ChkNin"));
    ChkNin->setLayoutDirection(Qt::RightToLeft); // the box at the right of its caption
    PlaceTwips(ChkNin, 3000, 750, 1500, kBoxHeight);
    TxtDg = MakeBox(FrameJoutai, "TxtDg", QStringLiteral("増体量"), QStringLiteral("kg/day"), 5, TextBox::DigitOrPoint, 240, 1170, 660);

    FrameFile = MakeFrame(this, "FrameFile", QStringLiteral("ファイル"), 2340, 1200);
    const struct {
        TextBox** box;
        QPushButton** button;
        const char *boxName, *buttonName, *label;
        double top;
    } files[] = {{&TxtFood, &CmdFood, "TxtFood", "CmdFood", "飼料成分ファイル", 330},
                 {&TxtSekkei, &CmdSekkei, "TxtSekkei", "CmdSekkei", "設計ファイル", 750}};
    for (const auto& f : files) {
        QLabel* l = MakeLabel(FrameFile, QString::fromUtf8(f.label), 240, f.top, 1500);
        auto* t = new TextBox(FrameFile);
        t->setObjectName(QString::fromLatin1(f.boxName));
        PlaceTwips(t, 1800, f.top, 3300, kBoxHeight);
        l->setBuddy(t);
        t->setAccessibleName(l->text());
        *f.box = t;
        *f.button = MakeButton(FrameFile, f.buttonName, QStringLiteral(">"), 5160, f.top, 360, kBoxHeight);
        (*f.button)->setAccessibleName(l->text() + QStringLiteral("を選ぶ"));
    }
    connect(CmdFood, &QPushButton::clicked, this, [this] { ChooseFile(true); });
    connect(CmdSekkei, &QPushButton::clicked, this, [this] { ChooseFile(false); });

    frameOption = MakeFrame(this, "frameOption", QStringLiteral("オプション"), 3660, 960);
    chkFoodSave = new QCheckBox(QStringLiteral("自動的に飼料成分ファイルを保存しない。"), frameOption);
    chkFoodSave->setObjectName(QStringLiteral("chkFoodSave"));
    PlaceTwips(chkFoodSave, 240, 300, 5300, 270);
    chkClip = new QCheckBox(QStringLiteral("給与量を上にしてクリップする。"), frameOption);
    chkClip->setObjectName(QStringLiteral("chkClip"));
    PlaceTwips(chkClip, 240, 600, 5300, 270);

    CmdOk = MakeButton(this, "CmdOk", QStringLiteral("&OK"), 3360, 4650, 1080, 360);
    CmdCancel = MakeButton(this, "CmdCancel", QStringLiteral("&Cancel"), 4620, 4650, 1080, 360);
    connect(CmdOk, &QPushButton::clicked, this, &FrmIni::Ok);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    const CowStates& cow = m_state.Settings.DefaultCow;
    for (TextBox* box : {TxtUserName, TxtBw, TxtSan, TxtMilk, TxtDg}) box->SetSelectAllOnEntry(true);
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk, CowField::DG}) {
        connect(Box(f), &TextBox::LostFocus, this, [this, f] {
            CheckCowField(Box(f), f, m_state.Settings.DefaultCow, TxtDg);
        });
    }
    SetKeyPreview(this);
    MoveFromMainWindow(this, parent, 3000, 550);
    TxtUserName->SetText(QStr(m_state.Settings.UserName));
    for (CowField f : {CowField::BW, CowField::San, CowField::Milk}) Box(f)->SetText(QStr(CowFieldText(cow, f)));
    ChkNin->setChecked(cow.Nin == 1);
    const bool growing = TakesDailyGain(cow.San);
    TxtDg->SetText(growing ? QStr(CowFieldText(cow, CowField::DG)) : QStringLiteral("0"));
    TxtDg->setEnabled(growing);
    TxtFood->SetText(QStr(m_state.Settings.FoodFile));
    TxtSekkei->SetText(QStr(m_state.Settings.SekkeiFile));
    chkFoodSave->setChecked(m_state.Settings.FoodFileSave == 1);
    chkClip->setChecked(m_state.Settings.ClipOption == 1);
    TxtUserName->setFocus();
}

FrmIni::~FrmIni() { DetachControls(this); }

TextBox* FrmIni::Box(CowField field) const {
    return ForCowField(field, TxtBw, TxtSan, TxtMilk, TxtDg);
}

// Enter moves on: name, weight, parity, milk, pregnancy, gain (when it applies), weight.
// Leaving each field runs its check.
void FrmIni::EnterIn(QWidget* field) {
    QWidget* next = nullptr;
    if (field == TxtUserName) next = TxtBw;
    else if (field == TxtBw) next = TxtSan;
    else if (field == TxtSan) next = TxtMilk;
    else if (field == TxtMilk) next = ChkNin;
    else if (field == ChkNin) next = TxtDg->isEnabled() ? static_cast<QWidget*>(TxtDg) : TxtBw;
    else if (field == TxtDg) next = TxtBw;
    if (next) next->setFocus(Qt::TabFocusReason);
}

bool FrmIni::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in a file box would press a button by accident; it does nothing there.
        if (enter && (watched == TxtFood || watched == TxtSekkei)) return true;
        if (enter && !qobject_cast<QPushButton*>(watched)) {
            EnterIn(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The dialog starts from the file in the settings, not from the text in the box; a cancel
// leaves the box as it was.
void FrmIni::ChooseFile(bool food) {
    FileDialogOptions o;
    o.DialogTitle = food ? QStringLiteral("飼料成分ファイル読込") : QStringLiteral("設計ファイル読込");
    o.Filter = food ? QStringLiteral("飼料成分ファイル(ZKF)|*.zkf|全てのファイル|*.*|")
                    : QStringLiteral("設計ファイル(ZKP)|*.zkp|全てのファイル|*.*|");
    o.DefaultExt = food ? QStringLiteral("ZKF") : QStringLiteral("ZKP");
    o.FileName = QStr(food ? m_state.Settings.FoodFile : m_state.Settings.SekkeiFile);
    o.Flags = kOfnFileMustExist | kOfnHideReadOnly | kOfnOverwritePrompt;
    const std::optional<QString> path = ShowFileDialog(FileDialogMode::Open, o, this);
    if (path) (food ? TxtFood : TxtSekkei)->SetText(*path);
}

// A text with a line break (a file picked whose name holds one) cannot be stored: the
// dialog stays open on the box that holds it, and nothing is taken, so the files in use
// are those the next start reads.
bool FrmIni::RefusedLineBreak(FileStatus written) {
    if (written != FileStatus::LineBreak) return false;
    TextBox* box = TxtUserName;
    QString label = QStringLiteral("設計者氏名");
    const auto breaks = [](const TextBox* b) {
        return b->text().contains(QLatin1Char('\r')) || b->text().contains(QLatin1Char('\n')) ||
               b->text().contains(QChar(0));
    };
    const std::pair<TextBox*, const char*> named[] = {{TxtFood, "飼料成分ファイル"}, {TxtSekkei, "設計ファイル"}};
    for (const auto& [b, name] : named) {
        if (!breaks(box) && breaks(b)) {
            box = b;
            label = QString::fromUtf8(name);
        }
    }
    MsgBox(label + QStringLiteral("に改行などの制御文字が含まれているため、設定を保存できません。\r"
                                  "改行を含まない名前にしてください。"),
           kMbExclamation, QStringLiteral("初期設定"));
    box->setFocus();
    box->selectAll();
    return true;
}

void FrmIni::Ok() {
    // Filled apart and taken only once it can be stored or its failure has been said.
    Settings s = m_state.Settings;
    s.UserName = StdStr(TxtUserName->text());
    // Each value is tested in single precision, as it is kept.
    const auto take = [this](CowField f, const std::function<void(double)>& store) {
        const std::string text = StdStr(Box(f)->text());
        const double value = NumericValue(text);
        if (CowValueInRange(f, static_cast<float>(value), text)) store(value);
    };
    take(CowField::BW, [&](double v) { s.DefaultCow.BW = v; });
    take(CowField::San, [&](double v) { s.DefaultCow.San = v; });
    take(CowField::Milk, [&](double v) { s.DefaultCow.Milk = v; });
    s.DefaultCow.Nin = ChkNin->isChecked() ? 1 : 0;
    s.FoodFile = StdStr(TxtFood->text());
    s.SekkeiFile = StdStr(TxtSekkei->text());
    take(CowField::DG, [&](double v) { s.DefaultCow.DG = static_cast<float>(v); });
    DropUnusedDailyGain(s.DefaultCow);
    s.FoodFileSave = chkFoodSave->isChecked() ? 1 : 0;
    s.ClipOption = chkClip->isChecked() ? 1 : 0;

    const std::string dir = StdStr(m_programDir);
    const FileStatus written = WriteSettings(dir, s, m_state.KeepOnReplace);
    if (RefusedLineBreak(written)) return;
    if (written != FileStatus::Ok) ReportSettingsNotSaved(dir);
    m_state.Settings = s;
    m_state.CurUserName = s.UserName;
    // The file in use is the one the settings name, read or not, so the library goes
    // there at exit. Only a file that could be read replaces the library in memory: a
    // wrong path must not cost the user the feeds.
    m_state.CurrentFoodFile = s.FoodFile;
    FoodFileLoss loss;
    const FileStatus read = ReadFoodFile(m_state, nullptr, &loss);
    if (read != FileStatus::Ok)
        ReportFoodFileNotRead(read, s.FoodFile, QStringLiteral("今までの飼料成分をそのまま使います。"));
    else
        ReportFoodFileLoss(s.FoodFile, loss);
    m_state.CurrentSekkeiFile = s.SekkeiFile;
    accept();
}

} // namespace zkt
