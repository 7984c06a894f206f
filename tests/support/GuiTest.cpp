// SPDX-License-Identifier: MIT
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>

namespace zkt::test {

// Puts scripted queues in place of the program's message box and file dialog handlers, and drives
// real modal windows and pop-up menus from polling timers. Plans are made before the code under
// test runs and are used up in order; a missing or a leftover plan is reported as a test failure.
// WhenModal and WhenPopup raise counters which the application-wide guard reads to tell an
// expected window from a stray one. The remaining helpers send input, check layout and let queued
// events run.
ScriptedMsgBox::ScriptedMsgBox() {
    m_previous = SetMsgBoxHandler([this](const QString& text, int style, const QString& title) {
        return Show(text, style, title);
    });
}

// The installed handler captures `this`, so it is taken out before the object goes. Each object
// puts back the handler it found, so nested ones must end in reverse order of their creation.
ScriptedMsgBox::~ScriptedMsgBox() {
    SetMsgBoxHandler(std::move(m_previous));
    for (const Plan& p : m_plans) {
        ADD_FAILURE() << "a planned message box never came: " << (p.text ? p.text->toStdString() : "(any)");
    }
}

ScriptedMsgBox& ScriptedMsgBox::Answer(int answer, std::optional<QString> text) {
    m_plans.push_back({answer, std::move(text)});
    return *this;
}

// The box is recorded before the plans are looked at, so Boxes() lists unplanned ones too.
int ScriptedMsgBox::Show(const QString& text, int style, const QString& title) {
    m_boxes.push_back({text, style, title});
    if (m_plans.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" style " << style << " title \""
                      << title.toStdString() << "\"";
        // The low four bits of the style select the buttons. An unplanned box gets the declining
        // answer where there is one (No, or Cancel), so the code under test can go on without
        // blocking.
        return (style & 0x0f) == kMbYesNo ? kIdNo : ((style & 0x0f) == kMbOkCancel ? kIdCancel : kIdOk);
    }
    const int answer = m_plans.front().answer;
    if (m_plans.front().text) {
        // A wrong text fails the test but still uses up the plan and returns its answer, which
        // keeps later boxes matched to their own plans.
        EXPECT_EQ(text.toStdString(), m_plans.front().text->toStdString());
    }
    m_plans.pop_front();
    return answer;
}

ScriptedFileDialog::ScriptedFileDialog() {
    // The mode is ignored, so every kind of file dialog draws from the same queue. An empty
    // optional stands for a cancelled dialog.
    m_previous = SetFileDialogHandler([this](FileDialogMode, const FileDialogOptions& o) -> std::optional<QString> {
        m_requests.push_back(o);
        if (m_plans.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << o.DialogTitle.toStdString();
            return std::nullopt;
        }
        const Plan plan = m_plans.front();
        m_plans.pop_front();
        if (plan.cancel) return std::nullopt;
        return plan.path;
    });
}

ScriptedFileDialog::~ScriptedFileDialog() {
    SetFileDialogHandler(std::move(m_previous));
    if (!m_plans.empty()) ADD_FAILURE() << m_plans.size() << " planned file dialog(s) never came";
}

ScriptedFileDialog& ScriptedFileDialog::Choose(const QString& path) {
    m_plans.push_back({false, path});
    return *this;
}

ScriptedFileDialog& ScriptedFileDialog::Cancel() {
    m_plans.push_back({true, {}});
    return *this;
}

namespace {

// Raised when a plan is made and lowered once its timer finds a window or gives up; the guard
// stays quiet about modal windows as long as it is above 0.
int g_plannedModals = 0; // WhenModal calls still waiting for their window
int g_plannedPopups = 0; // WhenPopup calls still waiting for their menu

// Sees the events of every object in the application. It returns false on every path, so it only
// watches and never swallows an event.
class ModalGuard final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (qobject_cast<QMenu*>(w) && w->isWindow() && g_plannedPopups == 0) {
            // A pop-up menu runs its own loop and would wait for a click forever.
            ADD_FAILURE() << "a pop-up menu no test planned for: \"" << w->objectName().toStdString() << "\"";
            // The Show event is still being delivered here, so closing waits for the next turn of
            // the event loop. The QPointer turns null if the menu is deleted before then.
            QPointer<QWidget> menu(w);
            QTimer::singleShot(0, qApp, [menu] {
                if (menu) menu->close();
            });
            return false;
        }
        if (!w->isWindow() || !w->isModal() || g_plannedModals > 0) return false;
        ADD_FAILURE() << "a modal window no test planned for: " << w->metaObject()->className() << " \""
                      << w->objectName().toStdString() << "\" titled \"" << w->windowTitle().toStdString() << "\"";
        QPointer<QWidget> window(w);
        QTimer::singleShot(0, qApp, [window] {
            if (!window) return;
            // done() ends a dialog's exec() with Rejected, so the blocked caller gets control
            // back; other windows are just closed.
            if (auto* d = qobject_cast<QDialog*>(window.data())) d->done(QDialog::Rejected);
            else window->close();
        });
        return false;
    }
};

} // namespace

// Needs an existing QApplication, which owns the filter from then on.
void InstallModalGuard() { qApp->installEventFilter(new ModalGuard(qApp)); }

// Returns at once and polls every 10 ms. The timer also fires inside the nested event loop of a
// blocking exec(), which is how `act` gets to run while the caller is stuck there. Timer and clock
// live on the heap because they outlast this call.
void WhenModal(std::function<void(QWidget*)> act, QWidget* other) {
    ++g_plannedModals;
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, other, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // While `other` is still the topmost modal window, it counts as none and the polling goes
        // on, for up to 5 seconds.
        if (modal == other) modal = nullptr;
        if (!modal && clock->elapsed() < 5000) return;
        // Stopped before anything below runs an event loop, or a further tick would use the
        // deleted clock and act a second time. The timer is inside its own signal, hence
        // deleteLater().
        timer->stop();
        timer->deleteLater();
        delete clock;
        // Lowered before `act` runs, so a modal window that `act` itself opens needs a plan of its
        // own.
        --g_plannedModals;
        if (!modal) {
            ADD_FAILURE() << "no modal window appeared";
            return;
        }
        // Keys and focus reach a window only once it is active; under load the platform
        // may take a while to make it so. Acting before would send keys to no focus and
        // fail the test for the wrong reason.
        // An activation still queued (a test's own activateWindow() on a window that was
        // already active returns at once and lands later) would take the focus away
        // half-way: let it land first, then make sure the dialog is the active one.
        (void)QTest::qWaitForWindowActive(modal, 10000);
        QCoreApplication::processEvents();
        if (!modal->isActiveWindow()) {
            modal->activateWindow();
            if (!QTest::qWaitForWindowActive(modal, 5000))
                ADD_FAILURE() << "the modal window " << modal->objectName().toStdString() << " never became active";
            QCoreApplication::processEvents();
        }
        // An exception must not cross Qt's event loop: it fails the test and closes the window.
        try {
            act(modal);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            // Without this the dialog's exec() would keep waiting, since the action that should
            // have closed it broke off.
            if (auto* d = qobject_cast<QDialog*>(modal)) d->done(QDialog::Rejected);
        }
    });
    timer->start();
}

void ExpectTextsFit(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        if (auto* b = qobject_cast<QPushButton*>(w)) { // its size hint is the style's least width
            // The mnemonic marks are not drawn, so "&OK" is measured as "OK". text() returns a
            // copy, and the button keeps its mark.
            EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))), b->width());
        } else {
            EXPECT_LE(w->sizeHint().width(), w->width());
        }
        EXPECT_TRUE(window->rect().contains(w->geometry()));
    }
}

void Screenshot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZKT_SCREENSHOTS");
    if (!dir.isEmpty()) window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Polls as WhenModal does, but without waiting for activation. Another kind of pop-up, such as a
// combo box list, fails the cast and counts as no menu yet.
void WhenPopup(std::function<void(QMenu*)> act) {
    ++g_plannedPopups;
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        --g_plannedPopups;
        if (!menu) {
            ADD_FAILURE() << "no pop-up menu appeared";
            return;
        }
        act(menu);
    });
    timer->start();
}

void Choose(QMenu* menu, const char* item) {
    QAction* action = menu->findChild<QAction*>(QString::fromUtf8(item));
    // findChild() also searches submenus, so the action must be among this menu's own items as
    // well. On failure the menu is closed, because its loop would otherwise go on waiting for a
    // choice.
    if (!action || !menu->actions().contains(action)) {
        ADD_FAILURE() << "the menu has no item " << item;
        menu->close();
        return;
    }
    // Return triggers the menu's active item, so the item has to be made active first.
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

void DoubleClick(QWidget* widget, QPoint pos) {
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

void Retype(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typing would replace the selection anyway, but with an empty `text` no key follows, and only
    // this Delete clears the box.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        // processEvents() alone may leave deferred deletes pending, so they are sent explicitly.
        // The rounds are repeated because a deletion or a handler can post new events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QStringList GuiDirTest::Names() const {
    // Hidden entries are included, so leftover dot files show up too, and the order by name lets a
    // test compare against a fixed list.
    return QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace zkt::test
