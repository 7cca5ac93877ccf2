#pragma once
// The reader of DBC files, the CAN database format of CAN tools: what the J1939
// tables need from them. It takes the file's version, nodes, messages with
// their signals (multiplexed ones too, as plain signals of their message),
// each message's GenMsgCycleTime and whole name (SystemMessageLongSymbol);
// comments, attribute definitions, value tables and every other section are
// skipped.
//
// Any content is either read or refused with a reason naming the line; the
// file is read whole up to DBC_File_Limit, in time and memory proportional to
// its size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentar {

inline constexpr size_t DBC_File_Limit = size_t{16} << 20;
// Longest message the reader takes: a J1939 transport-protocol message.
inline constexpr int DBC_Max_Length = 1785;
// Bit 31 of a message identifier in a DBC file marks a 29-bit identifier.
inline constexpr uint32_t DBC_Extended_Flag = 0x80000000u;

struct TDbc_Signal {
  std::string name;
  int start_bit = 0;
  int length = 0;            // bits
  bool little_endian = true; // @1; @0 is big-endian
  bool is_signed = false;
  std::string multiplex; // "" plain, "M" the multiplexer, "m<n>" (or "m<n>M") a multiplexed one
};

struct TDbc_Message {
  uint32_t id = 0; // as written: DBC_Extended_Flag marks a 29-bit identifier
  // The message's whole name: its SystemMessageLongSymbol when the file gives
  // one (tools cut the BO_ name to 32 characters), else its BO_ name.
  std::string name;
  std::string symbol; // the BO_ name when `name` is the long one; else empty
  int length = 0;     // bytes
  std::string transmitter;
  std::vector<TDbc_Signal> signal_list;
  int64_t cycle_time = -1; // GenMsgCycleTime given for the message; -1 when not
  int line = 0;            // line of its BO_ statement
};

struct TDbc_File {
  std::string version;
  std::vector<std::string> nodes;
  std::vector<TDbc_Message> messages;
  int64_t default_cycle_time = -1; // default value of GenMsgCycleTime; -1 when none
};

// Reads DBC text. False with `error` ("line N: reason", or why the text is
// not a DBC file at all) and `dbc` empty.
bool Parse_DBC(std::string_view text, TDbc_File& dbc, std::string& error);

// Reads the file `path` (at most DBC_File_Limit bytes, regular files only).
// False with `error` ("<path>: reason").
bool Read_DBC_File(const std::string& path, TDbc_File& dbc, std::string& error);

// Whether a message's identifier is a 29-bit one: marked so, or too large for
// 11 bits.
bool DBC_Extended(uint32_t id);
// The CAN identifier without the marking bit.
inline uint32_t DBC_Can_Id(uint32_t id) { return id & 0x1FFFFFFFu; }

// The bytes a signal occupies: [first, last] in the message, little- or
// big-endian bit numbering as the file gives it.
void DBC_Signal_Bytes(const TDbc_Signal& s, int& first, int& last);

} // namespace zentar
