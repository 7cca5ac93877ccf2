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

TScl_Run Run_Scl(const std::vector<std::string>& args) {
  TTemp_Dir io;
  std::string command = "'" ZENTAR_BINARY_DIR "/zentar-cli' scl";
  for (const std::string& a : args)
    command.append(" '").append(a).append("'"); // the tests' paths hold no quote
  command.append(" >'").append(io / "out").append("' 2>'").append(io / "err").append("'");
  const int status = std::system(command.c_str());
  TScl_Run r;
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
  EXPECT_EQ(r.out, R"({"name":"I","file":"d.cid","ldevices":[{"name":"L","lns":[{"lnClass":"LLN0",)"
                   R"("lnType":"T","prefix":"","inst":"","dos":[{"name":"Beh","dos":[],"das":[)"
                   R"({"name":"stVal","reference":"IL/LLN0.Beh.stVal","fc":"ST","bType":"Enum",)"
                   R"("das":[]}]}],"datasets":[]}]}]})"
                   "\n");

  const TScl_Run missing = Run_Scl({dir / "none.scd"});
  EXPECT_EQ(missing.exit_code, 0) << missing.err;
  EXPECT_EQ(missing.out, "{\"name\":\"\",\"file\":\"none.scd\",\"ldevices\":[]}\n");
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
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {""}, {dir / "bad.icd", "x"}}) {
    const TScl_Run r = Run_Scl(args);
    EXPECT_EQ(r.exit_code, 2) << args.size();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: zentar-cli scl FILE"), std::string::npos) << r.err;
  }
}

} // namespace
} // namespace zentar::test
