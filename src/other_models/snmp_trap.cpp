/*
 * Describes each of the two SNMP trap sections with one column table whose array index is the grid
 * column. From that table it builds the grid, the file section layout, and the header and hint
 * text lists. Check_SNMP_Tables checks every enabled row of the read section and then the write
 * section, collecting the non-empty descriptions. It then requires those descriptions to be unique
 * across both sections. The naming rule and the reserved MIB names come from
 * Check_Error_CommName_Desc and Is_MIB_Own_Name. Index_Row_Build numbers the enabled rows in
 * column 0.
 */
#include "other_models/snmp_trap.h"

#include "common/text_rules.h"

#include <map>
#include <set>

namespace zentar {

namespace {

using K = TColumn_Kind;

// One grid column. Entry 0 is the index column: it has no attribute and is left out of the file
// section and the hint list. header_text and hint_text are the text numbers handed to the editor.
// `list` chooses which drop-down items Make_Grid fills in, and max_length of 0 is the default.
struct TSNMP_Column {
  const char* header;
  const char* attribute; // nullptr for the index column
  K kind;
  int width;
  const char* load_default;
  int header_text, hint_text;
  enum { Plain, Community, Type, Position, Bits, Conversion } list = Plain;
  int max_length = 0;
};

// The order must match the SNMP_R_* constants. For example, entry 8 is Position, which is
// SNMP_R_Position, and entry 11 is Description.
const TSNMP_Column Read_Columns[] = {
    {"N", nullptr, K::Text, 40, "", 4716, 0},
    {"Enable", "Enable", K::Check_Box, 50, "Y", 4717, 4739},
    {"Community Name", "Community_Name", K::Drop_Down, 130, "", 4718, 4740, TSNMP_Column::Community,
     15},
    {"Type", "Type", K::Drop_Down, 60, "", 4719, 4741, TSNMP_Column::Type},
    {"On Change", "On_Change", K::Check_Box, 75, "N", 4720, 4742},
    {"On CMD", "On_Command", K::Check_Box, 50, "N", 4721, 4743},
    {"On Timer", "On_Timer", K::Check_Box, 60, "N", 4722, 4744},
    {"Time (ms)", "Time", K::Text, 65, "", 4723, 4745},
    {"Position", "Position", K::Drop_Down, 60, "", 4724, 4746, TSNMP_Column::Position},
    {"Start Bit", "Bit", K::Drop_Down, 60, "", 4725, 4747, TSNMP_Column::Bits},
    {"Num Bits/Bytes", "NumBits", K::Text, 95, "", 4726, 4748},
    {"Description", "Description", K::Text, 130, "", 4727, 4749, TSNMP_Column::Plain, 15},
    {"IP Address", "IP_Address", K::Text, 120, "", 4728, 4750},
    {"Conversion", "Conversion", K::Drop_Down, 100, "None", 4781, 4783, TSNMP_Column::Conversion},
    {"Mnemonic", "Mnemonic", K::Text, 130, "", 4729, 4751},
};

// The order must match the SNMP_W_* constants. For example, entry 4 is Position and entry 8 is
// Conversion.
const TSNMP_Column Write_Columns[] = {
    {"N", nullptr, K::Text, 40, "", 4730, 0},
    {"Enable", "Enable", K::Check_Box, 50, "Y", 4731, 4752},
    {"Community Name", "Community_Name", K::Drop_Down, 130, "", 4732, 4753, TSNMP_Column::Community,
     15},
    {"Type", "Type", K::Drop_Down, 60, "", 4733, 4754, TSNMP_Column::Type},
    {"Position", "Position", K::Drop_Down, 60, "", 4734, 4755, TSNMP_Column::Position},
    {"Start Bit", "Bit", K::Drop_Down, 60, "", 4735, 4756, TSNMP_Column::Bits},
    {"Num Bits/Bytes", "NumBits", K::Text, 95, "", 4736, 4757},
    {"Description", "Description", K::Text, 130, "", 4737, 4758, TSNMP_Column::Plain, 15},
    {"Conversion", "Conversion", K::Drop_Down, 100, "None", 4782, 4784, TSNMP_Column::Conversion},
    {"Mnemonic", "Mnemonic", K::Text, 500, "", 4738, 4759},
};

// Position gets "0" to nbyte - 1: 1440 bytes give "0" to "1439". Start Bit always gets "0" to "7".
// The grid has SNMP_Rows + 1 rows, with row 0 for the headers.
template <size_t N> TGrid Make_Grid(const TSNMP_Column (&cols)[N], int nbyte) {
  std::vector<TTable_Column> columns;
  for (const TSNMP_Column& c : cols) {
    TTable_Column t;
    t.header = c.header;
    t.width = c.width;
    t.kind = c.kind;
    t.max_length = c.max_length;
    switch (c.list) {
    case TSNMP_Column::Community:
      t.items = {"Public", "Private"};
      t.free_text = true;
      break;
    case TSNMP_Column::Type:
      t.items = {"Int", "String"};
      break;
    case TSNMP_Column::Position:
      for (int i = 0; i < nbyte; ++i)
        t.items.push_back(std::to_string(i));
      break;
    case TSNMP_Column::Bits:
      for (int i = 0; i < 8; ++i)
        t.items.push_back(std::to_string(i));
      break;
    case TSNMP_Column::Conversion:
      t.items = {"None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"};
      break;
    case TSNMP_Column::Plain:
      break;
    }
    // The index column has a null attribute, hence the test. A cleared Enable cell reads "Y", so a
    // cleared row is enabled.
    if (c.attribute && std::string_view(c.attribute) == "Enable")
      t.cleared_text = std::string(1, 'Y');
    columns.push_back(std::move(t));
  }
  return TGrid(SNMP_Rows + 1, std::move(columns));
}

// Column 0 is skipped, and f.column = i ties each file attribute to its grid column. Key column 2
// is Community Name in both sections.
template <size_t N> TTable_Section Make_Section(const char* name, const TSNMP_Column (&cols)[N]) {
  TTable_Section s;
  s.name = name;
  for (size_t i = 1; i < N; ++i) {
    TFile_Column f;
    f.attribute = cols[i].attribute;
    f.column = static_cast<int>(i);
    f.load_default = cols[i].load_default;
    s.columns.push_back(std::move(f));
  }
  s.key_column = 2;
  s.trim_key = true;
  return s;
}

template <size_t N> std::vector<int> Header_Texts(const TSNMP_Column (&cols)[N]) {
  std::vector<int> t;
  for (const TSNMP_Column& c : cols)
    t.push_back(c.header_text);
  return t;
}

template <size_t N> std::vector<int> Hint_Texts(const TSNMP_Column (&cols)[N]) {
  std::vector<int> t;
  // Starts at 1, so there is one hint per data column: N - 1 entries, where Header_Texts gives N.
  for (size_t i = 1; i < N; ++i)
    t.push_back(cols[i].hint_text);
  return t;
}

// Check texts.
constexpr int Txt_Row_Error = 4760;
constexpr int Txt_Duplicate_Description = 4780;

// One message text per check for each section. The write texts hold 0 for time and ip, checks that
// run only on the read section.
struct TCheck_Texts {
  int community, type, time, position, bit, string_bit, int_bits, string_bytes, description, ip,
      conversion, description_length, mib_name;
};
constexpr TCheck_Texts Read_Texts{4776, 4761, 4762, 4763, 4764, 4765, 4766,
                                  4767, 4777, 4768, 4785, 5257, 5255};
constexpr TCheck_Texts Write_Texts{4778, 4769, 0, 4770, 4771, 4772, 4773,
                                   4774, 4779, 0, 4786, 5258, 5256};

// A description of an enabled row and where it stands.
struct TDescription {
  std::string text;
  bool write;
  int row;
};

// One section; the descriptions of its checked rows go to `descriptions`.
TTable_Error Check_Section(const TGrid& g, bool write, std::vector<TDescription>& descriptions) {
  const TCheck_Texts& t = write ? Write_Texts : Read_Texts;
  const int c_type = write ? SNMP_W_Type : SNMP_R_Type;
  const int c_position = write ? SNMP_W_Position : SNMP_R_Position;
  const int c_bit = write ? SNMP_W_Bit : SNMP_R_Bit;
  const int c_bits = write ? SNMP_W_NumBits : SNMP_R_NumBits;
  const int c_description = write ? SNMP_W_Description : SNMP_R_Description;
  const int c_conversion = write ? SNMP_W_Conversion : SNMP_R_Conversion;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    // Community and Enable are read through the SNMP_R_ columns for both sections, since the write
    // grid has the same numbers (2 and 1).
    const std::string& community = g.Text(SNMP_R_Community, row);
    if (Trim(community).empty()) break;
    if (Upper_Case(g.Text(SNMP_R_Enable, row)) != "Y") continue;
    const auto fail = [row](int text) { return TTable_Error{text, Txt_Row_Error, row, {}}; };
    if (Check_Error_CommName_Desc(community, 0)) return fail(t.community);
    if (Trim(g.Text(c_type, row)).empty()) return fail(t.type);
    const bool is_int = Upper_Case(g.Text(c_type, row)) == "INT";
    if (!write && Upper_Case(g.Text(SNMP_R_On_Timer, row)) == "Y") {
      // Text that is not a number gives -1, which fails the range of 1 to 1000000000 like a 0
      // does.
      const int time = Text_To_Int(g.Text(SNMP_R_Time, row), -1);
      if (time < 1 || time > 1000000000) return fail(t.time);
    }
    if (Trim(g.Text(c_position, row)).empty()) return fail(t.position);
    const std::string bit = Trim(g.Text(c_bit, row));
    if (bit.empty()) return fail(t.bit);
    // A String entry must start at bit 0.
    if (!is_int && bit != "0") return fail(t.string_bit);
    const int bits = Text_To_Int(g.Text(c_bits, row), -1);
    // NumBits counts bits for Int (1 to 64) and bytes for String (1 to 16).
    if (is_int && (bits < 1 || bits > 64)) return fail(t.int_bits);
    if (!is_int && (bits < 1 || bits > 16)) return fail(t.string_bytes);
    const std::string& description = g.Text(c_description, row);
    if (Check_Error_CommName_Desc(description, 1)) return fail(t.description);
    // size() counts bytes. The naming rule above lets only ASCII through, so bytes are characters
    // here.
    if (description.size() > SNMP_Description_Max) return fail(t.description_length);
    if (Is_MIB_Own_Name(description)) return fail(t.mib_name);
    // Rows without a description get their own numbered names in the MIB
    // file, which no description may take: they take no part in the
    // uniqueness check.
    if (!description.empty()) descriptions.push_back({description, write, row});
    if (!write) {
      std::string ip1, ip2, ip3, ip4;
      // Only the success of the split matters; the four parts are not used.
      if (!Split_IP(g.Text(SNMP_R_IP, row), ip1, ip2, ip3, ip4)) return fail(t.ip);
    }
    if (Trim(g.Text(c_conversion, row)).empty()) return fail(t.conversion);
  }
  return {};
}

} // namespace

TGrid Make_SNMP_Read_Grid() { return Make_Grid(Read_Columns, SNMP_NByte_IN); }
TGrid Make_SNMP_Write_Grid() { return Make_Grid(Write_Columns, SNMP_NByte_OUT); }

std::vector<int> SNMP_Header_Texts(bool write) {
  return write ? Header_Texts(Write_Columns) : Header_Texts(Read_Columns);
}

std::vector<int> SNMP_Hint_Texts(bool write) {
  return write ? Hint_Texts(Write_Columns) : Hint_Texts(Read_Columns);
}

void Fill_SNMP_Position_List(TGrid& grid, bool write, int nbyte) {
  std::vector<std::string>& items = grid.Column(write ? SNMP_W_Position : SNMP_R_Position).items;
  items.clear();
  for (int i = 0; i < nbyte; ++i)
    items.push_back(std::to_string(i));
}

const TTable_File& SNMP_Trap_File() {
  static const TTable_File file = [] {
    TTable_File f;
    f.root = "SNMP_Trap";
    f.comment = SNMP_Trap_Comment;
    f.sections = {Make_Section("SNMP_Trap_Read", Read_Columns),
                  Make_Section("SNMP_Trap_Write", Write_Columns)};
    return f;
  }();
  return file;
}

void Index_Row_Build(TGrid& grid) {
  // k counts the enabled rows. For Enable values Y, n, y the column reads "1", "", "2". Column 1
  // is Enable in both grids.
  int k = 1;
  for (int row = 1; row <= grid.Last_Row(); ++row)
    grid.Set_Text(0, row, Upper_Case(grid.Text(1, row)) == "Y" ? std::to_string(k++) : "");
}

bool Check_Error_CommName_Desc(std::string_view text, int check_type) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    // At index 0 of a description, only a lower-case letter passes. Everywhere else, a letter or
    // digit passes. For example, "1abc" fails as a description but passes as a community name.
    if (i == 0 && check_type == 1 ? !lower : !(lower || upper || digit)) return true;
  }
  return false;
}

bool Is_MIB_Own_Name(std::string_view name) {
  static const std::set<std::string_view> fixed = {
      "identity",    "tavrel",       "gateway",  "application", "data",
      "hellostring", "countin",      "countout", "bufferin",    "bufferinval",
      "bufferout",   "bufferoutval", "traps",    "trapsval",    "enterprises"};
  // The match is exact and case-sensitive, so "Data" is not reserved.
  if (fixed.count(name)) return true;
  // The numbered names: blocks, entries without a description, notifications.
  for (std::string_view stem :
       {"bufferinblk", "bufferoutblk", "bufferinval", "bufferoutval", "trapval"}) {
    // A name must be longer than the stem, so a bare stem never counts as a numbered name. For
    // example, "trapval7" is reserved and "trapval7a" is not.
    if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem) continue;
    const std::string_view number = name.substr(stem.size());
    if (number.find_first_not_of("0123456789") == std::string_view::npos) return true;
  }
  return false;
}

TTable_Error Check_SNMP_Tables(const TGrid& read, const TGrid& write) {
  std::vector<TDescription> descriptions; // SL_Check_Desc
  TTable_Error e = Check_Section(read, false, descriptions);
  // The write section is checked only when the read section passed, so the first error, in that
  // order, is the one reported.
  if (!e.Failed()) e = Check_Section(write, true, descriptions);
  if (e.Failed()) return e;
  // The comparison is case-sensitive. The emplace keeps the first row with a text, and a later one
  // reports both. The pointers stay valid because the vector no longer grows.
  std::map<std::string, const TDescription*> seen;
  for (const TDescription& d : descriptions) {
    const auto [at, added] = seen.emplace(d.text, &d);
    if (added) continue;
    // The message names both rows, so that the clash can be found.
    const auto where = [](const TDescription* x) {
      return std::string(x->write ? "[SNMP Write]" : "[SNMP Read]") + " row " +
             std::to_string(x->row);
    };
    // For example, " ([SNMP Read] row 3, [SNMP Write] row 5)", with the earlier row first.
    return {Txt_Duplicate_Description, 0, 0, " (" + where(at->second) + ", " + where(&d) + ")"};
  }
  return {};
}

} // namespace zentar
