#pragma once

// Slots of the text table used by the DBC import (block 2000-2049).
namespace kt::dbc_texts {

inline constexpr int Caption = 2000;
inline constexpr int Description = 2001;
inline constexpr int Filter_Label = 2002;
inline constexpr int Filter_Hint = 2003;
// Column headers, in the order of Dbc_Import_Dialog::Column.
inline constexpr int Header_PGN = 2004;  // ... up to Header_PGN + 8 (Note)
inline constexpr int Any_Address = 2013;
inline constexpr int Import_Button = 2014;
inline constexpr int Cancel_Button = 2015;
// The frame windows' button that opens the import, and its hint.
inline constexpr int Frame_Window_Button = 2016;
inline constexpr int Frame_Window_Button_Hint = 2017;
inline constexpr int File_Caption = 2018;
inline constexpr int File_Filter_Dbc = 2019;
inline constexpr int File_Filter_All = 2020;
inline constexpr int Read_Error = 2021;
inline constexpr int Refused_Not_J1939 = 2022;
inline constexpr int Refused_No_Data = 2023;
inline constexpr int Refused_Too_Long = 2024;
inline constexpr int Nothing_Ticked = 2025;
inline constexpr int List_Status = 2026;  // %1 messages, %2 ticked
inline constexpr int Import_Hint = 2027;
inline constexpr int Cancel_Hint = 2028;
inline constexpr int Any_Address_Hint = 2029;
inline constexpr int Rows_Added = 2030;      // %1 rows, %2 first row number
inline constexpr int Rows_Left_Out = 2031;   // %1
inline constexpr int Not_Importable = 2032;  // %1
inline constexpr int Signals_Hint = 2033;
inline constexpr int No_Row_Added = 2034;
// An "any" message whose row needs a real source address (peer-to-peer off).
inline constexpr int Choose_Address = 2239;       // the box before a choice
inline constexpr int Choose_Address_Hint = 2240;  // its tool tip
inline constexpr int Addresses_Missing = 2241;    // %1 messages

}  // namespace kt::dbc_texts
