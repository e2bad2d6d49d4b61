#pragma once

#include "core/common/version.hpp"  // generated: SW_Version, Version_Comment

// Fixed identity of this product variant.
namespace kt::product {

inline constexpr const char* SW_Code = "KT40815";
inline constexpr const char* SW_Desc = "EtherNet/IP / J1939 - Converter";
inline constexpr const char* Version_Query_Code = "KT40815";
inline constexpr const char* Hardware_Code = "GW40815";
inline constexpr const char* Document_Code = "DX40815";

// The three documents of a configuration folder, its folder of compiled
// images and the two images in it. Paths are built from these names only by
// Configuration_Paths (configuration_paths.hpp).
inline constexpr const char* ParGen_File_Name = "ParGen.xml";
inline constexpr const char* Receive_Frame_File_Name = "Receive_Frame.xml";
inline constexpr const char* Send_Frame_File_Name = "Send_Frame.xml";
inline constexpr const char* Bin_Folder_Name = "bin";
inline constexpr const char* Bank1_File_Name = "bank1.bin";  // the parameter image
inline constexpr const char* Bank2_File_Name = "bank2.bin";  // the frame image

// Neutral stand-in for the maker's web domain (its real name is not ours to
// use). Every address the program shows or opens is built from it.
inline constexpr const char* Maker_Domain = "www.zelkor.example";
inline constexpr const char* Maker_Home_Url = "http://www.zelkor.example/HOME/default.asp?frompg=KT40815";
inline constexpr const char* Main_Caption = "www.zelkor.example - Zelkor KT40815 - EtherNet/IP / J1939 ";

}  // namespace kt::product
