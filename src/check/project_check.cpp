/*
 * Checks a project folder table by table, loading each table file that is present into fresh grids
 * and running the same checks its window runs, then collects one line per failing file.
 * Table_Checks pairs each file name with a check that takes the folder, the file's path and a text
 * lookup. Load_Problem turns a failed or surplus load into a message, and Check_Outcome turns a
 * failed table check into one. Messages have the file's own path prefix removed, since
 * Check_Project starts each line with the file name.
 */
#include "check/project_check.h"

#include "common/grid.h"
#include "common/path_text.h"
#include "common/table_file.h"
#include "ethercat/ethercat_group.h"
#include "ethercat/ethercat_slave.h"
#include "ethercat/ethercat_variables.h"
#include "j1939/j1939_tables.h"
#include "lang/language.h"
#include "other_models/modbus_access.h"
#include "other_models/nmea_tables.h"
#include "other_models/snmp_trap.h"
#include "params/par_gen.h"

#include <cerrno>
#include <sys/stat.h>

namespace zentar {

namespace {

std::string Without_Path(const std::string& message, const std::string& path) {
  // Example: "<path>: bad row" becomes "bad row"; a message that does not start with the path's
  // text and ": " is kept whole.
  const std::string prefix = Path_Text(path) + ": ";
  return message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message;
}

TCheck_Result Par_Gen_Check(const std::string&, const std::string& path, const TText_Of& text) {
  TPar_Gen values;
  std::string error;
  // Only Failed stops here; any other load outcome still goes on to the value check.
  if (Load_Par_Gen(path, values, error) == TPar_Load::Failed)
    return {true, Without_Path(error, path)};
  // The check gives a text index, and the caller's lookup turns it into the message in the chosen
  // language.
  if (const std::optional<int> message = Controllo_Dati(values)) return {true, text(*message)};
  return {};
}

TCheck_Result Group_Check(const std::string&, const std::string& path, const TText_Of& text) {
  TGrid stom = Make_Group_Grid();
  TGrid mtos = Make_Group_Grid();
  if (TCheck_Result r = Load_Problem(Load_Group_Tables(path, stom, mtos), path); r.failed) return r;
  return Check_Outcome(Check_Group_Tables(stom, mtos), text);
}

TCheck_Result Variable_Check(const std::string& folder, const std::string& path,
                             const TText_Of& text) {
  // The variable window reads the groups first; a group file it cannot read
  // is the group file's own line and leaves the variables without groups.
  std::vector<TGroup> groups_stom, groups_mtos;
  Load_Groups(folder + "/EtherCAT_Slave_Group.xml", groups_stom, groups_mtos);
  TGrid stm = Make_Var_Grid(true);
  TGrid mts = Make_Var_Grid(false);
  const TRead_Table_File read(path); // read once for both readings below
  if (TCheck_Result r =
          Load_Problem(Load_Var_Tables(path, read, stm, mts, groups_stom, groups_mtos), path);
      r.failed)
    return r;
  if (TCheck_Result r = Check_Outcome(Controllo_dati(stm, mts), text); r.failed) return r;
  // Then the rows that the device image and the description file would read
  // differently (the window's checks do not look at them), so that a project
  // that passes always compiles and always gets its description file.
  TEnabled_Variables vars;
  std::string error;
  // This reuses the document already read above, so both passes judge the same file contents.
  if (!Read_Enabled_Variables(read.doc, path, vars, error))
    return {true, Without_Path(error, path)};
  return {};
}

TCheck_Result Receive_J1939_Check(const std::string&, const std::string& path,
                                  const TText_Of& text) {
  TGrid grid = Make_Receive_J1939_Grid();
  if (TCheck_Result r = Load_Problem(Load_Receive_J1939(path, grid), path); r.failed) return r;
  return Check_Outcome(Check_Receive_J1939(grid), text);
}

TCheck_Result Transmit_J1939_Check(const std::string&, const std::string& path,
                                   const TText_Of& text) {
  TGrid grid = Make_Transmit_J1939_Grid();
  if (TCheck_Result r = Load_Problem(Load_Transmit_J1939(path, grid), path); r.failed) return r;
  return Check_Outcome(Check_Transmit_J1939(grid), text);
}

TCheck_Result Modbus_Check(TModbus_Master m, const std::string& path, const TText_Of& text) {
  TGrid read = Make_Modbus_Read_Grid(m);
  TGrid write = Make_Modbus_Write_Grid(m);
  if (TCheck_Result r = Load_Problem(Load_Table(path, Modbus_File(m), {&read, &write}), path);
      r.failed)
    return r;
  return Check_Outcome(Check_Modbus_Tables(m, read, write), text);
}

// A flat frame table: loaded with its load defaults, checked as its window checks it.
TCheck_Result Frame_Table_Check(const std::string& path, TGrid grid, const TTable_File& file,
                                TTable_Error (*check)(const TGrid&), const TText_Of& text) {
  // The grid arrives by value, so each call loads into its own freshly made grid.
  if (TCheck_Result r = Load_Problem(Load_Table(path, file, {&grid}), path); r.failed) return r;
  return Check_Outcome(check(grid), text);
}

TCheck_Result SNMP_Trap_Check(const std::string&, const std::string& path, const TText_Of& text) {
  TGrid read = Make_SNMP_Read_Grid();
  TGrid write = Make_SNMP_Write_Grid();
  if (TCheck_Result r = Load_Problem(Load_Table(path, SNMP_Trap_File(), {&read, &write}), path);
      r.failed)
    return r;
  return Check_Outcome(Check_SNMP_Tables(read, write), text);
}

} // namespace

const std::vector<TTable_Check>& Table_Checks() {
  // Lines come out in this order, groups before variables. Only these ten of the project's table
  // files are checked; the others are never looked at here.
  static const std::vector<TTable_Check> checks = {
      {"ParGen.xml", Par_Gen_Check},
      {"EtherCAT_Slave_Group.xml", Group_Check},
      {"EtherCAT_Slave.xml", Variable_Check},
      {"J1939_Rec_Frames.xml", Receive_J1939_Check},
      {"J1939_Send_Frames.xml", Transmit_J1939_Check},
      {"ModbusM_SetAccess.xml",
       [](const std::string&, const std::string& path, const TText_Of& text) {
         return Modbus_Check(TModbus_Master::Serial, path, text);
       }},
      {"ModbusTCPM_SetAccess.xml",
       [](const std::string&, const std::string& path, const TText_Of& text) {
         return Modbus_Check(TModbus_Master::TCP, path, text);
       }},
      {"NMEA_Rec_Frames.xml",
       [](const std::string&, const std::string& path, const TText_Of& text) {
         return Frame_Table_Check(path, Make_Receive_NMEA_Grid(), Receive_NMEA_File(),
                                  Check_Receive_NMEA, text);
       }},
      {"NMEA_Send_Frames.xml",
       [](const std::string&, const std::string& path, const TText_Of& text) {
         return Frame_Table_Check(path, Make_Transmit_NMEA_Grid(), Transmit_NMEA_File(),
                                  Check_Transmit_NMEA, text);
       }},
      {"SNMP_Trap.xml", SNMP_Trap_Check},
  };
  return checks;
}

std::string English_Text(int index) {
  const std::vector<std::string>& texts = Default_Texts();
  // An index outside the default texts gives an empty string instead of failing.
  return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)]
                                                                 : std::string();
}

TCheck_Result Load_Problem(const TTable_Load_Result& r, const std::string& path) {
  // A failed load is reported before any surplus, and surplus data counts as a failure even when
  // everything else loaded.
  if (!r.ok) return {true, Without_Path(r.error, path)};
  if (!r.surplus.empty()) return {true, Without_Path(r.surplus, path)};
  return {};
}

TCheck_Result Check_Outcome(const TTable_Error& e, const TText_Of& text) {
  if (!e.Failed()) return {};
  return {true, Table_Error_Message(e, text)};
}

std::vector<std::string> Check_Project(const std::string& folder, const TText_Of& text) {
  std::vector<std::string> lines;
  for (const TTable_Check& check : Table_Checks()) {
    const std::string path = folder + "/" + check.file_name;
    // Only a name that is not there at all is a missing table; anything else
    // (a folder of that name, a path that cannot be looked at) goes to the
    // loader, which says why it cannot be read.
    struct stat st {};
    // Only ENOENT skips a table; a stat failure for any other reason still runs the check, so the
    // loader reports why the file cannot be read.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT) continue;
    const TCheck_Result r = check.run(folder, path, text);
    if (r.failed) lines.push_back(std::string(check.file_name) + ": " + r.message);
  }
  return lines;
}

} // namespace zentar
