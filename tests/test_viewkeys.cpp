// SPDX-License-Identifier: MIT
// The keys of the windows beside the main window act on that window alone: none of the main
// window's menus, mnemonics or shortcuts reaches the main window while one of them is
// active, and the clip window's own menus answer their keys.
#include "tests/support/ViewsTest.h"
#include "ui/views/FrmClip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace zkt;
using namespace zkt::test;

namespace {

// A key of a menu: the menu's mnemonic with Alt, then the mnemonic letter of each item on the
// way down (Alt+F, N, E); or an item's shortcut alone (Ctrl+E).
struct MenuKey {
    std::vector<QKeyCombination> keys;
    QString item; // the item's name, or the menu's
};

std::string Describe(const MenuKey& k) {
    QStringList keys;
    for (QKeyCombination c : k.keys) keys << QKeySequence(c).toString();
    return (keys.join(QStringLiteral(", ")) + QStringLiteral(" (") + k.item + QLatin1Char(')')).toStdString();
}

std::optional<Qt::Key> MnemonicLetter(const QString& caption) {
    const QKeySequence m = QKeySequence::mnemonic(caption);
    if (m.isEmpty()) return std::nullopt;
    return m[0].key();
}

void CollectMenu(const QMenu* menu, std::vector<QKeyCombination> path, std::vector<MenuKey>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        for (const QKeySequence& s : a->shortcuts())
            for (int i = 0; i < s.count(); ++i) out.push_back({{s[i]}, a->objectName()});
        const auto letter = MnemonicLetter(a->text());
        if (!letter) continue;
        std::vector<QKeyCombination> keys = path;
        keys.push_back(QKeyCombination(*letter));
        if (a->menu()) {
            CollectMenu(a->menu(), keys, out);
        } else {
            out.push_back({keys, a->objectName()});
        }
    }
}

// Every key the menus of a menu bar answer, read from the menus themselves, so an item added
// later is covered without naming it here.
std::vector<MenuKey> KeysOf(const QMenuBar* bar) {
    std::vector<MenuKey> out;
    for (QAction* top : bar->actions()) {
        if (!top->menu()) continue;
        const auto letter = MnemonicLetter(top->text());
        if (letter) {
            const QKeyCombination alt(Qt::AltModifier, *letter);
            out.push_back({{alt}, top->menu()->objectName()});
            CollectMenu(top->menu(), {alt}, out);
        } else {
            CollectMenu(top->menu(), {}, out);
        }
    }
    return out;
}

// Every item of a menu bar's menus and their sub-menus.
std::vector<QAction*> ItemsOf(const QMenuBar* bar) {
    std::vector<QAction*> out;
    std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            out.push_back(a);
            if (a->menu()) walk(a->menu());
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu()) walk(top->menu());
    return out;
}

// Records every key that reaches the main window's menu bar or one of its items, and keeps
// it from acting there (so a fault does not quit the program under the test); records too
// any item that is chosen all the same.
class MainKeyWatch final : public QObject {
public:
    explicit MainKeyWatch(QMainWindow* main) {
        main->menuBar()->installEventFilter(this);
        for (QAction* a : ItemsOf(main->menuBar())) {
            a->installEventFilter(this);
            connect(a, &QAction::triggered, this, [this, a] { Reached << QStringLiteral("chose ") + a->objectName(); });
        }
    }
    QStringList Reached;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        const auto* s = static_cast<QShortcutEvent*>(e);
        Reached << s->key().toString() + QStringLiteral(" reached ") +
                       (watched->objectName().isEmpty() ? QStringLiteral("the menu bar") : watched->objectName());
        return true;
    }
};

class ViewKeysTest : public ViewsTest {
protected:
    // The platform may call a window active a moment before the application does, and
    // shortcuts follow the application's idea.
    static bool Activate(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
    }
    QMainWindow* OpenAndActivate(const char* item, const char* window) {
        Action(item)->trigger();
        QMainWindow* w = View(window);
        if (!w || !Activate(w)) return nullptr;
        return w;
    }
    static QWidget* Target(QWidget* w) {
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == w ? f : w;
    }
    // Presses a key of the clip's menu bar and then, in the menu that drops, the item's letter.
    // Returns the menu that dropped, or nullptr.
    QMenu* ChooseFromMenu(QMainWindow* w, QKeyCombination alt, Qt::Key letter) {
        QMenu* dropped = nullptr;
        bool done = false;
        WhenPopup([&](QMenu* m) {
            dropped = m;
            QTest::keyClick(m, letter);
            done = true;
        });
        QTest::keyClick(Target(w), alt.key(), alt.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 6000));
        Settle();
        return dropped;
    }
};

} // namespace

TEST_F(ViewKeysTest, NoKeyOfTheMainWindowActsWhileAWindowBesideItIsActive) {
    StartWithWorkedExample();
    const std::vector<MenuKey> mainKeys = KeysOf(frm->menuBar());
    // The list comes from the menus; it holds at least the keys users reach for.
    QStringList seen;
    for (const MenuKey& k : mainKeys) seen << QKeySequence(k.keys.front()).toString(QKeySequence::PortableText);
    for (const char* must : {"Alt+F", "Alt+E", "Alt+V", "Alt+O", "Alt+H", "Ctrl+X", "Ctrl+E", "Ctrl+J", "Ctrl+O",
                             "Ctrl+K", "Ctrl+S", "Ctrl+H", "Ctrl+G", "Ctrl+L", "Ctrl+R"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(must))) << must;
    {
        // With the main window active, each of these keys reaches it: the watch sees them.
        ASSERT_TRUE(Activate(frm.get()));
        MainKeyWatch watch(frm.get());
        for (const MenuKey& k : mainKeys) {
            const QKeyCombination first = k.keys.front();
            watch.Reached.clear();
            QTest::keyClick(Target(frm.get()), first.key(), first.keyboardModifiers());
            EXPECT_FALSE(watch.Reached.isEmpty()) << Describe(k);
        }
    }

    const struct {
        const char *item, *window;
    } views[] = {{"MnuHojo", "FrmHojohyouZKT"}, {"MnuGraph", "FrmGraph"}, {"MnuClip", "FrmClip"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.window);
        QPointer<QMainWindow> w = OpenAndActivate(v.item, v.window);
        ASSERT_TRUE(w);
        // The window's own menu keys (the clip's) drop its own menus; those are closed again
        // here, since this test is about the main window's keys.
        std::vector<Qt::Key> ownMenus;
        if (w->menuWidget())
            for (QAction* top : static_cast<QMenuBar*>(w->menuWidget())->actions())
                if (const auto l = MnemonicLetter(top->text())) ownMenus.push_back(*l);

        std::vector<Qt::Key> ownMenusPressed;
        MainKeyWatch watch(frm.get());
        for (const MenuKey& k : mainKeys) {
            SCOPED_TRACE(Describe(k));
            watch.Reached.clear();
            ASSERT_TRUE(w && w->isVisible());
            ASSERT_TRUE(Activate(w));
            const QKeyCombination first = k.keys.front();
            const bool ownMenu = first.keyboardModifiers() == Qt::AltModifier &&
                                 std::find(ownMenus.begin(), ownMenus.end(), first.key()) != ownMenus.end();
            if (ownMenu) {
                // Once for each of the window's menus: the items below are its own.
                if (std::find(ownMenusPressed.begin(), ownMenusPressed.end(), first.key()) != ownMenusPressed.end())
                    continue;
                ownMenusPressed.push_back(first.key());
                QMenu* dropped = nullptr;
                bool done = false;
                WhenPopup([&](QMenu* m) {
                    dropped = m;
                    m->close();
                    done = true;
                });
                QTest::keyClick(Target(w), first.key(), first.keyboardModifiers());
                EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 6000));
                ASSERT_NE(dropped, nullptr);
                EXPECT_EQ(dropped->parentWidget() ? dropped->parentWidget()->window() : nullptr, w.data())
                    << "the menu that dropped is the window's own";
            } else {
                for (QKeyCombination c : k.keys) {
                    QTest::keyClick(Target(w), c.key(), c.keyboardModifiers());
                    Settle();
                }
            }
            Settle();
            EXPECT_TRUE(watch.Reached.isEmpty()) << watch.Reached.join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(frm->Ended());
        }
        EXPECT_TRUE(w && w->isVisible());
        if (w) w->close();
        Settle();
    }
}

TEST_F(ViewKeysTest, TheClipsOwnMenuKeysActOnTheClip) {
    StartWithWorkedExample();
    QPointer<QMainWindow> clip = OpenAndActivate("MnuClip", "FrmClip");
    ASSERT_TRUE(clip);
    MainKeyWatch watch(frm.get());
    const QMenu* file = Child<QMenu>(clip, "MnuFile");
    const QMenu* edit = Child<QMenu>(clip, "MnuEdit");
    const QKeyCombination altF(Qt::AltModifier, Qt::Key_F), altE(Qt::AltModifier, Qt::Key_E);
    const struct {
        const char* what;
        Qt::Key key;
        QString title;
    } fileItems[] = {{"Alt+F, S: the clip's 保存 asks for a clip file, not for the feed file", Qt::Key_S,
                      QStringLiteral("クリップ保存")},
                     {"Alt+F, O: the clip's 開く", Qt::Key_O, QStringLiteral("クリップ読込")}};
    for (const auto& c : fileItems) {
        SCOPED_TRACE(c.what);
        ScriptedFileDialog dialog;
        dialog.Cancel();
        EXPECT_EQ(ChooseFromMenu(clip, altF, c.key), file);
        ASSERT_EQ(dialog.Requests().size(), 1U);
        EXPECT_EQ(dialog.Requests()[0].DialogTitle, c.title);
    }
    {
        SCOPED_TRACE("Alt+E, C: the clip to the clipboard");
        QApplication::clipboard()->setText(QStringLiteral("before"));
        EXPECT_EQ(ChooseFromMenu(clip, altE, Qt::Key_C), edit);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_NE(copied, QStringLiteral("before"));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        static_cast<FrmClip*>(clip.data())->CopyToClipboard();
        EXPECT_EQ(copied, QApplication::clipboard()->text()) << "what the tool image copies";
    }
    {
        SCOPED_TRACE("Alt+E, L: the clip's クリア asks first");
        ScriptedMsgBox box;
        box.Answer(kIdNo, QStringLiteral("全部クリアします。\r\nいいですか？"));
        EXPECT_EQ(ChooseFromMenu(clip, altE, Qt::Key_L), edit);
    }
    {
        SCOPED_TRACE("in a dropped menu, a digit stores nothing and Escape closes the menu alone");
        bool done = false, open = true;
        WhenPopup([&](QMenu* m) {
            QTest::keyClick(m, Qt::Key_1);
            QTest::keyClick(m, Qt::Key_Escape);
            open = m->isVisible();
            done = true;
        });
        QTest::keyClick(Target(clip), Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 6000));
        Settle();
        EXPECT_FALSE(open);
        EXPECT_EQ(Child<Grid>(clip, "GrdClip")->TextMatrix(1, 1), QString()) << "slot 1 stays empty";
        EXPECT_EQ(QApplication::activeWindow(), clip.data()) << "the clip stays in front";
    }
    {
        SCOPED_TRACE("Alt+F, X: the clip's 閉じる hides the clip and ends nothing");
        EXPECT_EQ(ChooseFromMenu(clip, altF, Qt::Key_X), file);
        EXPECT_FALSE(clip->isVisible());
        EXPECT_FALSE(Action("MnuClip")->isChecked());
        EXPECT_FALSE(frm->Ended());
        EXPECT_TRUE(frm->isVisible());
    }
    EXPECT_TRUE(watch.Reached.isEmpty()) << watch.Reached.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ViewKeysTest, TheWindowsBesideTheMainWindowAreItsDialogsNotToolWindows) {
    Start();
    for (QMainWindow* w : OpenEveryView()) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        // A tool window would let the main window's shortcuts act in it; a dialog of the main
        // window is kept over it and out of the task bar by the window manager.
        EXPECT_EQ(w->windowType(), Qt::Dialog);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), frm->windowHandle());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    }
}
