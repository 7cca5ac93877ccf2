// bank1.bin and bank2.bin change as one pair: after a refusal, a failure
// between the two steps, or a write stopped on the spot as by a kill, the
// updater finds the old pair (or, once repaired, the old pair again), never a
// bank 1 of one compilation beside a bank 2 of another.
#include "common/safe_file.h"
#include "image/image_files.h"

#include "image_test_util.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace zentar::test {
namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct TPair_Case {
  const char* name;
  bool exchange;
  TPair_Step step;
};

class Image_Pair : public ::testing::TestWithParam<TPair_Case> {
protected:
  // A project whose bin holds the old pair and files of the engineer's, some
  // with names a writer might have used for its own files.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Write_Image_Pair(p.Dir(), "old 1", "old 2", error)) << error;
    for (const char* name : Mine)
      Write_Text(p.File(std::string("bin/") + name), "mine");
  }
  static constexpr const char* Mine[] = {"bank1.bin.old", "bank2.bin.old", "banks.pending",
                                         "readme.txt"};
  void Expect_Pair(const std::string& one, const std::string& two) const {
    EXPECT_EQ(Read_Text(p.File("bin/bank1.bin")), one);
    EXPECT_EQ(Read_Text(p.File("bin/bank2.bin")), two);
  }
  // Nothing but the pair and the engineer's files, in bin and beside it.
  void Expect_Clean() const {
    EXPECT_EQ(Entries(p.File("bin")),
              (std::vector<std::string>{"bank1.bin", "bank1.bin.old", "bank2.bin", "bank2.bin.old",
                                        "banks.pending", "readme.txt"}));
    EXPECT_EQ(Entries(p.Dir()), (std::vector<std::string>{"bin"}));
    for (const char* name : Mine)
      EXPECT_EQ(Read_Text(p.File(std::string("bin/") + name)), "mine") << name;
  }
  TPair_Write_Options Options(int fault) const {
    TPair_Write_Options o;
    o.exchange = GetParam().exchange;
    o.fault = [step = GetParam().step, fault](TPair_Step s) { return s == step ? fault : 0; };
    return o;
  }
  TFixture_Project p;
};

TEST_P(Image_Pair, Writes_Both_And_Keeps_The_Other_Files) {
  std::string error;
  TPair_Write_Options o;
  o.exchange = GetParam().exchange;
  ASSERT_TRUE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error, o)) << error;
  Expect_Pair("new 1", "new 2");
  Expect_Clean();
}

TEST_P(Image_Pair, Failure_Between_The_Steps_Keeps_The_Old_Pair) {
  std::string error;
  EXPECT_FALSE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error, Options(EIO)));
  EXPECT_NE(error.find(p.File("bin")), std::string::npos) << error;
  EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
  Expect_Pair("old 1", "old 2");
  Expect_Clean();
}

TEST_P(Image_Pair, Killed_Write_Is_Undone_By_The_Next_Compilation) {
  std::string error;
  EXPECT_FALSE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error, Options(-1)));
  // The next compilation puts the old pair back and clears what the killed
  // write left, even when it is itself refused.
  p.Write("J1939_Rec_Frames.xml", "<Receive_J1939>");
  EXPECT_FALSE(Compile_Project(p.Dir(), error));
  std::filesystem::remove(p.File("J1939_Rec_Frames.xml"));
  Expect_Pair("old 1", "old 2");
  Expect_Clean();
  ASSERT_TRUE(Compile_Project(p.Dir(), error)) << error;
  EXPECT_EQ(Read_Text(p.File("bin/bank1.bin")).size(), 2048u);
  Expect_Clean();
}

TEST_P(Image_Pair, Write_Protected_Image_Refuses_Both) {
  for (const char* name : {"bank1.bin", "bank2.bin"}) {
    ASSERT_EQ(chmod(p.File(std::string("bin/") + name).c_str(), 0444), 0);
    std::string error;
    TPair_Write_Options o;
    o.exchange = GetParam().exchange;
    EXPECT_FALSE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error, o));
    EXPECT_EQ(error, p.File(std::string("bin/") + name) + ": Permission denied");
    Expect_Pair("old 1", "old 2");
    Expect_Clean();
    chmod(p.File(std::string("bin/") + name).c_str(), 0644);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Image_Pair,
    ::testing::Values(TPair_Case{"Exchange", true, TPair_Step::Before_Exchange},
                      TPair_Case{"Renames", false, TPair_Step::Between_Renames}),
    [](const auto& info) { return std::string(info.param.name); });

// A first write killed between its renames leaves no image at all after the
// repair, not a lone new bank 1.
TEST(Image_Pair_First, Killed_First_Write_Leaves_Neither) {
  TFixture_Project p;
  TPair_Write_Options o;
  o.exchange = false;
  o.fault = [](TPair_Step) { return -1; };
  std::string error;
  ASSERT_EQ(mkdir(p.File("bin").c_str(), 0755), 0);
  EXPECT_FALSE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error, o));
  Repair_Image_Files(p.Dir());
  EXPECT_EQ(Entries(p.File("bin")), std::vector<std::string>{});
}

// Where bin holds something the exchange cannot carry over (a folder), the
// renames inside bin do the work and the folder stays.
TEST(Image_Pair_First, Bin_With_A_Subfolder_Is_Written_In_Place) {
  TFixture_Project p;
  std::filesystem::create_directories(p.File("bin/old images"));
  Write_Text(p.File("bin/old images/bank1.bin"), "kept");
  std::string error;
  ASSERT_TRUE(Write_Image_Pair(p.Dir(), "new 1", "new 2", error)) << error;
  EXPECT_EQ(Entries(p.File("bin")),
            (std::vector<std::string>{"bank1.bin", "bank2.bin", "old images"}));
  EXPECT_EQ(Read_Text(p.File("bin/old images/bank1.bin")), "kept");
  EXPECT_EQ(Entries(p.Dir()), (std::vector<std::string>{"bin"}));
}

} // namespace
} // namespace zentar::test
