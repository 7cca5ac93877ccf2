// zentar-cli as a whole process: exit codes, messages, files left.
#include "common/safe_file.h"
#include "ethercat/esi_writer.h"
#include "support/esi_schema.h"
#include "support/temp_dir.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zentar::test {
namespace {

// Outcome of one run of the command-line program; exit_code stays -1 when the process did not end
// by a normal exit, for example when a signal killed it.
struct TRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Builds one shell command line in which the program path and every argument are shell-quoted on
// their own. That way spaces, control bytes and empty strings each reach the program as exactly
// one argument: {"compile", ""} passes an empty folder argument rather than none. Both output
// streams go to files in a fresh temporary folder, which are read back once the run has ended.
TRun Run_Cli(const std::vector<std::string>& args) {
  TTemp_Dir io;
  std::string command = Shell_Quote(ZENTAR_BINARY_DIR "/zentar-cli");
  for (const std::string& a : args)
    command.append(1, ' ').append(Shell_Quote(a));
  command.append(" >")
      .append(Shell_Quote(io / "out"))
      .append(" 2>")
      .append(Shell_Quote(io / "err"));
  // std::system returns a wait status, not an exit code, so it is decoded with the wait macros
  // below.
  const int status = std::system(command.c_str());
  TRun r;
  // Only a normal exit yields a code from 0 to 255; any other ending keeps -1, so a crash never
  // passes for exit 0 or 1.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Read_Text(io / "out");
  r.err = Read_Text(io / "err");
  return r;
}

// A project holding only a receive table compiles silently. Both images are checked by exact byte
// size: 2048 for bank1 and 32768 + 16557 = 49325 for bank2.
TEST(Cli, Compile_Writes_Both_Images_Silently) {
  TTemp_Dir project;
  Write_Text(project / "J1939_Rec_Frames.xml", "<Receive_J1939><row PGN=\"1\"/></Receive_J1939>");
  const TRun r = Run_Cli({"compile", project.Path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Read_Text(project / "bin/bank1.bin").size(), 2048u);
  EXPECT_EQ(Read_Text(project / "bin/bank2.bin").size(), 32768u + 16557u);
}

// The table's root element is never closed, so the file is not well-formed XML. The refusal must
// name the file's full path, and no bin folder may appear.
TEST(Cli, Refusal_Exits_1_With_The_Message_And_Writes_Nothing) {
  TTemp_Dir project;
  Write_Text(project / "EtherCAT_Slave_Group.xml", "<PROFINET_Master_to_Modbus_TCP_Master>");
  const TRun r = Run_Cli({"compile", project.Path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(project / "EtherCAT_Slave_Group.xml"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not well-formed"), std::string::npos) << r.err;
  EXPECT_FALSE(Folder_Exists(project / "bin"));

  // A project folder that does not exist is also a refusal (exit 1), and the message names that
  // path.
  const TRun missing = Run_Cli({"compile", project / "missing"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find(project / "missing"), std::string::npos) << missing.err;
}

TEST(Cli, Wrong_Usage_Exits_2_With_A_Usage_Line) {
  // In order: no arguments, a command without its folder, two folders, an empty folder, an unknown
  // command, and an unknown option.
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"compile"}, {"compile", "a", "b"}, {"compile", ""}, {"build", "x"}, {"--bogus"}};
  for (const auto& args : wrong) {
    const TRun r = Run_Cli(args);
    EXPECT_EQ(r.exit_code, 2) << args.size();
    EXPECT_NE(r.err.find("usage: zentar-cli compile PROJECT_FOLDER"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A word that is no command is named, escaped, before the usage lines.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"build\x01\n", "x"}, {"help", "build\x01\n"}}) {
    const TRun r = Run_Cli(args);
    EXPECT_EQ(r.exit_code, 2);
    // rfind at position 0 equals 0 only when the text starts the output, so nothing may come
    // before the escaped word and its quotes.
    EXPECT_EQ(r.err.rfind("zentar-cli: no command \"build\\x01\\n\"\nusage: zentar-cli compile", 0),
              0u)
        << r.err;
  }
}

TEST(Cli, Help_And_Version) {
  const TRun help = Run_Cli({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("zentar-cli compile PROJECT_FOLDER"), std::string::npos) << help.out;
  const TRun version = Run_Cli({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // The whole output is checked: the name, the version from the build macro, and one line end.
  EXPECT_EQ(version.out, "zentar-cli " ZENTAR_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

// Every command's own help, by `help NAME` and by `NAME --help`: the same
// text, exit 0, its usage and its exit codes; the overview names every
// command and how to reach its help; a help request for no such command is
// wrong usage.
TEST(Cli, Help_Of_Each_Command) {
  const TRun overview = Run_Cli({"help"});
  EXPECT_EQ(overview.exit_code, 0);
  // help with no command name must print byte for byte what --help prints.
  EXPECT_EQ(overview.out, Run_Cli({"--help"}).out);
  EXPECT_NE(overview.out.find("zentar-cli help COMMAND"), std::string::npos) << overview.out;
  // Each command's name paired with the first usage line its help must begin with.
  const struct {
    const char* name;
    const char* usage; // the command's first usage line
  } commands[] = {{"compile", "zentar-cli compile PROJECT_FOLDER"},
                  {"check", "zentar-cli check PROJECT_FOLDER"},
                  {"esi", "zentar-cli esi PROJECT_FOLDER OUTPUT_FILE"},
                  {"mib", "zentar-cli mib PROJECT_FOLDER OUTPUT_FILE"},
                  {"scl", "zentar-cli scl FILE [--ied NAME]"},
                  {"dbc", "zentar-cli dbc export PROJECT_FOLDER OUT.dbc"}};
  for (const auto& c : commands) {
    // In the overview, each usage appears indented by two spaces and ends a line.
    EXPECT_NE(overview.out.find(std::string("  ") + c.usage + "\n"), std::string::npos) << c.name;
    const TRun help = Run_Cli({"help", c.name});
    EXPECT_EQ(help.exit_code, 0) << c.name;
    EXPECT_EQ(help.err, "") << c.name;
    // A command's own help must start with its usage line, with nothing printed before it.
    EXPECT_EQ(help.out.rfind(std::string("  ") + c.usage + "\n", 0), 0u) << help.out;
    std::string lower = help.out;
    // Lowering the text lets "Exits 0" and "exits 0" both match. The cast to unsigned char keeps
    // std::tolower defined for bytes above 127.
    for (char& ch : lower)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(lower.find("exits 0"), std::string::npos) << help.out;
    // This phrase is matched case-sensitively, unlike the one before.
    EXPECT_NE(help.out.find("Wrong usage exits 2"), std::string::npos) << help.out;
    for (const char* option : {"--help", "-h"}) {
      // Both spellings of the option must give text identical to `help NAME`.
      const TRun own = Run_Cli({c.name, option});
      EXPECT_EQ(own.exit_code, 0) << c.name << " " << option;
      EXPECT_EQ(own.out, help.out) << c.name << " " << option;
    }
  }
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"help", "build"}, {"help", "esi", "mib"}, {"help", ""}}) {
    const TRun r = Run_Cli(args);
    EXPECT_EQ(r.exit_code, 2) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_NE(r.err.find("usage: zentar-cli compile PROJECT_FOLDER"), std::string::npos) << r.err;
    // The usage listing on the error stream includes a dbc import line, which the command table
    // above does not list.
    EXPECT_NE(r.err.find("zentar-cli dbc import"), std::string::npos) << r.err;
  }
}

// Output that cannot be written (a full disk here) is a failure, whatever the
// command: a script must not take a lost help text or image report for success.
TEST(Cli, Output_That_Cannot_Be_Written_Is_A_Failure) {
  // Writes to /dev/full always fail with "no space left on device", so standard output can never
  // be written.
  for (const char* args : {"--help", "--version"}) {
    const std::string command =
        Shell_Quote(ZENTAR_BINARY_DIR "/zentar-cli") + " " + args + " >/dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    // ASSERT because, if the program died by a signal, WEXITSTATUS would mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_NE(WEXITSTATUS(status), 0) << args;
  }
  TTemp_Dir io;
  // Repeated with the error stream kept in a file, so that the message itself can be checked.
  const std::string command = Shell_Quote(ZENTAR_BINARY_DIR "/zentar-cli") +
                              " --help >/dev/full 2>" + Shell_Quote(io / "err");
  // The status is ignored here; the previous loop already checked it.
  std::system(command.c_str());
  EXPECT_NE(Read_Text(io / "err").find("standard output"), std::string::npos);
}

} // namespace
} // namespace zentar::test

namespace zentar::test {
namespace {

// A settings file names the slave, and one enabled Int16 row goes from slave to master.
TEST(Cli_Esi, Writes_The_Description_File_Replacing_The_Old_One) {
  TTemp_Dir project;
  Write_Text(project / "ParGen.xml",
             "<Par_Gen><EtherCAT_Slave_Name>gw</EtherCAT_Slave_Name></Par_Gen>");
  Write_Text(project / "EtherCAT_Slave.xml",
             "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
             "<row Enable=\"Y\" Type=\"Int16\" Name=\"t\"/></EtherCAT_Slave_To_Master>"
             "<EtherCAT_Master_To_Slave/></EtherCAT_Slave_Variables></EtherCAT_Slave>");
  Write_Text(project / "esi.xml", "old");
  const TRun r = Run_Cli({"esi", project.Path(), project / "esi.xml"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  std::string error;
  // The library writer is called in-process on the same folder; its file is the reference the
  // program's output must equal.
  ASSERT_TRUE(Write_ESI_File(project.Path(), project / "core.xml", error)) << error;
  EXPECT_EQ(Read_Text(project / "esi.xml"), Read_Text(project / "core.xml"));
  EXPECT_TRUE(Valid_By_EtherCAT_Schema(project / "esi.xml"));
}

TEST(Cli_Esi, Refusal_Exits_1_And_Wrong_Usage_2) {
  TTemp_Dir project;
  // The master-to-slave row lacks the Enable attribute, which is what the exact message below
  // reports as row 1.
  Write_Text(project / "EtherCAT_Slave.xml",
             "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master/>"
             "<EtherCAT_Master_To_Slave><row Type=\"Int16\"/></EtherCAT_Master_To_Slave>"
             "</EtherCAT_Slave_Variables></EtherCAT_Slave>");
  TRun r = Run_Cli({"esi", project.Path(), project / "esi.xml"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zentar-cli: " + (project / "EtherCAT_Slave.xml") +
                       ": Master to Slave (EtherCAT_Master_To_Slave), row 1: the row has no "
                       "Enable attribute (\"Y\" or \"N\")\n");
  // The refusal leaves no output file, not even an empty one.
  EXPECT_FALSE(File_Exists(project / "esi.xml"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"esi"},
                                               {"esi", project.Path()},
                                               {"esi", project.Path(), project / "a.xml", "x"},
                                               {"esi", "", project / "a.xml"}}) {
    r = Run_Cli(args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("usage: zentar-cli esi PROJECT_FOLDER OUTPUT_FILE"), std::string::npos);
  }
  // None of the wrong usages may create the output it was given.
  EXPECT_FALSE(File_Exists(project / "a.xml"));
}

// The MIB module exactly as the writer makes it; refusals write nothing.
TEST(Cli, Mib_Writes_The_Module_Of_The_Trap_Table) {
  TTemp_Dir project;
  Write_Text(project / "SNMP_Trap.xml",
             "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" "
             "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" IP_Address=\"10.0.0.1\" "
             "Description=\"t1\"/></SNMP_Trap_Read></SNMP_Trap>");
  const std::string out = project / "GATEWAY.mib";
  TRun r = Run_Cli({"mib", project.Path(), out});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Joining the two outputs checks that both are empty in one expectation.
  EXPECT_EQ(r.out + r.err, "");
  const std::string text = Read_Text(out);
  // The module starts with its header line, and its lines end in CR LF.
  EXPECT_EQ(text.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);
  // The enabled row with Description t1 must yield this exact object line.
  EXPECT_NE(text.find("\r\nt1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
                      "DESCRIPTION \"t1\" ::= { bufferinval 1 }\r\n"),
            std::string::npos);

  // An unclosed table replaces the good one, and an existing output holds "old", to show that a
  // refusal keeps it untouched.
  Write_Text(project / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
  Write_Text(out, "old");
  r = Run_Cli({"mib", project.Path(), out});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find(project / "SNMP_Trap.xml"), std::string::npos) << r.err;
  EXPECT_EQ(Read_Text(out), "old");

  // A project folder that does not exist: exit 1, and the output path is never created.
  r = Run_Cli({"mib", project / "missing", project / "x.mib"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(File_Exists(project / "x.mib"));

  // A missing output argument and an empty one are both wrong usage.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mib", project.Path()}, {"mib", project.Path(), ""}})
    EXPECT_EQ(Run_Cli(args).exit_code, 2);
}

// An output never replaces a file it is made from, nor the settings file,
// however its path is spelt: the same path, another spelling, a hard or a
// symbolic link, a table file that does not exist yet. The refusal names both
// files and changes nothing.
TEST(Cli, Esi_And_Mib_Refuse_An_Output_That_Is_An_Input) {
  TTemp_Dir app;
  // The settings file Zentar.xml sits two levels above the project, in the application folder.
  const std::string p = app / "PROJECTS/P";
  std::filesystem::create_directories(p + "/bin");
  Write_Text(app / "Zentar.xml", "<Conf_Settings/>");
  Write_Text(p + "/ParGen.xml", "<Par_Gen/>");
  Write_Text(p + "/SNMP_Trap.xml", "<SNMP_Trap/>");
  Write_Text(p + "/bin/bank1.bin", "image");
  // hard.xml is a second name for the same ParGen.xml file. soft.xml points at SNMP_Trap.xml.
  // "same app", whose name holds a space, points at the application folder itself.
  ASSERT_EQ(link((p + "/ParGen.xml").c_str(), (app / "hard.xml").c_str()), 0);
  ASSERT_EQ(symlink((p + "/SNMP_Trap.xml").c_str(), (app / "soft.xml").c_str()), 0);
  ASSERT_EQ(symlink(app.Path().c_str(), (app / "same app").c_str()), 0);
  struct TCase {
    std::string output, input;
  };
  // Each case pairs the output path as typed with the input path the message must name in its
  // plain form.
  const TCase cases[] = {
      {p + "/ParGen.xml", p + "/ParGen.xml"},
      {p + "/./SNMP_Trap.xml", p + "/SNMP_Trap.xml"},
      {app / "PROJECTS/../PROJECTS/P//ParGen.xml", p + "/ParGen.xml"},
      {app / "hard.xml", p + "/ParGen.xml"},
      {app / "soft.xml", p + "/SNMP_Trap.xml"},
      {p + "/EtherCAT_Slave.xml", p + "/EtherCAT_Slave.xml"}, // not there yet
      {p + "/bin/../J1939_Send_Frames.xml", p + "/J1939_Send_Frames.xml"},
      {p + "/bin/bank1.bin", p + "/bin/bank1.bin"},
      {app / "same app/Zentar.xml", app / "Zentar.xml"},
  };
  for (const char* command : {"esi", "mib"})
    for (const TCase& c : cases) {
      // "(none)" stands for a missing file, so the later comparison also catches a file that gets
      // created.
      const std::string before = File_Exists(c.output) ? Read_Text(c.output) : "(none)";
      const TRun r = Run_Cli({command, p, c.output});
      EXPECT_EQ(r.exit_code, 1) << command << " " << c.output;
      // The message starts with the output path exactly as typed, not resolved.
      EXPECT_EQ(r.err.rfind("zentar-cli: " + c.output + ": this is ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.input + "; an output never replaces it"), std::string::npos) << r.err;
      EXPECT_EQ(File_Exists(c.output) ? Read_Text(c.output) : "(none)", before) << c.output;
    }
  // A file of its own beside them is written.
  for (const char* command : {"esi", "mib"}) {
    // The new names are CF44K10_P.esi and CF44K10_P.mib, beside the inputs; they clash with
    // nothing, so the write succeeds.
    const TRun r = Run_Cli({command, p, p + "/CF44K10_P." + command});
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
}

// Writers of one project at the same time queue; none fails because of
// another, and the clean-up of leftovers never takes a file it did not make:
// the engineer's files whose names look like a writer's are all still there.
TEST(Cli, Parallel_Writers_Of_One_Project_All_Succeed_And_Keep_Foreign_Files) {
  TTemp_Dir work;
  const std::string p = work / "P";
  std::filesystem::create_directories(p + "/bin");
  Write_Text(p + "/J1939_Rec_Frames.xml",
             "<Receive_J1939><row Enable=\"Y\" PGN=\"65001\" Mnemonic=\"F\" Num_Byte=\"8\" "
             "Position=\"0\"/></Receive_J1939>");
  // Paths are relative to the work folder. Their names look like backups, pending or temporary
  // files next to the outputs and images.
  const char* const foreign[] = {"notes.xml.tmp-backup", "P/bin/bank1.bin.old",
                                 "P/bin/bank2.bin.old", "P/bin/banks.pending",
                                 "P/ParGen.xml.tmp-AbC123"};
  for (const char* name : foreign)
    Write_Text(work / name, "mine");
  const std::string cli = Shell_Quote(ZENTAR_BINARY_DIR "/zentar-cli");
  // Two loops of each writer, all four at once; each failure leaves a line.
  const std::string loop = "loop() { for i in $(seq 25); do " + cli +
                           " \"$@\" 2>>err || echo \"$*\" >>failed; done; }; ";
  // Five loops run in the background: two esi writing the same notes.xml, two compile, and one
  // mib. wait holds the script until all of them end.
  const std::string script = "cd " + Shell_Quote(work.Path()) + " && " + loop +
                             "loop esi P notes.xml & loop esi P notes.xml & "
                             "loop compile P & loop compile P & loop mib P P/gw.mib & wait";
  // wait with no arguments returns 0, so this checks only that the script ran; failures are
  // recorded in the failed file.
  ASSERT_EQ(std::system(("bash -c " + Shell_Quote(script)).c_str()), 0);
  EXPECT_FALSE(File_Exists(work / "failed")) << Read_Text(work / "err");
  for (const char* name : foreign)
    EXPECT_EQ(Read_Text(work / name), "mine") << name;
  // After the concurrent compiles, bank1 is still its full 2048 bytes.
  EXPECT_EQ(Read_Text(p + "/bin/bank1.bin").size(), 2048u);
  std::string error;
  ASSERT_TRUE(Write_ESI_File(p, work / "fresh.xml", error)) << error;
  // The last esi output equals a fresh single write, so no mixed content from two writers remains.
  EXPECT_EQ(Read_Text(work / "notes.xml"), Read_Text(work / "fresh.xml"));
  for (const std::string& folder : {work.Path(), p, p + "/bin"})
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_NE(e.path().filename().string().rfind(".zentar-", 0), 0u) << e.path();
}

// check and mib read an SNMP table alike: what check refuses, mib refuses
// with the same reason, naming the file and the row, and writes nothing;
// rows past the end of the table (the first row without a Community Name)
// are neither checked nor written.
TEST(Cli, Check_And_Mib_Refuse_The_Same_Snmp_Tables) {
  // Attributes shared by every valid row; the cases add Description or replace the row.
  const std::string ok = "Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
                         "NumBits=\"8\" IP_Address=\"10.0.0.1\"";
  struct TCase {
    const char* name;
    std::string rows;  // of the read section
    std::string error; // after "SNMP_Trap.xml: "; empty: accepted
  } const cases[] = {
      {"quote", "<row " + ok + " Description=\"a&quot;b\"/>",
       "Error row 1!! [SNMP Read] Description is not correct"},
      {"line break", "<row " + ok + "/><row " + ok + " Description=\"ab&#10;c\"/>",
       "Error row 2!! [SNMP Read] Description is not correct"},
      {"backslash in the community name", "<row " + ok + "/><row Community_Name=\"a\\b\"/>",
       "Error row 2!! [SNMP Read] Community Name is not correct"},
      {"two objects of one name", "<row " + ok + "/><row " + ok + " Description=\"bufferinval1\"/>",
       "Error row 2!! [SNMP Read] Description is a name the MIB file gives"},
      {"past the end of the table",
       "<row " + ok + "/><row/><row " + ok + " Description=\"a&quot;\"/>", ""},
  };
  for (const TCase& c : cases) {
    // Failures in this iteration are reported with the case's name.
    SCOPED_TRACE(c.name);
    TTemp_Dir project;
    Write_Text(project / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read>" + c.rows + "</SNMP_Trap_Read></SNMP_Trap>");
    const std::string out = project / "GATEWAY.mib";
    const TRun check = Run_Cli({"check", project.Path()});
    // Both commands read the same folder, so their verdicts can be compared.
    const TRun mib = Run_Cli({"mib", project.Path(), out});
    if (c.error.empty()) {
      EXPECT_EQ(check.exit_code, 0) << check.out;
      EXPECT_EQ(mib.exit_code, 0) << mib.err;
      // The third row's Description would be written starting with "a"; its absence shows that the
      // row after the first empty one was not written.
      EXPECT_EQ(Read_Text(out).find('"' + std::string("a\"")), std::string::npos);
      continue;
    }
    EXPECT_EQ(check.exit_code, 1);
    // check reports on standard output with the bare file name. mib reports on the error stream
    // with the full path after the program prefix.
    EXPECT_EQ(check.out.rfind("SNMP_Trap.xml: " + c.error, 0), 0u) << check.out;
    EXPECT_EQ(mib.exit_code, 1);
    EXPECT_EQ(mib.err.rfind("zentar-cli: " + (project / "SNMP_Trap.xml") + ": " + c.error, 0), 0u)
        << mib.err;
    // The same message in both.
    EXPECT_NE(mib.err.find(check.out.substr(std::string("SNMP_Trap.xml: ").size())),
              std::string::npos);
    // A refused module is never written, not even in part.
    EXPECT_FALSE(File_Exists(out));
  }
}

// File names in the command's messages show their control bytes escaped,
// on one line.
TEST(Cli, Messages_Show_File_Names_With_Control_Bytes_Escaped) {
  TTemp_Dir dir;
  const std::string odd = dir / "odd\nname\x01";
  // The expected form: the folder path as is, then the line break and byte 1 shown as \n and \x01.
  const std::string shown = dir.Path() + "/odd\\nname\\x01";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"check", odd}, "zentar-cli: " + shown + ": no such project folder\n"},
      {{"mib", odd, dir / "x.mib"}, "zentar-cli: " + shown + ": not a project folder\n"},
  };
  for (const auto& c : cases) {
    const TRun r = Run_Cli(c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.message);
  }
  // A table file that cannot be read, in a folder whose name holds a line break.
  std::filesystem::create_directories(odd);
  // An unclosed root element makes the table not well-formed.
  Write_Text(odd + "/SNMP_Trap.xml", "<SNMP_Trap>");
  const TRun r = Run_Cli({"mib", odd, dir / "x.mib"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("zentar-cli: " + shown + "/SNMP_Trap.xml: not well-formed XML", 0), 0u)
      << r.err;
  // The only line break is the final one, so the escaped name added none.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1); // one line
}

} // namespace
} // namespace zentar::test
