#pragma once
// How every zentar-cli command ends: output that could not be written is a
// failure, never a silent exit 0.
namespace zentar {

// Flushes standard output and standard error and returns the exit code of the
// command: `code` when everything the command printed reached its
// destination; otherwise a message on standard error (when that still works)
// and 1 in place of a 0. main returns Finish_Output(<the command's code>), so
// a command only prints with stdio (puts, printf, fputs on stdout or stderr)
// and returns its code; it must not call exit() itself.
int Finish_Output(int code);

} // namespace zentar
