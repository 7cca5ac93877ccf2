/*
 * Tests of the language choice: listing .lng files from one folder or several, splitting the list
 * into pages of six, turning pages within bounds, mapping a slot to a list entry, and deriving a
 * language name from a file name.
 */
#include "app/soft_options.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

// Kept: regular and symlinked .lng files, hidden files included. Left out: other extensions,
// ".LNG" in capitals, a read-only file, a folder, a broken link. The order ignores case, so
// espanol sits between English and italiano.
TEST(Soft_Options, LanguageListTakesOnlyWritableLngFilesSortedWithoutCase) {
  TTemp_Dir dir;
  for (const char* name :
       {"italiano.lng", "Deutsch.lng", "English.lng", "espanol.lng", ".hidden.lng", "Readme.txt",
        "Francais.LNG", "English.lng.bak", "DefaultFlag.bmp", "Locked.lng"})
    Write_Text(dir / name, "STR0 = x\n");
  ASSERT_EQ(chmod((dir / "Locked.lng").c_str(), 0444), 0);
  std::filesystem::create_directory(dir / "Folder.lng");
  std::filesystem::create_symlink(dir / "Deutsch.lng", dir / "Linked.lng");
  std::filesystem::create_symlink(dir / "gone", dir / "Broken.lng");
  EXPECT_EQ(Create_Lang_List(dir.Path()),
            (std::vector<std::string>{".hidden.lng", "Deutsch.lng", "English.lng", "espanol.lng",
                                      "italiano.lng", "Linked.lng"}));
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(Create_Lang_List(dir / "missing").empty());
}

// The user's folder and the shipped one together: each name once.
TEST(Soft_Options, LanguageListOverTwoFolders) {
  TTemp_Dir user, shipped;
  for (const char* name : {"Italiano.lng", "Zulu.lng"})
    Write_Text(user / name, "STR0 = x\n");
  for (const char* name : {"Italiano.lng", "Deutsch.lng", "English.lng"})
    Write_Text(shipped / name, "STR0 = y\n");
  // Folders that do not exist are skipped, and a name found in more than one folder appears once;
  // the merged list is sorted.
  EXPECT_EQ(
      Create_Lang_List(std::vector<std::string>{user.Path(), shipped / "missing", shipped.Path()}),
      (std::vector<std::string>{"Deutsch.lng", "English.lng", "Italiano.lng", "Zulu.lng"}));
}

// Six entries per page: 7 files make 2 pages and page 2 shows only entry 6. 13 files make 3 pages,
// with Previous and Next both shown on page 2.
TEST(Soft_Options, LanguagePages) {
  const struct {
    int count, page;
    int pages;
    bool prev, next;
    std::vector<int> entries;
  } cases[] = {
      {0, 1, 0, false, true, {}}, // Next shows with nothing to page to
      {6, 1, 1, false, false, {0, 1, 2, 3, 4, 5}},
      {7, 1, 2, false, true, {0, 1, 2, 3, 4, 5}},
      {7, 2, 2, true, false, {6}},
      {13, 2, 3, true, true, {6, 7, 8, 9, 10, 11}},
      {13, 3, 3, true, false, {12}},
  };
  for (const auto& c : cases) {
    const TLang_Page p = Lang_Page(c.count, c.page);
    SCOPED_TRACE(testing::Message() << c.count << " files, page " << c.page);
    EXPECT_EQ(p.pages, c.pages);
    EXPECT_EQ(p.prev_visible, c.prev);
    EXPECT_EQ(p.next_visible, c.next);
    EXPECT_EQ(p.entries, c.entries);
  }
}

TEST(Soft_Options, PagingStaysWithinThePagesAndSlotsMapToEntries) {
  // Turning stays within the pages: with no files the page stays 1, and it stops at the last page
  // going forward and at page 1 going back.
  EXPECT_EQ(Turn_Lang_Page(0, 1, true), 1);
  EXPECT_EQ(Turn_Lang_Page(7, 1, true), 2);
  EXPECT_EQ(Turn_Lang_Page(7, 2, true), 2);
  EXPECT_EQ(Turn_Lang_Page(7, 2, false), 1);
  EXPECT_EQ(Turn_Lang_Page(7, 1, false), 1);
  // Slots count from 1, so the entry is (page - 1) * 6 + slot - 1: page 3 slot 1 gives 12, and
  // slot 2 would give 13, past the 13 files, so -1.
  EXPECT_EQ(Lang_Entry(13, 3, 1), 12);
  EXPECT_EQ(Lang_Entry(13, 3, 2), -1); // a hidden slot
  EXPECT_EQ(Lang_Entry(13, 2, 6), 11);
  EXPECT_EQ(Lang_Entry(0, 1, 1), -1);
  EXPECT_EQ(Language_Name("Deutsch.lng"), "Deutsch");
  // Only the .lng extension is removed, so a file named just ".lng" gives an empty name.
  EXPECT_EQ(Language_Name(".lng"), "");
}
