// The J1939 receive and send tables: checks at their boundaries, load
// defaults, the older trigger attribute, saving up to the first empty PGN.
#include "common/safe_file.h"
#include "j1939/j1939_tables.h"
#include "lang/language.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace zentar {
namespace {

using test::Read_Text;
using test::TTemp_Dir;
using test::Write_Text;

// Turns a check result into the text the tests compare. Nothing failed gives an empty string, so
// "" in a case means the row is accepted. Otherwise the error is formatted with the default
// language texts, each text number the formatter asks for used as an index into them.
std::string Message(const TTable_Error& e) {
  if (!e.Failed()) return "";
  return Table_Error_Message(e, [](int n) { return Default_Texts()[static_cast<size_t>(n)]; });
}

// A receive row: DP, PGN, SA, TP, Start, NByte, Delete, OnRequest, Time.
struct TRec_Row {
  // The defaults form a row that every receive check accepts. It is a non-TP frame with Start and
  // NByte left empty, and the byte total counts such a row as 8 bytes (180 of them make exactly
  // 1440 in the next test). OnRequest is N, so Time(ms) is not checked.
  std::string dp = "0", pgn = "65265", sa = "0", tp = "N", start, nbyte, del = "N", onreq = "N",
              time = "1000";
};

void Put(TGrid& g, int row, const TRec_Row& r) {
  // The fields go to columns 1 to 9 in their order. Column 0, the row number, and column 10, the
  // mnemonic, keep what Clear_And_Number left there.
  const std::string cells[] = {r.dp, r.pgn, r.sa, r.tp, r.start, r.nbyte, r.del, r.onreq, r.time};
  for (int c = 0; c < 9; ++c)
    g.Set_Text(c + 1, row, cells[c]);
}

struct TRec_Case {
  const char* name;
  TRec_Row row;
  std::string message; // "" accepted
};

TEST(J1939_Receive_Check, Each_Rule_At_Its_Boundary) {
  // R starts from the default row and changes only the fields f sets, so each case differs from
  // the plain row just where it names.
  auto R = [](auto f) {
    TRec_Row r;
    f(r);
    return r;
  };
  const std::string row1 = "Error in row 1";
  // Each message is the first rule the row breaks. TP rows allow Start 0..1785 and Start plus
  // NByte up to 1785 (1000+785 passes, 1000+786 fails). Non-TP rows allow Start 0..7, NByte 1..8
  // and Start plus NByte at most 8 (2+6 and 7+1 pass, 3+6 fails). Only an upper-case Y selects TP.
  // Blanks count as empty in Start and NByte, but in PGN they fail the range check.
  const std::vector<TRec_Case> cases = {
      {"plain row", {}, ""},
      {"dp empty", R([](auto& r) { r.dp = ""; }), row1 + "!! Data Page must be 0 or 1"},
      {"dp 1", R([](auto& r) { r.dp = "1"; }), ""},
      {"dp 2", R([](auto& r) { r.dp = "2"; }), row1 + "!! Data Page must be 0 or 1"},
      {"dp 7", R([](auto& r) { r.dp = "7"; }), row1 + "!! Data Page must be 0 or 1"},
      {"dp not a number", R([](auto& r) { r.dp = "x"; }), row1 + "!! Data Page must be 0 or 1"},
      {"pgn hex", R([](auto& r) { r.pgn = "0xFEF1"; }), ""},
      {"pgn dollar", R([](auto& r) { r.pgn = "$FFFF"; }), ""},
      {"pgn 65536", R([](auto& r) { r.pgn = "65536"; }),
       row1 + "!! PGN must be between 0x0000 and 0xFFFF"},
      {"pgn blanks", R([](auto& r) { r.pgn = " "; }),
       row1 + "!! PGN must be between 0x0000 and 0xFFFF"},
      {"sa 255", R([](auto& r) { r.sa = "255"; }), ""},
      {"sa 256", R([](auto& r) { r.sa = "256"; }),
       row1 + "!! Source Address must be between 0 and 255"},
      {"sa empty", R([](auto& r) { r.sa = ""; }),
       row1 + "!! Source Address must be between 0 and 255"},
      {"tp 1000+785", R([](auto& r) { r.tp = "Y", r.start = "1000", r.nbyte = "785"; }), ""},
      {"tp 1000+786", R([](auto& r) { r.tp = "Y", r.start = "1000", r.nbyte = "786"; }),
       row1 + "!! Start Byte plus Number Bytes must be between 0 and 1785"},
      {"tp start empty", R([](auto& r) { r.tp = "Y", r.nbyte = "8"; }),
       row1 + "!! Start Byte must be between 0 and 1785"},
      {"tp start 1786", R([](auto& r) { r.tp = "Y", r.start = "1786", r.nbyte = "0"; }),
       row1 + "!! Start Byte must be between 0 and 1785"},
      {"tp nbyte 0", R([](auto& r) { r.tp = "Y", r.start = "0", r.nbyte = "0"; }), ""},
      {"tp nbyte -1", R([](auto& r) { r.tp = "Y", r.start = "0", r.nbyte = "-1"; }),
       row1 + "!! Start Byte plus Number Bytes must be between 0 and 1785"},
      {"tp nbyte huge", R([](auto& r) { r.tp = "Y", r.start = "1", r.nbyte = "2147483647"; }),
       row1 + "!! Start Byte plus Number Bytes must be between 0 and 1785"},
      {"tp lower case y is not tp", R([](auto& r) { r.tp = "y", r.start = "1000"; }),
       row1 + "!! Start Byte and Number Bytes must be both compiled"},
      {"8 bytes 2+6", R([](auto& r) { r.start = "2", r.nbyte = "6"; }), ""},
      {"8 bytes 0+8", R([](auto& r) { r.start = "0", r.nbyte = "8"; }), ""},
      {"8 bytes 7+1", R([](auto& r) { r.start = "7", r.nbyte = "1"; }), ""},
      {"8 bytes 3+6", R([](auto& r) { r.start = "3", r.nbyte = "6"; }),
       row1 + "!! The Number Bytes plus Start Byte must be minor of 9"},
      {"only start", R([](auto& r) { r.start = "2"; }),
       row1 + "!! Start Byte and Number Bytes must be both compiled"},
      {"only nbyte", R([](auto& r) { r.nbyte = "2"; }),
       row1 + "!! Start Byte and Number Bytes must be both compiled"},
      {"start of blanks", R([](auto& r) { r.start = "  ", r.nbyte = "2"; }),
       row1 + "!! Start Byte and Number Bytes must be both compiled"},
      {"both blanks", R([](auto& r) { r.start = " ", r.nbyte = "  "; }), ""},
      {"start 8", R([](auto& r) { r.start = "8", r.nbyte = "0"; }),
       row1 + "!! The Start Byte must be between 0 and 7"},
      {"start -1", R([](auto& r) { r.start = "-1", r.nbyte = "1"; }),
       row1 + "!! The Start Byte must be between 0 and 7"},
      {"start not a number", R([](auto& r) { r.start = "a", r.nbyte = "1"; }),
       row1 + "!! The Start Byte must be between 0 and 7"},
      {"nbyte 0", R([](auto& r) { r.start = "0", r.nbyte = "0"; }),
       row1 + "!! The Number Bytes must be between 1 and 8"},
      {"nbyte 9", R([](auto& r) { r.start = "0", r.nbyte = "9"; }),
       row1 + "!! The Number Bytes must be between 1 and 8"},
      {"onreq time 2", R([](auto& r) { r.onreq = "Y", r.time = "2"; }), ""},
      {"onreq time 10000000", R([](auto& r) { r.onreq = "Y", r.time = "10000000"; }), ""},
      {"onreq time 1", R([](auto& r) { r.onreq = "Y", r.time = "1"; }),
       row1 + "!! Time(ms) must be between 0 and 10000000"},
      {"onreq time empty", R([](auto& r) { r.onreq = "Y", r.time = ""; }),
       row1 + "!! Time(ms) must be between 0 and 10000000"},
      {"onreq time 10000001", R([](auto& r) { r.onreq = "Y", r.time = "10000001"; }),
       row1 + "!! Time(ms) must be between 0 and 10000000"},
      {"time unchecked without onreq", R([](auto& r) { r.time = "junk"; }), ""},
      {"order: dp before pgn", R([](auto& r) { r.dp = "", r.pgn = "x"; }),
       row1 + "!! Data Page must be 0 or 1"},
      {"order: sa before bytes", R([](auto& r) { r.sa = "-1", r.start = "9"; }),
       row1 + "!! Source Address must be between 0 and 255"},
  };
  // Each case gets a fresh grid, so no earlier row can end the table early or add to the byte
  // total.
  for (const TRec_Case& c : cases) {
    TGrid g = Make_Receive_J1939_Grid();
    g.Clear_And_Number();
    Put(g, 1, c.row);
    EXPECT_EQ(Message(Check_Receive_J1939(g)), c.message) << c.name;
  }
}

TEST(J1939_Receive_Check, Rows_End_At_Empty_Pgn_And_The_Total_Counts_From_The_Row) {
  TGrid g = Make_Receive_J1939_Grid();
  g.Clear_And_Number();
  // 180 default rows at 8 bytes each reach the limit of 1440 exactly and still pass.
  for (int r = 1; r <= 180; ++r)
    Put(g, r, TRec_Row{}); // 8 bytes each: 1440
  EXPECT_FALSE(Check_Receive_J1939(g).Failed());
  // A 181st row makes 1448 bytes, and the error is for the whole table, so it names no row.
  Put(g, 181, TRec_Row{});
  EXPECT_EQ(Message(Check_Receive_J1939(g)),
            "Error!! Too many bytes of data, the max number is 1440");
  // The total is tested before Time(ms) of the same row.
  TRec_Row bad_time;
  bad_time.onreq = "Y";
  bad_time.time = "0";
  // Row 181 now breaks both the total and the Time(ms) rule (On Request with time 0), and only the
  // total is reported.
  Put(g, 181, bad_time);
  EXPECT_EQ(Message(Check_Receive_J1939(g)),
            "Error!! Too many bytes of data, the max number is 1440");
  // A PGN-less row ends the table: what lies below is neither checked nor counted.
  g.Set_Text(Rec_Col_PGN, 3, "");
  EXPECT_FALSE(Check_Receive_J1939(g).Failed());
  g.Set_Text(Rec_Col_PGN, 3, "1");
  // With the PGN back, the table runs on again. Rows are checked in order, so row 3's Source
  // Address fails before the total over all 181 rows is ever reached.
  g.Set_Text(Rec_Col_SA, 3, "300");
  EXPECT_EQ(Message(Check_Receive_J1939(g)),
            "Error in row 3!! Source Address must be between 0 and 255");
}

struct TSend_Row {
  // The defaults form a send row that every rule accepts: Priority 6 and 8 bytes. The timer is
  // off, so the empty period is not checked.
  std::string pri = "6", dp = "0", pgn = "65265", sa = "128", nbyte = "8", req = "N", chg = "N",
              timer = "N", period;
};

void Put(TGrid& g, int row, const TSend_Row& r) {
  // Same column layout as the receive Put: fields in columns 1 to 9, with column 0 and the
  // mnemonic untouched.
  const std::string cells[] = {r.pri, r.dp, r.pgn, r.sa, r.nbyte, r.req, r.chg, r.timer, r.period};
  for (int c = 0; c < 9; ++c)
    g.Set_Text(c + 1, row, cells[c]);
}

TEST(J1939_Send_Check, Each_Rule_At_Its_Boundary) {
  // S builds each case from the default send row, as R does for receive rows.
  auto S = [](auto f) {
    TSend_Row r;
    f(r);
    return r;
  };
  const std::string row1 = "Error in row 1";
  // The send limits differ from the receive ones. PGN goes up to 0x1FFFF: 70000 passes and 131072
  // (0x20000) fails. Num Byte accepts 512 and rejects 0, empty and 513. The period 1..65535 is
  // checked only when On Timer is Y, so 65536 passes with the timer off.
  const std::vector<std::pair<TSend_Row, std::string>> cases = {
      {{}, ""},
      {S([](auto& r) { r.pri = ""; }), row1 + "!! Priority must be between 0 and 7"},
      {S([](auto& r) { r.pri = "7"; }), ""},
      {S([](auto& r) { r.pri = "8"; }), row1 + "!! Priority must be between 0 and 7"},
      {S([](auto& r) { r.dp = ""; }), row1 + "!! Data Page must be 0 or 1"},
      {S([](auto& r) { r.dp = "2"; }), row1 + "!! Data Page must be 0 or 1"},
      {S([](auto& r) { r.dp = "1"; }), ""},
      {S([](auto& r) { r.pgn = "0x1FFFF"; }), ""},
      {S([](auto& r) { r.pgn = "70000"; }), ""},
      {S([](auto& r) { r.pgn = "131072"; }), row1 + "!! PGN must be between 0x00000 and 0x1FFFF"},
      {S([](auto& r) { r.sa = "256"; }), row1 + "!! Source Address must be between 0 and 255"},
      {S([](auto& r) { r.nbyte = "0"; }), row1 + "!! Num Byte must be between 0 and 512"},
      {S([](auto& r) { r.nbyte = ""; }), row1 + "!! Num Byte must be between 0 and 512"},
      {S([](auto& r) { r.nbyte = "512"; }), ""},
      {S([](auto& r) { r.nbyte = "513"; }), row1 + "!! Num Byte must be between 0 and 512"},
      {S([](auto& r) { r.timer = "Y", r.period = "0"; }),
       row1 + "!! Send Timer must be between 1 and 65535 ms"},
      {S([](auto& r) { r.timer = "Y", r.period = ""; }),
       row1 + "!! Send Timer must be between 1 and 65535 ms"},
      {S([](auto& r) { r.timer = "Y", r.period = "65535"; }), ""},
      {S([](auto& r) { r.timer = "Y", r.period = "65536"; }),
       row1 + "!! Send Timer must be between 1 and 65535 ms"},
      {S([](auto& r) { r.timer = "N", r.period = "65536"; }), ""},
      {S([](auto& r) { r.req = "Y", r.chg = "Y"; }), ""},
  };
  // The cases have no names, so a failure is reported by its index.
  for (size_t i = 0; i < cases.size(); ++i) {
    TGrid g = Make_Transmit_J1939_Grid();
    g.Clear_And_Number();
    Put(g, 1, cases[i].first);
    EXPECT_EQ(Message(Check_Transmit_J1939(g)), cases[i].second) << "case " << i;
  }
}

TEST(J1939_Send_Check, Total_At_And_Past_512_And_Rows_End_At_Empty_Pgn) {
  TGrid g = Make_Transmit_J1939_Grid();
  g.Clear_And_Number();
  TSend_Row r;
  r.nbyte = "256";
  // Two rows of 256 bytes make 512, the send limit, and pass. 257 on row 1 then makes 513.
  Put(g, 1, r);
  Put(g, 2, r);
  EXPECT_FALSE(Check_Transmit_J1939(g).Failed());
  r.nbyte = "257";
  Put(g, 1, r);
  EXPECT_EQ(Message(Check_Transmit_J1939(g)),
            "Error!! Too many bytes of data, the max number is 512");
  // Emptying row 2's PGN ends the table at row 1. Its Priority 99 is never checked, and the total
  // drops to 257.
  g.Set_Text(Send_Col_PGN, 2, "");
  g.Set_Text(Send_Col_Priority, 2, "99");
  EXPECT_FALSE(Check_Transmit_J1939(g).Failed());
}

TEST(J1939_Files, Receive_Load_Defaults_Each_Attribute_On_Its_Own) {
  TTemp_Dir dir;
  const std::string path = dir / "J1939_Rec_Frames.xml";
  // Row 1 leaves out TP, Delete, OnRequest and OnReq_Time. Row 2 gives TP and OnReq_Time as empty
  // attributes. The version comment after the root must not stop the load.
  Write_Text(path, "<Receive_J1939><row DP=\"0\" PGN=\"$FEF1\" SA=\"3\"/>"
                   "<row PGN=\"1\" TP=\"\" OnReq_Time=\"\" Mnemonic=\"a&amp;b\"/>"
                   "</Receive_J1939><!--SW_VERSION = 1.001-->");
  TGrid g = Make_Receive_J1939_Grid();
  // A cell set before the load must not survive it: loading empties every row and renumbers column
  // 0.
  g.Set_Text(Rec_Col_PGN, 5, "stale");
  ASSERT_TRUE(Load_Receive_J1939(path, g).ok);
  // Absent attributes get their defaults (TP, Delete and OnRequest N, Time 1000). An attribute
  // that is present but empty stays empty, as TP and Time do in row 2. DP and SA have no default,
  // and the mnemonic's entity is decoded.
  const std::vector<std::string> row1 = {"1", "0", "$FEF1", "3", "N", "", "", "N", "N", "1000", ""};
  const std::vector<std::string> row2 = {"2", "", "1", "", "", "", "", "N", "N", "", "a&b"};
  for (int c = 0; c <= 10; ++c) {
    EXPECT_EQ(g.Text(c, 1), row1[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(g.Text(c, 2), row2[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(g.Text(c, 5), c == 0 ? "5" : "") << c;
  }
}

TEST(J1939_Files, Send_Load_Defaults_NByte_And_Reads_The_Older_Trigger) {
  TTemp_Dir dir;
  const std::string path = dir / "J1939_Send_Frames.xml";
  // T_Type is the older trigger attribute. Rows 3 to 6 use it with different spellings and values,
  // while rows 1 and 2 use only the On_* attributes.
  Write_Text(path, "<Transmit_J1939>"
                   "<row Priority=\"6\" PGN=\"1\"/>"
                   "<row PGN=\"2\" TP_NByte=\"\" On_Timer=\"Y\" On_Request=\"\"/>"
                   "<row PGN=\"3\" TP_NByte=\"12\" T_Type=\"on timer\" On_Request=\"Y\" "
                   "On_Data_Change=\"Y\"/>"
                   "<row PGN=\"4\" T_Type=\"On Data Change\"/>"
                   "<row PGN=\"5\" T_Type=\"\" On_Timer=\"Y\"/>"
                   "<row PGN=\"6\" T_Type=\"SOMETHING\" On_Data_Change=\"Y\"/>"
                   "</Transmit_J1939>");
  TGrid g = Make_Transmit_J1939_Grid();
  ASSERT_TRUE(Load_Transmit_J1939(path, g).ok);
  // Priority, DP, PGN, SA, N Bytes, Request, Data Change, On Timer, Send Timer.
  const std::vector<std::vector<std::string>> want = {
      {"6", "", "1", "", "8", "N", "N", "N", ""}, {"", "", "2", "", "8", "", "N", "Y", ""},
      {"", "", "3", "", "12", "N", "N", "Y", ""}, {"", "", "4", "", "8", "N", "Y", "N", ""},
      {"", "", "5", "", "8", "N", "N", "N", ""},  {"", "", "6", "", "8", "N", "N", "N", ""},
      {"", "", "", "", "", "", "", "", ""}};
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 9; ++c)
      EXPECT_EQ(g.Text(c, r), want[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)])
          << "row " << r << " col " << c;

  // Saved in the current form: the trigger attributes, no T_Type.
  std::string error;
  // Saving writes every row with the current attribute set, so the reloaded file no longer depends
  // on T_Type.
  ASSERT_TRUE(Save_Transmit_J1939(path, g, error)) << error;
  const std::string saved = Read_Text(path);
  EXPECT_EQ(saved.find("T_Type"), std::string::npos);
  // Row 3's trigger, taken from T_Type, is saved as On_Timer Y with the other two N. Empty cells
  // are written as empty attributes.
  EXPECT_NE(saved.find("<row Priority=\"\" DP=\"\" PGN=\"3\" SA=\"\" TP_NByte=\"12\" "
                       "On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"\" "
                       "Mnemonic=\"\"/>"),
            std::string::npos)
      << saved;
}

TEST(J1939_Files, Save_Stops_At_The_First_Empty_Pgn_And_Reloads_The_Same) {
  TTemp_Dir dir;
  const std::string path = dir / "J1939_Rec_Frames.xml";
  TGrid g = Make_Receive_J1939_Grid();
  g.Clear_And_Number();
  Put(g, 1, TRec_Row{});
  TRec_Row spaced;
  spaced.pgn = " "; // blanks are not an empty key
  Put(g, 2, spaced);
  Put(g, 4, TRec_Row{}); // below the empty row 3: not saved
  std::string error;
  ASSERT_TRUE(Save_Receive_J1939(path, g, error)) << error;
  // Only rows 1 and 2 are written. Row 2's blank PGN is kept as it is, and the version comment
  // follows the root.
  EXPECT_EQ(Read_Text(path),
            "<Receive_J1939><row DP=\"0\" PGN=\"65265\" SA=\"0\" TP=\"N\" TP_Start=\"\" "
            "TP_NByte=\"\" Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/>"
            "<row DP=\"0\" PGN=\" \" SA=\"0\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" Delete=\"N\" "
            "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/></Receive_J1939>"
            "<!--SW_VERSION = 1.001-->");
  TGrid back = Make_Receive_J1939_Grid();
  ASSERT_TRUE(Load_Receive_J1939(path, back).ok);
  // Row 2 comes back as it was saved, blank PGN included. Row 4, left out of the file, stays
  // empty.
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(back.Text(c, 2), g.Text(c, 2));
    EXPECT_EQ(back.Text(c, 4), "");
  }

  // Saving an empty table writes the root and the comment only.
  TGrid empty = Make_Transmit_J1939_Grid();
  empty.Clear_And_Number();
  ASSERT_TRUE(Save_Transmit_J1939(dir / "send.xml", empty, error)) << error;
  // A table with no rows is written as a self-closed root followed by the version comment.
  EXPECT_EQ(Read_Text(dir / "send.xml"), "<Transmit_J1939/><!--SW_VERSION = 1.001-->");
}

TEST(J1939_Files, More_Rows_Than_The_Grid_Holds_Are_Reported) {
  TTemp_Dir dir;
  std::string rows;
  // 514 rows for a grid of 512 data rows, so the last 2 cannot be placed.
  for (int i = 0; i < 514; ++i)
    rows += "<row PGN=\"" + std::to_string(i) + "\"/>";
  for (const char* root : {"Receive_J1939", "Transmit_J1939"}) {
    const std::string path = dir / root;
    Write_Text(path, std::string("<") + root + ">" + rows + "</" + root + ">");
    TGrid g = root[0] == 'R' ? Make_Receive_J1939_Grid() : Make_Transmit_J1939_Grid();
    const TTable_Load_Result r =
        root[0] == 'R' ? Load_Receive_J1939(path, g) : Load_Transmit_J1939(path, g);
    // rows_left_out counts the file rows past the grid's last row. The test only requires surplus
    // to be non-empty.
    EXPECT_EQ(r.rows_left_out, 2) << root;
    EXPECT_FALSE(r.surplus.empty());
    const int key = root[0] == 'R' ? Rec_Col_PGN : Send_Col_PGN;
    // Row 512, the grid's last, holds the 512th file row. Its PGN counts from 0, so it is 511.
    EXPECT_EQ(g.Text(key, 512), "511");
  }
}

} // namespace
} // namespace zentar
