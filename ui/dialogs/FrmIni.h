// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileStatus.h"
#include "state/CowInput.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace zkt {

class TextBox;

// The settings dialog: the designer's name, the default cow, the two files and the two
// options. OK writes the settings file and puts the name and files into use at once,
// reloading the library; Cancel stores nothing.
class FrmIni final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmIni)
public:
    // Placed from the corner of `parent`, the main window; the settings file is written in
    // `programDir`.
    FrmIni(AppState& state, const QString& programDir, QWidget* parent);
    ~FrmIni() override;

    // How reading the feed file went when OK put it into use.

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TextBox* Box(CowField field) const;
    void EnterIn(QWidget* field);
    void ChooseFile(bool food);
    void Ok();
    bool RefusedLineBreak(FileStatus written);

    AppState& m_state;
    QString m_programDir;
    TextBox* TxtUserName = nullptr;
    QGroupBox* FrameJoutai = nullptr;
    TextBox* TxtBw = nullptr;
    TextBox* TxtSan = nullptr;
    TextBox* TxtMilk = nullptr;
    QCheckBox* ChkNin = nullptr;
    TextBox* TxtDg = nullptr;
    QGroupBox* FrameFile = nullptr;
    TextBox* TxtFood = nullptr;
    QPushButton* CmdFood = nullptr;
    TextBox* TxtSekkei = nullptr;
    QPushButton* CmdSekkei = nullptr;
    QGroupBox* frameOption = nullptr;
    QCheckBox* chkFoodSave = nullptr;
    QCheckBox* chkClip = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace zkt
