#pragma once
// Conversions of the text encodings that project and language files come in
// to UTF-8, the program's own encoding.
#include <cstdint>
#include <string>
#include <string_view>

namespace zentar {

void Append_Utf8(std::string& out, uint32_t code_point);

// Length of the well-formed UTF-8 sequence at the start of `s` (1 for an
// ASCII byte; no overlong forms, no surrogates, nothing above U+10FFFF, no
// cut sequence), or 0 when there is none.
size_t Utf8_Sequence_Length(std::string_view s);

// Whether `data` is well-formed UTF-8: a run of such sequences.
bool Is_Valid_Utf8(std::string_view data);

// Latin-1 or, with `windows_1252`, the Windows-1252 code page (whose five
// undefined bytes keep their Latin-1 value).
std::string Single_Byte_To_Utf8(std::string_view data, bool windows_1252);

// UTF-16 without its byte-order mark. `strict` refuses an odd byte count or a
// broken surrogate pair (false, with `reason`); otherwise a broken pair gives
// U+FFFD and a last odd byte is dropped.
bool Utf16_To_Utf8(std::string_view data, bool big_endian, bool strict, std::string& out,
                   std::string& reason);

} // namespace zentar
