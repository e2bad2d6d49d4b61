#include "ui/tables/j1939_frame_windows.hpp"

namespace kt {

TFReceiveJ1939::TFReceiveJ1939(Workspace& workspace, const Text_Table& texts, Copy_Buffer& copy_buffer,
                               Dialogs& dialogs, File_Chooser& files, QWidget* parent)
    : Frame_Table_Window(Receive_Kind(), workspace, texts, copy_buffer, dialogs, files, parent) {}

TFTransmitJ1939::TFTransmitJ1939(Workspace& workspace, const Text_Table& texts, Copy_Buffer& copy_buffer,
                                 Dialogs& dialogs, File_Chooser& files, QWidget* parent)
    : Frame_Table_Window(Transmit_Kind(), workspace, texts, copy_buffer, dialogs, files, parent) {}

}  // namespace kt
