#pragma once
// The settings file Zentar.xml of the application folder.
#include "app/app_state.h"

#include <string>

namespace zentar {

// Reads the seven settings into `state`, each on its own: a missing element
// gives that value its default. A missing or unparsable file gives all
// defaults; false, with the reader's message in `error`, when the file is
// there but cannot be read or parsed.
bool Load_Settings(const std::string& path, TApp_State& state, std::string& error);
void Load_Settings(const std::string& path, TApp_State& state);

// Keeps a settings file that could not be read as "<path>.bad" (replacing an
// older one), so that the file written next does not destroy it. True when
// there is nothing to keep or it was kept; false with `error` otherwise.
bool Keep_Damaged_Settings(const std::string& path, std::string& error);

// The document Save_Setting writes. A value the file could not hold (see
// Xml_Can_Hold) is written as its default, so that the file stays readable.
std::string Settings_Text(const TApp_State& state);

// Writes the settings through a temporary file; false with `error` (path and
// reason) when it cannot be written, the previous file then stays whole.
bool Save_Settings(const std::string& path, const TApp_State& state, std::string& error);

} // namespace zentar
