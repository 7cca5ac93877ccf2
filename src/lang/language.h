#pragma once
// The interface text table: 5400 numbered texts with compiled-in English
// defaults, patched by the language file of the chosen language.
#include <string>
#include <vector>

namespace zentar {

inline constexpr int Text_Slots = 5400;

// Texts of the messages the program composes around a reader's or writer's
// own error text ("<path>: <reason>"), so that they follow the language.
inline constexpr int Txt_Settings_Not_Saved = 5200; // Zentar.xml could not be written
inline constexpr int Txt_File_Not_Saved = 5201;     // a window's OK could not write its file
inline constexpr int Txt_Defaults_Shown = 5202;     // the parameter file could not be read
inline constexpr int Txt_Images_Not_Made = 5203;    // the images could not be compiled or written
inline constexpr int Txt_App_Folder_In_Use = 5204;   // a second start on one folder
inline constexpr int Txt_Settings_Unreadable = 5205; // Zentar.xml found damaged at start-up
inline constexpr int Txt_Output_Refused = 5206;      // step 6 refused its output file
inline constexpr int Txt_ESI_Written = 5207;         // step 6 done: where the file is

// The English default of every slot; slots without a text hold a single blank.
const std::vector<std::string>& Default_Texts();

// Empties `texts`, appends the 5400 defaults in index order, sets `text_count`.
void Set_Default_Texts(std::vector<std::string>& texts, int& text_count);

// Decodes a language file to UTF-8: UTF-8 or UTF-16 as its byte-order mark
// says; without a mark, UTF-8 when the bytes are valid UTF-8, else
// Windows-1252. The bytes after a UTF-8 mark are tested the same way.
std::string Decode_Language_File(const std::string& bytes);

// Applies the entry lines of the file at `path` to `texts` (bound `text_count`).
// A file that cannot be read changes nothing.
void Read_Language_File(const std::string& path, std::vector<std::string>& texts, int text_count);
// Same for file content already read.
void Apply_Language_Text(const std::string& bytes, std::vector<std::string>& texts, int text_count);

// A language file holding every built-in English text, each enclosed in "¶"
// so that its blanks are kept: read back, it gives the built-in texts.
std::string English_Language_File();

// Writes `language_dir`/English.lng from the built-in texts when there is no
// such file, so that English is always offered; an existing file is never
// replaced. False with `error` when it could not be written.
bool Write_English_If_Missing(const std::string& language_dir, std::string& error);

// The path of `file_name` in the first of `language_dirs` that holds it; empty
// when none does.
std::string Find_Language_File(const std::vector<std::string>& language_dirs,
                               const std::string& file_name);

// Defaults, then `language`.lng from the first of `language_dirs` that holds
// it; falls back to English.lng (and sets `language` to "English") when no
// folder holds that file.
void Load_Language(const std::vector<std::string>& language_dirs, std::string& language,
                   std::vector<std::string>& texts, int& text_count);
// Same with one folder.
void Load_Language(const std::string& language_dir, std::string& language,
                   std::vector<std::string>& texts, int& text_count);

} // namespace zentar
