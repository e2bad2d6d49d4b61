#pragma once

#include "core/tables/copy_buffer.hpp"
#include "core/update/echo_client.hpp"
#include "core/update/updater_runner.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/qt_translations.hpp"
#include "ui/datamap/data_map_window.hpp"
#include "ui/main/about_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/new_project_window.hpp"
#include "ui/main/open_configuration_window.hpp"
#include "ui/main/communication_window.hpp"
#include "ui/options/options_window.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/wizard/update_wizard.hpp"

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

    Main_Window& Main() { return main_window; }
    const Qt_Translations& Qt_Texts() const { return qt_translations; }
    // The options window, made now if it does not exist yet.
    Options_Window& Options();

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

    Main_Window main_window;
    // Declared after the main window, so they go before it, their parent.
    std::unique_ptr<New_Project_Window> new_project;
    std::unique_ptr<Open_Configuration_Window> open_configuration;
    std::unique_ptr<About_Window> about;
    std::unique_ptr<Communication_Window> communication;
    std::unique_ptr<Options_Window> options;
    std::unique_ptr<Update_Wizard> update_wizard;
    std::unique_ptr<Frame_Table_Window> receive;
    std::unique_ptr<Frame_Table_Window> transmit;
    std::unique_ptr<Data_Map_Window> data_map;
};

}  // namespace kt
