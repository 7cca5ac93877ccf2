/*
 * Computes the 32-bit identifiers the device image stores for receive and send rows from the rows'
 * cell texts, each parsed by Text_To_Int with 0 as the fallback.
 */
#include "j1939/j1939_identifier.h"

#include "common/text_rules.h"

namespace zentar {

namespace {

uint32_t Value(std::string_view text) { return static_cast<uint32_t>(Text_To_Int(text, 0)); }

} // namespace

uint32_t J1939_Receive_Id(std::string_view dp, std::string_view pgn, std::string_view sa,
                          bool peer_to_peer) {
  // A PGN beyond 16 bits adds into the DP bits.
  uint32_t id = (Value(dp) * 65536u + Value(pgn)) * 256u;
  if (!peer_to_peer) id += Value(sa);
  return id;
}

uint32_t J1939_Send_Id(std::string_view priority, std::string_view dp, std::string_view pgn,
                       std::string_view sa) {
  // For example, Priority 6, DP 0, PGN 61444 and SA 0 give ((24 x 65536) + 61444) x 256 =
  // 0x18F00400.
  return ((Value(priority) * 4u + Value(dp)) * 65536u + Value(pgn)) * 256u + Value(sa);
}

} // namespace zentar
