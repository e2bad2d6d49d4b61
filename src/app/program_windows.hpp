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

#include <memory>

namespace kt {

class Text_Table;
class Workspace;

// Every window of the program. The main window is made at once; each other
// window is made the first time the main window opens it (as the main
// window's child, so parenting and modality are those of a window made at
// start-up) and lives as long as this object. A window made after a language
// switch shows the current language, because each window writes its texts
// when it is made. The real platform services are owned here too.
class Program_Windows {
public:
    Program_Windows(Workspace& workspace, Text_Table& texts);

    TFZelkoreFirmWare& Main() { return main_window; }
    const Qt_Translations& Qt_Texts() const { return qt_translations; }
    // The options window, made now if it does not exist yet.
    TFSoftOptions& Options();

private:
    Workspace& workspace_;
    Text_Table& texts_;
    Message_Box_Dialogs dialogs;
    Desktop_Url_Opener url_opener;
    Qt_File_Chooser file_chooser;
    Icmp_Echo_Client echo_client;
    Process_Updater_Runner updater_runner;
    Copy_Buffer copy_buffer;
    // Qt's own texts follow the language of the program's texts.
    Qt_Translations qt_translations;

    TFZelkoreFirmWare main_window;
    // Declared after the main window, so they go before it, their parent.
    std::unique_ptr<TFNew_Project> new_project;
    std::unique_ptr<TFOpenConf> open_conf;
    std::unique_ptr<TFAbout> about;
    std::unique_ptr<TFParGen> par_gen;
    std::unique_ptr<TFSoftOptions> soft_options;
    std::unique_ptr<TFBootTCP> boot_tcp;
    std::unique_ptr<TFReceiveJ1939> receive;
    std::unique_ptr<TFTransmitJ1939> transmit;
    std::unique_ptr<TFDataMap> data_map;
};

}  // namespace kt
