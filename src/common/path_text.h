#pragma once
// A file or folder name as messages show it: one line, every byte visible.
#include <string>
#include <string_view>

namespace zentar {

// `path` with what a message cannot show as it is written as an escape:
// line breaks and tabs as \n, \r, \t; other control bytes and bytes that
// are not UTF-8 as \xHH; the C1 controls, the line and paragraph separators
// and the bidirectional controls (which would reorder the text around them)
// as \uHHHH; a backslash doubled, so that an escape is never ambiguous.
// Every message that holds a path takes it through this routine.
std::string Path_Text(std::string_view path);

} // namespace zentar
