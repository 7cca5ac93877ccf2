#pragma once
// The identifier of a J1939 frame as the device image stores it for a row of
// each table. The image builder and the DBC writer both take it from here.
#include <cstdint>
#include <string_view>

namespace zentar {

// A receive row: (DP x 65536 + PGN) x 256, plus SA unless the converter runs
// in peer-to-peer mode. Each cell is an integer text; one that is not counts
// as 0. The arithmetic is on 32 bits, as stored.
uint32_t J1939_Receive_Id(std::string_view dp, std::string_view pgn, std::string_view sa,
                          bool peer_to_peer);

// A send row: ((Priority x 4 + DP) x 65536 + PGN) x 256 + SA, likewise.
uint32_t J1939_Send_Id(std::string_view priority, std::string_view dp, std::string_view pgn,
                       std::string_view sa);

} // namespace zentar
