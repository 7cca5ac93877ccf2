// DBC files: the reader on what CAN tools write and on broken files, the
// writer's text for a small pair of tables, and the rows built from messages.
#include "j1939/dbc_file.h"
#include "j1939/j1939_dbc.h"
#include "j1939/j1939_tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace zentar {
namespace {

// Writes the cells into consecutive columns starting at column 1, leaving column 0 untouched.
void Put_Row(TGrid& g, int row, std::initializer_list<std::string> cells) {
  int col = 1;
  for (const std::string& c : cells)
    g.Set_Text(col++, row, c);
}

// Collects columns 1 up to Col_Count() - 1, so a row can be compared with a list of every column
// that Put_Row fills.
std::vector<std::string> Row_Cells(const TGrid& g, int row) {
  std::vector<std::string> cells;
  for (int col = 1; col < g.Col_Count(); ++col)
    cells.push_back(g.Text(col, row));
  return cells;
}

TEST(Dbc_Reader, Reads_What_Tools_Write_And_Skips_The_Rest) {
  // Line ends CR LF, comment lines, the symbol list, a comment text running
  // over lines and holding what looks like statements, a section the reader
  // does not know, multiplexed and big-endian signals, cycle times.
  const std::string text =
      "VERSION \"1.0\"\r\n\r\n"
      "NS_ :\r\n\tNS_DESC_\r\n\tCM_\r\n\tBA_\r\n\r\n"
      "BS_:\r\n"
      "// a comment line\r\n"
      "BU_: ENG  BODY\r\n\r\n"
      "VAL_TABLE_ Gears 1 \"first\" 0 \"neutral\" ;\r\n"
      "BO_ 2364540158 EEC1: 8 ENG\r\n"
      " SG_ Torque : 8|8@1+ (1,-125) [-125|125] \"%\" BODY\r\n"
      " SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" Vector__XXX\r\n\r\n"
      "BO_ 2566834688 DM1: 20 ENG\r\n"
      " SG_ Mux M : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\r\n"
      " SG_ Lamp m1 : 15|12@0- (1,0) [0|0] \"\" Vector__XXX\r\n\r\n"
      "BO_ 100 Plain: 2 Vector__XXX\r\n"
      "CM_ BO_ 2364540158 \"Engine speed; see\r\nBO_ 1 Fake: 8 X\r\n and more\";\r\n"
      "SOME_SECTION_ nobody knows\r\n"
      "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\r\n"
      "BA_DEF_DEF_ \"GenMsgCycleTime\" 250;\r\n"
      "BA_ \"GenMsgCycleTime\" BO_ 2364540158 20;\r\n"
      "BA_ \"GenMsgCycleTime\" BO_ 2566834688 1000.0;\r\n"
      "VAL_ 2364540158 Torque 0 \"none\" ;\r\n";
  // One text covers CR LF line ends, comment lines, symbol lists, a comment spanning lines and an
  // unknown section.
  TDbc_File dbc;
  std::string error;
  ASSERT_TRUE(Parse_DBC(text, dbc, error)) << error;
  EXPECT_EQ(dbc.version, "1.0");
  EXPECT_EQ(dbc.nodes, (std::vector<std::string>{"ENG", "BODY"}));
  // BA_DEF_DEF_ sets the file's default cycle time, 250 here.
  EXPECT_EQ(dbc.default_cycle_time, 250);
  // The "BO_ 1 Fake" line sits inside the quoted CM_ text, so it must not become a fourth message.
  ASSERT_EQ(dbc.messages.size(), 3u);
  const TDbc_Message& eec1 = dbc.messages[0];
  EXPECT_EQ(eec1.id, 2364540158u);
  EXPECT_EQ(eec1.name, "EEC1");
  EXPECT_EQ(eec1.length, 8);
  EXPECT_EQ(eec1.transmitter, "ENG");
  // BA_ gives EEC1 its own cycle time of 20.
  EXPECT_EQ(eec1.cycle_time, 20);
  ASSERT_EQ(eec1.signal_list.size(), 2u);
  EXPECT_EQ(eec1.signal_list[1].name, "Speed");
  EXPECT_EQ(eec1.signal_list[1].start_bit, 24);
  EXPECT_EQ(eec1.signal_list[1].length, 16);
  const TDbc_Message& dm1 = dbc.messages[1];
  EXPECT_EQ(dm1.length, 20);
  // The value 1000.0, written with a fraction, is read as the whole number 1000.
  EXPECT_EQ(dm1.cycle_time, 1000);
  ASSERT_EQ(dm1.signal_list.size(), 2u);
  EXPECT_EQ(dm1.signal_list[0].multiplex, "M");
  EXPECT_EQ(dm1.signal_list[1].multiplex, "m1");
  EXPECT_FALSE(dm1.signal_list[1].little_endian);
  EXPECT_TRUE(dm1.signal_list[1].is_signed);
  // Plain has no BA_ line, so its cycle time stays -1 rather than taking the default of 250.
  EXPECT_EQ(dbc.messages[2].cycle_time, -1);
  // DBC marks an extended identifier by setting bit 31; 100 does not have that bit set.
  EXPECT_FALSE(DBC_Extended(dbc.messages[2].id));
}

// Tools cut a BO_ name to 32 characters and give the whole name as the
// message's SystemMessageLongSymbol; a value that is no name is left alone.
TEST(Dbc_Reader, Whole_Message_Names_Of_Long_Symbols) {
  // The BO_ name is exactly 32 characters long, which is the cut-off length of the long symbol.
  const std::string text = "VERSION \"\"\n"
                           "BO_ 2364539904 ElectronicEngineController1_With: 8 ENG\n"
                           "BO_ 2566834691 DM1: 20 ENG\n"
                           "BO_ 2566834692 Other: 8 ENG\n"
                           "BA_DEF_ BO_ \"SystemMessageLongSymbol\" STRING;\n"
                           "BA_ \"SystemMessageLongSymbol\" BO_ 2364539904 "
                           "\"ElectronicEngineController1_WithAVeryLongName\";\n"
                           "BA_ \"SystemMessageLongSymbol\" BO_ 2566834691 \"two words\";\n"
                           "BA_ \"SystemMessageLongSymbol\" BO_ 2566834692\n \"Other\";\n";
  TDbc_File dbc;
  std::string error;
  ASSERT_TRUE(Parse_DBC(text, dbc, error)) << error;
  ASSERT_EQ(dbc.messages.size(), 3u);
  // The long symbol becomes the message name, and the cut-off BO_ name is kept as symbol.
  EXPECT_EQ(dbc.messages[0].name, "ElectronicEngineController1_WithAVeryLongName");
  EXPECT_EQ(dbc.messages[0].symbol, "ElectronicEngineController1_With");
  // "two words" is not a valid name, and "Other" on the following line equals the name, so both
  // messages keep their BO_ name and an empty symbol.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(dbc.messages[i].name, i == 1 ? "DM1" : "Other");
    EXPECT_EQ(dbc.messages[i].symbol, "");
  }
  // An opening quote with no closing quote before the end of the text fails and reports the line
  // where the quote began.
  EXPECT_FALSE(
      Parse_DBC("BO_ 1 A: 8 X\nBA_ \"SystemMessageLongSymbol\" BO_ 1 \"open;\n", dbc, error));
  EXPECT_EQ(error, "line 2: text in double quotes without its end");
}

// Each text must yield the same single message A with its one signal.
TEST(Dbc_Reader, Takes_Marks_Bare_Symbol_Lists_Missing_Semicolons_And_CR_Lines) {
  const std::string message = "BO_ 2566844672 A: 8 X\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n";
  // The variants are a UTF-8 byte order mark, bare symbol lists with an empty BS_, a CM_ without
  // its semicolon, and lines ending in CR alone.
  const std::string texts[] = {
      "\xEF\xBB\xBFVERSION \"\"\n" + message,
      "VERSION \"\"\nNS_ :\nCM_\nBA_DEF_\nBA_\nVAL_\n\nBS_:\nBU_: X\n" + message,
      "VERSION \"\"\nCM_ BU_ X \"no semicolon\"\n" + message + "CM_ \"x\";\n",
      "VERSION \"\"\rBO_ 2566844672 A: 8 X\r SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\r",
  };
  for (const std::string& text : texts) {
    TDbc_File dbc;
    std::string error;
    ASSERT_TRUE(Parse_DBC(text, dbc, error)) << text << "\n" << error;
    ASSERT_EQ(dbc.messages.size(), 1u) << text;
    EXPECT_EQ(dbc.messages[0].name, "A");
    EXPECT_EQ(dbc.messages[0].signal_list.size(), 1u) << text;
  }
}

// Each case expects failure, an error containing the given part and no messages left in dbc.
TEST(Dbc_Reader, Refuses_What_Is_Not_A_Dbc_Or_Is_Broken_Naming_The_Line) {
  const struct {
    std::string text;
    std::string error; // a part of the message
  } cases[] = {
      {"", "not a DBC file"},
      {"<Receive_J1939><row/></Receive_J1939>", "not a DBC file"},
      {"just some\ntext lines\n", "not a DBC file"},
      {std::string("BO_ 1 A: 8 X\n\0\x01\x02", 16), "binary content"},
      {"VERSION \"\"\nSG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n", "line 2: signal outside a message"},
      {"VERSION \"\"\n\nBO_ 4294967296 A: 8 X\n", "line 3: BO_ without an identifier"},
      {"BO_ 1 A 8 X\n", "line 1: message A without the colon"},
      {"BO_ 1 A: 1786 X\n", "line 1: message A: length not a number from 0 to 1785"},
      {"BO_ 1 A: 8 X\n SG_ S : 0|0@1+ (1,0) [0|0] \"\" X\n", "line 2: signal S of message A"},
      {"BO_ 1 A: 8 X\n SG_ S : 0|8@2+ (1,0) [0|0] \"\" X\n", "line 2: signal S of message A"},
      {"BO_ 1 A: 8 X\n SG_ S 0|8@1+\n", "line 2: signal S of message A: no colon"},
      {"BU_: A \xC3\xA9\n", "line 1: a node name"},
      {"VERSION \"\"\nCM_ \"open\n\n", "line 2: text in double quotes without its end"},
  };
  for (const auto& c : cases) {
    TDbc_File dbc;
    std::string error;
    EXPECT_FALSE(Parse_DBC(c.text, dbc, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    // A failed parse must not leave any partly read messages behind.
    EXPECT_TRUE(dbc.messages.empty());
  }

  test::TTemp_Dir dir;
  TDbc_File dbc;
  std::string error;
  // One byte over DBC_File_Limit makes Read_DBC_File refuse the file, with the path at the start
  // of the error.
  test::Write_Text(dir / "big.dbc", std::string(DBC_File_Limit + 1, ' '));
  EXPECT_FALSE(Read_DBC_File(dir / "big.dbc", dbc, error));
  EXPECT_EQ(error.rfind(dir / "big.dbc: ", 0), 0u) << error;
  EXPECT_FALSE(Read_DBC_File(dir.Path(), dbc, error)); // a folder
}

// Little-endian signals run from byte start/8 to byte (start+length-1)/8: for 60|8 that is bytes 7
// to 8. Big-endian start bits are the most significant bit of the signal: 15|12 takes all 8 bits
// of byte 1 and 4 bits of byte 2, and 3|5 takes bits 3 to 0 of byte 0 and one bit of byte 1.
TEST(Dbc_Reader, Signal_Bytes_In_Both_Bit_Orders) {
  const struct {
    int start, length;
    bool little;
    int first, last;
  } cases[] = {
      {0, 64, true, 0, 7}, {16, 24, true, 2, 4}, {60, 8, true, 7, 8},
      {7, 8, false, 0, 0}, {7, 16, false, 0, 1}, {15, 12, false, 1, 2},
      {3, 4, false, 0, 0}, {3, 5, false, 0, 1},  {63, 1, false, 7, 7},
  };
  for (const auto& c : cases) {
    TDbc_Signal s;
    s.start_bit = c.start;
    s.length = c.length;
    s.little_endian = c.little;
    int first = -1, last = -1;
    DBC_Signal_Bytes(s, first, last);
    EXPECT_EQ(first, c.first) << c.start << "|" << c.length << "@" << c.little;
    EXPECT_EQ(last, c.last) << c.start << "|" << c.length << "@" << c.little;
  }
}

// Messages written by hand: identifiers, lengths, signals, names and the
// J1939 attributes of a small pair of tables.
TEST(Dbc_Writer, Small_Tables_As_Written_By_Hand) {
  // Receive rows: an empty Start means the whole frame (Bytes_0_7).
  TGrid rec = Make_Receive_J1939_Grid();
  // DP, PGN, SA, TP, Start, N Byte, Delete, On Request, Time, Mnemonic.
  Put_Row(rec, 1, {"0", "0xFEF1", "0", "N", "", "", "N", "N", "1000", "CCVS"});
  // PGN 65226 with TP Y, start 2 and 20 bytes gives DM1_active with 22 bytes, its bytes 2 to 21
  // split into 64-bit signals and one 32-bit signal. The identifier is 0x18FECA03 with bit 31 set,
  // which is 2566834691.
  Put_Row(rec, 2, {"0", "65226", "3", "Y", "2", "20", "N", "N", "1000", "DM1 active"});
  // Data page 1, PGN 256 and SA 17 give 0x19010011 with bit 31 set; start 2 and 3 bytes become
  // Bytes_2_4. With an empty mnemonic the name is built from PGN and SA.
  Put_Row(rec, 3, {"1", "256", "17", "N", "2", "3", "N", "N", "1000", ""});
  TGrid send = Make_Transmit_J1939_Grid();
  // Priority, DP, PGN, SA, N Bytes, Request, Data Change, On Timer, Send Timer, Mnemonic.
  Put_Row(send, 1, {"6", "0", "$FEF1", "0x80", "4", "N", "N", "Y", "100", "ccvs"});
  // Priority 3 and PGN 0x1FF00 give 0x0DFF0080 with bit 31 set, which is 2382299264; "2nd frame"
  // becomes _2nd_frame.
  Put_Row(send, 2, {"3", "0", "0x1FF00", "128", "12", "Y", "N", "N", "", "2nd frame"});
  // The name "version" becomes version_2 because VERSION is a keyword of the format.
  Put_Row(send, 3, {"7", "1", "0", "1", "8", "N", "N", "N", "", "version"});
  // Forty L's are cut to 32; the next row with the same name becomes 30 L's plus "_2", so it still
  // stays within 32 characters.
  Put_Row(send, 4, {"7", "1", "1", "1", "1", "N", "N", "N", "", std::string(40, 'L')});
  Put_Row(send, 5, {"7", "1", "2", "1", "1", "N", "N", "N", "", std::string(40, 'L')});
  // The second option field, 0x2A, appears as NmStationAddress 42 in the output.
  const std::string text = J1939_DBC_Text(&rec, &send, {false, 0x2A});
  for (const char* expected : {
           "BU_: CF44K10\r\n",
           // Receive rows: priority 6; whole frame, a transport-protocol
           // message keeping bytes 2 to 21, bytes 2 to 4 of a frame.
           "BO_ 2566844672 CCVS: 8 Vector__XXX\r\n"
           " SG_ Bytes_0_7 : 0|64@1+ (1,0) [0|18446744073709551615] \"\" CF44K10\r\n\r\n",
           "BO_ 2566834691 DM1_active: 22 Vector__XXX\r\n"
           " SG_ Bytes_2_9 : 16|64@1+ (1,0) [0|18446744073709551615] \"\" CF44K10\r\n"
           " SG_ Bytes_10_17 : 80|64@1+ (1,0) [0|18446744073709551615] \"\" CF44K10\r\n"
           " SG_ Bytes_18_21 : 144|32@1+ (1,0) [0|4294967295] \"\" CF44K10\r\n\r\n",
           "BO_ 2566979601 Rx_PGN_256_SA_17: 8 Vector__XXX\r\n"
           " SG_ Bytes_2_4 : 16|24@1+ (1,0) [0|16777215] \"\" CF44K10\r\n\r\n",
           // Send rows as the image builds them (a PGN above 0xFFFF adds
           // into the data page bit); the converter transmits; names made
           // unique whatever the letter case, never a word of the format,
           // at most 32 characters.
           "BO_ 2566844800 ccvs_2: 4 CF44K10\r\n"
           " SG_ Bytes_0_3 : 0|32@1+ (1,0) [0|4294967295] \"\" Vector__XXX\r\n\r\n",
           "BO_ 2382299264 _2nd_frame: 12 CF44K10\r\n"
           " SG_ Bytes_0_7 : 0|64@1+ (1,0) [0|18446744073709551615] \"\" Vector__XXX\r\n"
           " SG_ Bytes_8_11 : 64|32@1+ (1,0) [0|4294967295] \"\" Vector__XXX\r\n\r\n",
           "BO_ 2634022913 version_2: 8 CF44K10\r\n",
           "BO_ 2634023169 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL: 1 CF44K10\r\n"
           " SG_ Byte_0 : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX\r\n",
           "BO_ 2634023425 LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL_2: 1 CF44K10\r\n",
           "CM_ BO_ 2566844672 \"Received by CF44K10 (receive table row 1). Priority 6 is the "
           "J1939 default; reception does not match on priority.\";\r\n",
           "BA_DEF_  \"ProtocolType\" STRING ;\r\n",
           "BA_DEF_ BO_  \"VFrameFormat\" ENUM  \"StandardCAN\",\"ExtendedCAN\",\"reserved\","
           "\"J1939PG\";\r\n",
           "BA_ \"ProtocolType\" \"J1939\";\r\n",
           "BA_ \"NmStationAddress\" BU_ CF44K10 42;\r\n",
           "BA_ \"VFrameFormat\" BO_ 2566844672 3;\r\n",
           "BA_ \"GenMsgCycleTime\" BO_ 2566844800 100;\r\n",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Only the timer-driven row has a cycle time.
  EXPECT_EQ(text.find("BA_ \"GenMsgCycleTime\" BO_ 2382299264"), std::string::npos);

  // Peer-to-peer: the receive identifiers leave the source address out, as
  // the image does, and the comments say any source address is accepted.
  const std::string p2p = J1939_DBC_Text(&rec, nullptr, {true, 0});
  // 2566979584 is 0x99010000: the same identifier as with source address 17, but with the low byte
  // left at 0.
  EXPECT_NE(p2p.find("BO_ 2566979584 Rx_PGN_256_SA_17: 8 Vector__XXX"), std::string::npos);
  EXPECT_NE(p2p.find("any source address is accepted"), std::string::npos);
  // A null send table produces no send messages, so the 4-byte ccvs_2 message is absent.
  EXPECT_EQ(p2p.find(": 4 CF44K10"), std::string::npos); // no send message
  // What is written is read back.
  TDbc_File dbc;
  std::string error;
  ASSERT_TRUE(Parse_DBC(text, dbc, error)) << error;
  // Eight messages come back: three receive rows and five send rows; messages[3] is ccvs_2 with
  // its cycle time of 100.
  EXPECT_EQ(dbc.messages.size(), 8u);
  EXPECT_EQ(dbc.messages[3].cycle_time, 100);
}

TEST(Dbc_Import, Rows_From_Messages) {
  const std::string text = "BU_: A\n"
                           "BO_ 2364538622 TSC1: 8 A\n" // 0x0CEFFEFE: PDU1, destination 0xFE
                           " SG_ S : 8|16@1+ (1,0) [0|0] \"\" A\n"
                           "BO_ 2566844926 WHOLE: 8 A\n" // 0x18FEF1FE
                           " SG_ Mux M : 0|8@1+ (1,0) [0|0] \"\" A\n"
                           " SG_ M1 m1 : 56|8@1+ (1,0) [0|0] \"\" A\n"
                           "BO_ 2566834691 DM1: 30 A\n" // 0x18FECA03
                           " SG_ Late : 95|16@0+ (1,0) [0|0] \"\" A\n"
                           "BO_ 2365484037 NOSIG: 6 A\n" // 0x0CFE6C05
                           "BO_ 2432627198 BIG: 300 A\n" // 0x10FEF1FE
                           "BO_ 100 STD: 8 A\n"
                           "BO_ 2197745920 EDP: 8 A\n" // 0x02FEF100: extended data page
                           "BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX\n"
                           "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
                           "BA_ \"GenMsgCycleTime\" BO_ 2566844926 50;\n";
  TDbc_File dbc;
  std::string error;
  ASSERT_TRUE(Parse_DBC(text, dbc, error)) << error;
  // J1939_Messages drops STD (not extended), EDP (extended data page bit set) and the Vector
  // independent-signal message; the other five keep their order.
  const std::vector<const TDbc_Message*> messages = J1939_Messages(dbc);
  std::vector<std::string> names;
  for (const TDbc_Message* m : messages)
    names.push_back(m->name);
  EXPECT_EQ(names, (std::vector<std::string>{"TSC1", "WHOLE", "DM1", "NOSIG", "BIG"}));
  // The PF byte 0xEF is below 240, so the PDU1 destination byte is cleared: 0xEFFE becomes 0xEF00,
  // which is 61184.
  EXPECT_EQ(J1939_PGN(DBC_Can_Id(messages[0]->id)), 0xEF00u); // PDU1: destination byte 0
  EXPECT_EQ(J1939_PGN(DBC_Can_Id(messages[1]->id)), 0xFEF1u);

  TGrid rec = Make_Receive_J1939_Grid();
  // Row 1 already holds an entry, so the imported rows are appended after it.
  Put_Row(rec, 1, {"0", "1", "2", "N", "", "", "N", "N", "1000", "kept"});
  ASSERT_TRUE(Append_DBC_Rows(rec, TJ1939_Table::Receive, messages, dbc));
  // TSC1's signal at 8|16 covers bytes 1 to 2, giving start 1 and 2 bytes. WHOLE's signals reach
  // bytes 0 and 7, so Start and N Byte stay empty. DM1 is 30 bytes with TP, and its big-endian
  // 95|16 signal covers bytes 11 to 12. BIG is 300 bytes with TP, start 0 and N 300.
  const std::vector<std::vector<std::string>> rec_rows = {
      {"0", "1", "2", "N", "", "", "N", "N", "1000", "kept"},
      {"0", "61184", "254", "N", "1", "2", "N", "N", "1000", "TSC1"},
      {"0", "65265", "254", "N", "", "", "N", "N", "1000", "WHOLE"},
      {"0", "65226", "3", "Y", "11", "2", "N", "N", "1000", "DM1"},
      {"0", "65132", "5", "N", "", "", "N", "N", "1000", "NOSIG"},
      {"0", "65265", "254", "Y", "0", "300", "N", "N", "1000", "BIG"},
  };
  for (size_t i = 0; i < rec_rows.size(); ++i)
    EXPECT_EQ(Row_Cells(rec, static_cast<int>(i) + 1), rec_rows[i]) << "row " << i + 1;
  // Only five rows are appended, so row 7 stays empty.
  EXPECT_EQ(rec.Text(Rec_Col_PGN, 7), "");

  TGrid send = Make_Transmit_J1939_Grid();
  // In the send table the PGN keeps its destination byte: 0xEFFE is 61438, and the priority comes
  // from the identifier (3 and 6). WHOLE's cycle time of 50 sets On Timer to Y and Send Timer to
  // 50.
  ASSERT_TRUE(Append_DBC_Rows(send, TJ1939_Table::Send, {messages[0], messages[1]}, dbc));
  EXPECT_EQ(Row_Cells(send, 1),
            (std::vector<std::string>{"3", "0", "61438", "254", "8", "N", "N", "N", "", "TSC1"}));
  EXPECT_EQ(Row_Cells(send, 2), (std::vector<std::string>{"6", "0", "65265", "254", "8", "N", "N",
                                                          "Y", "50", "WHOLE"}));

  // Rows that do not fit: nothing is appended.
  TGrid full = Make_Transmit_J1939_Grid();
  // Filling J1939_Rows - 1 rows leaves exactly one free row, which is too few for two messages.
  for (int row = 1; row <= J1939_Rows - 1; ++row)
    full.Set_Text(Send_Col_PGN, row, "1");
  EXPECT_EQ(J1939_Free_Rows(full, TJ1939_Table::Send), 1);
  EXPECT_FALSE(Append_DBC_Rows(full, TJ1939_Table::Send, {messages[0], messages[1]}, dbc));
  EXPECT_EQ(full.Text(Send_Col_PGN, J1939_Rows), "");

  // Rows go after the last row holding an entry; a table that ends above such
  // a row takes none, rows below it are never overwritten.
  TGrid gap = Make_Receive_J1939_Grid();
  gap.Set_Text(Rec_Col_PGN, 1, "1");
  gap.Set_Text(Rec_Col_Mnemonic, 3, "typed");
  int end = 0;
  // With a mnemonic typed in row 3 the call returns 0 and sets end to 2, and the following append
  // is refused, leaving row 3 as typed.
  EXPECT_EQ(J1939_Import_Row(gap, TJ1939_Table::Receive, end), 0);
  EXPECT_EQ(end, 2);
  EXPECT_FALSE(Append_DBC_Rows(gap, TJ1939_Table::Receive, {messages[0]}, dbc));
  EXPECT_EQ(gap.Text(Rec_Col_Mnemonic, 3), "typed");
  gap.Set_Text(Rec_Col_Mnemonic, 3, "");
  gap.Set_Text(Rec_Col_TP, 2, "Y"); // a tick alone is no entry
  // Once row 3 is cleared, a TP tick alone in row 2 does not count as an entry, so the import
  // starts at row 2.
  EXPECT_EQ(J1939_Import_Row(gap, TJ1939_Table::Receive, end), 2);
}

} // namespace
} // namespace zentar
