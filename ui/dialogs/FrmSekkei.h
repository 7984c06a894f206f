// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"

#include <QDialog>

#include <array>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zkt {

class Label;
class MainRoutines;
class TextBox;
struct AppState;

// The design book: the 300 designs of the current design file by number and title. A
// design is read into the current cow and ration (which closes the book), the current
// ones are written into a design, or a design is cleared. The opener refreshes the main
// window after it closes, whatever was done.
class FrmSekkei final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmSekkei)
public:
    // `topIndex`: the list's first visible line when the book last closed; it takes the
    // new one when this one closes.
    FrmSekkei(AppState& state, MainRoutines& main, int& topIndex);

    void done(int result) override;

    // The main window's caption after design `n` titled `title` was read or written.
    static QString MainCaption(int n, const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FillList();
    QListWidgetItem* Line(int n) const;
    QString LineTitle(int n) const;
    static QString LineText(int n, const QString& title, bool cleared = false);
    void SetLine(int n, const QString& title, bool cleared = false);
    // The number of TxtNumber when it names a design; otherwise the message and 0.
    int DesignNumber(const QString& message);
    void CopyLine(const QListWidgetItem* line, bool number, bool title);
    void ListMouseUp(const QMouseEvent* e);
    void Underline(bool number, bool title);
    bool FileError(FileStatus st);
    void SetCurrentDesign(int n, const QString& title);
    int TopIndex() const;

    void Read();
    void Write();
    void Delete();

    AppState& m_state;
    MainRoutines& m_main;
    int& m_topIndex;
    bool m_titlesRead = false; // false: the titles are not known, so every write asks first

    std::array<Label*, 2> Lbl{};
    TextBox* TxtNumber = nullptr;
    TextBox* TxtName = nullptr;
    QListWidget* LstSekkei = nullptr;
    QPushButton* CmdRead = nullptr;
    QPushButton* CmdWright = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
