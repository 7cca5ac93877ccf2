// Every consumer of a project file reads it through the one reader: the
// window's loader and the image compiler see the same rows in the same file
// and refuse the same files with the same message.
#include "ethercat/ethercat_group.h"
#include "ethercat/ethercat_slave.h"
#include "image_test_util.h"
#include "params/par_gen.h"

#include <functional>
#include <sys/stat.h>

namespace zentar::test {
namespace {

// What a window's loader made of a file: its rows (or one value) and its
// error ("" when it loaded).
struct TLoaded {
  // Empty when the loader accepted the file; otherwise the loader's message, which is compared
  // verbatim with the compiler's refusal.
  std::string error;
  // A good body yields "N1", "G1" or "V1", so a length of 2 means the row came through.
  std::string rows;
};

struct TFile_Kind {
  const char* name;
  std::string body; // a valid file of one row (or key)
  // Runs one window loader on the path and reduces its result to a TLoaded.
  std::function<TLoaded(const std::string& path)> load;
};

std::vector<TFile_Kind> Kinds() {
  return {
      {"ParGen.xml", Par_Gen_Xml({{"EtherCAT_Slave_Name", "N1"}}),
       [](const std::string& path) {
         TPar_Gen v;
         TLoaded r;
         // Only a Failed result keeps the message; any other result counts as loaded, and its
         // error is cleared.
         if (Load_Par_Gen(path, v, r.error) != TPar_Load::Failed) r.error.clear();
         r.rows = v.EtherCAT_Slave_Name;
         return r;
       }},
      {"EtherCAT_Slave_Group.xml",
       Groups_Xml({{{"Group_Name", "G1"}, {"Num_Variables", "1"}, {"Mnemonic", ""}}}, {}),
       [](const std::string& path) {
         TGrid stom = Make_Group_Grid(), mtos = Make_Group_Grid();
         const TTable_Load_Result res = Load_Group_Tables(path, stom, mtos);
         // Column Group_Col_Name of grid row 1 holds the first group's name.
         return TLoaded{res.ok ? "" : res.error, stom.Text(Group_Col_Name, 1)};
       }},
      {"EtherCAT_Slave.xml",
       Variables_Xml({{{"Enable", "Y"}, {"Type", "UInt8"}, {"Length", "1"}, {"Name", "V1"}}}, {}),
       [](const std::string& path) {
         TGrid stm = Make_Var_Grid(true), mts = Make_Var_Grid(false);
         const TTable_Load_Result res = Load_Var_Tables(path, stm, mts, {}, {});
         return TLoaded{res.ok ? "" : res.error, stm.Text(Var_Columns(true).name, 1)};
       }},
  };
}

// The body with `add` placed just before the end of the root's start tag.
std::string In_Root_Tag(const std::string& body, const std::string& add) {
  // The first '>' closes the root's start tag only while nothing comes before the root. Callers
  // therefore apply this to the bare body before adding any DOCTYPE prefix.
  const size_t end = body.find('>');
  return body.substr(0, end) + add + body.substr(end);
}

// Writes a byte-order mark, then widens each byte into a 16-bit unit with a zero high byte in the
// chosen order. This is right only for ASCII: "<" becomes "<\0" little-endian and "\0<"
// big-endian.
std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

struct TCase {
  const char* name;
  std::function<std::string(const std::string& body)> bytes;
  bool readable; // the rows come through
};

const std::string Laughs = [] {
  // Each entity l1 to l9 repeats the previous one ten times, so &l9; would expand to 10^9 copies
  // of l0's 15-character text.
  std::string d = "<!DOCTYPE r [<!ENTITY l0 \"lollollollollol\">";
  for (int i = 1; i <= 9; ++i) {
    d += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k)
      d += "&l" + std::to_string(i - 1) + ";";
    d += "\">";
  }
  return d + "]>";
}();

// Only the four encodings of the unchanged body are readable. Every other variant, a leading
// declaration or comment included, must be refused.
const TCase Cases[] = {
    {"as written", [](const std::string& b) { return b; }, true},
    {"UTF-8 byte-order mark", [](const std::string& b) { return "\xEF\xBB\xBF" + b; }, true},
    {"UTF-16 little-endian", [](const std::string& b) { return Utf16(b, false); }, true},
    {"UTF-16 big-endian", [](const std::string& b) { return Utf16(b, true); }, true},
    {"declaration first",
     [](const std::string& b) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + b; }, false},
    {"comment first", [](const std::string& b) { return "<!--x-->" + b; }, false},
    {"duplicate attribute", [](const std::string& b) { return In_Root_Tag(b, " a=\"1\" a=\"2\""); },
     false},
    {"undefined entity", [](const std::string& b) { return In_Root_Tag(b, " a=\"&nbsp;\""); },
     false},
    {"text after the root", [](const std::string& b) { return b + "x"; }, false},
    {"invalid UTF-8", [](const std::string& b) { return In_Root_Tag(b, " a=\"\xFF\""); }, false},
    {"truncated", [](const std::string& b) { return b.substr(0, b.size() / 2); }, false},
    {"external entity",
     [](const std::string& b) {
       return "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>" +
              In_Root_Tag(b, " a=\"&e;\"");
     },
     false},
    {"billion laughs", [](const std::string& b) { return Laughs + In_Root_Tag(b, " a=\"&l9;\""); },
     false},
    {"empty file", [](const std::string&) { return std::string(); }, false},
};

// Every file kind meets every case in a fresh project. The window loader's message and the
// compiler's refusal from p.Refusal() must agree exactly, and on success both must be empty.
TEST(One_Reader, Window_Loaders_And_Compiler_Agree) {
  for (const TFile_Kind& kind : Kinds()) {
    for (const TCase& c : Cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      TFixture_Project p;
      p.Write(kind.name, c.bytes(kind.body));
      const TLoaded loaded = kind.load(p.File(kind.name));
      const std::string refusal = p.Refusal();
      if (c.readable) {
        EXPECT_EQ(loaded.error, "");
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(loaded.rows.size(), 2u) << loaded.rows; // N1, G1 or V1
      } else {
        EXPECT_NE(loaded.error, "");
        EXPECT_EQ(loaded.error, refusal);
        // rfind with start position 0 matches only at the beginning, so the message must start
        // with the file's path and ": ".
        EXPECT_EQ(loaded.error.rfind(p.File(kind.name) + ": ", 0), 0u) << loaded.error;
        // A refused file must not show its row, not even from a partial load.
        EXPECT_NE(loaded.rows.size(), 2u) << "rows shown from a refused file";
      }
    }
  }
}

// Names that are not regular files are unreadable for every consumer alike.
TEST(One_Reader, Folders_And_Fifos_In_Place_Of_A_File) {
  // Nothing ever opens the FIFO for writing, so a loader that opened it for a blocking read would
  // wait without end. The folder case requires a directory name to be refused rather than read as
  // an empty table.
  for (const TFile_Kind& kind : Kinds()) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (fifo ? ", FIFO" : ", folder"));
      TFixture_Project p;
      const std::string path = p.File(kind.name);
      ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0666) : mkdir(path.c_str(), 0777), 0);
      const TLoaded loaded = kind.load(path);
      EXPECT_NE(loaded.error, "");
      EXPECT_EQ(loaded.error, p.Refusal());
    }
  }
}

} // namespace
} // namespace zentar::test
