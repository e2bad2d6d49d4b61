#include "app/program_windows.hpp"

namespace kt {

Program_Windows::Program_Windows(Workspace& workspace, Text_Table& texts)
    : main_window(workspace, texts, dialogs, url_opener),
      new_project(workspace, texts, dialogs, &main_window),
      open_conf(workspace, texts, &main_window),
      about(url_opener, &main_window),
      par_gen(workspace, texts, dialogs, &main_window),
      soft_options(workspace, texts, dialogs, url_opener, main_window.HTTP1(),
                   [this] {
                       qt_translations.Use(soft_options.Language_In_Use);
                       main_window.Change_Language();
                   },
                   &main_window),
      boot_tcp(workspace, texts, dialogs, echo_client, updater_runner, &main_window),
      receive(workspace, texts, copy_buffer, dialogs, &main_window),
      transmit(workspace, texts, copy_buffer, dialogs, &main_window),
      data_map(workspace, texts, file_chooser, &main_window)
{
    Main_Window_Links links;
    links.New_Project = &new_project;
    links.Open_Conf = &open_conf;
    links.About = &about;
    links.ParGen = &par_gen;
    links.Options = &soft_options;
    links.Wizard = &boot_tcp;
    links.Receive = &receive;
    links.Transmit = &transmit;
    links.Data_Map = &data_map;
    links.Receive_Rows = &receive;
    links.Transmit_Rows = &transmit;
    main_window.Set_Links(links);
    data_map.Set_Report_Ports(file_chooser, dialogs);
    // Start-up has settled the language: the one of the settings, or
    // English where its file is missing.
    qt_translations.Use(workspace.settings.language);
}

}  // namespace kt
