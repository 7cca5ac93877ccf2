/*
 * Turns the J1939 receive and send tables into DBC text, and takes messages from a parsed DBC file
 * back into a table. J1939_DBC_Text reads each grid up to its first row with an empty PGN, and
 * names every message through one TNames so that names stay unique across both tables. It then
 * writes the header, all BO_ blocks, all comments and last the attributes through TOut, in that
 * order. In the other direction, J1939_Messages filters the file's messages, J1939_Import_Row
 * finds the first free row after the table's data, and Append_DBC_Rows fills one row per message.
 * Read_J1939_Node takes the node's address and peer-to-peer flag from the parameter file.
 */
#include "j1939/j1939_dbc.h"

#include "common/text_rules.h"
#include "j1939/j1939_identifier.h"
#include "j1939/j1939_tables.h"
#include "params/par_gen.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace zentar {

namespace {

// Longest message name written: what every CAN tool takes.
constexpr size_t Max_Name = 32;
// A message name that TNames reserves and that J1939_Messages skips on import.
constexpr const char* Independent_Signals = "VECTOR__INDEPENDENT_SIG_MSG";

// Words of the format that a message is never named, whatever the tool that
// reads the file.
constexpr const char* Format_Words[] = {
    "VERSION",    "NS_",        "BS_",         "BU_",          "BO_",         "SG_",
    "CM_",        "BA_DEF_",    "BA_DEF_DEF_", "BA_",          "VAL_",        "EV_",
    "VAL_TABLE_", "SIG_GROUP_", "BO_TX_BU_",   "SIG_VALTYPE_", "Vector__XXX", Independent_Signals};

std::string Lower(std::string s) {
  // Each byte goes through unsigned char, so bytes above 0x7F never reach tolower as negative
  // values.
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Message names, valid and unique in the file (letter case aside).
class TNames {
public:
  // The format words are stored lowercased, so a mnemonic "Version" collides with "VERSION" and
  // comes out as "Version_2".
  TNames() {
    for (const char* w : Format_Words)
      used_.insert(Lower(w));
  }

  // The mnemonic made an identifier; `fallback` makes the name when nothing
  // of the mnemonic is left.
  template <typename TFallback>
  std::string Take(const std::string& mnemonic, TFallback&& fallback) {
    std::string base = Identifier(mnemonic);
    if (base.empty()) base = fallback();
    // The cut applies to fallback names as well, so a name from either source holds at most
    // Max_Name characters before any suffix is added.
    if (base.size() > Max_Name) base.resize(Max_Name);
    std::string name = base;
    // Example: three rows named "Engine Speed" get "Engine_Speed", "Engine_Speed_2" and
    // "Engine_Speed_3". The loop stops at the first number whose name, lowercased, is not yet
    // taken.
    for (int n = 2; !used_.insert(Lower(name)).second; ++n) {
      std::string suffix(1, '_');
      suffix += std::to_string(n);
      // The base is cut to make room for the suffix: a 32-character base with "_2" keeps its first
      // 30 characters.
      name = base.substr(0, std::min(base.size(), Max_Name - suffix.size())) + suffix;
    }
    return name;
  }

private:
  // Letters, digits and underscores; every other character becomes an
  // underscore, runs of them one, none at the ends; a leading digit gets one
  // before it.
  static std::string Identifier(const std::string& text) {
    // Example: "  2nd-gear ratio!" becomes "2nd_gear_ratio" (leading blanks dropped, the trailing
    // underscore removed), and then "_2nd_gear_ratio" because it starts with a digit.
    std::string out;
    out.reserve(text.size() + 1);
    for (const char c : text) {
      // The 0x80 test keeps out non-ASCII bytes, whatever isalnum says about them in the current
      // locale.
      const bool word = std::isalnum(static_cast<unsigned char>(c)) != 0 && (c & 0x80) == 0;
      if (word) {
        out.push_back(c);
      } else if (!out.empty() && out.back() != '_') {
        out.push_back('_');
      }
    }
    while (!out.empty() && out.back() == '_')
      out.pop_back();
    if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) {
      std::string prefixed(1, '_');
      prefixed += out;
      out = std::move(prefixed);
    }
    return out;
  }

  std::unordered_set<std::string> used_;
};

struct TOut_Message {
  uint32_t id = 0; // 29-bit identifier
  std::string name;
  int length = 0;
  // first_byte and byte_count give the span that Write_Message splits into signals. For sent rows
  // first_byte stays 0.
  int first_byte = 0; // the bytes given as signals
  int byte_count = 0;
  bool sent = false;
  int row = 0;
  bool tp = false;
  int64_t cycle_time = 0; // 0: none
  bool on_request = false, on_data_change = false;
};

// The text is appended piece by piece: a full table makes a thousand messages.
class TOut {
public:
  explicit TOut(std::string& s) : s_(s) {}
  TOut& operator<<(std::string_view text) {
    s_.append(text);
    return *this;
  }
  TOut& operator<<(uint64_t v) {
    // The largest uint64_t has 20 digits, so 24 bytes always hold the result.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s_.append(buf, r.ptr);
    return *this;
  }
  // Negative values are written as 0, because every number goes through the unsigned overload.
  TOut& operator<<(int v) { return *this << static_cast<uint64_t>(std::max(v, 0)); }
  TOut& operator<<(int64_t v) { return *this << static_cast<uint64_t>(std::max<int64_t>(v, 0)); }
  TOut& operator<<(uint32_t v) { return *this << static_cast<uint64_t>(v); }

private:
  std::string& s_;
};

constexpr std::string_view Eol = "\r\n";

void Write_Message(TOut& out, const TOut_Message& m) {
  const std::string_view node = J1939_DBC_Node;
  const std::string_view nobody = "Vector__XXX";
  // Every message is written with the 29-bit marking bit set. The node is the sender of sent
  // messages, and the placeholder node name is the sender of received ones; for signals the roles
  // are the other way round.
  out << "BO_ " << (m.id | DBC_Extended_Flag) << " " << m.name << ": " << m.length << " "
      << (m.sent ? node : nobody) << Eol;
  // Example: first_byte 3 and byte_count 10 give Bytes_3_10 (start bit 24, 64 bits) and
  // Bytes_11_12 (start bit 88, 16 bits). A byte_count of 0 or less writes no signal.
  for (int at = m.first_byte; at < m.first_byte + m.byte_count; at += 8) {
    const int bytes = std::min(8, m.first_byte + m.byte_count - at);
    if (bytes == 1)
      out << " SG_ Byte_" << at;
    else
      out << " SG_ Bytes_" << at << "_" << at + bytes - 1;
    // An 8-byte signal takes all ones directly, because shifting a 64-bit 1 by 64 is undefined.
    const uint64_t max = bytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << (bytes * 8)) - 1;
    out << " : " << at * 8 << "|" << bytes * 8 << "@1+ (1,0) [0|" << max << "] \"\" "
        << (m.sent ? nobody : node) << Eol;
  }
  out << Eol;
}

void Write_Comment(TOut& out, const TOut_Message& m, bool peer_to_peer) {
  out << "CM_ BO_ " << (m.id | DBC_Extended_Flag) << " \"";
  if (!m.sent) {
    out << "Received by " << J1939_DBC_Node << " (receive table row " << m.row
        << "). Priority 6 is the J1939 default; reception does not match on priority.";
    if (peer_to_peer) out << " Peer-to-peer mode: a frame from any source address is accepted.";
    if (m.tp) out << " Transport protocol message; the signals are the bytes kept.";
  } else {
    out << "Sent by " << J1939_DBC_Node << " (send table row " << m.row << ").";
    // The first item follows " Sent " and later ones follow ", ". The period is added only when
    // sep was swapped, so on request plus 100 ms gives " Sent on request, every 100 ms."
    const char* sep = " Sent ";
    if (m.on_request) out << std::exchange(sep, ", ") << "on request";
    if (m.on_data_change) out << std::exchange(sep, ", ") << "on data change";
    if (m.cycle_time > 0) out << std::exchange(sep, ", ") << "every " << m.cycle_time << " ms";
    if (sep[0] == ',') out << ".";
    if (m.tp) out << " Transport protocol message.";
  }
  out << "\";" << Eol;
}

// Only "Y" or "y" count as set; any other text, "Yes" included, is read as no.
bool Flag_Any_Case(const std::string& text) { return text == "Y" || text == "y"; }

std::string Fallback_Name(const char* direction, const std::string& pgn, const std::string& sa) {
  return std::string(direction) + "_PGN_" + std::to_string(Text_To_Int(pgn, 0)) + "_SA_" +
         std::to_string(Text_To_Int(sa, 0));
}

} // namespace

bool Read_J1939_Node(const std::string& par_gen_path, TJ1939_Node& node, std::string& error) {
  node = TJ1939_Node{};
  TPar_Gen values;
  // Any load result other than Failed counts as read.
  if (Load_Par_Gen(par_gen_path, values, error) == TPar_Load::Failed) return false;
  node.peer_to_peer = values.J1939_PEER_TO_PEER;
  // An address outside 0 to 255, or the default -1 from Text_To_Int, marks the address invalid and
  // leaves it 0.
  const int address = Text_To_Int(values.J1939_Device_ID, -1);
  node.address_valid = address >= 0 && address <= 255;
  node.address = node.address_valid ? static_cast<uint32_t>(address) : 0;
  return true;
}

std::string J1939_DBC_Text(const TGrid* receive, const TGrid* send, const TJ1939_Node& node) {
  TNames names;
  std::vector<TOut_Message> messages;
  if (receive != nullptr) {
    const TGrid& g = *receive;
    // Reading stops at the first row whose PGN cell is empty, so rows after such a gap are not
    // exported.
    for (int row = 1; row <= g.Last_Row() && !g.Text(Rec_Col_PGN, row).empty(); ++row) {
      TOut_Message m;
      m.row = row;
      // The identifier is cut to its low 26 bits, and J1939_Default_Priority is placed in bits 26
      // to 28.
      m.id = (J1939_Receive_Id(g.Text(Rec_Col_DP, row), g.Text(Rec_Col_PGN, row),
                               g.Text(Rec_Col_SA, row), node.peer_to_peer) &
              0x03FFFFFFu) |
             J1939_Default_Priority << 26;
      m.name = names.Take(g.Text(Rec_Col_Mnemonic, row), [&] {
        return Fallback_Name("Rx", g.Text(Rec_Col_PGN, row), g.Text(Rec_Col_SA, row));
      });
      // The bytes the device keeps, as its image stores them.
      m.first_byte = Text_To_Int(g.Text(Rec_Col_Start, row), 0);
      m.byte_count = Text_To_Int(g.Text(Rec_Col_NByte, row), 8);
      m.tp = g.Text(Rec_Col_TP, row) == "Y";
      // A TP row with start 10 and count 20 gets length 30. A TP row ending before byte 9 still
      // gets 9, longer than one frame. Rows that are not TP are always 8 bytes long.
      m.length = m.tp ? std::max(m.first_byte + m.byte_count, 9) : 8;
      messages.push_back(std::move(m));
    }
  }
  if (send != nullptr) {
    const TGrid& g = *send;
    for (int row = 1; row <= g.Last_Row() && !g.Text(Send_Col_PGN, row).empty(); ++row) {
      TOut_Message m;
      m.row = row;
      m.sent = true;
      m.id = J1939_Send_Id(g.Text(Send_Col_Priority, row), g.Text(Send_Col_DP, row),
                           g.Text(Send_Col_PGN, row), g.Text(Send_Col_SA, row)) &
             0x1FFFFFFFu;
      m.name = names.Take(g.Text(Send_Col_Mnemonic, row), [&] {
        return Fallback_Name("Tx", g.Text(Send_Col_PGN, row), g.Text(Send_Col_SA, row));
      });
      m.byte_count = Text_To_Int(g.Text(Send_Col_NByte, row), 8);
      m.length = m.byte_count;
      // A send row counts as a TP message when its byte count is over 8, so NByte 20 gives a
      // 20-byte message.
      m.tp = m.length > 8;
      m.on_request = Flag_Any_Case(g.Text(Send_Col_On_Request, row));
      m.on_data_change = Flag_Any_Case(g.Text(Send_Col_On_Data_Change, row));
      if (Flag_Any_Case(g.Text(Send_Col_On_Timer, row)))
        m.cycle_time = std::max(0, Text_To_Int(g.Text(Send_Col_SendTimer, row), 0));
      messages.push_back(std::move(m));
    }
  }

  std::string text;
  text.reserve(4096 + messages.size() * 600);
  TOut out(text);
  const std::string_view node_name = J1939_DBC_Node;
  out << "VERSION \"\"" << Eol << Eol << Eol << "NS_ :" << Eol;
  for (const char* ns : {"NS_DESC_",     "CM_",
                         "BA_DEF_",      "BA_",
                         "VAL_",         "CAT_DEF_",
                         "CAT_",         "FILTER",
                         "BA_DEF_DEF_",  "EV_DATA_",
                         "ENVVAR_DATA_", "SGTYPE_",
                         "SGTYPE_VAL_",  "BA_DEF_SGTYPE_",
                         "BA_SGTYPE_",   "SIG_TYPE_REF_",
                         "VAL_TABLE_",   "SIG_GROUP_",
                         "SIG_VALTYPE_", "SIGTYPE_VALTYPE_",
                         "BO_TX_BU_",    "BA_DEF_REL_",
                         "BA_REL_",      "BA_DEF_DEF_REL_",
                         "BU_SG_REL_",   "BU_EV_REL_",
                         "BU_BO_REL_",   "SG_MUL_VAL_"})
    out << "\t" << ns << Eol;
  out << Eol << "BS_:" << Eol << Eol << "BU_: " << node_name << Eol << Eol << Eol;
  for (const TOut_Message& m : messages)
    Write_Message(out, m);
  out << "CM_ BU_ " << node_name
      << " \"The EtherCAT slave / J1939 protocol converter, J1939 source address " << node.address
      << ".\";" << Eol;
  for (const TOut_Message& m : messages)
    Write_Comment(out, m, node.peer_to_peer);
  // Attribute definitions and defaults come before any BA_ value that uses them.
  out << "BA_DEF_  \"ProtocolType\" STRING ;" << Eol
      << "BA_DEF_ BO_  \"VFrameFormat\" ENUM  \"StandardCAN\",\"ExtendedCAN\",\"reserved\","
         "\"J1939PG\";"
      << Eol << "BA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 65535;" << Eol
      << "BA_DEF_ BU_  \"NmStationAddress\" INT 0 255;" << Eol
      << "BA_DEF_DEF_  \"ProtocolType\" \"\";" << Eol
      << "BA_DEF_DEF_  \"VFrameFormat\" \"J1939PG\";" << Eol
      << "BA_DEF_DEF_  \"GenMsgCycleTime\" 0;" << Eol << "BA_DEF_DEF_  \"NmStationAddress\" 254;"
      << Eol << "BA_ \"ProtocolType\" \"J1939\";" << Eol << "BA_ \"NmStationAddress\" BU_ "
      << node_name << " " << node.address << ";" << Eol;
  for (const TOut_Message& m : messages) {
    // The value 3 is the fourth entry, "J1939PG", of the VFrameFormat list defined above, counted
    // from 0.
    out << "BA_ \"VFrameFormat\" BO_ " << (m.id | DBC_Extended_Flag) << " 3;" << Eol;
    if (m.cycle_time > 0)
      out << "BA_ \"GenMsgCycleTime\" BO_ " << (m.id | DBC_Extended_Flag) << " " << m.cycle_time
          << ";" << Eol;
  }
  return text;
}

std::vector<const TDbc_Message*> J1939_Messages(const TDbc_File& dbc) {
  std::vector<const TDbc_Message*> out;
  for (const TDbc_Message& m : dbc.messages) {
    // Standard 11-bit messages, as DBC_Extended judges them, and the reserved name are left out.
    if (!DBC_Extended(m.id) || m.name == Independent_Signals) continue;
    if ((DBC_Can_Id(m.id) >> 25) & 1) continue; // extended data page: not a table's frame
    out.push_back(&m);
  }
  return out;
}

uint32_t J1939_PGN(uint32_t can_id) {
  const uint32_t pf = (can_id >> 16) & 0xFF;
  const uint32_t ps = (can_id >> 8) & 0xFF;
  // PS counts only when PF is 240 or more; below that it reads as 0. Example: 0x18FEF100 has DP 0,
  // PF 254 and PS 241, which gives PGN 65265. Bit 25 is not part of the result.
  return ((can_id >> 24) & 1) << 16 | pf << 8 | (pf >= 240 ? ps : 0);
}

int J1939_Import_Row(const TGrid& grid, TJ1939_Table table, int& end) {
  const TTable_File& file =
      table == TJ1939_Table::Receive ? Receive_J1939_File() : Transmit_J1939_File();
  end = Table_End(grid, file.sections[0]);
  int row = grid.Last_Row();
  // The loop walks up past rows with an empty key cell and no data. The result is the row just
  // after the last used one, or 0 when that row is at or past the `end` that Table_End gives.
  while (row >= 1 && grid.Text(file.sections[0].key_column, row).empty() &&
         !grid.Row_Holds_Data(row))
    --row;
  return row >= end ? 0 : row + 1;
}

int J1939_Free_Rows(const TGrid& grid, TJ1939_Table table) {
  int end = 0;
  const int row = J1939_Import_Row(grid, table, end);
  // Counts from the import row to the grid's last row, or 0 when there is no import row.
  return row == 0 ? 0 : grid.Last_Row() - row + 1;
}

bool Append_DBC_Rows(TGrid& grid, TJ1939_Table table, const std::vector<const TDbc_Message*>& msgs,
                     const TDbc_File& dbc) {
  int end = 0;
  int row = J1939_Import_Row(grid, table, end);
  // Either all messages fit or nothing is written.
  if (row == 0 || static_cast<int>(msgs.size()) > grid.Last_Row() - row + 1) return false;
  for (const TDbc_Message* m : msgs) {
    const uint32_t can = DBC_Can_Id(m->id);
    const std::string dp = std::to_string((can >> 24) & 1);
    const std::string sa = std::to_string(can & 0xFF);
    if (table == TJ1939_Table::Receive) {
      const bool tp = m->length > 8;
      // The byte span of the signals, within the frame.
      const int frame = tp ? m->length : 8;
      // These start values leave first > last when no signal lies in the frame.
      int first = frame, last = -1;
      for (const TDbc_Signal& s : m->signal_list) {
        int a = 0, b = 0;
        DBC_Signal_Bytes(s, a, b);
        first = std::min(first, a);
        last = std::max(last, std::min(b, frame - 1));
      }
      if (first > last) first = 0, last = frame - 1; // no signal in the frame: all of it
      // Example: signals in bytes 2–3 and 5 give Start 2 and NByte 4. A span of 0 to 7 in a frame
      // that is not TP leaves both cells empty.
      const bool whole = !tp && first == 0 && last == 7;
      grid.Set_Text(Rec_Col_DP, row, dp);
      // The mask drops DP, which has its own column.
      grid.Set_Text(Rec_Col_PGN, row, std::to_string(J1939_PGN(can) & 0xFFFF));
      grid.Set_Text(Rec_Col_SA, row, sa);
      grid.Set_Text(Rec_Col_TP, row, tp ? "Y" : "N");
      grid.Set_Text(Rec_Col_Start, row, whole ? "" : std::to_string(first));
      grid.Set_Text(Rec_Col_NByte, row, whole ? "" : std::to_string(last - first + 1));
      grid.Set_Text(Rec_Col_Delete, row, "N");
      grid.Set_Text(Rec_Col_OnRequest, row, "N");
      grid.Set_Text(Rec_Col_Time, row, "1000");
      grid.Set_Text(Rec_Col_Mnemonic, row, m->name);
    } else {
      // The message's own cycle time comes first, then the file's default. When both are -1 the
      // timer stays "N".
      const int64_t cycle = m->cycle_time >= 0 ? m->cycle_time : dbc.default_cycle_time;
      grid.Set_Text(Send_Col_Priority, row, std::to_string((can >> 26) & 7));
      grid.Set_Text(Send_Col_DP, row, dp);
      // Unlike the receive table, PF and PS are taken as they stand for every PF, so 0x18EA1200
      // gives 0xEA12.
      grid.Set_Text(Send_Col_PGN, row, std::to_string((can >> 8) & 0xFFFF));
      grid.Set_Text(Send_Col_SA, row, sa);
      grid.Set_Text(Send_Col_NByte, row, std::to_string(m->length));
      grid.Set_Text(Send_Col_On_Request, row, "N");
      grid.Set_Text(Send_Col_On_Data_Change, row, "N");
      grid.Set_Text(Send_Col_On_Timer, row, cycle > 0 ? "Y" : "N");
      grid.Set_Text(Send_Col_SendTimer, row, cycle > 0 ? std::to_string(cycle) : "");
      grid.Set_Text(Send_Col_Mnemonic, row, m->name);
    }
    ++row;
  }
  return true;
}

} // namespace zentar
