#include "lang/language.h"

#include <algorithm>

#include "common/safe_file.h"
#include "common/text_encoding.h"
#include "common/text_rules.h"

namespace zentar {

namespace {

constexpr std::string_view Pilcrow = "\xC2\xB6"; // the character that encloses blanks

void Apply_Line(std::string_view raw, std::vector<std::string>& texts, int text_count) {
  const std::string_view line = Trim_View(raw);
  if (line.compare(0, 3, "STR") != 0) return;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  // The index runs from the fourth character up to the one before "=", which
  // is dropped unseen (the blank of " = ").
  const std::string_view index_text = eq >= 4 ? Trim_View(line.substr(3, eq - 4)) : "";
  const int index = Text_To_Int(index_text, -1);
  if (index < 0 || index >= text_count || index >= static_cast<int>(texts.size())) return;
  std::string_view text = Trim_View(line.substr(eq + 1));
  if (text.empty()) return;
  const size_t comment = text.find("/#/");
  if (comment != std::string_view::npos) {
    text = Trim_View(text.substr(0, comment));
    if (text.empty()) return;
  }
  if (text.substr(0, Pilcrow.size()) == Pilcrow) text.remove_prefix(Pilcrow.size());
  const size_t end = text.find(Pilcrow);
  if (end != std::string_view::npos) text = text.substr(0, end);
  texts[static_cast<size_t>(index)].assign(text);
}

} // namespace

void Set_Default_Texts(std::vector<std::string>& texts, int& text_count) {
  texts = Default_Texts();
  text_count = Text_Slots;
}

std::string Decode_Language_File(const std::string& bytes) {
  // After a UTF-8 mark the bytes go through the same test as a file without
  // one: a mark does not make invalid bytes valid, and none may reach a window.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    const std::string_view rest = std::string_view(bytes).substr(3);
    return Is_Valid_Utf8(rest) ? std::string(rest) : Single_Byte_To_Utf8(rest, true);
  }
  const bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  if (le || be) {
    std::string text, reason;
    Utf16_To_Utf8(std::string_view(bytes).substr(2), be, false, text, reason);
    return text;
  }
  // Without a mark: UTF-8 when the bytes are valid UTF-8 (as an editor of
  // today writes), else Windows-1252. A Windows-1252 text with letters beyond
  // ASCII is practically never valid UTF-8, and plain ASCII reads the same
  // either way.
  if (Is_Valid_Utf8(bytes)) return bytes;
  return Single_Byte_To_Utf8(bytes, true);
}

void Apply_Language_Text(const std::string& bytes, std::vector<std::string>& texts,
                         int text_count) {
  const std::string text = Decode_Language_File(bytes);
  // Lines end at CR, LF or both; memchr finds the ends a block at a time.
  std::string_view rest(text);
  while (!rest.empty()) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    while (!line.empty()) {
      const size_t cr = line.find('\r');
      const std::string_view part = line.substr(0, cr);
      if (!part.empty()) Apply_Line(part, texts, text_count);
      if (cr == std::string_view::npos) break;
      line.remove_prefix(cr + 1);
    }
  }
}

void Read_Language_File(const std::string& path, std::vector<std::string>& texts, int text_count) {
  std::string bytes, error;
  if (!Read_File(path, bytes, error)) return;
  Apply_Language_Text(bytes, texts, text_count);
}

std::string English_Language_File() {
  std::string file = "\xEF\xBB\xBF"; // UTF-8, as its mark says
  file += "English texts built into the program. A line STR<number> = <text> sets a text; a text\n"
          "enclosed in \xC2\xB6 keeps its blanks; lines of another form are ignored.\n";
  const std::vector<std::string>& texts = Default_Texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == " ") continue; // a slot without a text
    file += "STR" + std::to_string(i) + " = ";
    file += Pilcrow;
    file += texts[i];
    file += Pilcrow;
    file += '\n';
  }
  return file;
}

bool Write_English_If_Missing(const std::string& language_dir, std::string& error) {
  const std::string path = language_dir + "/English.lng";
  if (File_Exists(path)) return true;
  return Write_File_Safe(path, English_Language_File(), error);
}

std::string Find_Language_File(const std::vector<std::string>& language_dirs,
                               const std::string& file_name) {
  for (const std::string& dir : language_dirs) {
    const std::string path = dir + "/" + file_name;
    if (File_Exists(path)) return path;
  }
  return {};
}

void Load_Language(const std::vector<std::string>& language_dirs, std::string& language,
                   std::vector<std::string>& texts, int& text_count) {
  Set_Default_Texts(texts, text_count);
  const std::string chosen = Find_Language_File(language_dirs, language + ".lng");
  if (!chosen.empty()) {
    Read_Language_File(chosen, texts, text_count);
    return;
  }
  language = "English";
  const std::string english = Find_Language_File(language_dirs, "English.lng");
  if (!english.empty()) Read_Language_File(english, texts, text_count);
}

void Load_Language(const std::string& language_dir, std::string& language,
                   std::vector<std::string>& texts, int& text_count) {
  Load_Language(std::vector<std::string>{language_dir}, language, texts, text_count);
}

} // namespace zentar
