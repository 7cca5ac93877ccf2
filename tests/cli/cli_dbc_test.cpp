// zentar-cli dbc as a whole process: exported files read by an independent CAN
// library (canmatrix) and compared with the device image of the same project,
// export then import, a file written by that library imported, refusals.
#include "common/grid.h"
#include "common/safe_file.h"
#include "common/text_rules.h"
#include "j1939/j1939_tables.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zentar::test {
namespace {

struct TDbc_Run {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Quotes the program and each argument with Shell_Quote and sends stdout and stderr to files in a
// temporary folder, so each stream is read back separately; exit_code is -1 when the process did
// not exit normally.
TDbc_Run Run(const std::string& program, const std::vector<std::string>& args) {
  TTemp_Dir io;
  std::string command = Shell_Quote(program);
  for (const std::string& a : args)
    command.append(1, ' ').append(Shell_Quote(a));
  command.append(" >")
      .append(Shell_Quote(io / "out"))
      .append(" 2>")
      .append(Shell_Quote(io / "err"));
  const int status = std::system(command.c_str());
  TDbc_Run r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Read_Text(io / "out");
  r.err = Read_Text(io / "err");
  return r;
}

TDbc_Run Cli(const std::vector<std::string>& args) {
  return Run(ZENTAR_BINARY_DIR "/zentar-cli", args);
}

// The system's python, which has the CAN library of the tests (python3-canmatrix).
std::string Python() { return File_Exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a python script with arguments; its result goes to the file it is given last.
std::string Run_Python(const std::string& script, std::vector<std::string> args) {
  TTemp_Dir dir;
  Write_Text(dir / "script.py", script);
  // The script path comes first, so inside the script sys.argv[1] is the caller's argument and
  // sys.argv[2] the result file.
  args.insert(args.begin(), dir / "script.py");
  args.push_back(dir / "result");
  const TDbc_Run r = Run(Python(), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // If the script failed before writing, the EXPECT above reports it and an empty string comes
  // back, which yields no frames.
  return File_Exists(dir / "result") ? Read_Text(dir / "result") : "";
}

// One line per frame: "F id extended size name transmitters", then one per
// signal: "S name start size little signed", then the file's J1939 attributes.
constexpr const char* Load_Script = R"(
import sys, warnings
warnings.filterwarnings("ignore")
import canmatrix.formats
db = canmatrix.formats.loadp_flat(sys.argv[1])
with open(sys.argv[2], "w") as out:
    for f in db.frames:
        out.write("F %d %d %d %s %s %s\n" % (f.arbitration_id.id, f.arbitration_id.extended, f.size,
                  f.name, ",".join(f.transmitters) or "-", f.attributes.get("VFrameFormat", "-")))
        for s in f.signals:
            out.write("S %s %d %d %d %d\n" % (s.name, s.start_bit, s.size, s.is_little_endian,
                      s.is_signed))
    out.write("A %s %s\n" % (db.attributes.get("ProtocolType"),
              " ".join("%s=%s" % (e.name, e.attributes.get("NmStationAddress")) for e in db.ecus)))
)";

// One frame as printed by Load_Script; transmitters is "-" when the frame has none, and format
// holds VFrameFormat or "-".
struct TLoaded_Frame {
  uint32_t id = 0;
  bool extended = false;
  int size = 0;
  std::string name, transmitters, format;
  std::vector<std::array<int, 4>> signals; // start, size, little, signed
};

// Reads the script's output token by token: F starts a frame, S adds a signal to the last frame,
// and any other kind is the closing A line.
std::vector<TLoaded_Frame> Load_With_Canmatrix(const std::string& dbc, std::string& attributes) {
  std::istringstream in(Run_Python(Load_Script, {dbc}));
  std::vector<TLoaded_Frame> frames;
  std::string kind;
  while (in >> kind) {
    if (kind == "F") {
      TLoaded_Frame f;
      in >> f.id >> f.extended >> f.size >> f.name >> f.transmitters >> f.format;
      frames.push_back(f);
    } else if (kind == "S") {
      std::string name;
      std::array<int, 4> s{};
      in >> name >> s[0] >> s[1] >> s[2] >> s[3];
      // A signal before any frame is dropped.
      if (!frames.empty()) frames.back().signals.push_back(s);
    } else {
      // The rest of the A line is kept with its leading space, which is why the expected
      // attributes begin with " J1939".
      std::getline(in, attributes);
    }
  }
  return frames;
}

// Little-endian read at byte offset at; U16 below is the 16-bit form, e.g. bytes 0x14 0x00 give
// 20.
uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
int U16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }

// Signals expected for `count` bytes from `first`: unsigned little-endian
// pieces of at most 8 bytes.
std::vector<std::array<int, 4>> Pieces(int first, int count) {
  std::vector<std::array<int, 4>> out;
  // Splits into 8-byte pieces with a shorter last one: Pieces(2, 20) gives start bits 16, 80 and
  // 144 with sizes 64, 64 and 32.
  for (int at = first; at < first + count; at += 8)
    out.push_back({at * 8, std::min(8, first + count - at) * 8, 1, 0});
  return out;
}

// Four receive rows: PGNs written in decimal, with 0x and with $, TP set and unset, and a third
// row with no mnemonic.
const char* const Rec_Rows =
    "<Receive_J1939>"
    "<row DP=\"0\" PGN=\"0xFEF1\" SA=\"0\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" Delete=\"Y\" "
    "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"CCVS\"/>"
    "<row DP=\"0\" PGN=\"65226\" SA=\"3\" TP=\"Y\" TP_Start=\"2\" TP_NByte=\"20\" Delete=\"N\" "
    "OnRequest=\"Y\" OnReq_Time=\"500\" Mnemonic=\"DM1\"/>"
    "<row DP=\"1\" PGN=\"$EF00\" SA=\"17\" TP=\"N\" TP_Start=\"2\" TP_NByte=\"3\" Delete=\"N\" "
    "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/>"
    "<row DP=\"0\" PGN=\"61444\" SA=\"0\" TP=\"Y\" TP_Start=\"0\" TP_NByte=\"4\" Delete=\"N\" "
    "OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"EEC1\"/>"
    "</Receive_J1939><!--SW_VERSION = 1.001-->";
// Three send rows; the first mnemonic holds a space and the third repeats the receive mnemonic
// CCVS, which the name checks at the end of the next test rely on.
const char* const Send_Rows =
    "<Transmit_J1939>"
    "<row Priority=\"6\" DP=\"0\" PGN=\"0xFEF1\" SA=\"0x2A\" TP_NByte=\"4\" On_Request=\"N\" "
    "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"Out CCVS\"/>"
    "<row Priority=\"3\" DP=\"1\" PGN=\"65280\" SA=\"42\" TP_NByte=\"30\" On_Request=\"Y\" "
    "On_Data_Change=\"Y\" On_Timer=\"N\" SendTimer=\"\" Mnemonic=\"Big\"/>"
    "<row Priority=\"7\" DP=\"0\" PGN=\"0\" SA=\"255\" TP_NByte=\"8\" On_Request=\"N\" "
    "On_Data_Change=\"N\" On_Timer=\"N\" SendTimer=\"\" Mnemonic=\"CCVS\"/>"
    "</Transmit_J1939><!--SW_VERSION = 1.001-->";

TEST(Cli_Dbc, Export_Read_By_Canmatrix_Matches_The_Device_Image) {
  // The export is checked with J1939_PEER_TO_PEER at 0 and at 1, with the same expectations for
  // both.
  for (const bool peer_to_peer : {false, true}) {
    TTemp_Dir project;
    Write_Text(project / "ParGen.xml", std::string("<Par_Gen><J1939_PEER_TO_PEER>") +
                                           (peer_to_peer ? "1" : "0") +
                                           "</J1939_PEER_TO_PEER><J1939_Device_ID>42"
                                           "</J1939_Device_ID></Par_Gen>");
    Write_Text(project / "J1939_Rec_Frames.xml", Rec_Rows);
    Write_Text(project / "J1939_Send_Frames.xml", Send_Rows);
    TDbc_Run r = Cli({"dbc", "export", project.Path(), project / "out.dbc"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    // Compiling the same project writes bin/bank2.bin, the image the exported frames are compared
    // with.
    r = Cli({"compile", project.Path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string bank2 = Read_Text(project / "bin/bank2.bin");

    std::string attributes;
    const std::vector<TLoaded_Frame> frames = Load_With_Canmatrix(project / "out.dbc", attributes);
    // Four receive rows and three send rows give 7 frames, read with the receive rows first.
    ASSERT_EQ(frames.size(), 7u);
    // The protocol is J1939, and the node CF44K10 has the device ID 42 as its station address.
    EXPECT_EQ(attributes, " J1939 CF44K10=42");
    for (size_t i = 0; i < frames.size(); ++i) {
      const TLoaded_Frame& f = frames[i];
      const bool sent = i >= 4;
      // Receive entries are read at 32-byte steps from offset 0 and send entries at 32-byte steps
      // from 16384; frame 5, the second send row, is read at 16416.
      const size_t entry = sent ? 16384 + (i - 4) * 32 : i * 32;
      SCOPED_TRACE("frame " + f.name + (peer_to_peer ? " peer-to-peer" : ""));
      EXPECT_TRUE(f.extended);
      EXPECT_EQ(f.format, "J1939PG");
      // The 16-bit data byte count is read at offset 16 of each entry; receive entries also give
      // their start byte at offset 14.
      const int nbyte = U16(bank2, entry + 16);
      if (sent) {
        EXPECT_EQ(f.id, U32(bank2, entry));
        EXPECT_EQ(f.transmitters, "CF44K10");
        EXPECT_EQ(f.size, nbyte);
        // Sent frames carry their data from byte 0: 30 bytes give four unsigned little-endian
        // signals of 64, 64, 64 and 48 bits.
        EXPECT_EQ(f.signals, Pieces(0, nbyte));
      } else {
        // Priority 6 on top of what the image matches.
        EXPECT_EQ(f.id, U32(bank2, entry) | 6u << 26);
        EXPECT_EQ(f.transmitters, "-");
        const int start = U16(bank2, entry + 14);
        // When the 16-bit value at offset 28 is 1 the frame covers start plus count bytes and is
        // at least 9 long, otherwise it is 8: start 2 with 20 bytes gives 22, start 0 with 4 bytes
        // gives 9.
        EXPECT_EQ(f.size, U16(bank2, entry + 28) == 1 ? std::max(start + nbyte, 9) : 8);
        EXPECT_EQ(f.signals, Pieces(start, nbyte));
      }
    }
    // Names: valid, unique, from the PGN and SA when the mnemonic is empty.
    EXPECT_EQ(frames[2].name, "Rx_PGN_61184_SA_17");
    EXPECT_EQ(frames[4].name, "Out_CCVS");
    EXPECT_EQ(frames[6].name, "CCVS_2");
  }
}

TEST(Cli_Dbc, Export_Then_Import_Into_An_Empty_Project_Gives_The_Same_Rows) {
  TTemp_Dir project, empty;
  Write_Text(project / "J1939_Rec_Frames.xml", Rec_Rows);
  Write_Text(project / "J1939_Send_Frames.xml", Send_Rows);
  ASSERT_EQ(Cli({"dbc", "export", project.Path(), project / "out.dbc"}).exit_code, 0);
  // Each message is chosen by the name the export gave it; receive and send rows are imported in
  // separate runs.
  TDbc_Run r =
      Cli({"dbc", "import", empty.Path(), project / "out.dbc", "--receive", "--message", "CCVS",
           "--message", "DM1", "--message", "Rx_PGN_61184_SA_17", "--message", "EEC1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = Cli({"dbc", "import", empty.Path(), project / "out.dbc", "--send", "--message", "Out_CCVS",
           "--message", "Big", "--message", "CCVS_2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;

  // Every field a DBC carries; numbers compared by value, the mnemonic by
  // the name it became.
  const auto same = [](const TGrid& a, const TGrid& b, const std::vector<int>& numbers,
                       const std::vector<int>& texts, int mnemonic, int rows,
                       const std::vector<std::string>& names) {
    // Numbers go through Text_To_Int with fallback -1, so "0xFEF1" and 65265 compare equal; the
    // check after the loop makes sure the import added no row beyond rows.
    for (int row = 1; row <= rows; ++row) {
      for (int col : numbers)
        EXPECT_EQ(Text_To_Int(a.Text(col, row), -1), Text_To_Int(b.Text(col, row), -1))
            << "row " << row << " column " << col;
      for (int col : texts)
        EXPECT_EQ(a.Text(col, row), b.Text(col, row)) << "row " << row << " column " << col;
      EXPECT_EQ(b.Text(mnemonic, row), names[static_cast<size_t>(row - 1)]);
    }
    EXPECT_EQ(b.Text(mnemonic, rows + 1), "");
  };
  TGrid rec_a = Make_Receive_J1939_Grid(), rec_b = Make_Receive_J1939_Grid();
  ASSERT_TRUE(Load_Receive_J1939(project / "J1939_Rec_Frames.xml", rec_a).ok);
  ASSERT_TRUE(Load_Receive_J1939(empty / "J1939_Rec_Frames.xml", rec_b).ok);
  same(rec_a, rec_b, {Rec_Col_DP, Rec_Col_PGN, Rec_Col_SA, Rec_Col_Start, Rec_Col_NByte},
       {Rec_Col_TP}, Rec_Col_Mnemonic, 4, {"CCVS", "DM1", "Rx_PGN_61184_SA_17", "EEC1"});
  EXPECT_EQ(rec_b.Text(Rec_Col_Start, 1), ""); // the whole frame stays empty
  TGrid send_a = Make_Transmit_J1939_Grid(), send_b = Make_Transmit_J1939_Grid();
  ASSERT_TRUE(Load_Transmit_J1939(project / "J1939_Send_Frames.xml", send_a).ok);
  ASSERT_TRUE(Load_Transmit_J1939(empty / "J1939_Send_Frames.xml", send_b).ok);
  same(send_a, send_b, {Send_Col_Priority, Send_Col_DP, Send_Col_PGN, Send_Col_SA, Send_Col_NByte},
       {Send_Col_On_Timer, Send_Col_SendTimer}, Send_Col_Mnemonic, 3,
       {"Out_CCVS", "Big", "CCVS_2"});
}

// A J1939 description written to a DBC file by canmatrix.
constexpr const char* Write_Script = R"(
import sys, warnings
warnings.filterwarnings("ignore")
import canmatrix, canmatrix.formats
db = canmatrix.CanMatrix()
db.add_ecu(canmatrix.Ecu("ENGINE"))
db.add_frame_defines("GenMsgCycleTime", "INT 0 65535")
def frame(name, can_id, size, signals, cycle=None, extended=True):
    f = canmatrix.Frame(name, arbitration_id=canmatrix.ArbitrationId(id=can_id, extended=extended),
                        size=size, transmitters=["ENGINE"])
    for s in signals:
        f.add_signal(s)
    if cycle:
        f.add_attribute("GenMsgCycleTime", str(cycle))
    db.add_frame(f)
S = canmatrix.Signal
frame("EEC1", 0x0CF00400, 8, [S("EngTorque", start_bit=16, size=8, is_little_endian=True),
                              S("EngSpeed", start_bit=24, size=16, is_little_endian=True,
                                factor=0.125)], cycle=20)
frame("TSC1", 0x0C002703, 8, [S("ReqSpeed", start_bit=8, size=16, is_little_endian=True)])
frame("DM1", 0x18FECA00, 20, [S("Lamps", start_bit=16, size=16, is_little_endian=True,
                                multiplex="Multiplexor"),
                              S("Spn", start_bit=32, size=19, is_little_endian=True, multiplex=1)])
frame("Motorola_Frame_Named_Longer_Than_32", 0x18FF1000, 8, [S("Be", start_bit=15, size=12, is_little_endian=False)])
frame("Standard", 0x123, 8, [S("X", start_bit=0, size=8, is_little_endian=True)], extended=False)
db.add_global_defines("ProtocolType", "STRING")
db.add_attribute("ProtocolType", "J1939")
canmatrix.formats.dumpp({"": db}, sys.argv[1])
open(sys.argv[2], "w").write(open(sys.argv[1]).read())
)";

TEST(Cli_Dbc, A_J1939_File_Written_By_Canmatrix_Is_Imported) {
  TTemp_Dir dir;
  const std::string written = Run_Python(Write_Script, {dir / "engine.dbc"});
  // 2364539904 is 0x0CF00400 with bit 31 set, the DBC mark of an extended identifier.
  ASSERT_NE(written.find("BO_ 2364539904 EEC1: 8 ENGINE"), std::string::npos) << written;
  // The BO_ line keeps only the first 32 characters of the name.
  ASSERT_NE(written.find("BO_ 2566852608 Motorola_Frame_Named_Longer_Than: 8"), std::string::npos)
      << written;
  // Without --message every J1939 message in the file is imported.
  TDbc_Run r = Cli({"dbc", "import", dir.Path(), dir / "engine.dbc", "--receive"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  TGrid rec = Make_Receive_J1939_Grid();
  ASSERT_TRUE(Load_Receive_J1939(dir / "J1939_Rec_Frames.xml", rec).ok);
  // EEC1's identifier gives PGN 0xF004 = 61444 and SA 0, and its signals over bits 16 to 39 give
  // start byte 2 and 3 bytes; DM1's 20 bytes set TP to Y.
  const std::vector<std::vector<std::string>> expected = {
      // DP, PGN, SA, TP, Start, N Byte, Delete, On Request, Time, Mnemonic
      {"0", "61444", "0", "N", "2", "3", "N", "N", "1000", "EEC1"},
      {"0", "0", "3", "N", "1", "2", "N", "N", "1000", "TSC1"}, // PDU1: destination byte 0
      {"0", "65226", "0", "Y", "2", "5", "N", "N", "1000", "DM1"},
      // Big-endian; a whole name that the BO_ line cuts to 32 characters.
      {"0", "65296", "0", "N", "1", "3", "N", "N", "1000", "Motorola_Frame_Named_Longer_Than_32"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    std::vector<std::string> cells;
    for (int col = 1; col <= Rec_Col_Mnemonic; ++col)
      cells.push_back(rec.Text(col, static_cast<int>(i) + 1));
    EXPECT_EQ(cells, expected[i]) << "row " << i + 1;
  }
  // The Standard frame has an 11-bit identifier and gets no row.
  EXPECT_EQ(rec.Text(Rec_Col_PGN, 5), ""); // the 11-bit message is no J1939 frame

  // A message is chosen by its whole name or by its name in the BO_ line.
  r = Cli({"dbc", "import", dir.Path(), dir / "engine.dbc", "--send", "--message", "EEC1",
           "--message", "TSC1", "--message", "Motorola_Frame_Named_Longer_Than"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  TGrid send = Make_Transmit_J1939_Grid();
  ASSERT_TRUE(Load_Transmit_J1939(dir / "J1939_Send_Frames.xml", send).ok);
  // EEC1's priority 3 comes from its identifier, and its GenMsgCycleTime of 20 turns On_Timer on
  // with a send time of 20.
  EXPECT_EQ(send.Text(Send_Col_Priority, 1) + " " + send.Text(Send_Col_PGN, 1) + " " +
                send.Text(Send_Col_On_Timer, 1) + " " + send.Text(Send_Col_SendTimer, 1),
            "3 61444 Y 20");
  // As a send row TSC1 keeps its destination byte 0x27 in the PGN, giving 39; with no cycle time
  // On_Timer stays N.
  EXPECT_EQ(send.Text(Send_Col_PGN, 2) + " " + send.Text(Send_Col_On_Timer, 2), "39 N");
  // The third message, chosen by its cut name, keeps its whole name as the mnemonic.
  EXPECT_EQ(send.Text(Send_Col_Mnemonic, 3), "Motorola_Frame_Named_Longer_Than_32");
}

TEST(Cli_Dbc, Refusals_Leave_The_Project_As_It_Was) {
  TTemp_Dir dir;
  // 511 send rows of one byte each: one row is left.
  std::string send = "<Transmit_J1939>";
  // 511 one-byte rows leave one free row of 512, so the two messages of two.dbc do not fit.
  for (int i = 0; i < 511; ++i)
    send += "<row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"1\" TP_NByte=\"1\"/>";
  send += "</Transmit_J1939>";
  Write_Text(dir / "J1939_Send_Frames.xml", send);
  Write_Text(dir / "two.dbc", "BO_ 2566844672 A: 1 X\nBO_ 2566844673 B: 1 X\n");
  Write_Text(dir / "long.dbc", "BO_ 2566844672 A: 1441 X\n");
  // Starts with BO_ but holds non-text bytes, so it is refused as not a DBC file.
  Write_Text(dir / "binary.dbc", std::string("BO_\0\x7F\xFF", 6));
  Write_Text(dir / "xml.dbc", "<Receive_J1939/>");
  // The row has no DP, so the export stops at the Data Page error; the text is kept to prove no
  // refusal rewrote the file.
  Write_Text(dir / "J1939_Rec_Frames.xml", "<Receive_J1939><row PGN=\"70000\"/></Receive_J1939>");
  const std::string rec = Read_Text(dir / "J1939_Rec_Frames.xml");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"import", dir.Path(), dir / "two.dbc", "--send"},
       "too many messages for J1939_Send_Frames.xml: chosen 2, free rows 1 of 512"},
      {{"import", dir.Path(), dir / "long.dbc", "--send"}, "!! Num Byte must be between 0 and 512"},
      {{"import", dir.Path(), dir / "binary.dbc", "--receive"}, "not a DBC file"},
      {{"import", dir.Path(), dir / "xml.dbc", "--receive"}, "not a DBC file"},
      {{"import", dir.Path(), dir / "two.dbc", "--send", "--message", "C"},
       "no J1939 message named C"},
      {{"export", dir.Path(), dir / "out.dbc"},
       "J1939_Rec_Frames.xml: Error in row 1!! Data Page must be 0 or 1"},
      {{"import", dir.Path(), dir / "missing.dbc", "--receive"}, "missing.dbc"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"dbc"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TDbc_Run r = Cli(args);
    EXPECT_EQ(r.exit_code, 1) << c.error;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // After all refusals both tables are exactly as written and no export file exists.
  EXPECT_EQ(Read_Text(dir / "J1939_Send_Frames.xml"), send);
  EXPECT_EQ(Read_Text(dir / "J1939_Rec_Frames.xml"), rec);
  EXPECT_FALSE(File_Exists(dir / "out.dbc"));

  // Past the 1440 bytes of the receive table; a table that ends above rows
  // holding entries; an export over a project file.
  TTemp_Dir other;
  // Row 2 has an empty PGN between two filled rows, so an import that would append after the table
  // is refused and the file stays unchanged.
  const std::string gap = "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\"/><row PGN=\"\"/>"
                          "<row DP=\"0\" PGN=\"2\" SA=\"0\"/></Receive_J1939>";
  Write_Text(other / "J1939_Rec_Frames.xml", gap);
  TDbc_Run g = Cli({"dbc", "import", other.Path(), dir / "two.dbc", "--receive"});
  EXPECT_EQ(g.exit_code, 1);
  EXPECT_NE(g.err.find("J1939_Rec_Frames.xml: row 2 ends the table"), std::string::npos) << g.err;
  EXPECT_EQ(Read_Text(other / "J1939_Rec_Frames.xml"), gap);
  // With no receive table, 1441 bytes exceed the 1440 the receive table holds, and no table file
  // is created.
  std::remove((other / "J1939_Rec_Frames.xml").c_str());
  Write_Text(other / "long.dbc", "BO_ 2566844672 A: 1441 X\n");
  TDbc_Run r = Cli({"dbc", "import", other.Path(), other / "long.dbc", "--receive"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Error!! Too many bytes of data, the max number is 1440"), std::string::npos)
      << r.err;
  EXPECT_FALSE(File_Exists(other / "J1939_Rec_Frames.xml"));
  Write_Text(other / "ParGen.xml", "<Par_Gen/>");
  // The output path names a project file, which the export will not overwrite.
  r = Cli({"dbc", "export", other.Path(), other / "ParGen.xml"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("an output never replaces it"), std::string::npos) << r.err;
  EXPECT_EQ(Read_Text(other / "ParGen.xml"), "<Par_Gen/>");
  // A device ID the parameter window refuses is no node address.
  for (const char* id : {"300", "x", ""}) {
    Write_Text(other / "ParGen.xml",
               std::string("<Par_Gen><J1939_Device_ID>") + id + "</J1939_Device_ID></Par_Gen>");
    r = Cli({"dbc", "export", other.Path(), other / "out.dbc"});
    EXPECT_EQ(r.exit_code, 1) << id;
    EXPECT_NE(r.err.find("ParGen.xml: Error J1939!! Device ID J1939 must be between 0 and 255"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(File_Exists(other / "out.dbc"));
  }

  // A missing path, an extra word, both --receive and --send, --message without a name and an
  // unknown subcommand each exit 2 with the usage line.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"dbc"},
           {"dbc", "export", other.Path()},
           {"dbc", "export", other.Path(), "a.dbc", "more"},
           {"dbc", "import", other.Path(), "a.dbc"},
           {"dbc", "import", other.Path(), "a.dbc", "--receive", "--send"},
           {"dbc", "import", other.Path(), "a.dbc", "--receive", "--message"},
           {"dbc", "merge", other.Path(), "a.dbc"}}) {
    r = Cli(args);
    EXPECT_EQ(r.exit_code, 2) << args.size();
    EXPECT_NE(r.err.find("usage: zentar-cli dbc export"), std::string::npos) << r.err;
  }
}

TEST(Cli_Dbc, Imports_Run_At_Once_Into_One_Project_Keep_Every_Row) {
  TTemp_Dir dir;
  std::string dbc = "VERSION \"\"\nBU_: ECU\n";
  for (int i = 0; i < 6; ++i)
    dbc += "BO_ " + std::to_string(2566844416u + i) + " M" + std::to_string(i) + ": 8 ECU\n";
  Write_Text(dir / "six.dbc", dbc);
  // Six imports at once, one message each: each reads the table, appends its
  // row and saves it; none may save over another's row.
  std::string command;
  // Each import runs in the background with &, and the final wait lets all six finish before the
  // table is read.
  for (int i = 0; i < 6; ++i)
    command += Shell_Quote(ZENTAR_BINARY_DIR "/zentar-cli") + " dbc import " +
               Shell_Quote(dir.Path()) + " " + Shell_Quote(dir / "six.dbc") +
               " --receive --message M" + std::to_string(i) + " & ";
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  TGrid rec = Make_Receive_J1939_Grid();
  ASSERT_TRUE(Load_Receive_J1939(dir / "J1939_Rec_Frames.xml", rec).ok);
  std::vector<std::string> names;
  // Row 7 is read too and must stay empty, so no message was added twice.
  for (int row = 1; row <= 7; ++row)
    names.push_back(rec.Text(Rec_Col_Mnemonic, row));
  // The processes may save in any order, so only the six filled rows are sorted.
  std::sort(names.begin(), names.begin() + 6);
  EXPECT_EQ(names, (std::vector<std::string>{"M0", "M1", "M2", "M3", "M4", "M5", ""}));
}

} // namespace
} // namespace zentar::test
