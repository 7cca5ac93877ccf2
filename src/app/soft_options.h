#pragma once
// The language choice of the software options: the language files of the
// LANGUAGE folder and their pages of six.
#include <string>
#include <vector>

namespace zentar {

inline constexpr int Lang_Slots = 6;

// Names (with extension) of the language files "<language>.lng" in
// `language_dir`, sorted without regard to the case of ASCII letters. Listed
// are regular files (a link counts as what it points to) that the user can
// read and whose owner may write them: a read-only file is left out, as are
// folders and names that end in ".LNG" or another spelling, which the
// language loader would not find.
std::vector<std::string> Create_Lang_List(const std::string& language_dir);
// Same over several folders (the user's LANGUAGE, then the shipped one): a
// name is listed once, for the first folder that holds it.
std::vector<std::string> Create_Lang_List(const std::vector<std::string>& language_dirs);

// The language name of a list entry: the file name without its last four
// characters (the ".lng").
std::string Language_Name(const std::string& file_name);

// Number of pages for `count` language files: (count + 5) div 6; 0 for none.
int Lang_Page_Count(int count);

// What page `page` (from 1) shows of `count` files.
struct TLang_Page {
  int pages = 0;
  bool prev_visible = false;
  bool next_visible = false;
  // List positions of the slots shown, slot 1 first; the slots after them are hidden.
  std::vector<int> entries;
};
TLang_Page Lang_Page(int count, int page);

// List position of `slot` (1 to 6) on `page`; -1 when no entry is there.
int Lang_Entry(int count, int page, int slot);

// Page after pressing Next (`next`) or Previous on `page`.
int Turn_Lang_Page(int count, int page, bool next);

} // namespace zentar
