#pragma once

#include "core/common/result.hpp"
#include "core/update/updater_runner.hpp"
#include "ui/base/modal_dialog.hpp"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QWidget;

namespace kt {

class Dialogs;
class Echo_Client;
class Image_Button;
class Text_Table;
class Title_Area;
class Workspace;

// The Update Device wizard. Page 1: the device address and a ping check
// that must find the device before Next is accepted. Page 2: what to send
// (firmware, configuration, each with or without read-back) and Execute,
// which writes the update job and runs the updater in its folder without
// blocking the windows, then shows how the updater ended. Firmware is off
// and disabled, with the reason as tool tip, while MASTER/Sim40815.sim is
// missing.
// Created once at start-up; every opening starts again on page 1.
class Update_Wizard final : public Modal_Dialog {
    Q_OBJECT
public:
    Update_Wizard(Workspace& workspace, const Text_Table& texts, Dialogs& dialogs, Echo_Client& echo,
                  Updater_Runner& runner, QWidget* parent = nullptr);

    void Apply_Texts() override;
    bool Load_For_Opening() override {
        Reset_For_Opening();
        return true;
    }

    // Page 1 with the stored address (when valid), an empty result label
    // and the device not yet verified.
    void Reset_For_Opening();

    void Ping_Device();  // Ping: checks whether the device answers
    void Next_Page();    // Next: page 2, only after a successful check
    void Run_Update();   // Execute: writes the job, starts the updater
    bool Update_Running() const { return update_running_; }

    // Writes the update job from the edits and check boxes.
    Status Write_Update_Job();

    // The address as typed in the four edits, joined by dots.
    QString Typed_Address() const;

    bool On_Options_Page() const;

    // Outcome of the latest echo request of a check: 0 none yet, 1 answered,
    // 2 not answered.
    int ping_ = 0;
    // True when the latest check found the device; the only gate of Next.
    bool Esegui_Ping = false;

    // Bounds of one check: each request waits this long for its reply, and
    // no new request starts once the check has run longer than the limit.
    int Reply_Timeout_Ms = 400;
    int Check_Limit_Ms = 10000;
    // Pause between requests, during which window messages are processed.
    int Poll_Sleep_Ms = 10;

    // Cancel, the close box and Escape; ignored while a check or the
    // updater runs.
    void reject() override;

private:
    Title_Area* Title;
    QLabel* L_IP_Address;
    QLineEdit* E_IP1;
    QLineEdit* E_IP2;
    QLineEdit* E_IP3;
    QLineEdit* E_IP4;
    QLabel* L_Dot_1;
    QLabel* L_Dot_2;
    QLabel* L_Dot_3;
    QLabel* L_Ping_Caption;
    Image_Button* Btn_Ping;
    QLabel* L_Ping_Result;
    QWidget* P_Buttons;
    Image_Button* Btn_Cancel;
    Image_Button* Btn_Next;
    QLabel* L_Options;
    QCheckBox* CB_Firmware;
    QCheckBox* CB_Read_Firm;
    QCheckBox* CB_Conf;
    QCheckBox* CB_Read_Conf;
    Image_Button* Btn_Update;
    QLabel* L_Update;        // the updater's progress and result
    QStackedLayout* pages_;  // the address page, then the options page

    void Show_Address_Page(bool shown);
    void Show_Options_Page(bool shown);
    void Show_Ping_Result(int text_number, const QColor& colour);
    void Set_Check_Running(bool running);
    void Set_Update_Running(bool running);
    void Show_Update_Outcome(const Result<Updater_Outcome>& outcome);
    void Show_Update_Result(const QString& text, const QColor& colour);
    void Check_Firmware_File();
    // Sleeps Poll_Sleep_Ms and processes pending window messages.
    void Pause_With_Messages();

    Workspace& workspace_;
    const Text_Table& texts_;
    Dialogs& dialogs_;
    Echo_Client& echo_;
    Updater_Runner& runner_;
    bool check_running_ = false;
    bool update_running_ = false;
};

}  // namespace kt
