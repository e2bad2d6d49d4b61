#include "app/program_windows.hpp"

namespace kt {
namespace {

// A link whose window is made into `owner` on first use.
template <class Link_Window, class Window, class Make>
Window_Link<Link_Window> Made_On_Use(std::unique_ptr<Window>& owner, Make make) {
    return Window_Link<Link_Window>(std::function<Link_Window*()>([&owner, make]() -> Link_Window* {
        if (!owner) owner = make();
        return owner.get();
    }));
}

}  // namespace

Program_Windows::Program_Windows(Workspace& workspace, Text_Table& texts)
    : workspace_(workspace), texts_(texts), main_window(workspace, texts, dialogs, url_opener) {
    QWidget* const parent = &main_window;
    Main_Window_Links links;
    links.New_Project = Made_On_Use<Modal_Window>(new_project, [this, parent] {
        return std::make_unique<New_Project_Window>(workspace_, texts_, dialogs, parent);
    });
    links.Open_Configuration = Made_On_Use<Open_Configuration_Window>(open_configuration, [this, parent] {
        return std::make_unique<Open_Configuration_Window>(workspace_, texts_, parent);
    });
    links.About = Made_On_Use<Modal_Window>(
        about, [this, parent] { return std::make_unique<About_Window>(url_opener, parent); });
    links.Communication = Made_On_Use<Modal_Window>(communication, [this, parent] {
        return std::make_unique<Communication_Window>(workspace_, texts_, dialogs, parent);
    });
    links.Options = Made_On_Use<Modal_Window>(options, [this, parent] {
        return std::make_unique<Options_Window>(
            workspace_, texts_, dialogs, url_opener, main_window.HTTP1(),
            [this] { qt_translations.Use(options->Language_In_Use()); }, parent);
    });
    links.Wizard = Made_On_Use<Modal_Window>(update_wizard, [this, parent] {
        return std::make_unique<Update_Wizard>(workspace_, texts_, dialogs, echo_client, updater_runner, parent);
    });
    links.Receive = Made_On_Use<Modal_Window>(receive, [this, parent] {
        return std::make_unique<Frame_Table_Window>(Receive_Kind(), workspace_, texts_, copy_buffer, dialogs,
                                                    file_chooser, parent);
    });
    links.Transmit = Made_On_Use<Modal_Window>(transmit, [this, parent] {
        return std::make_unique<Frame_Table_Window>(Transmit_Kind(), workspace_, texts_, copy_buffer, dialogs,
                                                    file_chooser, parent);
    });
    links.Receive_Rows = Made_On_Use<Row_Window>(receive, [this, parent] {
        return std::make_unique<Frame_Table_Window>(Receive_Kind(), workspace_, texts_, copy_buffer, dialogs,
                                                    file_chooser, parent);
    });
    links.Transmit_Rows = Made_On_Use<Row_Window>(transmit, [this, parent] {
        return std::make_unique<Frame_Table_Window>(Transmit_Kind(), workspace_, texts_, copy_buffer, dialogs,
                                                    file_chooser, parent);
    });
    links.Data_Map = Made_On_Use<Data_Map_Window>(data_map, [this, parent] {
        auto map = std::make_unique<Data_Map_Window>(workspace_, texts_, file_chooser, parent);
        map->Set_Report_Ports(file_chooser, dialogs);
        return map;
    });
    main_window.Set_Links(links);
    // Start-up has settled the language: the one of the settings, or
    // English where its file is missing.
    qt_translations.Use(workspace.Current_Settings().language);
}

Options_Window& Program_Windows::Options() {
    (void)main_window.Links().Options.Get();
    return *options;
}

}  // namespace kt
