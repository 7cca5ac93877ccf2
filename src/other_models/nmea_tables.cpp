/*
 * Builds the NMEA 2000 receive and transmit grids, their flat file descriptions and their row
 * checks. The column constants from the header tie each grid column to its file attribute and its
 * check. Each check reads rows until the first empty PGN and returns the first failure. Besides
 * the per-row ranges, each check caps the data bytes summed over all rows at 512; a failure of
 * that cap names the limit but no row.
 */
#include "other_models/nmea_tables.h"

#include "common/text_rules.h"
#include "j1939/j1939_tables.h"

#include <cstdint>

namespace zentar {

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
// The -1 fallback lies outside every range these checks test.
int Int(const TGrid& g, int col, int row) { return Text_To_Int(g.Text(col, row), -1); }

// Both checks accept PGNs from 0 to 0x1FFFF (131071) and source addresses from 0 to 239.
constexpr int Max_PGN = 0x1FFFF;
constexpr int Max_SA = 239;
// Bounds both the Start Byte and Start Byte plus N Byte of a fast packet rule.
constexpr int Fast_Packet_Bytes = 223;

} // namespace

TGrid Make_Receive_NMEA_Grid() {
  return TGrid(NMEA_Rows + 1,
               {Text_Column("N", 40), Text_Column("PGN", 80), Text_Column("Source Address", 95),
                Check_Column("Transport Protocol", 113), Check_Column("Fast Packet", 73),
                Text_Column("Start Byte", 65), Text_Column("N Byte", 50),
                Check_Column("Cancel Data", 74), Text_Column("Mnemonic", 195)});
}

TGrid Make_Transmit_NMEA_Grid() {
  return TGrid(NMEA_Rows + 1,
               {Text_Column("N", 40), Text_Column("Priority", 50), Text_Column("PGN", 75),
                Text_Column("Source Address", 95), Check_Column("Fast Packet", 75),
                Text_Column("Num Byte", 60), Check_Column("Request", 55),
                Check_Column("Data Change", 80), Check_Column("On Timer", 64),
                Text_Column("Send Timer", 75), Text_Column("Mnemonic", 116)});
}

// Each tick-box attribute defaults to "N" when loaded.
const TTable_File& Receive_NMEA_File() {
  static const TTable_File file = Flat_File(
      "Receive_NMEA_2000",
      {File_Column("PGN", NRec_Col_PGN), File_Column("SA", NRec_Col_SA),
       File_Column("TP", NRec_Col_TP, "N"), File_Column("FP", NRec_Col_FP, "N"),
       File_Column("TP_Start", NRec_Col_Start), File_Column("TP_NByte", NRec_Col_NByte),
       File_Column("Delete", NRec_Col_Delete, "N"), File_Column("Mnemonic", NRec_Col_Mnemonic)},
      NRec_Col_PGN);
  return file;
}

const TTable_File& Transmit_NMEA_File() {
  static const TTable_File file = Flat_File(
      "Receive_NMEA_2000",
      {File_Column("Priority", NSend_Col_Priority), File_Column("PGN", NSend_Col_PGN),
       File_Column("SA", NSend_Col_SA), File_Column("FP", NSend_Col_FP, "N"),
       File_Column("TP_NByte", NSend_Col_NByte),
       File_Column("On_Request", NSend_Col_On_Request, "N"),
       File_Column("On_Data_Change", NSend_Col_On_Data_Change, "N"),
       File_Column("On_Timer", NSend_Col_On_Timer, "N"),
       File_Column("SendTimer", NSend_Col_SendTimer), File_Column("Mnemonic", NSend_Col_Mnemonic)},
      NSend_Col_PGN);
  return file;
}

TTable_Error Check_Receive_NMEA(const TGrid& g) {
  constexpr int Row_Error = 3931;
  int total = 0;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    if (g.Text(NRec_Col_PGN, row).empty()) break;
    const auto fail = [row](int text) { return TTable_Error{text, Row_Error, row, {}}; };
    if (!In(Int(g, NRec_Col_PGN, row), 0, Max_PGN)) return fail(3932);
    if (!In(Int(g, NRec_Col_SA, row), 0, Max_SA)) return fail(3933);
    // Eight bytes is the fallback width of a single-frame rule.
    int bytes = 8;
    // A multi-frame protocol: the transport protocol when ticked, else the
    // fast packet protocol.
    const bool tp = g.Text(NRec_Col_TP, row) == "Y";
    const bool fp = g.Text(NRec_Col_FP, row) == "Y";
    // When both boxes are ticked, the transport protocol limit and its texts apply. Example: fast
    // packet with start 200 and N Byte 30 gives 230 > 223, so the rule fails with text 3937.
    if (tp || fp) {
      const int limit = tp ? J1939_TP_Bytes : Fast_Packet_Bytes;
      const int start = Int(g, NRec_Col_Start, row);
      if (!In(start, 0, limit)) return fail(tp ? 3934 : 3936);
      // Widened: a huge N Byte must fail the sum, not wrap round and pass.
      const int64_t n = Int(g, NRec_Col_NByte, row);
      // A non-integer N Byte reads as -1 and fails here.
      if (n < 0 || start + n > limit) return fail(tp ? 3935 : 3937);
      // Only N Byte counts towards the total; the start offset does not.
      bytes = static_cast<int>(n);
    } else if (const int text =
                   Check_Frame_Bytes(g.Text(NRec_Col_Start, row), g.Text(NRec_Col_NByte, row), 3938,
                                     3939, 3940, 3941, bytes);
               text != 0) {
      return fail(text);
    }
    total += bytes;
    // The error carries row 0 and no row text because the total exceeds the limit across rows.
    if (total > NMEA_NUM_BYTE_IN) return {3942, 0, 0, std::to_string(NMEA_NUM_BYTE_IN)};
  }
  return {};
}

TTable_Error Check_Transmit_NMEA(const TGrid& g) {
  constexpr int Row_Error = 4035;
  int total = 0;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    if (g.Text(NSend_Col_PGN, row).empty()) break;
    const auto fail = [row](int text, std::string suffix = {}) {
      return TTable_Error{text, Row_Error, row, std::move(suffix)};
    };
    if (!In(Int(g, NSend_Col_Priority, row), 0, 7)) return fail(4036);
    if (!In(Int(g, NSend_Col_PGN, row), 0, Max_PGN)) return fail(4037);
    if (!In(Int(g, NSend_Col_SA, row), 0, Max_SA)) return fail(4038);
    const int n = Int(g, NSend_Col_NByte, row);
    // A single rule may take all 512 bytes.
    if (!In(n, 0, NMEA_NUM_BYTE_OUT)) return fail(4039, std::to_string(NMEA_NUM_BYTE_OUT));
    total += n;
    // The total is checked before the timer, so an overflow is reported even when this rule's
    // timer would also fail.
    if (total > NMEA_NUM_BYTE_OUT) return {4040, 0, 0, std::to_string(NMEA_NUM_BYTE_OUT)};
    // The send timer must be between 1 and 65535 only when On Timer is ticked.
    if (g.Text(NSend_Col_On_Timer, row) == "Y" && !In(Int(g, NSend_Col_SendTimer, row), 1, 65535))
      return fail(4041);
  }
  return {};
}

} // namespace zentar
