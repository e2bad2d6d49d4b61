#pragma once

#include "ui/tables/frame_table_window.hpp"

namespace kt {

// Receive J1939 Frames: edits Receive_Frame.xml of the active configuration,
// bounded by Eth_NumByte_IN of its parameter document.
class TFReceiveJ1939 final : public Frame_Table_Window {
    Q_OBJECT
public:
    TFReceiveJ1939(Workspace& workspace, const Text_Table& texts, Copy_Buffer& copy_buffer, Dialogs& dialogs,
                   File_Chooser& files, QWidget* parent = nullptr);

    int NUM_BYTE_IN() const { return Byte_Limit(); }
};

// Transmit J1939 Frames: edits Send_Frame.xml of the active configuration,
// bounded by Eth_NumByte_OUT of its parameter document.
class TFTransmitJ1939 final : public Frame_Table_Window {
    Q_OBJECT
public:
    TFTransmitJ1939(Workspace& workspace, const Text_Table& texts, Copy_Buffer& copy_buffer, Dialogs& dialogs,
                    File_Chooser& files, QWidget* parent = nullptr);

    int NUM_BYTE_OUT() const { return Byte_Limit(); }
};

}  // namespace kt
