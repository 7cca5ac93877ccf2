// zentar-cli check as a whole process: output lines and exit codes.
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zentar::test {
namespace {

// Result of one run; exit_code stays -1 when the process did not end normally, such as when a
// signal ended it.
struct TCheck_Run {
  int exit_code = -1;
  std::string out;
  std::string err;
};

TCheck_Run Run_Check(const std::vector<std::string>& args) {
  TTemp_Dir io;
  // ZENTAR_BINARY_DIR is a string literal joined at compile time with the program name; the single
  // quotes keep the shell from splitting paths.
  std::string command = "'" ZENTAR_BINARY_DIR "/zentar-cli'";
  for (const std::string& a : args)
    command += " '" + a + "'"; // the test's own paths hold no quote
  // Output goes to two files in a temporary folder, so stdout and stderr are read back and
  // compared separately.
  command += " >'" + (io / "out") + "' 2>'" + (io / "err") + "'";
  const int status = std::system(command.c_str());
  TCheck_Run r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Read_Text(io / "out");
  r.err = Read_Text(io / "err");
  return r;
}

TEST(Cli_Check, Passing_Failing_And_Missing_Folders) {
  TTemp_Dir project;
  // An empty folder gives nothing to report: exit 0 and no output.
  TCheck_Run r = Run_Check({"check", project.Path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");

  // A send row without TP_NByte still passes.
  Write_Text(project / "J1939_Send_Frames.xml",
             "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"1\"/></Transmit_J1939>");
  r = Run_Check({"check", project.Path()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");

  // The receive row gives TP_Start without TP_NByte and the send row gives TP_NByte 0, so both
  // files fail; each error is one line on stdout, the exit code is 1 and stderr stays empty.
  Write_Text(project / "J1939_Rec_Frames.xml",
             "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\" TP_Start=\"1\"/></Receive_J1939>");
  Write_Text(project / "J1939_Send_Frames.xml",
             "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"1\" TP_NByte=\"0\"/>"
             "</Transmit_J1939>");
  r = Run_Check({"check", project.Path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "J1939_Rec_Frames.xml: Error in row 1!! Start Byte and Number Bytes must be "
                   "both compiled\n"
                   "J1939_Send_Frames.xml: Error in row 1!! Num Byte must be between 0 and 512\n");
  EXPECT_EQ(r.err, "");

  // A folder that does not exist is reported on stderr with its path, and the exit code is 1.
  r = Run_Check({"check", project / "missing"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find(project / "missing"), std::string::npos) << r.err;
}

TEST(Cli_Check, Wrong_Usage_Exits_2_And_Help_Describes_It) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check"}, {"check", "a", "b"}, {"check", ""}}) {
    // No folder, two folders and an empty folder name are each usage errors, exit 2 with the usage
    // line on stderr.
    const TCheck_Run r = Run_Check(args);
    EXPECT_EQ(r.exit_code, 2) << args.size();
    EXPECT_NE(r.err.find("usage: zentar-cli check PROJECT_FOLDER"), std::string::npos) << r.err;
  }
  // Help goes to stdout with exit 0 and names both the check and the compile command.
  const TCheck_Run help = Run_Check({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("zentar-cli check PROJECT_FOLDER"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("zentar-cli compile PROJECT_FOLDER"), std::string::npos) << help.out;
}

} // namespace
} // namespace zentar::test
