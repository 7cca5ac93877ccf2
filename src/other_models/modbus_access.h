#pragma once
// Modbus master access tables of the converters that poll Modbus slaves: the
// read rules and the write rules, for a serial master (ModbusM_SetAccess.xml)
// and a TCP master (ModbusTCPM_SetAccess.xml, two more columns after Enable:
// slave IP address and port).
#include "common/grid.h"
#include "common/table_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentar {

enum class TModbus_Master { Serial, TCP };

inline constexpr int Modbus_Rows = 512;       // rules per table
inline constexpr int Modbus_NByte_IN = 1500;  // internal read data, bytes
inline constexpr int Modbus_NByte_OUT = 1500; // internal write data, bytes

// Columns of the serial tables; the TCP tables have every column from Slave ID
// on two places further right.
inline constexpr int Modbus_Col_Enable = 1;
inline constexpr int Modbus_Col_IP = 2;   // TCP only
inline constexpr int Modbus_Col_Port = 3; // TCP only
int Modbus_Shift(TModbus_Master m);       // 0 serial, 2 TCP
// Serial read table.
inline constexpr int Modbus_R_Slave = 2, Modbus_R_Type = 3, Modbus_R_Address = 4,
                     Modbus_R_NPoint = 5, Modbus_R_Poll = 6, Modbus_R_MaxError = 7,
                     Modbus_R_Position = 8, Modbus_R_Bit = 9, Modbus_R_Swap = 10,
                     Modbus_R_SwapWord = 11, Modbus_R_Topic = 12, Modbus_R_Mnemonic = 13;
// Serial write table.
inline constexpr int Modbus_W_Slave = 2, Modbus_W_Type = 3, Modbus_W_Address = 4,
                     Modbus_W_NPoint = 5, Modbus_W_Poll = 6, Modbus_W_OnChange = 7,
                     Modbus_W_OnCMD = 8, Modbus_W_MaxError = 9, Modbus_W_Position = 10,
                     Modbus_W_Bit = 11, Modbus_W_Swap = 12, Modbus_W_SwapWord = 13,
                     Modbus_W_Mnemonic = 14;

// The grids: header row and 512 data rows, Enable "Y" in a cleared row, the
// Topic column hidden, Position lists "0" to NByte - 1.
TGrid Make_Modbus_Read_Grid(TModbus_Master m);
TGrid Make_Modbus_Write_Grid(TModbus_Master m);
// Refills a Position list with "0" to `nbyte` - 1.
void Fill_Modbus_Position_List(TGrid& grid, int col, int nbyte);

// Header and hint texts of a table, per grid column (headers from column 0,
// hints from column 1).
std::vector<int> Modbus_Header_Texts(TModbus_Master m, bool write);
std::vector<int> Modbus_Hint_Texts(TModbus_Master m, bool write);

// Root, sections Modbus_Read and Modbus_Write, attributes; Index_Topic is
// written empty (serial) or -1 (TCP).
const TTable_File& Modbus_File(TModbus_Master m);
const char* Modbus_File_Name(TModbus_Master m);

// A slave address of the TCP tables: four parts split at the points, the
// fourth everything after the third point, each an integer text 0 to 255.
bool Modbus_IP_Valid(std::string_view text);

// Both tables, read first: the first failing check of an enabled rule.
TTable_Error Check_Modbus_Tables(TModbus_Master m, const TGrid& read, const TGrid& write,
                                 int nbyte_in = Modbus_NByte_IN, int nbyte_out = Modbus_NByte_OUT);

} // namespace zentar
