#include "common/safe_file.h"
#include "common/table_file.h"
#include "common/xml_file.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// A flat table of three columns keyed by column 2 (untrimmed), and a two-section
// table one level deeper keyed by column 1 (trimmed).
TGrid Make_Grid(int rows) {
  return TGrid(rows + 1, {TTable_Column{}, TTable_Column{}, TTable_Column{}, TTable_Column{}});
}

TTable_File Flat_File() {
  TTable_File f;
  f.root = "Receive_Test";
  f.sections.push_back({"", {{"Enable", 1, "N"}, {"PGN", 2, ""}, {"Mnemonic", 3, ""}}, 2, false});
  return f;
}

TTable_File Section_File() {
  TTable_File f;
  f.root = "Outer";
  f.parent = "Inner";
  for (const char* name : {"First", "Second"})
    f.sections.push_back({name, {{"Name", 1, ""}, {"Value", 2, "0"}}, 1, true});
  return f;
}

} // namespace

TEST(Table_File, SavedFileHasTheEnvelopeAndStopsAtTheFirstEmptyKey) {
  TTemp_Dir dir;
  TGrid g = Make_Grid(5);
  g.Set_Text(1, 1, "Y");
  g.Set_Text(2, 1, "$FEF1");
  g.Set_Text(3, 1, "a<b&\"c\"");
  g.Set_Text(2, 2, " 12"); // untrimmed key with a blank counts as filled
  g.Set_Text(2, 4, "99");  // below the empty key of row 3: not saved
  std::string error;
  ASSERT_TRUE(Save_Table(dir / "t.xml", Flat_File(), {&g}, error)) << error;
  EXPECT_EQ(Read_Text(dir / "t.xml"),
            "<Receive_Test><row Enable=\"Y\" PGN=\"$FEF1\" Mnemonic=\"a&lt;b&amp;&quot;c&quot;\"/>"
            "<row Enable=\"\" PGN=\" 12\" Mnemonic=\"\"/></Receive_Test><!--SW_VERSION = 1.001-->");

  TGrid empty = Make_Grid(5);
  ASSERT_TRUE(Save_Table(dir / "e.xml", Flat_File(), {&empty}, error));
  EXPECT_EQ(Read_Text(dir / "e.xml"), "<Receive_Test/><!--SW_VERSION = 1.001-->");
}

TEST(Table_File, AbsentAttributeTakesTheDefaultEmptyOneStaysEmpty) {
  TTemp_Dir dir;
  Write_Text(dir / "t.xml", "<Any><row PGN=\"1\" Enable=\"\"/><item PGN=\"2\"/><row/></Any>"
                            "<!--SW_VERSION = 1.001-->");
  TGrid g = Make_Grid(5);
  g.Set_Text(3, 5, "stale");
  const TTable_Load_Result r = Load_Table(dir / "t.xml", Flat_File(), {&g});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.rows_left_out, 0);
  EXPECT_EQ(g.Text(1, 1), "");  // present and empty
  EXPECT_EQ(g.Text(1, 2), "N"); // absent: default
  EXPECT_EQ(g.Text(2, 2), "2"); // row name not checked
  EXPECT_EQ(g.Text(2, 3), "");
  EXPECT_EQ(g.Text(3, 5), ""); // cleared
  EXPECT_EQ(g.Text(0, 5), "5");
}

TEST(Table_File, SectionsRoundTripToTheSameBytes) {
  TTemp_Dir dir;
  const std::string original =
      "<Outer><Inner><First><row Name=\"a\" Value=\"0x10\"/><row Name=\" b \" Value=\"\"/>"
      "</First><Second><row Name=\"c\" Value=\"-3\"/></Second></Inner></Outer>"
      "<!--SW_VERSION = 1.001-->";
  Write_Text(dir / "s.xml", original);
  TGrid a = Make_Grid(4), b = Make_Grid(4);
  ASSERT_TRUE(Load_Table(dir / "s.xml", Section_File(), {&a, &b}).ok);
  EXPECT_EQ(b.Text(1, 1), "c");
  std::string error;
  ASSERT_TRUE(Save_Table(dir / "s.xml", Section_File(), {&a, &b}, error));
  EXPECT_EQ(Read_Text(dir / "s.xml"), original);
}

TEST(Table_File, SurplusRowsAreCountedAndReported) {
  TTemp_Dir dir;
  Write_Text(dir / "t.xml",
             "<R><row PGN=\"1\"/><row PGN=\"2\"/><row PGN=\"3\"/><row PGN=\"4\"/></R>");
  TGrid g = Make_Grid(2);
  const TTable_Load_Result r = Load_Table(dir / "t.xml", Flat_File(), {&g});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.rows_left_out, 2);
  EXPECT_NE(r.surplus.find("2 rows"), std::string::npos) << r.surplus;
  EXPECT_NE(r.surplus.find(dir / "t.xml"), std::string::npos);
  EXPECT_EQ(g.Text(2, 2), "2");
}

TEST(Table_File, MalformedFileGivesParserMessageAndEmptyTable) {
  TTemp_Dir dir;
  Write_Text(dir / "t.xml", "<R><row PGN=\"1\"></R>");
  TGrid g = Make_Grid(2);
  g.Set_Text(2, 1, "old");
  const TTable_Load_Result r = Load_Table(dir / "t.xml", Flat_File(), {&g});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(dir / "t.xml"), std::string::npos);
  EXPECT_NE(r.error.find("mismatch"), std::string::npos) << r.error;
  EXPECT_EQ(g.Text(2, 1), "");
  // A missing file is an empty table, not an error.
  EXPECT_TRUE(Load_Table(dir / "none.xml", Flat_File(), {&g}).ok);
}

TEST(Table_File, FailedSaveKeepsTheOldFile) {
  TTemp_Dir dir;
  TGrid g = Make_Grid(2);
  g.Set_Text(2, 1, "1");
  std::string error;
  {
    // The temporary file cannot take the new content (a file size limit, as a
    // full disk would): the write fails, the old file stays.
    const std::string path = dir / "limited.xml";
    Write_Text(path, "<old/>");
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit limit = old_limit;
    limit.rlim_cur = 3;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = Save_Table(path, Flat_File(), {&g}, error);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, path + ": File too large");
    EXPECT_EQ(Read_Text(path), "<old/>");
  }
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string path = dir / "t.xml";
  Write_Text(path, "<old/>");
  chmod(dir.Path().c_str(), 0555);
  EXPECT_FALSE(Save_Table(path, Flat_File(), {&g}, error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(Read_Text(path), "<old/>");
}

TEST(Safe_File, WriteIntoMissingFolderOrOverFolderFailsCleanly) {
  TTemp_Dir dir;
  std::string error;
  EXPECT_FALSE(Write_File_Safe(dir / "no/such/file", "x", error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  EXPECT_FALSE(Write_File_Safe(dir / "sub", "x", error));
  EXPECT_TRUE(Folder_Exists(dir / "sub"));
  // Both or neither: the second file's failure leaves the first untouched.
  Write_Text(dir / "a", "old");
  EXPECT_FALSE(Write_Files_Safe({{dir / "a", "new"}, {dir / "no/b", "new"}}, error));
  EXPECT_EQ(Read_Text(dir / "a"), "old");
  ASSERT_TRUE(Write_Files_Safe({{dir / "a", "new"}, {dir / "b", "new2"}}, error)) << error;
  EXPECT_EQ(Read_Text(dir / "a"), "new");
  EXPECT_EQ(Read_Text(dir / "b"), "new2");
}

// A device, a FIFO or a socket in place of the file, or a link to one (the
// output of a command given as /dev/null), is refused and stays what it was.
TEST(Safe_File, DeviceFifoOrSocketInPlaceOfTheFileIsRefusedAndKept) {
  TTemp_Dir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", (dir / "null").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir / "sock";
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    bool (*is_kind)(mode_t);
  } cases[] = {{"fifo", [](mode_t m) { return S_ISFIFO(m); }},
               {"null", [](mode_t m) { return S_ISCHR(m); }},
               {"sock", [](mode_t m) { return S_ISSOCK(m); }}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Write_File_Safe(dir / c.name, "x", error)) << c.name;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(Write_Files_Safe({{dir / "a", "x"}, {dir / c.name, "x"}}, error)) << c.name;
    EXPECT_FALSE(File_Exists(dir / "a"));
    struct stat st {};
    ASSERT_EQ(stat((dir / c.name).c_str(), &st), 0) << c.name;
    EXPECT_TRUE(c.is_kind(st.st_mode)) << c.name;
  }
  close(sock);
}

// A file the engineer made read-only stays as it is, even though its folder
// would allow the rename; in a pair, the refusal of the second file keeps the
// first one too. This holds for root as well: the mode is the engineer's word.
TEST(Safe_File, WriteProtectedFileIsRefusedAndKept) {
  TTemp_Dir dir;
  std::string error;
  Write_Text(dir / "a", "old a");
  Write_Text(dir / "b", "old b");
  chmod((dir / "b").c_str(), 0444);
  EXPECT_FALSE(Write_File_Safe(dir / "b", "new", error));
  EXPECT_EQ(error, (dir / "b") + ": Permission denied");
  EXPECT_FALSE(Write_Files_Safe({{dir / "a", "new"}, {dir / "b", "new"}}, error));
  EXPECT_EQ(error, (dir / "b") + ": Permission denied");
  EXPECT_EQ(Read_Text(dir / "a"), "old a");
  EXPECT_EQ(Read_Text(dir / "b"), "old b");
  // Nothing of the refused write is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  chmod((dir / "b").c_str(), 0644);
  ASSERT_TRUE(Write_File_Safe(dir / "b", "new", error)) << error;
  EXPECT_EQ(Read_Text(dir / "b"), "new");
}

// Temporary files of writes killed before their rename (".zentar-tmp-" and six
// letters or digits) go with the next write into that folder; files of the
// engineer's stay, whatever their names look like.
TEST(Safe_File, NextWriteRemovesOnlyItsOwnTemporaries) {
  TTemp_Dir dir;
  for (const char* name :
       {".zentar-tmp-AbC123", ".zentar-tmp-zzzzzz", "t.xml", "notes.xml.tmp-backup",
        "t.xml.tmp-AbC123", ".zentar-tmp-AbC12", ".zentar-tmp-AbC1234", ".zentar-tmp-AbC_12",
        ".zentar-old-AbC123", ".zentar-tmpAbC1234"})
    Write_Text(dir / name, "x");
  std::string error;
  ASSERT_TRUE(Write_File_Safe(dir / "t.xml", "new", error)) << error;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".zentar-old-AbC123", ".zentar-tmp-AbC12",
                                            ".zentar-tmp-AbC1234", ".zentar-tmp-AbC_12",
                                            ".zentar-tmpAbC1234", "notes.xml.tmp-backup", "t.xml",
                                            "t.xml.tmp-AbC123"}));
  EXPECT_EQ(Read_Text(dir / "t.xml"), "new");
}

// A write into a folder that another process holds waits for it and leaves
// that writer's temporary file alone; when the holder is killed, the system
// releases the folder, the write goes on and clears what the killed writer left.
TEST(Safe_File, WriterWaitsForTheHolderAndCleansUpAfterItsDeath) {
  TTemp_Dir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFolder_Lock lock(dir.Path());
    std::string temp, error;
    const bool made = lock.Held() && Write_Temp_File(dir / "c.xml", "child", temp, error);
    const char c = made ? '1' : '0';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    for (;;)
      pause();
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, '1');
  std::atomic<bool> done{false};
  bool written = false;
  std::string error;
  std::thread writer([&] {
    written = Write_File_Safe(dir / "t.xml", "new", error);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto Own_Temps = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      n += Is_Own_File_Name(e.path().filename().string(), Temp_Kind);
    return n;
  };
  EXPECT_FALSE(done);
  EXPECT_EQ(Own_Temps(), 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  writer.join();
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(Read_Text(dir / "t.xml"), "new");
  EXPECT_EQ(Own_Temps(), 0);
}

// The same thread may take a folder it holds again; another thread waits.
TEST(Safe_File, FolderLockCountsItsOwnThreadAndExcludesOthers) {
  TTemp_Dir dir;
  std::atomic<bool> taken{false};
  std::thread other;
  {
    TFolder_Lock outer(dir.Path());
    ASSERT_TRUE(outer.Held());
    {
      TFolder_Lock inner(dir.Path());
      EXPECT_TRUE(inner.Held());
      std::string error;
      EXPECT_TRUE(Write_File_Safe(dir / "t.xml", "x", error)) << error;
    }
    other = std::thread([&] {
      TFolder_Lock lock(dir.Path());
      taken = lock.Held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken); // the inner release kept the outer hold
  }
  other.join();
  EXPECT_TRUE(taken);
}
