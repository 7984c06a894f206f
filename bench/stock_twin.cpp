// SPDX-License-Identifier: MIT
// The stock twin of a start-up: the main window rebuilt from stock Qt widgets, what the
// same window would cost without the program's own grid and controls. It reads the settings
// and the feed file the program reads at start-up, through the project's file readers (the
// only code of the program's own here), and shows the cells, texts, fonts, menus and size the
// main window shows once started with zkt_startup's files; painted once, then the process
// ends. Timed against the program by zkt_startup.
#include "bench/FirstPaint.h"
#include "files/FoodFile.h"
#include "files/SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

#include <memory>

namespace {

QFont Font(const char* family, double points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// What the result grids show for the benchmark's cow with nothing fed yet: the program's
// calculation is not part of a floor, only the showing of its texts.
const char* const kResult[9][5] = {
    {"", "  要求量", "  給与量", "  充足率", "  DM含量"},
    {" D M", "6.56kg", "0.00kg", "0.0%", ""},
    {" C P", "522.7 g ", "0.0 g ", "0.0%", "0.0%  "},
    {" DCP", "247.5 g ", "0.0 g ", "0.0%", "0.0%  "},
    {" TDN", "3.21kg", "0.00kg", "0.0%", "0.0%  "},
    {" D E", "14.16Mcal", "0.00Mcal", "0.0%", "0.0/kg"},
    {" M E", "11.61Mcal", "0.00Mcal", "0.0%", "0.0/kg"},
    {" Ca", "15.4 g ", "0.0 g ", "0.0%", "0.0%  "},
    {"  P", "16.5 g ", "0.0 g ", "0.0%", "0.0%  "},
};
const char* const kResult2[7][2] = {{" N  R", "0.00 "},   {"D M/BW", "0.00%"}, {"LDM/DM", "0.00%"}, {"C F/DM", "0.00%"},
                                    {"ADF/DM", "0.00%"}, {"NDF/DM", "0.00%"}, {" 価 格", "0.0"}};

// A table of `rows` by `cols` cells of 16 pixels' height, the first `fixedRows` rows and
// `fixedCols` columns shown as its headers.
QTableWidget* Table(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols, std::initializer_list<int> widths,
                    double points, QRect where) {
    auto* t = new QTableWidget(rows - fixedRows, cols - fixedCols, parent);
    t->setFont(Font("IPAGothic", points));
    t->horizontalHeader()->setVisible(fixedRows > 0);
    t->verticalHeader()->setVisible(fixedCols > 0);
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setDefaultSectionSize(16);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int col = 0;
    for (int w : widths) {
        if (col < fixedCols) t->verticalHeader()->setFixedWidth(w);
        else t->setColumnWidth(col - fixedCols, w);
        ++col;
    }
    if (fixedRows > 0) t->horizontalHeader()->setFixedHeight(16);
    t->setGeometry(where);
    return t;
}

void Fill(QTableWidget* t, int fixedRows, int fixedCols, int row, int col, const QString& text) {
    if (row < fixedRows && col < fixedCols) return;
    if (row < fixedRows) t->setHorizontalHeaderItem(col - fixedCols, new QTableWidgetItem(text));
    else if (col < fixedCols) t->setVerticalHeaderItem(row - fixedRows, new QTableWidgetItem(text));
    else t->setItem(row - fixedRows, col - fixedCols, new QTableWidgetItem(text));
}

QLabel* Label(QWidget* parent, const char* text, QRect where) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(where);
    return l;
}

QLineEdit* Box(QWidget* parent, const QString& text, int maxLength, QRect where) {
    auto* e = new QLineEdit(text, parent);
    e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFont(Font("IPAGothic", 9, true));
    e->setGeometry(where);
    return e;
}

struct Item {
    const char* caption;
    QKeyCombination key = {};
};

QMenu* Menu(QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& i : items) {
        if (!*i.caption) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(i.caption));
        if (i.key.toCombined() != 0) a->setShortcut(QKeySequence(i.key));
    }
    return menu;
}

void CreateMenus(QMainWindow& w) {
    QMenuBar* bar = w.menuBar();
    bar->setFont(QApplication::font());
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    Menu(file, {{"給与設計書(&O)", Qt::CTRL | Qt::Key_O}, {"自家配合として登録(&J)"}, {""}, {"飼料成分ファイル更新(&S)"}});
    Menu(file->addMenu(QStringLiteral("ファイル新規作成(&N)")), {{"新規飼料成分ファイル(&E)"}, {"新規設計ファイル(&S)"}});
    Menu(file->addMenu(QStringLiteral("ファイル変更(&H)")),
         {{"飼料成分ファイル(&E)"}, {"設計ファイル(&S)", Qt::CTRL | Qt::Key_S}});
    Menu(file->addMenu(QStringLiteral("印 刷(&P)")), {{"計算結果"}, {"給与飼料成分"}});
    Menu(file, {{""}, {"終 了(&X)", Qt::CTRL | Qt::Key_X}});
    Menu(bar->addMenu(QStringLiteral("編集(&E)")), {{"牛設定(&J)", Qt::CTRL | Qt::Key_J},
                                                     {"給与飼料選択(&E)", Qt::CTRL | Qt::Key_E},
                                                     {"飼料価格(&K)", Qt::CTRL | Qt::Key_K},
                                                     {"最適化(&O)"}});
    QMenu* view = Menu(bar->addMenu(QStringLiteral("表示(&V)")), {{"補助表(&H)", Qt::CTRL | Qt::Key_H},
                                                                    {"グラフ(&G)", Qt::CTRL | Qt::Key_G},
                                                                    {"クリップ(&L)", Qt::CTRL | Qt::Key_L},
                                                                    {"N &R", Qt::CTRL | Qt::Key_R}});
    for (QAction* a : view->actions()) a->setCheckable(true);
    Menu(bar->addMenu(QStringLiteral("オプション(&O)")), {{"設定(&C)"}});
    Menu(bar->addMenu(QStringLiteral("ヘルプ(&H)")), {{"ヘルプ(&H)"}, {"バージョン情報(&A)"}});
    // The fed-feed grids' pop-up menu, made at start-up as the program makes it.
    Menu(new QMenu(QStringLiteral("給与飼料操作"), &w), {{"飼料選択"}, {"成分表示"}, {""}, {"給与量ｸﾘｱ"}, {"飼料削除"}, {"全部削除"}});
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setFont(Font("IPAPGothic", 9));

    // The same files as the program: its settings, and the feed file they name.
    zkt::Settings settings;
    if (zkt::ReadSettings(QCoreApplication::applicationDirPath().toStdString(), settings) != zkt::SettingsRead::Read)
        return 1;
    auto foods = std::make_unique<zkt::FoodTable>();
    if (zkt::ReadFoodFile(settings.FoodFile, *foods) != zkt::FileStatus::Ok) return 1;

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("和牛飼料計算"));
    w.setFont(Font("IPAGothic", 9));
    auto* client = new QWidget(&w);
    w.setCentralWidget(client);
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(client);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(0, i, 593, 1);
    }

    const zkt::CowStates& cow = settings.DefaultCow;
    Label(client, "体重", {8, 11, 28, 16});
    Box(client, QString::number(cow.BW), 3, {36, 8, 40, 20});
    Label(client, "kg", {78, 11, 20, 16});
    Box(client, QString::number(cow.San), 2, {104, 8, 28, 20});
    Label(client, "産", {134, 11, 20, 16});
    Label(client, "乳量", {164, 11, 28, 16});
    Box(client, QString::number(cow.Milk), 4, {192, 8, 40, 20});
    Label(client, "kg", {234, 11, 20, 16});
    auto* nin = new QCheckBox(client);
    nin->setGeometry(264, 8, 18, 20);
    nin->setChecked(cow.Nin == 1);
    Label(client, "妊娠末期", {282, 11, 60, 16});
    Label(client, "DG", {354, 11, 20, 16});
    Box(client, QStringLiteral("0"), 4, {376, 8, 40, 20})->setEnabled(false); // a mature cow's gain is not used
    Label(client, "kg/day", {418, 11, 48, 16});

    QTableWidget* result = Table(client, 9, 5, 1, 1, {47, 80, 80, 80, 80}, 9.75, {8, 36, 373, 154});
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 5; ++c) Fill(result, 1, 1, r, c, QString::fromUtf8(kResult[r][c]));
    QTableWidget* result2 = Table(client, 7, 2, 0, 1, {50, 60}, 9.75, {400, 36, 113, 120});
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 2; ++c) Fill(result2, 0, 1, r, c, QString::fromUtf8(kResult2[r][c]));
    for (int g = 0; g < 2; ++g) {
        QTableWidget* fed = Table(client, 10, 3, 0, 0, {20, 213, 40}, 9, {8 + 288 * g, 192, 278, 172});
        for (int r = 0; r < 10; ++r) {
            Fill(fed, 0, 0, r, 0, QStringLiteral("%1").arg(10 * g + r + 1, 2, 10, QLatin1Char('0')));
            Fill(fed, 0, 0, r, 1, QString());
            Fill(fed, 0, 0, r, 2, QString());
        }
    }
    CreateMenus(w);
    w.setFixedSize(578, 390);
    zkt::bench::QuitWhenFirstPainted(&w);
    w.show();
    return app.exec();
}
