// SPDX-License-Identifier: MIT
// What the window tests share: scripted message boxes and file dialogs, answering a real
// modal window, a program directory per test.
#pragma once

#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/MsgBox.h"
#include "tests/TempDir.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QMenu;

namespace zkt::test {

struct Box {
    QString text;
    int style;
    QString title;
};

// Stands in for the message box while it lives. Each box takes the next planned answer;
// a box nobody planned fails the test, as does a planned answer left unused.
class ScriptedMsgBox {
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox();
    ScriptedMsgBox(const ScriptedMsgBox&) = delete;
    ScriptedMsgBox& operator=(const ScriptedMsgBox&) = delete;

    // The next box is answered with `answer`; when `text` is given, the box must show it.
    ScriptedMsgBox& Answer(int answer, std::optional<QString> text = std::nullopt);
    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    int Show(const QString& text, int style, const QString& title);

    struct Plan {
        int answer;
        std::optional<QString> text;
    };
    std::deque<Plan> m_plans;
    std::vector<Box> m_boxes;
    MsgBoxHandler m_previous;
};

// Stands in for the file dialog: each call takes the next planned path, or a cancel.
class ScriptedFileDialog {
public:
    ScriptedFileDialog();
    ~ScriptedFileDialog();
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    ScriptedFileDialog& Choose(const QString& path);
    ScriptedFileDialog& Cancel();
    const std::vector<FileDialogOptions>& Requests() const { return m_requests; }

private:
    struct Plan {
        bool cancel;
        QString path;
    };
    std::deque<Plan> m_plans;
    std::vector<FileDialogOptions> m_requests;
    FileDialogHandler m_previous;
};

// Acts on the next modal window once it is up (call before the blocking exec()); a window
// that is already up can be passed over as `other`, to reach one it opens on top of it.
// Fails the test if none appears within a few seconds.
void WhenModal(std::function<void(QWidget*)> act, QWidget* other = nullptr);

// Acts on the next pop-up menu once it is up (call before the click that opens it); fails
// the test if none appears within a few seconds.
void WhenPopup(std::function<void(QMenu*)> act);
// Chooses an item of an open pop-up menu, by its name, as the keyboard does.
void Choose(QMenu* menu, const char* item);

// A double-click as the window system delivers it: press, release, double-click, release.
void DoubleClick(QWidget* widget, QPoint pos);

// Watches every window the tests open: a modal window or real message box that no
// WhenModal planned fails the test at once, naming it, and is closed, so no test can hang
// on it. Installed by the tests' main.
void InstallModalGuard();

// A control found by its name (its objectName); a missing one fails the test (it throws,
// which a test body or a WhenModal action reports).
template <class T = QWidget>
T* Child(const QObject* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    if (!child) throw std::runtime_error("no control named " + name.toStdString());
    return child;
}
template <class T = QWidget>
T* Child(const QObject* parent, const char* name) {
    return Child<T>(parent, QString::fromUtf8(name));
}

// Every label and button of the window shows its whole text inside its own place and
// inside the window.
void ExpectTextsFit(QWidget* window);

// Saves a picture of the window as `name`.png where ZKT_SCREENSHOTS names a folder, so it
// can be looked at.
void Screenshot(QWidget* window, const QString& name);

// Replaces a box's text as the user does: into the box, everything selected and deleted,
// then the new text typed key by key.
void Retype(QWidget* box, const QString& text);

// Lets queued events (timers, deferred deletes, posted events) run.
void Settle();

// A directory of its own for each test, used as the program directory, with Qt's paths.
class GuiDirTest : public TempDirTest {
protected:
    QString Dir() const { return QString::fromStdString(dir.string()); }
    QString File(const QString& name) const { return Dir() + QLatin1Char('/') + name; }
    QStringList Names() const;
    using TempDirTest::Get;
    using TempDirTest::Put;
    static void Put(const QString& path, const std::string& bytes) { TempDirTest::Put(path.toStdString(), bytes); }
    static std::string Get(const QString& path) { return TempDirTest::Get(path.toStdString()); }
};

} // namespace zkt::test
