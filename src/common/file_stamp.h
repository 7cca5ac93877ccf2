#pragma once
// What a window read from a file, kept so that its OK can tell whether
// another program changed the file since: whether it was there, its size and
// a hash of its content.
#include <cstdint>
#include <string>

namespace zentar {

struct TFile_Stamp {
  bool exists = false;   // there is something at the path
  bool readable = false; // a regular file whose content was read
  uint64_t size = 0;
  uint64_t hash = 0; // 64-bit FNV-1a of the content
  bool operator==(const TFile_Stamp&) const = default;
};

// The stamp of the file at `path` now. A name that is not a regular file, or
// cannot be read, gives a stamp without content that equals only another
// such stamp of the same size.
TFile_Stamp File_Stamp(const std::string& path);

// Whether the file at `path` is no longer what `before` describes: created,
// removed or given other content (a rewrite with the same bytes is no change).
bool File_Changed_Since(const std::string& path, const TFile_Stamp& before);

} // namespace zentar
