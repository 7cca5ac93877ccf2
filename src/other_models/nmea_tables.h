#pragma once
// NMEA 2000 frame tables of the converters with an NMEA 2000 side: built like
// the J1939 tables, without data page, with the Fast Packet protocol, 62
// frames and 512 data bytes per table (NMEA_Rec_Frames.xml, NMEA_Send_Frames.xml).
#include "common/grid.h"
#include "common/table_file.h"

namespace zentar {

inline constexpr int NMEA_Rows = 62;
inline constexpr int NMEA_NUM_BYTE_IN = 512;
inline constexpr int NMEA_NUM_BYTE_OUT = 512;

// Receive table columns.
inline constexpr int NRec_Col_PGN = 1, NRec_Col_SA = 2, NRec_Col_TP = 3, NRec_Col_FP = 4,
                     NRec_Col_Start = 5, NRec_Col_NByte = 6, NRec_Col_Delete = 7,
                     NRec_Col_Mnemonic = 8;
// Send table columns.
inline constexpr int NSend_Col_Priority = 1, NSend_Col_PGN = 2, NSend_Col_SA = 3, NSend_Col_FP = 4,
                     NSend_Col_NByte = 5, NSend_Col_On_Request = 6, NSend_Col_On_Data_Change = 7,
                     NSend_Col_On_Timer = 8, NSend_Col_SendTimer = 9, NSend_Col_Mnemonic = 10;

TGrid Make_Receive_NMEA_Grid();
TGrid Make_Transmit_NMEA_Grid();
// Both files have the root Receive_NMEA_2000; key PGN, not trimmed.
const TTable_File& Receive_NMEA_File();
const TTable_File& Transmit_NMEA_File();

TTable_Error Check_Receive_NMEA(const TGrid& grid);
TTable_Error Check_Transmit_NMEA(const TGrid& grid);

} // namespace zentar
