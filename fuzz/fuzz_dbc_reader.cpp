// DBC files: any bytes are read or refused; what is read fits the file, and the
// rows built from its messages are always within the tables' cells.
#include "j1939/dbc_file.h"
#include "j1939/j1939_dbc.h"
#include "j1939/j1939_tables.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zentar::TDbc_File dbc;
  std::string error;
  // A refusal must give a reason and leave no messages behind, so no half-read file reaches a
  // caller.
  if (!zentar::Parse_DBC(text, dbc, error)) {
    if (error.empty() || !dbc.messages.empty()) std::abort();
    return 0;
  }
  for (const zentar::TDbc_Message& m : dbc.messages) {
    // Each message length must stay within 0..DBC_Max_Length, and each signal's byte span must
    // start at 0 or more and end at or after its start.
    if (m.length < 0 || m.length > zentar::DBC_Max_Length) std::abort();
    for (const zentar::TDbc_Signal& s : m.signal_list) {
      int first = 0, last = 0;
      zentar::DBC_Signal_Bytes(s, first, last);
      if (first < 0 || last < first) std::abort();
    }
  }
  const auto messages = zentar::J1939_Messages(dbc);
  for (const auto table : {zentar::TJ1939_Table::Receive, zentar::TJ1939_Table::Send}) {
    zentar::TGrid grid = table == zentar::TJ1939_Table::Receive
                             ? zentar::Make_Receive_J1939_Grid()
                             : zentar::Make_Transmit_J1939_Grid();
    // Appending must succeed exactly when all messages fit in J1939_Rows rows; the table checks
    // then run on whatever the grid holds.
    const bool fits = static_cast<int>(messages.size()) <= zentar::J1939_Rows;
    if (zentar::Append_DBC_Rows(grid, table, messages, dbc) != fits) std::abort();
    if (table == zentar::TJ1939_Table::Receive) zentar::Check_Receive_J1939(grid);
    else zentar::Check_Transmit_J1939(grid);
  }
  return 0;
}
