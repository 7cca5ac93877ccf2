// zentar-cli scl as a whole process: output, exit codes, messages.
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zentar::test {
namespace {

struct TScl_Run {
  int exit_code = -1;
  std::string out, err;
};

// Runs zentar-cli scl with `args`; with `limit_kib`, in a shell whose
// address space is limited to that (ulimit -v).
TScl_Run Run_Scl(const std::vector<std::string>& args, long limit_kib = 0) {
  TTemp_Dir io;
  std::string command = "'" ZENTAR_BINARY_DIR "/zentar-cli' scl";
  if (limit_kib > 0) command = "ulimit -v " + std::to_string(limit_kib) + "; exec " + command;
  for (const std::string& a : args)
    command.append(" '").append(a).append("'"); // the tests' paths hold no quote
  command.append(" >'").append(io / "out").append("' 2>'").append(io / "err").append("'");
  const int status = std::system(command.c_str());
  TScl_Run r;
  // A command killed by a signal shows through the shell as 128 + signal.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Read_Text(io / "out");
  r.err = Read_Text(io / "err");
  return r;
}

TEST(Cli_Scl, Prints_The_Device_As_One_Line_Of_JSON) {
  TTemp_Dir dir;
  Write_Text(dir / "d.cid",
             "<?xml version=\"1.0\"?><SCL><IED name=\"I\"><AccessPoint><Server>"
             "<LDevice inst=\"L\"><LN0 lnClass=\"LLN0\" lnType=\"T\" inst=\"\"/></LDevice>"
             "</Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"T\">"
             "<DO name=\"Beh\" type=\"B\"/></LNodeType><DOType id=\"B\"><DA name=\"stVal\" "
             "bType=\"Enum\" type=\"E\" fc=\"ST\"/></DOType></DataTypeTemplates></SCL>");
  const TScl_Run r = Run_Scl({dir / "d.cid"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      R"({"name":"I","file":"d.cid","ieds":["I"],"ldevices":[{"name":"L","lns":[{"lnClass":"LLN0",)"
      R"("lnType":"T","prefix":"","inst":"","dos":[{"name":"Beh","dos":[],"das":[)"
      R"({"name":"stVal","reference":"IL/LLN0.Beh.stVal","fc":"ST","bType":"Enum",)"
      R"("das":[]}]}],"datasets":[]}]}]})"
      "\n");

  // The decoder gives a missing file as an empty device; the command says
  // the file is not there, so a mistyped name never looks like success.
  const TScl_Run missing = Run_Scl({dir / "none.scd"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("none.scd: cannot be read: No such file or directory"),
            std::string::npos)
      << missing.err;
}

TEST(Cli_Scl, Ied_Chooses_The_Device_And_An_Unknown_Name_Lists_Those_Held) {
  TTemp_Dir dir;
  Write_Text(dir / "s.scd",
             "<SCL><IED name=\"A\"/><IED name=\"B\"><AccessPoint><Server><LDevice inst=\"L\"/>"
             "</Server></AccessPoint></IED><DataTypeTemplates/></SCL>");
  const TScl_Run b = Run_Scl({dir / "s.scd", "--ied", "B"});
  EXPECT_EQ(b.exit_code, 0) << b.err;
  EXPECT_EQ(b.out,
            R"({"name":"B","file":"s.scd","ieds":["A","B"],"ldevices":[{"name":"L","lns":[]}]})"
            "\n");
  const TScl_Run first = Run_Scl({dir / "s.scd"});
  EXPECT_EQ(first.out, R"({"name":"A","file":"s.scd","ieds":["A","B"],"ldevices":[]})"
                       "\n");
  const TScl_Run unknown = Run_Scl({dir / "s.scd", "--ied", "C"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("no IED named \"C\"; the file holds \"A\", \"B\""), std::string::npos)
      << unknown.err;
}

// Small files whose types, data sets or nodes fan out into far more than
// any memory or output: refused with a message under a limit of 512 MiB of
// address space, never ended by a signal.
TEST(Cli_Scl, Fan_Out_Files_Are_Refused_Within_A_Memory_Limit) {
  const std::string head = "<SCL><IED name=\"I\"><AccessPoint><Server><LDevice inst=\"L\">"
                           "<LN0 lnClass=\"LLN0\" inst=\"\" lnType=\"N\"><DataSet name=\"D\">";
  const std::string middle =
      "</DataSet></LN0></LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
      "<LNodeType id=\"N\" lnClass=\"LLN0\"><DO name=\"D\" type=\"O\"/></LNodeType>"
      "<DOType id=\"O\"><DA name=\"x\" bType=\"Struct\" type=\"T0\" fc=\"ST\"/></DOType>";
  // Levels of structures of two components each, with names of `name_size`.
  const auto types = [](int levels, size_t name_size) {
    std::string t;
    for (int i = 0; i < levels; ++i) {
      const std::string bda = "<BDA name=\"" + std::string(name_size, 'n') +
                              "\" bType=\"Struct\" type=\"T" + std::to_string(i + 1) + "\"/>";
      t += "<DAType id=\"T" + std::to_string(i) + "\">" + bda + bda + "</DAType>";
    }
    return t;
  };
  std::string members, nodes;
  for (int i = 0; i < 4000; ++i)
    members += "<FCDA ldInst=\"L\" lnClass=\"LLN0\" doName=\"D\" fc=\"ST\"/>";
  for (int i = 0; i < 20000; ++i)
    nodes += "<LN lnClass=\"X\" inst=\"" + std::to_string(i) + "\" lnType=\"N\"/>";
  const std::string memory = "would take more memory than a file of its size may";
  const std::string expansion = "would expand beyond 64 times the file's size and 1 GiB";
  const struct {
    const char* what;
    std::string text;
    const std::string& reason;
  } cases[] = {
      {"2^30 attributes", head + middle + types(30, 1) + "</DataTypeTemplates></SCL>", memory},
      {"2^20 attributes with long names",
       head + middle + types(20, 200) + "</DataTypeTemplates></SCL>", memory},
      {"4000 members of 2^14 attributes each",
       head + members + middle + types(14, 1) + "</DataTypeTemplates></SCL>", memory},
      {"20000 nodes of 2^16 attributes each",
       head + "</DataSet></LN0>" + nodes + "<LN0><DataSet>" + middle + types(16, 1) +
           "</DataTypeTemplates></SCL>",
       expansion},
  };
  TTemp_Dir dir;
  for (const auto& c : cases) {
    Write_Text(dir / "fan.icd", c.text);
    const TScl_Run r = Run_Scl({dir / "fan.icd"}, 512 * 1024);
    EXPECT_EQ(r.exit_code, 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
  }
}

// An ordinary file under limits from too small to enough: each run decodes
// it or ends with exit 1 and a message about memory, wherever the memory
// runs out (reading, building, writing), never with a signal.
TEST(Cli_Scl, Any_Memory_Limit_Ends_In_Exit_0_Or_1) {
  std::string nodes;
  for (int i = 0; i < 100000; ++i)
    nodes += "<LN lnClass=\"X\" inst=\"" + std::to_string(i) + "\" lnType=\"N\"/>";
  TTemp_Dir dir;
  Write_Text(dir / "many.scd",
             "<SCL><IED name=\"I\"><AccessPoint><Server><LDevice inst=\"L\">" + nodes +
                 "</LDevice></Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"N\">"
                 "<DO name=\"D\" type=\"O\"/></LNodeType><DOType id=\"O\"><DA name=\"x\" "
                 "bType=\"INT32\" fc=\"ST\"/></DOType></DataTypeTemplates></SCL>");
  bool decoded = false;
  for (long mib = 16; mib <= 64; mib += 4) {
    const TScl_Run r = Run_Scl({dir / "many.scd"}, mib * 1024);
    ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << mib << " MiB: " << r.exit_code;
    if (r.exit_code == 1) {
      EXPECT_NE(r.err.find("memory"), std::string::npos) << mib << ": " << r.err;
    }
    decoded = decoded || r.exit_code == 0;
  }
  EXPECT_TRUE(decoded);
}

TEST(Cli_Scl, Refusals_Exit_1_And_Wrong_Usage_Exits_2) {
  TTemp_Dir dir;
  Write_Text(dir / "bad.icd", "<SCL><IED>");
  Write_Text(dir / "loop.icd",
             "<SCL><IED name=\"I\"><AccessPoint><Server><LDevice inst=\"L\"><LN lnClass=\"X\" "
             "lnType=\"T\" inst=\"1\"/></LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
             "<LNodeType id=\"T\"><DO name=\"D\" type=\"Loop\"/></LNodeType><DOType id=\"Loop\">"
             "<SDO name=\"s\" type=\"Loop\"/></DOType></DataTypeTemplates></SCL>");
  for (const char* file : {"bad.icd", "loop.icd"}) {
    const TScl_Run r = Run_Scl({dir / file});
    EXPECT_EQ(r.exit_code, 1) << file;
    EXPECT_EQ(r.out, "") << file;
    EXPECT_NE(r.err.find(dir / file), std::string::npos) << r.err;
  }
  EXPECT_NE(Run_Scl({dir / "loop.icd"}).err.find("\"Loop\""), std::string::npos);
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {""},
                                               {dir / "bad.icd", "x"},
                                               {dir / "bad.icd", "--ied"},
                                               {dir / "loop.icd", "--ied", ""},
                                               {dir / "bad.icd", "--x", "A"}}) {
    const TScl_Run r = Run_Scl(args);
    EXPECT_EQ(r.exit_code, 2) << args.size();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: zentar-cli scl FILE [--ied NAME]"), std::string::npos) << r.err;
  }
}

} // namespace
} // namespace zentar::test
