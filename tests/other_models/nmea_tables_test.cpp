// NMEA 2000 frame tables: the checks that differ from the J1939 tables at
// their limits, the totals and the files.
#include "other_models/nmea_tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

using TCells = std::vector<std::pair<int, const char*>>;

// Each case starts from PGN 1 and SA 0 with no start or count, a plain 8-byte frame that passes.
// PGN may reach 0x1FFFF and SA 239. With fast packet, start plus count may reach 223 (200+23), and
// a start of 224 fails on its own. With both boxes ticked the transport rules apply, so 200+24
// passes. A plain frame needs both start and count, a start below 8, a count above 0 and a sum of
// at most 8: 2+6 passes, 3+6 does not.
TEST(NMEA_Check, Receive_Rules_At_Their_Limits) {
  struct {
    const char* name;
    TCells cells;
    int text;
  } const cases[] = {
      {"8-byte frame", {}, 0},
      {"pgn 0x1FFFF", {{NRec_Col_PGN, "0x1FFFF"}}, 0},
      {"pgn 131072", {{NRec_Col_PGN, "131072"}}, 3932},
      {"sa 239", {{NRec_Col_SA, "239"}}, 0},
      {"sa 240", {{NRec_Col_SA, "240"}}, 3933},
      {"fast packet 200+23",
       {{NRec_Col_FP, "Y"}, {NRec_Col_Start, "200"}, {NRec_Col_NByte, "23"}},
       0},
      {"fast packet 200+24",
       {{NRec_Col_FP, "Y"}, {NRec_Col_Start, "200"}, {NRec_Col_NByte, "24"}},
       3937},
      {"fast packet start 224",
       {{NRec_Col_FP, "Y"}, {NRec_Col_Start, "224"}, {NRec_Col_NByte, "0"}},
       3936},
      {"both ticked: transport rules",
       {{NRec_Col_TP, "Y"}, {NRec_Col_FP, "Y"}, {NRec_Col_Start, "200"}, {NRec_Col_NByte, "24"}},
       0},
      {"transport 1000+786",
       {{NRec_Col_TP, "Y"}, {NRec_Col_Start, "1000"}, {NRec_Col_NByte, "786"}},
       3935},
      {"transport sum past the 32-bit range",
       {{NRec_Col_TP, "Y"}, {NRec_Col_Start, "1"}, {NRec_Col_NByte, "2147483647"}},
       3935},
      {"fast packet sum past the 32-bit range",
       {{NRec_Col_FP, "Y"}, {NRec_Col_Start, "1"}, {NRec_Col_NByte, "$7FFFFFFF"}},
       3937},
      {"transport start empty", {{NRec_Col_TP, "Y"}, {NRec_Col_NByte, "1"}}, 3934},
      {"only start", {{NRec_Col_Start, "1"}}, 3938},
      {"start 8", {{NRec_Col_Start, "8"}, {NRec_Col_NByte, "1"}}, 3939},
      {"nbyte 0", {{NRec_Col_Start, "0"}, {NRec_Col_NByte, "0"}}, 3940},
      {"3+6", {{NRec_Col_Start, "3"}, {NRec_Col_NByte, "6"}}, 3941},
      {"2+6", {{NRec_Col_Start, "2"}, {NRec_Col_NByte, "6"}}, 0},
  };
  // Sums past the 32-bit range, as in the two overflow cases, must be rejected rather than wrap to
  // a small value.
  for (const auto& c : cases) {
    TGrid g = Make_Receive_NMEA_Grid();
    g.Set_Text(NRec_Col_PGN, 1, "1");
    g.Set_Text(NRec_Col_SA, 1, "0");
    for (const auto& [col, text] : c.cells)
      g.Set_Text(col, 1, text);
    const TTable_Error e = Check_Receive_NMEA(g);
    EXPECT_EQ(e.text, c.text) << c.name;
    // Every failure of a receive row carries prefix 3931.
    if (c.text) {
      EXPECT_EQ(e.prefix_text, 3931) << c.name;
    }
  }
}

// Plain rows count 8 bytes each, so 62 rows give 496 and pass. Two transport rows from start 0
// with 300 and 212 bytes reach exactly 512. One byte more fails with 3942, which has no prefix and
// ends with the limit 512.
TEST(NMEA_Check, Receive_Total_Of_512) {
  TGrid g = Make_Receive_NMEA_Grid();
  for (int r = 1; r <= 62; ++r) {
    g.Set_Text(NRec_Col_PGN, r, "1");
    g.Set_Text(NRec_Col_SA, r, "0");
  }
  EXPECT_FALSE(Check_Receive_NMEA(g).Failed()); // 62 x 8 = 496
  TGrid t = Make_Receive_NMEA_Grid();
  for (int r = 1; r <= 2; ++r) {
    t.Set_Text(NRec_Col_PGN, r, "1");
    t.Set_Text(NRec_Col_SA, r, "0");
    t.Set_Text(NRec_Col_TP, r, "Y");
    t.Set_Text(NRec_Col_Start, r, "0");
  }
  t.Set_Text(NRec_Col_NByte, 1, "300");
  t.Set_Text(NRec_Col_NByte, 2, "212");
  EXPECT_FALSE(Check_Receive_NMEA(t).Failed());
  t.Set_Text(NRec_Col_NByte, 2, "213");
  const TTable_Error e = Check_Receive_NMEA(t);
  EXPECT_EQ(e.text, 3942);
  EXPECT_EQ(e.prefix_text, 0);
  EXPECT_EQ(e.suffix, "512");
}

// Each case starts from priority 6, PGN 1, SA 0 and 0 bytes. Priority must be present and at most
// 7, PGN at most 131071, and SA below 240. The byte count runs from 0 to 512, with empty counted
// as out of range. The send timer must be 1..65535, but it is checked only when On_Timer is "Y",
// so "x" passes without it.
TEST(NMEA_Check, Send_Rules_At_Their_Limits) {
  struct {
    const char* name;
    TCells cells;
    int text;
    const char* suffix;
  } const cases[] = {
      {"valid, 0 bytes", {}, 0, ""},
      {"priority empty", {{NSend_Col_Priority, ""}}, 4036, ""},
      {"priority 8", {{NSend_Col_Priority, "8"}}, 4036, ""},
      {"pgn 131071", {{NSend_Col_PGN, "131071"}}, 0, ""},
      {"pgn 131072", {{NSend_Col_PGN, "131072"}}, 4037, ""},
      {"sa 240", {{NSend_Col_SA, "240"}}, 4038, ""},
      {"num byte empty", {{NSend_Col_NByte, ""}}, 4039, "512"},
      {"num byte 513", {{NSend_Col_NByte, "513"}}, 4039, "512"},
      {"num byte 512", {{NSend_Col_NByte, "512"}}, 0, ""},
      {"timer 0", {{NSend_Col_On_Timer, "Y"}, {NSend_Col_SendTimer, "0"}}, 4041, ""},
      {"timer 65535", {{NSend_Col_On_Timer, "Y"}, {NSend_Col_SendTimer, "65535"}}, 0, ""},
      {"no timer", {{NSend_Col_SendTimer, "x"}}, 0, ""},
  };
  for (const auto& c : cases) {
    TGrid g = Make_Transmit_NMEA_Grid();
    g.Set_Text(NSend_Col_Priority, 1, "6");
    g.Set_Text(NSend_Col_PGN, 1, "1");
    g.Set_Text(NSend_Col_SA, 1, "0");
    g.Set_Text(NSend_Col_NByte, 1, "0");
    for (const auto& [col, text] : c.cells)
      g.Set_Text(col, 1, text);
    const TTable_Error e = Check_Transmit_NMEA(g);
    EXPECT_EQ(e.text, c.text) << c.name;
    EXPECT_EQ(e.suffix, c.suffix) << c.name;
  }
  // Rows of 257 and 256 bytes each pass alone, but their total of 513 exceeds 512 and fails with
  // 4040.
  TGrid g = Make_Transmit_NMEA_Grid();
  for (int r = 1; r <= 2; ++r) {
    g.Set_Text(NSend_Col_Priority, r, "6");
    g.Set_Text(NSend_Col_PGN, r, "1");
    g.Set_Text(NSend_Col_SA, r, "0");
    g.Set_Text(NSend_Col_NByte, r, r == 1 ? "257" : "256");
  }
  EXPECT_EQ(Check_Transmit_NMEA(g).text, 4040);
}

// The file loads under the root X, and missing attributes get defaults. NByte stays empty with no
// default of 8, while FP and On_Timer become "N". The saved text must start with the
// Receive_NMEA_2000 root and list every attribute in column order.
TEST(NMEA_File, Root_Attributes_And_Defaults) {
  TTemp_Dir dir;
  Write_Text(dir / "s.xml", "<X><row Priority=\"1\" PGN=\"2\" TP_NByte=\"\"/><row PGN=\"3\"/></X>");
  TGrid g = Make_Transmit_NMEA_Grid();
  ASSERT_TRUE(Load_Table(dir / "s.xml", Transmit_NMEA_File(), {&g}).ok);
  EXPECT_EQ(g.Text(NSend_Col_NByte, 1), ""); // no default of 8
  EXPECT_EQ(g.Text(NSend_Col_NByte, 2), "");
  EXPECT_EQ(g.Text(NSend_Col_FP, 2), "N");
  EXPECT_EQ(g.Text(NSend_Col_On_Timer, 2), "N");
  std::string error;
  ASSERT_TRUE(Save_Table(dir / "s.xml", Transmit_NMEA_File(), {&g}, error)) << error;
  EXPECT_EQ(Read_Text(dir / "s.xml")
                .rfind("<Receive_NMEA_2000><row Priority=\"1\" PGN=\"2\" SA=\"\" FP=\"N\" "
                       "TP_NByte=\"\" On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"N\" "
                       "SendTimer=\"\" Mnemonic=\"\"/><row Priority=\"\" PGN=\"3\"",
                       0),
            0u);

  TGrid r = Make_Receive_NMEA_Grid();
  // The receive grid has 63 rows. Missing TP, FP and Delete load as "N", and the saved file is
  // compared whole, version comment included.
  EXPECT_EQ(r.Row_Count(), 63);
  Write_Text(dir / "r.xml", "<Receive_NMEA_2000><row PGN=\"1\" SA=\"2\"/></Receive_NMEA_2000>");
  ASSERT_TRUE(Load_Table(dir / "r.xml", Receive_NMEA_File(), {&r}).ok);
  EXPECT_EQ(r.Text(NRec_Col_TP, 1), "N");
  EXPECT_EQ(r.Text(NRec_Col_FP, 1), "N");
  EXPECT_EQ(r.Text(NRec_Col_Delete, 1), "N");
  ASSERT_TRUE(Save_Table(dir / "r.xml", Receive_NMEA_File(), {&r}, error)) << error;
  EXPECT_EQ(Read_Text(dir / "r.xml"),
            "<Receive_NMEA_2000><row PGN=\"1\" SA=\"2\" TP=\"N\" FP=\"N\" TP_Start=\"\" "
            "TP_NByte=\"\" Delete=\"N\" Mnemonic=\"\"/></Receive_NMEA_2000>"
            "<!--SW_VERSION = 1.001-->");
}

} // namespace
