/*
 * Lists the language files offered by the software options and splits that list into pages of
 * Lang_Slots entries. Create_Lang_List scans each folder in order, keeps readable regular files
 * ending in ".lng" whose owner may write them, drops names already taken by an earlier folder and
 * sorts the result. The page functions work only on the list's count and on 1-based page and slot
 * numbers.
 */
#include "app/soft_options.h"

#include "common/text_rules.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

namespace {

bool Ends_With(const std::string& text, const std::string& end) {
  // Byte-exact comparison, so "de.LNG" does not end with ".lng".
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A language file that may be offered: a regular file the user can read,
// not marked read-only (its owner's write permission removed).
bool Listable(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return access(path.c_str(), R_OK) == 0;
}

} // namespace

std::vector<std::string> Create_Lang_List(const std::vector<std::string>& language_dirs) {
  std::vector<std::string> names;
  for (const std::string& language_dir : language_dirs) {
    DIR* dir = opendir(language_dir.c_str());
    if (dir == nullptr) continue;
    const size_t earlier = names.size();
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (!Ends_With(name, ".lng") || !Listable(language_dir + "/" + name)) continue;
      // The loader takes the first folder's file; a later one of that name is hidden by it.
      if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(earlier), name) ==
          names.begin() + static_cast<std::ptrdiff_t>(earlier))
        names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = Upper_Case(a), ub = Upper_Case(b);
    // Upper-case forms are compared first and raw bytes only on a tie, so "A.lng" sorts before
    // "a.lng" and both sort before "b.lng".
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::vector<std::string> Create_Lang_List(const std::string& language_dir) {
  return Create_Lang_List(std::vector<std::string>{language_dir});
}

std::string Language_Name(const std::string& file_name) {
  // E.g. "de.lng" gives "de"; a name of four characters or fewer gives an empty string.
  return file_name.size() > 4 ? file_name.substr(0, file_name.size() - 4) : std::string();
}

// E.g. 7 files give (7 + 5) / 6 = 2 pages.
int Lang_Page_Count(int count) { return count > 0 ? (count + Lang_Slots - 1) / Lang_Slots : 0; }

TLang_Page Lang_Page(int count, int page) {
  TLang_Page r;
  r.pages = Lang_Page_Count(count);
  r.prev_visible = page != 1;
  r.next_visible = page != r.pages;
  const int first = Lang_Slots * (page - 1);
  // With 7 files, page 2 starts at position 6 and shows min(1, 6) = 1 entry; Next is hidden there
  // because page equals pages.
  const int shown = std::min(count - first, Lang_Slots);
  for (int slot = 0; slot < shown; ++slot)
    r.entries.push_back(first + slot);
  return r;
}

int Lang_Entry(int count, int page, int slot) {
  // E.g. page 2, slot 1 gives 6 * 1 + 1 - 1 = 6; with 7 files, slot 2 gives 7, which is past the
  // end, so the result is -1.
  const int entry = Lang_Slots * (page - 1) + slot - 1;
  return slot >= 1 && slot <= Lang_Slots && entry >= 0 && entry < count ? entry : -1;
}

int Turn_Lang_Page(int count, int page, bool next) {
  // Next stays on the last page and Previous stays on page 1; with no files there are 0 pages, so
  // Next keeps page 1.
  if (next) return Lang_Page_Count(count) >= page + 1 ? page + 1 : page;
  return page - 1 > 0 ? page - 1 : page;
}

} // namespace zentar
