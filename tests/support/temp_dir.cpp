/*
 * Creates a unique scratch folder for one test under TMPDIR, or /tmp when that is unset or empty,
 * and deletes it with its contents on destruction. Also provides whole-file text reading and
 * writing, and shell quoting for the command lines that tests build.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zentar::test {

TTemp_Dir::TTemp_Dir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zentar-test-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable NUL-terminated copy of the
  // pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TTemp_Dir::~TTemp_Dir() {
  // The error_code overloads keep the destructor from throwing; failures are ignored.
  std::error_code ec;
  // Give back write rights removed by read-only tests before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void Write_Text(const std::string& path, const std::string& data) {
  // Binary mode with trunc replaces the file byte for byte, with no newline translation.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

std::string Read_Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Shell_Quote(const std::string& s) {
  std::string q(1, '\'');
  for (const char c : s) {
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    if (c == '\'')
      q.append("'\\''");
    else
      q.push_back(c);
  }
  q.push_back('\'');
  return q;
}

} // namespace zentar::test
