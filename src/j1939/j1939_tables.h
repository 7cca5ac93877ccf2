#pragma once
// The J1939 frame tables: the frames the converter receives
// (J1939_Rec_Frames.xml) and sends (J1939_Send_Frames.xml), their grids, how
// their files load, and their checks. The windows and zentar-cli check use
// these same routines.
#include "common/grid.h"
#include "common/table_file.h"

#include <string>

namespace zentar {

inline constexpr int J1939_Rows = 512;      // frames per table
inline constexpr int NUM_BYTE_IN = 1440;    // data bytes of all received frames
inline constexpr int NUM_BYTE_OUT = 512;    // data bytes of all sent frames
inline constexpr int J1939_TP_Bytes = 1785; // largest transport-protocol message

// Receive table columns.
inline constexpr int Rec_Col_DP = 1;
inline constexpr int Rec_Col_PGN = 2; // key column
inline constexpr int Rec_Col_SA = 3;
inline constexpr int Rec_Col_TP = 4;
inline constexpr int Rec_Col_Start = 5;
inline constexpr int Rec_Col_NByte = 6;
inline constexpr int Rec_Col_Delete = 7;
inline constexpr int Rec_Col_OnRequest = 8;
inline constexpr int Rec_Col_Time = 9;
inline constexpr int Rec_Col_Mnemonic = 10;

// Send table columns.
inline constexpr int Send_Col_Priority = 1;
inline constexpr int Send_Col_DP = 2;
inline constexpr int Send_Col_PGN = 3; // key column
inline constexpr int Send_Col_SA = 4;
inline constexpr int Send_Col_NByte = 5;
inline constexpr int Send_Col_On_Request = 6;
inline constexpr int Send_Col_On_Data_Change = 7;
inline constexpr int Send_Col_On_Timer = 8;
inline constexpr int Send_Col_SendTimer = 9;
inline constexpr int Send_Col_Mnemonic = 10;

// Texts of the receive checks.
inline constexpr int Txt_Rec_Row_Error = 3535;
inline constexpr int Txt_Rec_DP = 3536;
inline constexpr int Txt_Rec_PGN = 3537;
inline constexpr int Txt_Rec_SA = 3538;
inline constexpr int Txt_Rec_TP_Start = 3539;
inline constexpr int Txt_Rec_TP_Sum = 3540;
inline constexpr int Txt_Rec_Both_Compiled = 3541;
inline constexpr int Txt_Rec_Start = 3542;
inline constexpr int Txt_Rec_NByte = 3543;
inline constexpr int Txt_Rec_Sum = 3544;
inline constexpr int Txt_Rec_Total = 3545;
inline constexpr int Txt_Rec_Time = 3546;

// Texts of the send checks.
inline constexpr int Txt_Send_Row_Error = 3635;
inline constexpr int Txt_Send_Priority = 3636;
inline constexpr int Txt_Send_DP = 3637;
inline constexpr int Txt_Send_PGN = 3638;
inline constexpr int Txt_Send_SA = 3639;
inline constexpr int Txt_Send_NByte = 3640;
inline constexpr int Txt_Send_Total = 3641;
inline constexpr int Txt_Send_Timer = 3642;

// Grids: header row, 512 data rows, row number and ten data columns.
TGrid Make_Receive_J1939_Grid();
TGrid Make_Transmit_J1939_Grid();

// Root, attributes, key column and load defaults of each file.
const TTable_File& Receive_J1939_File();
const TTable_File& Transmit_J1939_File();

// Clear the grid and fill it from the file as the windows show it. The send
// table's N Bytes is "8" when its attribute is absent or empty; an older row
// carrying `T_Type` ("ON DATA CHANGE" or "ON TIMER", any letter case) ticks
// that one trigger and its other trigger attributes are not read.
TTable_Load_Result Load_Receive_J1939(const std::string& path, TGrid& grid);
TTable_Load_Result Load_Transmit_J1939(const std::string& path, TGrid& grid);

bool Save_Receive_J1939(const std::string& path, const TGrid& grid, std::string& error);
bool Save_Transmit_J1939(const std::string& path, const TGrid& grid, std::string& error);

// The row checks in their fixed order, then the byte total; rows up to the
// first empty PGN cell. The first failing check, or nothing.
TTable_Error Check_Receive_J1939(const TGrid& grid);
TTable_Error Check_Transmit_J1939(const TGrid& grid);

// The bytes an 8-byte frame row keeps, for the tables whose rows are single
// CAN frames when no multi-frame protocol is ticked: both cells empty after
// trimming keep the whole frame (8); exactly one empty fails with
// `both_text`; else Start Byte 0 to 7 (`start_text`), N Byte 1 to 8
// (`nbyte_text`) and their sum at most 8 (`sum_text`). On success `bytes`
// holds the count and the result is 0; else the failing text.
int Check_Frame_Bytes(const std::string& start, const std::string& nbyte, int both_text,
                      int start_text, int nbyte_text, int sum_text, int& bytes);

// A data page cell: an integer text of value 0 or 1.
bool Valid_Data_Page(const std::string& text);

} // namespace zentar
