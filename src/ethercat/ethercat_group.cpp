/*
 * Describes the group table file, whose root holds a Slave_to_Master and a Master_to_Slave section
 * of rows with Group_Name, Num_Variables and Mnemonic. The file is served two ways. As editor
 * grids it goes through the shared Load_Table and Save_Table, with Check_Group_Tables limiting the
 * counts. As plain TGroup lists it goes through Load_Groups, which the variable tables use to
 * label their rows.
 */
#include "ethercat/ethercat_group.h"

#include "common/safe_file.h"
#include "common/text_rules.h"
#include "common/xml_reader.h"

namespace zentar {

namespace {

// Both sections share these columns. The key is the trimmed group name, and an empty key marks
// where a table ends.
TTable_Section Group_Section(const char* name) {
  TTable_Section s;
  s.name = name;
  s.columns = {File_Column("Group_Name", Group_Col_Name),
               File_Column("Num_Variables", Group_Col_Num),
               File_Column("Mnemonic", Group_Col_Mnemonic)};
  s.key_column = Group_Col_Name;
  s.trim_key = true;
  return s;
}

// One direction: each count 1 to 256, then the total.
TTable_Error Check_Direction(const TGrid& grid, const TTable_Section& section, int num_text,
                             int total_text) {
  // Rows are counted up to the first empty key. Each count must be 1 to Group_Max_Vars, and a
  // non-number reads as -1 and fails. With a limit of 256, counts of 200 and 100 each pass, but
  // their total of 300 fails; the total error carries no row.
  int total = 0;
  for (int row = 1; row <= grid.Last_Row(); ++row) {
    if (Key_Is_Empty(grid, section, row)) break;
    const int n = Text_To_Int(grid.Text(Group_Col_Num, row), -1);
    if (n < 1 || n > Group_Max_Vars) return {num_text, Txt_Group_Row_Error, row, {}};
    total += n;
  }
  if (total > Group_Max_Vars) return {total_text, 0, 0, {}};
  return {};
}

void Read_Section(TXml_Node holder, std::vector<TGroup>& groups) {
  // Every child element is taken as a row, whatever its name. An absent or non-numeric
  // Num_Variables gives a count of 0, which Show_Group skips. An empty holder node gives no rows.
  for (TXml_Node row = holder.First_Element(); row; row = row.Next_Element())
    groups.push_back({std::string(row.Attribute("Group_Name")),
                      Text_To_Int(std::string(row.Attribute("Num_Variables")), 0)});
}

} // namespace

TGrid Make_Group_Grid() {
  return TGrid(Group_Rows + 1, {Text_Column("N", 40), Text_Column("Group Name", 300),
                                Text_Column("Num Variables", 100), Text_Column("Mnemonic", 300)});
}

const TTable_File& Group_File() {
  static const TTable_File file{
      "PROFINET_Master_to_Modbus_TCP_Master",
      "",
      {Group_Section("Slave_to_Master"), Group_Section("Master_to_Slave")}};
  return file;
}

TTable_Load_Result Load_Group_Tables(const std::string& path, TGrid& stom, TGrid& mtos) {
  return Load_Table(path, Group_File(), {&stom, &mtos});
}

bool Save_Group_Tables(const std::string& path, const TGrid& stom, const TGrid& mtos,
                       std::string& error) {
  return Save_Table(path, Group_File(), {&stom, &mtos}, error);
}

// The Slave to Master table is checked first; if it fails, its error is returned and the other
// table is not checked.
TTable_Error Check_Group_Tables(const TGrid& stom, const TGrid& mtos) {
  const TTable_File& file = Group_File();
  TTable_Error e =
      Check_Direction(stom, file.sections[0], Txt_Group_StoM_Num, Txt_Group_StoM_Total);
  if (e.Failed()) return e;
  return Check_Direction(mtos, file.sections[1], Txt_Group_MtoS_Num, Txt_Group_MtoS_Total);
}

TTable_Load_Result Load_Groups(const std::string& path, std::vector<TGroup>& stom,
                               std::vector<TGroup>& mtos) {
  TTable_Load_Result result;
  // Clearing first means a missing or refused file leaves both lists empty.
  stom.clear();
  mtos.clear();
  TXml_Document doc;
  const TFile_Read read = Read_Project_File(path, doc, result.error);
  if (read == TFile_Read::Missing) return result;
  // A Failed read sets ok to false but still walks the document, which then reads as empty and
  // adds no groups.
  result.ok = read == TFile_Read::Loaded;
  const TXml_Node root = doc.Root();
  Read_Section(root.Child_Element("Slave_to_Master"), stom);
  Read_Section(root.Child_Element("Master_to_Slave"), mtos);
  return result;
}

} // namespace zentar
