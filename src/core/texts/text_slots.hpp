#pragma once

// The text slots the program looks up, named in one place and grouped by the
// window or part that shows them. The numbers are the keys of the STRn lines
// of the .lng files and of the default catalogue: they never change; the
// names say what each text is for. A text two windows share keeps one name
// in the group of the window it belongs to first.
//
// Use: `namespace options_slot = text_slot::options;` ...
// `texts_.Text(options_slot::Title)`. Each file gives its alias a name of
// its own: batched builds compile several files as one.
namespace kt::text_slot {

// Texts more than one window shows.
namespace common {
inline constexpr int Leave_Unsaved = 474;  // "Do you want to exit without saving changes?"
}  // namespace common

namespace main_window {
inline constexpr int Begin = 0;
inline constexpr int Step_1 = 1;
inline constexpr int Step_2 = 2;
inline constexpr int Step_3 = 3;
inline constexpr int Step_4 = 4;
inline constexpr int Step_5 = 5;
inline constexpr int No_Configuration = 9;
inline constexpr int No_Configuration_Help = 10;
inline constexpr int Configuration_Opened = 11;
inline constexpr int Information_Hint = 12;
inline constexpr int Options_Hint = 13;
inline constexpr int Close_Hint = 14;
inline constexpr int New_Configuration = 15;
inline constexpr int Open_Configuration = 16;
inline constexpr int Update_Device = 17;
inline constexpr int Project_Not_Valid = 18;
inline constexpr int New_Version = 19;
inline constexpr int Set_Communication = 20;
inline constexpr int New_Configuration_Hint = 30;
inline constexpr int Open_Configuration_Hint = 31;
inline constexpr int Set_Communication_Hint = 32;
inline constexpr int Update_Device_Hint = 33;
inline constexpr int Receive_Frames = 44;
inline constexpr int Transmit_Frames = 45;
inline constexpr int Receive_Frames_Hint = 46;
inline constexpr int Transmit_Frames_Hint = 47;
inline constexpr int Data_Map = 48;
inline constexpr int Data_Map_Hint = 49;
inline constexpr int Compile_Refused = 2204;         // "Nothing was written: ..." above the reasons
inline constexpr int Settings_Kept_Aside = 2260;     // damaged settings file, %1 file %2 reason %3 copy
inline constexpr int Settings_Left_In_Place = 2261;  // damaged settings file, %1 file %2 reason %3 error
}  // namespace main_window

namespace new_project {
inline constexpr int Title = 100;
inline constexpr int Description = 101;
inline constexpr int Name_Label = 102;
inline constexpr int OK = 103;
inline constexpr int Cancel = 104;
inline constexpr int Name_Not_Valid = 105;
inline constexpr int Folder_Exists = 106;
inline constexpr int Name_Empty = 107;
inline constexpr int Name_Hint = 108;
inline constexpr int OK_Hint = 109;
inline constexpr int Cancel_Hint = 110;
inline constexpr int Control_Characters = 2205;
}  // namespace new_project

namespace open_configuration {
inline constexpr int Title = 200;
inline constexpr int Description = 201;
inline constexpr int List_Label = 202;
inline constexpr int OK = 203;
inline constexpr int Cancel = 204;
inline constexpr int List_Hint = 205;
inline constexpr int OK_Hint = 206;
inline constexpr int Cancel_Hint = 207;
}  // namespace open_configuration

namespace options {
inline constexpr int Title = 300;
inline constexpr int Description = 301;
inline constexpr int Language_Tab = 302;
inline constexpr int Connection_Tab = 303;
inline constexpr int Selected_Language = 304;
inline constexpr int Page = 305;     // "Page " before the page number
inline constexpr int Page_Of = 306;  // " / " between the page and the page count
inline constexpr int Previous = 307;
inline constexpr int Next = 308;
inline constexpr int Enable_Internet = 309;
inline constexpr int Check_Update_At_Start = 310;
inline constexpr int Check_Update = 311;
inline constexpr int OK = 312;
inline constexpr int Cancel = 313;
inline constexpr int New_Version = 314;
inline constexpr int No_Update = 315;
// "Do you want to change the Language from " old " to " new "?"
inline constexpr int Change_Question_From = 316;
inline constexpr int Change_Question_To = 317;
inline constexpr int Change_Question_End = 318;
inline constexpr int Settings_Tab = 321;
inline constexpr int Enter_Jumps = 322;
inline constexpr int Double_Click_Auto_Size = 323;
}  // namespace options

namespace communication {
inline constexpr int Title = 400;
inline constexpr int Description = 401;
inline constexpr int OK = 402;
inline constexpr int Cancel = 403;
inline constexpr int EtherNetIP_Group = 404;
inline constexpr int IP_Address = 405;
inline constexpr int Subnet_Mask = 406;
inline constexpr int Gateway = 407;
inline constexpr int Port = 408;
inline constexpr int Bytes_In = 409;
inline constexpr int Bytes_Out = 410;
inline constexpr int Collapse_Hint = 443;
inline constexpr int Expand_Hint = 444;
inline constexpr int J1939_Group = 525;
inline constexpr int Baud_Rate = 526;
inline constexpr int Time_Out = 527;
inline constexpr int Peer_To_Peer = 528;
inline constexpr int Device_Id = 529;
}  // namespace communication

// The checks of the communication parameters (ParGen.xml).
namespace parameter_rules {
inline constexpr int IP_Octet_1 = 445;  // 445 to 448: the four octets of the IP address
inline constexpr int IP_Octet_2 = 446;
inline constexpr int IP_Octet_3 = 447;
inline constexpr int IP_Octet_4 = 448;
inline constexpr int Subnet_Octet_1 = 449;  // 449 to 452: the subnet mask
inline constexpr int Subnet_Octet_2 = 450;
inline constexpr int Subnet_Octet_3 = 451;
inline constexpr int Subnet_Octet_4 = 452;
inline constexpr int Gateway_Octet_1 = 453;  // 453 to 456: the gateway
inline constexpr int Gateway_Octet_2 = 454;
inline constexpr int Gateway_Octet_3 = 455;
inline constexpr int Gateway_Octet_4 = 456;
inline constexpr int Port_Fixed = 457;
inline constexpr int Bytes_In_Range = 458;   // followed by the largest number
inline constexpr int Bytes_Out_Range = 459;  // followed by the largest number
inline constexpr int Time_Out_Range = 530;
inline constexpr int Device_Id_Range = 531;
}  // namespace parameter_rules

// The Receive and the Transmit frame windows: the same parts, each with
// its own slot.
namespace receive_frames {
inline constexpr int Title = 1500;
inline constexpr int Description = 1501;
inline constexpr int OK = 1502;
inline constexpr int Cancel = 1503;
inline constexpr int Delete_Row = 1504;
inline constexpr int Insert_Row = 1505;
inline constexpr int Data_Page = 1507;
inline constexpr int Pgn = 1508;
inline constexpr int Source_Address = 1509;
inline constexpr int Transport_Protocol = 1510;
inline constexpr int Cancel_Data = 1513;
inline constexpr int Mnemonic = 1514;
inline constexpr int Delete_Question = 1522;
inline constexpr int Copy_Row = 1527;
inline constexpr int Paste_Row = 1528;
inline constexpr int OK_Hint = 1529;
inline constexpr int Cancel_Hint = 1530;
inline constexpr int Delete_Row_Hint = 1531;
inline constexpr int Insert_Row_Hint = 1532;
inline constexpr int Copy_Row_Hint = 1533;
inline constexpr int Paste_Row_Hint = 1534;
inline constexpr int Data_Page_Hint = 1535;
inline constexpr int Pgn_Hint = 1536;
inline constexpr int Source_Address_Hint = 1537;
inline constexpr int Transport_Protocol_Hint = 1538;
inline constexpr int Start_Byte_Hint = 1539;
inline constexpr int Byte_Count_Hint = 1540;
inline constexpr int Cancel_Data_Hint = 1541;
inline constexpr int Mnemonic_Hint = 1542;
inline constexpr int Unsaved_Rows = 1543;
inline constexpr int Bytes_Used = 1544;
inline constexpr int Table_Full = 1559;
inline constexpr int Offset_Header = 1560;
inline constexpr int Offset_Hint = 1561;
inline constexpr int Offset_Misfit = 1562;
inline constexpr int Map_Button = 1563;
inline constexpr int Map_Button_Hint = 1564;
inline constexpr int Pgn_Short = 1565;
inline constexpr int Source_Address_Short = 1566;
}  // namespace receive_frames

namespace transmit_frames {
inline constexpr int Title = 1600;
inline constexpr int Description = 1601;
inline constexpr int OK = 1602;
inline constexpr int Cancel = 1603;
inline constexpr int Delete_Row = 1604;
inline constexpr int Insert_Row = 1605;
inline constexpr int Priority = 1607;
inline constexpr int Data_Page = 1608;
inline constexpr int Pgn = 1609;
inline constexpr int Source_Address = 1610;
inline constexpr int On_Data_Change = 1611;
inline constexpr int On_Request = 1613;
inline constexpr int Mnemonic = 1615;
inline constexpr int Delete_Question = 1624;
inline constexpr int On_Timer = 1625;
inline constexpr int Copy_Row = 1626;
inline constexpr int Paste_Row = 1627;
inline constexpr int OK_Hint = 1628;
inline constexpr int Cancel_Hint = 1629;
inline constexpr int Delete_Row_Hint = 1630;
inline constexpr int Insert_Row_Hint = 1631;
inline constexpr int Copy_Row_Hint = 1632;
inline constexpr int Paste_Row_Hint = 1633;
inline constexpr int Priority_Hint = 1634;
inline constexpr int Data_Page_Hint = 1635;
inline constexpr int Pgn_Hint = 1636;
inline constexpr int Source_Address_Hint = 1637;
inline constexpr int Byte_Count_Hint = 1638;
inline constexpr int On_Request_Hint = 1639;
inline constexpr int On_Data_Change_Hint = 1640;
inline constexpr int On_Timer_Hint = 1641;
inline constexpr int Send_Timer_Hint = 1642;
inline constexpr int Mnemonic_Hint = 1643;
inline constexpr int Unsaved_Rows = 1644;
inline constexpr int Bytes_Used = 1645;
inline constexpr int Table_Full = 1659;
inline constexpr int Offset_Header = 1660;
inline constexpr int Offset_Hint = 1661;
inline constexpr int Offset_Misfit = 1662;
inline constexpr int Map_Button = 1663;
inline constexpr int Map_Button_Hint = 1664;
inline constexpr int Pgn_Short = 1665;
inline constexpr int Source_Address_Short = 1666;
}  // namespace transmit_frames

// The parts both frame windows show with one slot.
namespace frame_tables {
inline constexpr int Pgn_Out_Of_Range = 2220;     // "out of range (%1 to %2)"
inline constexpr int Rows_Counted = 2242;         // after "Bytes used": "(rows 1 to %1)"
inline constexpr int Rows_Counted_To_End = 2243;  // ... "; row %2 has no PGN and ends the table)"
inline constexpr int First_Row_Ends = 2244;       // "(row 1 has no PGN and ends the table)"
}  // namespace frame_tables

// The table-editing texts of the frame windows (undo, redo, paste).
namespace table_edit {
inline constexpr int Undo_Hint = 1870;
inline constexpr int Redo_Hint = 1871;
inline constexpr int Edit_Cell = 1872;
inline constexpr int Delete_Row = 1873;
inline constexpr int Insert_Row = 1874;
inline constexpr int Paste_Row = 1875;
inline constexpr int Paste_Cells = 1876;
inline constexpr int Empty_Cells = 1877;
inline constexpr int Pasted = 1878;
inline constexpr int Cut = 1879;
inline constexpr int Refused = 1880;
}  // namespace table_edit

// The export and import of the frame windows.
namespace exchange {
inline constexpr int Export = 2105;
inline constexpr int Export_Hint = 2106;
inline constexpr int Import = 2107;
inline constexpr int Import_Hint = 2108;
inline constexpr int Export_Caption = 2109;
inline constexpr int Import_Caption = 2110;
inline constexpr int Csv_Filter = 2111;
inline constexpr int Export_Failed = 2112;
inline constexpr int Import_Failed = 2113;
inline constexpr int Import_Refused = 2114;
inline constexpr int More_Problems = 2115;
inline constexpr int Replace_Question = 2116;
inline constexpr int Import_Step = 2117;
inline constexpr int Dbc_Step = 2118;
inline constexpr int Exported = 2119;
inline constexpr int Imported = 2120;
inline constexpr int Import_Empties = 2283;  // a CSV file without rows; %1 the file
}  // namespace exchange

// The Signals dialog, and the signals the frame windows name in their status
// line and in the offset column's tool tips.
namespace signals_dialog {
inline constexpr int Status_Many = 2342;       // "%1 signals: %2"
inline constexpr int Status_One = 2343;        // "1 signal: %1"
inline constexpr int Tip_Placed = 2344;        // name, array bytes, bits, factor, offset, unit
inline constexpr int Tip_Partly = 2345;        // name, reason
inline constexpr int Tip_Not_Captured = 2346;  // name, reason
inline constexpr int Cut_Outside_Window = 2347;
inline constexpr int Cut_Past_Array_End = 2348;
inline constexpr int Cut_Longer_Than_Frame = 2349;
inline constexpr int Button = 2350;  // "Signals…"
inline constexpr int Button_Hint = 2351;
inline constexpr int Title = 2352;
inline constexpr int Description = 2353;
inline constexpr int Column_File = 2354;
inline constexpr int Column_Messages = 2355;
inline constexpr int Column_Signals = 2352;  // "Signals", the title's word
inline constexpr int Column_State = 2356;
inline constexpr int Add = 2357;
inline constexpr int Remove = 2358;
inline constexpr int Close = 2359;
inline constexpr int State_Read = 2360;
inline constexpr int State_Unreadable = 2361;  // "cannot be read: %1"
inline constexpr int Add_Caption = 2362;
inline constexpr int File_Filter = 2363;
inline constexpr int Replace_Question = 2364;  // "signals/%1 already holds other content. Replace it?"
inline constexpr int Copy_Failed = 2365;
inline constexpr int Remove_Question = 2366;
inline constexpr int Remove_Failed = 2367;
}  // namespace signals_dialog

// The Import DBC dialog, and the frame windows' button that opens it.
namespace dbc_import {
inline constexpr int Caption = 2000;
inline constexpr int Description = 2001;
inline constexpr int Filter_Label = 2002;
inline constexpr int Filter_Hint = 2003;
// Column headers, in the order of Dbc_Import_Dialog::Column.
inline constexpr int Header_PGN = 2004;  // ... up to Header_PGN + 8 (Note)
inline constexpr int Any_Address = 2013;
inline constexpr int Import_Button = 2014;
inline constexpr int Cancel_Button = 2015;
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
}  // namespace dbc_import

// The Survey trace window, and the receive window's button that opens it
// and adds the rows chosen there. Its trace filter is the replay's.
namespace survey_window {
inline constexpr int Button = 2300;
inline constexpr int Button_Hint = 2301;
inline constexpr int Title = 2302;
inline constexpr int Filter = 2303;
inline constexpr int Filter_Hint = 2304;
inline constexpr int Add = 2305;
inline constexpr int Add_Hint = 2306;
inline constexpr int Close = 2307;
inline constexpr int First_Header = 2308;  // 13 headers, in column order
inline constexpr int Reading = 2321;
inline constexpr int Summary = 2322;
inline constexpr int Taken = 2323;
inline constexpr int Unreadable = 2324;
inline constexpr int Table_Full = 2325;
inline constexpr int Input_Full = 2326;
inline constexpr int Undo_Step = 2327;
inline constexpr int Added = 2328;
inline constexpr int Choose = 2329;
inline constexpr int Help = 2330;
}  // namespace survey_window

// What a window says when a save is refused because another writer is at
// work.
namespace write_refusal {
inline constexpr int Folder_Busy = 2280;         // another program holds the folder's writer lock; %1 the folder
inline constexpr int Changed_Since_Read = 2281;  // the document changed after the window read it; %1 the file
inline constexpr int Settings_Changed = 2282;    // another running copy wrote the settings file; %1 the file
}  // namespace write_refusal

namespace update_wizard {
inline constexpr int Title = 1700;
inline constexpr int Insert_Address = 1701;  // followed by the hardware code
inline constexpr int Check_Connection = 1702;
inline constexpr int Ping = 1703;
inline constexpr int Cancel = 1704;
inline constexpr int Next = 1705;
inline constexpr int Options = 1706;
inline constexpr int Firmware = 1707;
inline constexpr int Read_Firmware = 1708;
inline constexpr int Configuration = 1709;
inline constexpr int Read_Configuration = 1710;
inline constexpr int Run_Update = 1711;
inline constexpr int Device_Found = 1712;
inline constexpr int Device_Not_Found = 1713;
inline constexpr int Check_Address = 1714;
inline constexpr int Not_In_Network = 1715;
inline constexpr int Updating = 2245;          // while the updater runs
inline constexpr int Updated = 2246;           // it ended with exit code 0
inline constexpr int Exit_Code = 2247;         // "... ended with exit code %1."
inline constexpr int Last_Output = 2248;       // before its last output lines
inline constexpr int Crashed = 2249;           // it ended abnormally
inline constexpr int Still_Running = 2250;     // %1 seconds waited
inline constexpr int Ping_First = 2251;        // Next before any Ping
inline constexpr int Firmware_Missing = 2252;  // %1 the missing firmware file
}  // namespace update_wizard

// The Data Map window and its picture.
namespace data_map {
inline constexpr int Title = 1900;
inline constexpr int Receive_Array = 1901;
inline constexpr int Transmit_Array = 1902;
inline constexpr int Bytes_Used = 1903;
inline constexpr int Unused = 1904;
inline constexpr int Past_Array_End = 1905;
inline constexpr int Close = 1906;
inline constexpr int Hints = 1907;
inline constexpr int No_Hints = 1908;
inline constexpr int Row = 1909;
inline constexpr int Name = 1910;
inline constexpr int Array_Bytes = 1911;
inline constexpr int Sending = 1912;
inline constexpr int Does_Not_Fit = 1913;
inline constexpr int Unknown_Group = 1914;
inline constexpr int Help = 1915;
inline constexpr int Time_Out = 1917;
inline constexpr int Yes = 1918;
inline constexpr int No = 1919;
inline constexpr int Report = 2100;
inline constexpr int Report_Hint = 2101;
inline constexpr int Report_Caption = 2102;
inline constexpr int Report_Bad_Name = 2103;
inline constexpr int Report_Failed = 2104;  // %1 the reason
inline constexpr int Live = 2390;
inline constexpr int Live_Hint = 2391;
inline constexpr int Plc_Export = 2430;
inline constexpr int Plc_Export_Hint = 2431;
inline constexpr int Plc_Export_Caption = 2432;
inline constexpr int Plc_Export_Bad_Name = 2433;
inline constexpr int Plc_Export_Failed = 2434;
}  // namespace data_map

// The replay of a trace in the Data Map window.
namespace replay {
inline constexpr int Button = 2050;
inline constexpr int Button_Hint = 2051;
inline constexpr int Play = 2052;
inline constexpr int Pause = 2053;
inline constexpr int Speed = 2054;
inline constexpr int Choose_Caption = 2055;
inline constexpr int Trace_Filter = 2056;
inline constexpr int All_Files = 2057;
inline constexpr int Loading = 2058;
inline constexpr int Checks_Fail = 2059;
inline constexpr int Not_Compiled = 2060;
inline constexpr int Unreadable = 2061;
inline constexpr int Frames = 2062;
inline constexpr int Duration = 2063;
inline constexpr int Skipped = 2064;
inline constexpr int Time_Hint = 2065;
inline constexpr int Just_Changed = 2066;
inline constexpr int Cleared = 2067;
inline constexpr int Idle = 2068;
inline constexpr int Speed_Hint = 2069;
}  // namespace replay

// The column titles of the frame windows that no other part of a window
// names (the other titles are the window's own, above): the row number
// column and the byte columns. The CSV exchange reads and writes them too.
namespace frame_columns {
inline constexpr int Receive_Row_Number = 1506;
inline constexpr int Receive_Start_Byte = 1511;
inline constexpr int Receive_Byte_Count = 1512;
inline constexpr int Transmit_Row_Number = 1606;
inline constexpr int Transmit_Byte_Count = 1612;
inline constexpr int Transmit_Send_Timer = 1614;
}  // namespace frame_columns

// The checks of the receive rows (Receive_Frame.xml): the first failed check of
// a row is "Row_Prefix" + row number + the check's text.
namespace receive_rows {
inline constexpr int Row_Prefix = 1515;
inline constexpr int Data_Page_Empty = 1516;
inline constexpr int Pgn_Range = 1517;
inline constexpr int Sa_Range = 1518;
inline constexpr int Tp_Start_Range = 1519;
inline constexpr int Tp_Span_Range = 1520;
inline constexpr int Byte_Limit = 1521;  // followed by the largest number
inline constexpr int Start_Count_Pair = 1523;
inline constexpr int Frame_Start_Range = 1524;
inline constexpr int Frame_Count_Range = 1525;
inline constexpr int Frame_Span = 1526;
}  // namespace receive_rows

// The checks of the transmit rows (Send_Frame.xml), as above.
namespace transmit_rows {
inline constexpr int Row_Prefix = 1616;
inline constexpr int Priority_Range = 1617;
inline constexpr int Data_Page_Empty = 1618;
inline constexpr int Pgn_Range = 1619;
inline constexpr int Sa_Range = 1620;
inline constexpr int Count_Range = 1621;
inline constexpr int Byte_Limit = 1622;  // followed by the largest number
inline constexpr int Timer_Range = 1623;
inline constexpr int Pgn_Empty = 1650;
inline constexpr int Data_Page_Not_Number = 1651;
}  // namespace transmit_rows

// Copying and pasting a whole row of a frame window.
namespace row_operations {
inline constexpr int Row_Used = 1800;    // the target row is in use: overwrite?
inline constexpr int Copy_Width = 1801;  // the copy came from a table of another width
inline constexpr int Copy_First = 1802;  // nothing copied yet
}  // namespace row_operations

// The J1939 hints of the frame tables, one per hint kind.
namespace hints {
inline constexpr int Pdu1_Low_Byte = 1930;
inline constexpr int Frame_Over_8_Bytes = 1931;
inline constexpr int Tp_Within_8_Bytes = 1932;
inline constexpr int Null_Or_Global_Sa = 1933;
inline constexpr int Network_Pgn_As_Data = 1934;
inline constexpr int Duplicate_Capture = 1935;  // followed by the other row's number
inline constexpr int Cancel_Without_Time_Out = 1936;
inline constexpr int Receive_From_Null_Or_Global_Sa = 2201;
inline constexpr int Receive_On_Request_Group = 2202;
}  // namespace hints

// The problems of a frame table's CSV import: where, then what.
namespace frame_import {
inline constexpr int Row = 2221;       // "row %1"
inline constexpr int Row_Line = 2222;  // "row %1 (line %2)"
inline constexpr int Line = 2223;      // "line %1"
inline constexpr int File = 2224;      // "file"
inline constexpr int Column = 2225;    // "column \"%1\""
inline constexpr int Not_Text = 2226;
inline constexpr int Unclosed_Quote = 2227;
inline constexpr int Too_Many_Fields = 2228;  // %1 cells
inline constexpr int Too_Many_Rows = 2229;    // %1 rows
inline constexpr int Unknown_Title_Receive = 2230;
inline constexpr int Unknown_Title_Transmit = 2231;
inline constexpr int Ambiguous_Title = 2232;
inline constexpr int Repeated_Title = 2233;
inline constexpr int Untitled_Cell = 2234;
inline constexpr int Extra_Cell = 2235;
inline constexpr int Empty_Row = 2236;
inline constexpr int Rows_After_End = 2237;
inline constexpr int Bad_Character = 2238;
}  // namespace frame_import

// The hints of the signal files (signals/*.dbc) beside a configuration.
namespace signal_files {
inline constexpr int Unreadable = 2340;         // %1 file, %2 the reader's message
inline constexpr int Pgn_Defined_Twice = 2341;  // %1 PGN, %2 the file used, %3 the other
}  // namespace signal_files

// The live bus panel of the Data Map window (its button is data_map::Live).
namespace live {
inline constexpr int Plugin_Hint = 2392;
inline constexpr int Interface_Hint = 2393;
inline constexpr int Connect = 2394;
inline constexpr int Disconnect = 2395;
inline constexpr int Record = 2396;
inline constexpr int Record_Hint = 2397;
inline constexpr int Record_Caption = 2398;
inline constexpr int Record_Filter = 2399;
inline constexpr int Back_Hint = 2400;
inline constexpr int Idle = 2401;
inline constexpr int Connecting = 2402;    // %1 the bus
inline constexpr int Listening = 2403;     // %1 the bus
inline constexpr int Recording = 2404;     // %1 the bus, %2 the file
inline constexpr int Lost = 2405;          // %1 the bus, %2 the reason
inline constexpr int Cannot_Open = 2406;   // %1 the bus, %2 the reason
inline constexpr int No_Buses = 2407;      // %1 the reason
inline constexpr int Check_Failed = 2408;  // %1 the first problem
inline constexpr int Not_Compiled = 2409;  // %1 the reason
inline constexpr int Counts = 2410;
inline constexpr int Counts_Hint = 2411;
inline constexpr int Recording_Stopped = 2412;  // %1 the reason
inline constexpr int Disconnected = 2413;       // %1 the bus
inline constexpr int Choose = 2414;
}  // namespace live

// The DBC signals on the data map: the hover text of a signal and the
// titles of the signal value list.
namespace map_signals {
inline constexpr int Signal = 2368;
inline constexpr int Spn = 2369;
inline constexpr int Array_Bit = 2370;
inline constexpr int Length = 2371;
inline constexpr int Bits = 2372;
inline constexpr int Order = 2373;
inline constexpr int Intel = 2374;
inline constexpr int Motorola = 2375;
inline constexpr int Factor = 2376;
inline constexpr int Offset = 2377;
inline constexpr int Unit = 2378;
inline constexpr int Range = 2379;
inline constexpr int Value = 2380;
inline constexpr int Not_Available = 2381;
inline constexpr int Error = 2382;
inline constexpr int Not_Received = 2383;
inline constexpr int Reserved = 2384;
inline constexpr int Signed = 2385;
inline constexpr int Unsigned = 2386;
}  // namespace map_signals

}  // namespace kt::text_slot
