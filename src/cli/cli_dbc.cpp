// zentar-cli dbc: the J1939 tables to and from DBC files.
#include "cli/cli_dbc.h"

#include "app/workspace.h"
#include "check/project_check.h"
#include "common/path_text.h"
#include "common/safe_file.h"
#include "j1939/dbc_file.h"
#include "j1939/j1939_dbc.h"
#include "j1939/j1939_tables.h"

#include <cstring>
#include <string>
#include <vector>

namespace zentar {

namespace {

constexpr const char* Usage =
    "usage: zentar-cli dbc export PROJECT_FOLDER OUT.dbc\n"
    "       zentar-cli dbc import PROJECT_FOLDER IN.dbc --receive|--send [--message NAME]...\n";

// Shared refusal path: the reason goes to standard error and the exit code is 1.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "zentar-cli: %s\n", reason.c_str());
  return 1;
}

// Loads a table as its window does; false with the reason when the file cannot
// be read or holds more rows than the table.
bool Load(const std::string& path, TGrid& grid, TJ1939_Table table, std::string& error) {
  // A load that succeeded but left rows out is still refused, with the load's own surplus text, so
  // later steps only ever see every row of the file.
  const TTable_Load_Result r = table == TJ1939_Table::Receive ? Load_Receive_J1939(path, grid)
                                                              : Load_Transmit_J1939(path, grid);
  if (!r.ok) {
    error = r.error;
    return false;
  }
  if (r.rows_left_out > 0) {
    error = r.surplus;
    return false;
  }
  return true;
}

// The table's own validation; false with its message, after the file's name.
bool Check(const TGrid& grid, TJ1939_Table table, const std::string& file_name,
           std::string& error) {
  const TTable_Error e =
      table == TJ1939_Table::Receive ? Check_Receive_J1939(grid) : Check_Transmit_J1939(grid);
  if (!e.Failed()) return true;
  // The message names only the file (not its folder), followed by the window's English error text.
  error = Path_Text(file_name) + ": " + Table_Error_Message(e, English_Text);
  return false;
}

const char* File_Name(TJ1939_Table table) {
  return table == TJ1939_Table::Receive ? "J1939_Rec_Frames.xml" : "J1939_Send_Frames.xml";
}

// Steps in order: the node from ParGen.xml (its address must be valid), both tables loaded and
// checked, the output path, then the write. Because writing is last, any earlier refusal leaves
// OUT.dbc untouched.
int Export(const std::string& folder, const std::string& out) {
  std::string error;
  TJ1939_Node node;
  if (!Read_J1939_Node(folder + "/ParGen.xml", node, error)) return Refuse(error);
  if (!node.address_valid)
    return Refuse(Path_Text(folder + "/ParGen.xml") + ": " + English_Text(J1939_Device_ID_Refusal));
  TGrid receive = Make_Receive_J1939_Grid();
  TGrid send = Make_Transmit_J1939_Grid();
  // Receive is handled before send; a receive failure refuses before the send file is read.
  for (const TJ1939_Table table : {TJ1939_Table::Receive, TJ1939_Table::Send}) {
    TGrid& grid = table == TJ1939_Table::Receive ? receive : send;
    if (!Load(folder + "/" + File_Name(table), grid, table, error) ||
        !Check(grid, table, File_Name(table), error))
      return Refuse(error);
  }
  // The output path is checked only after both tables pass. It is checked against the folder and
  // the settings files near it, so the DBC cannot replace a file it was made from.
  if (!Check_Output_Path(out, folder, Settings_Files_Near(folder), error)) return Refuse(error);
  if (!Write_File_Safe(out, J1939_DBC_Text(&receive, &send, node), error)) return Refuse(error);
  return 0;
}

// Reads the DBC, selects its J1939 messages, then under the folder lock loads the table, checks
// there is room, appends the rows, checks the whole table and saves it. Any refusal before the
// save leaves the table file as it was.
int Import(const std::string& folder, const std::string& in, TJ1939_Table table,
           const std::vector<std::string>& wanted) {
  std::string error;
  TDbc_File dbc;
  if (!Read_DBC_File(in, dbc, error)) return Refuse(error);
  std::vector<const TDbc_Message*> messages = J1939_Messages(dbc);
  // A file with no 29-bit message is refused before the project is touched.
  if (messages.empty())
    return Refuse(Path_Text(in) + ": no J1939 message (29-bit identifier) in the file");
  // A message is chosen when its name, or its non-empty symbol, equals any wanted name. The break
  // adds it at most once, and the DBC file's order is kept. With DBC order A, B and `--message B
  // --message A`, the rows are appended as A then B.
  if (!wanted.empty()) {
    std::vector<const TDbc_Message*> chosen;
    for (const TDbc_Message* m : messages)
      for (const std::string& name : wanted)
        if (m->name == name || (!m->symbol.empty() && m->symbol == name)) {
          chosen.push_back(m);
          break;
        }
    // Every wanted name must match a chosen message; a name that matches nothing refuses the whole
    // import. A name given twice passes.
    for (const std::string& name : wanted) {
      bool found = false;
      for (const TDbc_Message* m : chosen)
        found = found || m->name == name || (!m->symbol.empty() && m->symbol == name);
      if (!found) return Refuse(Path_Text(in) + ": no J1939 message named " + Path_Text(name));
    }
    messages = std::move(chosen);
  }
  const std::string path = folder + "/" + File_Name(table);
  // The table is read, extended and saved under the project's lock: an import
  // run beside another writer of the project never saves over its rows.
  const TFolder_Lock lock(folder);
  // The grid starts empty and is then filled from the file, so rows only come from the saved
  // table.
  TGrid grid =
      table == TJ1939_Table::Receive ? Make_Receive_J1939_Grid() : Make_Transmit_J1939_Grid();
  if (!Load(path, grid, table, error)) return Refuse(error);
  int end = 0;
  // A return of 0 refuses the import; `end` then holds the row number quoted in the message.
  if (J1939_Import_Row(grid, table, end) == 0)
    return Refuse(std::string(File_Name(table)) + ": row " + std::to_string(end) +
                  " ends the table (its PGN is empty) above rows holding entries; the messages "
                  "would not belong to the table");
  // With 3 messages chosen and 2 free rows the import is refused with "chosen 3, free rows 2 of"
  // the table's size; nothing is appended.
  const int free = J1939_Free_Rows(grid, table);
  if (static_cast<int>(messages.size()) > free)
    return Refuse(Path_Text(in) + ": " + "too many messages for " + File_Name(table) + ": chosen " +
                  std::to_string(messages.size()) + ", free rows " + std::to_string(free) + " of " +
                  std::to_string(J1939_Rows));
  Append_DBC_Rows(grid, table, messages, dbc);
  // The extended table must pass the window's own checks; otherwise the command refuses and the
  // file on disk stays as it was.
  if (!Check(grid, table, File_Name(table), error)) return Refuse(error);
  // The save still happens under the lock, which lives until Import returns.
  const bool saved = table == TJ1939_Table::Receive ? Save_Receive_J1939(path, grid, error)
                                                    : Save_Transmit_J1939(path, grid, error);
  return saved ? 0 : Refuse(error);
}

} // namespace

void Print_Dbc_Help(std::FILE* out) {
  std::fputs("  zentar-cli dbc export PROJECT_FOLDER OUT.dbc\n"
             "      writes the project's J1939 receive and send tables as a DBC file: one\n"
             "      message per row with the 29-bit identifier of the device image (receive\n"
             "      rows with priority 6), the frame's length, its kept or carried bytes as\n"
             "      unsigned raw signals of at most 8 bytes, and the J1939 attributes. Both\n"
             "      tables must pass their windows' checks. OUT.dbc may not be one of the\n"
             "      project's table files or images, nor the configurator's Zentar.xml.\n"
             "      Exits 0 when written, 1 with the reason otherwise.\n"
             "  zentar-cli dbc import PROJECT_FOLDER IN.dbc --receive|--send [--message NAME]...\n"
             "      appends the DBC file's J1939 messages (only those named, when --message\n"
             "      is given) as rows after the last row of the receive or send table and\n"
             "      saves it. A message's name is its whole name (SystemMessageLongSymbol,\n"
             "      for names that CAN tools cut to 32 characters in the BO_ line); --message\n"
             "      also takes the name as the BO_ line writes it. The table must then pass\n"
             "      its window's checks, else nothing is written and the check's message is\n"
             "      printed. Exits 0 when saved, 1 with the reason otherwise.\n",
             out);
}

// Validates the arguments for export or import and calls the matching routine. Every form error
// exits 2 through `usage`, before any file is read.
int Cli_Dbc(int argc, char** argv) {
  const auto usage = [] {
    std::fputs(Usage, stderr);
    return 2;
  };
  // Fewer than five arguments, or an empty folder or file, is wrong usage. A verb other than
  // export or import is caught below.
  if (argc < 5 || argv[3][0] == '\0' || argv[4][0] == '\0') return usage();
  const std::string verb = argv[2];
  const std::string folder = argv[3];
  const std::string file = argv[4];
  if (verb == "export") {
    // Export takes no options, so any extra argument is wrong usage.
    if (argc != 5) return usage();
    if (!Folder_Exists(folder)) return Refuse(Path_Text(folder) + ": no such project folder");
    return Export(folder, file);
  }
  if (verb != "import") return usage();
  int tables = 0;
  TJ1939_Table table = TJ1939_Table::Receive;
  std::vector<std::string> wanted;
  // Options start after the DBC file and are read in order. Each --receive or --send counts toward
  // `tables`, and the last one given sets `table`.
  for (int i = 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "--receive") == 0) {
      table = TJ1939_Table::Receive;
      ++tables;
    } else if (std::strcmp(argv[i], "--send") == 0) {
      table = TJ1939_Table::Send;
      ++tables;
    } else if (std::strcmp(argv[i], "--message") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
      wanted.emplace_back(argv[++i]);
    } else {
      return usage();
    }
  }
  // Exactly one table option is required; "--receive --send" or "--send --send" both count 2 and
  // exit 2.
  if (tables != 1) return usage();
  // The folder is checked only after the options, so wrong usage still exits 2 when the folder is
  // also missing.
  if (!Folder_Exists(folder)) return Refuse(Path_Text(folder) + ": no such project folder");
  return Import(folder, file, table, wanted);
}

} // namespace zentar
