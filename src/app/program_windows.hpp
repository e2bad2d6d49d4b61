#pragma once

#include "core/tables/copy_buffer.hpp"
#include "core/update/echo_client.hpp"
#include "core/update/updater_runner.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/qt_translations.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/main/about.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/new_project.hpp"
#include "ui/main/open_conf.hpp"
#include "ui/main/par_gen_window.hpp"
#include "ui/options/soft_options.hpp"
#include "ui/tables/j1939_frame_windows.hpp"
#include "ui/wizard/boot_tcp_wizard.hpp"

namespace kt {

class Text_Table;
class Workspace;

// Every window of the program, created once in their fixed order (the main
// window first) and linked to the main window; they live as long as this
// object. The real platform services are owned here too.
class Program_Windows {
public:
    Program_Windows(Workspace& workspace, Text_Table& texts);

    TFZelkoreFirmWare& Main() { return main_window; }
    const Qt_Translations& Qt_Texts() const { return qt_translations; }
    TFSoftOptions& Options() { return soft_options; }

private:
    Message_Box_Dialogs dialogs;
    Desktop_Url_Opener url_opener;
    Qt_File_Chooser file_chooser;
    Icmp_Echo_Client echo_client;
    Process_Updater_Runner updater_runner;
    Copy_Buffer copy_buffer;
    // Qt's own texts follow the language of the program's texts.
    Qt_Translations qt_translations;

    TFZelkoreFirmWare main_window;
    TFNew_Project new_project;
    TFOpenConf open_conf;
    TFAbout about;
    TFParGen par_gen;
    TFSoftOptions soft_options;
    TFBootTCP boot_tcp;
    TFReceiveJ1939 receive;
    TFTransmitJ1939 transmit;
    TFDataMap data_map;
};

}  // namespace kt
