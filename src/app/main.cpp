// kt40815: start-up, creation of every window once, in order, and the event
// loop. Every other window is shown modally from the main window.
#include "core/tables/copy_buffer.hpp"
#include "core/texts/text_table.hpp"
#include "core/update/echo_client.hpp"
#include "core/update/updater_runner.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/ports.hpp"
#include "ui/main/about.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/new_project.hpp"
#include "ui/main/open_conf.hpp"
#include "ui/main/par_gen_window.hpp"
#include "ui/options/soft_options.hpp"
#include "ui/tables/j1939_frame_windows.hpp"
#include "ui/wizard/boot_tcp_wizard.hpp"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(QCoreApplication::applicationDirPath(), texts);

    kt::Message_Box_Dialogs dialogs;
    kt::Desktop_Url_Opener url_opener;
    kt::Icmp_Echo_Client echo_client;
    kt::Process_Updater_Runner updater_runner;

    // The main window first, then the other windows in their fixed order;
    // each lives until the program ends.
    kt::TFZelkoreFirmWare main_window(workspace, texts, dialogs, url_opener);
    kt::TFNew_Project new_project(workspace, texts, dialogs, &main_window);
    kt::TFOpenConf open_conf(workspace, texts, &main_window);
    kt::TFAbout about(url_opener, &main_window);
    kt::TFParGen par_gen(workspace, texts, dialogs, &main_window);

    kt::Main_Window_Links links;
    links.New_Project = &new_project;
    links.Open_Conf = &open_conf;
    links.About = &about;
    links.ParGen = &par_gen;
    kt::TFSoftOptions soft_options(workspace, texts, dialogs, url_opener, main_window.HTTP1(),
                                   [&main_window] { main_window.Change_Language(); },
                                   &main_window);
    links.Options = &soft_options;

    kt::TFBootTCP boot_tcp(workspace, texts, dialogs, echo_client, updater_runner, &main_window);
    links.Wizard = &boot_tcp;

    // The frame table windows share the one row copy buffer.
    kt::Copy_Buffer copy_buffer;
    kt::TFReceiveJ1939 receive(workspace, texts, copy_buffer, dialogs, &main_window);
    kt::TFTransmitJ1939 transmit(workspace, texts, copy_buffer, dialogs, &main_window);
    links.Receive = &receive;
    links.Transmit = &transmit;

    main_window.Set_Links(links);
    main_window.show();
    return app.exec();
}
