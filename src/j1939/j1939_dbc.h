#pragma once
// The J1939 tables as a DBC file, and DBC messages as rows of the tables.
//
// Export: one message per row up to the table's end, with the identifier the
// device image gives the row (receive rows with the default priority 6 on
// top), the frame's length, its kept or carried bytes as unsigned
// little-endian raw signals of at most 8 bytes each, and the J1939 attributes
// (ProtocolType, VFrameFormat, GenMsgCycleTime, the converter's node address).
//
// Import: rows built from messages with 29-bit identifiers, appended after the
// table's last row; the caller then runs the table's own validation.
#include "common/grid.h"
#include "j1939/dbc_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentar {

// The converter as a node of the bus.
inline constexpr const char* J1939_DBC_Node = "CF44K10";
// Priority of the receive rows' messages: the J1939 default (reception does
// not match on priority).
inline constexpr uint32_t J1939_Default_Priority = 6;

// What the parameter file says about the converter on the J1939 side, read as
// the device image reads it.
struct TJ1939_Node {
  bool peer_to_peer = false;
  uint32_t address = 0; // its source address (J1939 device ID)
  // Whether the device ID passes the parameter window's check (0 to 255);
  // an export refuses a node that fails it with that check's text.
  bool address_valid = true;
};

// The text number of the parameter window's refusal of the device ID.
inline constexpr int J1939_Device_ID_Refusal = 857;

// Reads ParGen.xml (a missing file gives the defaults). False with `error`
// for a file that cannot be read.
bool Read_J1939_Node(const std::string& par_gen_path, TJ1939_Node& node, std::string& error);

// The DBC text of the tables; either may be null (a window exports its own
// table only). The tables are expected to have passed their validation.
std::string J1939_DBC_Text(const TGrid* receive, const TGrid* send, const TJ1939_Node& node);

enum class TJ1939_Table { Receive, Send };

// The messages the tables can take: 29-bit identifiers without the extended
// data page bit; the pseudo message of independent signals is left out.
std::vector<const TDbc_Message*> J1939_Messages(const TDbc_File& dbc);

// Parameter group number of a message as J1939 counts it: data page, PDU
// format, and the PDU specific byte for PDU2 formats (0 for PDU1).
uint32_t J1939_PGN(uint32_t can_id);

// Where an import goes: the row after the last one holding an entry (a PGN
// or any other cell the user fills). 0 when the table ends, at an empty PGN
// cell, above a row holding an entry: rows appended below would not belong to
// the table; `end` is then the row that ends it.
int J1939_Import_Row(const TGrid& grid, TJ1939_Table table, int& end);

// Rows from J1939_Import_Row to the grid's end; 0 when it gives 0.
int J1939_Free_Rows(const TGrid& grid, TJ1939_Table table);

// Appends one row per message after the table's last row. Receive rows take
// DP, PGN (destination byte 0 for PDU1 formats) and SA from the identifier,
// Transport Protocol when the length exceeds 8, Start Byte and N Byte from
// the signals' byte span (both empty for the whole 8-byte frame), the name as
// Mnemonic. Send rows take Priority, DP, PGN, SA, N Bytes the length, On Timer
// and Send Timer from GenMsgCycleTime when given. False, with nothing
// changed, when the rows do not fit (see J1939_Free_Rows).
bool Append_DBC_Rows(TGrid& grid, TJ1939_Table table, const std::vector<const TDbc_Message*>& msgs,
                     const TDbc_File& dbc);

} // namespace zentar
