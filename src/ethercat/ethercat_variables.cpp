/*
 * Turns the rows of a loaded variables file into the per-direction lists of enabled variables, and
 * parses the revision number text. Read_Enabled_Variables first checks the root element and that
 * both sections exist. It then has Read_Section walk each section's elements in order: disabled
 * rows are skipped, the Type attribute is looked up in Type_Names for its image code and size, and
 * the Length attribute is read only for the two variable-size types. The first refused row stops
 * reading, with a message naming the file, direction, row and value. The Slave to Master section
 * is read before the Master to Slave one.
 */
#include "ethercat/ethercat_variables.h"
#include "common/path_text.h"

#include "common/text_rules.h"

namespace zentar {

namespace {

// One entry per accepted type name: the exact, case-sensitive text matched against the Type
// attribute, its image code, and its byte size. Var_Type_Of and Read_Section both search this
// table, so a name added here is accepted by both.
struct TType_Name {
  const char* name;
  TVar_Type type;
  uint8_t size; // 0: the row's Length
};

const TType_Name Type_Names[] = {
    {"Bool", TVar_Type::Bool, 1},     {"Int8", TVar_Type::Int8, 1},
    {"Int16", TVar_Type::Int16, 2},   {"Int32", TVar_Type::Int32, 4},
    {"UInt8", TVar_Type::UInt8, 1},   {"UInt16", TVar_Type::UInt16, 2},
    {"UInt32", TVar_Type::UInt32, 4}, {"Float32", TVar_Type::Float32, 4},
    {"Array", TVar_Type::Array, 0},   {"String", TVar_Type::String, 0}};

// A file value in a message: quoted, and cut short when it is long.
std::string Quoted(std::string_view value) {
  constexpr size_t Shown = 40;
  std::string quoted(1, '"');
  if (value.size() <= Shown) {
    quoted.append(value);
  } else {
    // Long values are cut at 40 bytes. When the byte at index 40 is a UTF-8 continuation byte (top
    // bits 10), the cut steps back so no partial character is shown. For example, if index 40
    // continues a two-byte character that starts at index 39, the text is cut to its first 39
    // bytes and "..." is appended.
    size_t cut = Shown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
      --cut; // not inside a UTF-8 sequence
    quoted.append(value.substr(0, cut));
    quoted.append("...");
  }
  quoted.push_back('"');
  return quoted;
}

// Element name of a section and the direction's display name, used for the section lookup and in
// error messages.
struct TDirection {
  const char* section;
  const char* name;
};

// One section's enabled rows; false with the first refused row.
bool Read_Section(const TXml_Node& section, const TDirection& d, const std::string& path,
                  std::vector<TEnabled_Variable>& list, std::string& error) {
  // The list is cleared first, so after a refusal it holds only the rows accepted before the
  // refused one.
  list.clear();
  size_t enabled = 0;
  // Counts every element, disabled ones included, so the row in a message is the element's
  // position in its section.
  int row = 0;
  const auto refuse = [&](const std::string& what) {
    error = Path_Text(path) + ": " + d.name + " (" + d.section + "), row " + std::to_string(row) +
            ": " + what;
    return false;
  };
  for (TXml_Node node = section.First_Element(); node; node = node.Next_Element()) {
    ++row;
    bool has_enable = false;
    const std::string_view enable = node.Attribute("Enable", &has_enable);
    if (!has_enable) return refuse("the row has no Enable attribute (\"Y\" or \"N\")");
    // Disabled rows are skipped before any other check, so they may carry any Type or Length text.
    if (enable == "N") continue;
    if (enable != "Y") return refuse("Enable " + Quoted(enable) + " is neither \"Y\" nor \"N\"");
    ++enabled;
    // Beyond EtherCAT_Max_Variables the enabled rows are only counted, not checked. A file with
    // 300 enabled rows therefore reports "300 enabled variables" rather than a bad type in row
    // 280.
    if (enabled > static_cast<size_t>(EtherCAT_Max_Variables)) continue; // counted below
    const std::string_view type = node.Attribute("Type");
    const TType_Name* found = nullptr;
    for (const TType_Name& t : Type_Names)
      if (type == t.name) found = &t;
    if (found == nullptr)
      return refuse("Type " + Quoted(type) +
                    " is not one of Bool, Int8, Int16, Int32, UInt8, UInt16, UInt32, Float32, "
                    "Array, String");
    TEnabled_Variable v;
    v.type = found->type;
    v.row = row;
    v.node = node;
    // Fixed-size types ignore any Length attribute. For Array and String, text that does not parse
    // falls back to -1 and is refused, and the upper bound 255 keeps the value within uint8_t.
    if (found->size != 0) {
      v.length = found->size;
    } else {
      const std::string_view length_text = node.Attribute("Length");
      const int length = Text_To_Int(length_text, -1);
      if (length < 1 || length > 255)
        return refuse("Length " + Quoted(length_text) + " of the " + found->name +
                      " is not a number from 1 to 255");
      v.length = static_cast<uint8_t>(length);
    }
    list.push_back(v);
  }
  if (enabled <= static_cast<size_t>(EtherCAT_Max_Variables)) return true;
  error = Path_Text(path) + ": " + std::to_string(enabled) + " enabled variables in section " +
          d.section + ", the device holds at most " + std::to_string(EtherCAT_Max_Variables);
  return false;
}

} // namespace

// Exact match only; when no name matches, `type` is left unchanged.
bool Var_Type_Of(std::string_view name, TVar_Type& type) {
  for (const TType_Name& t : Type_Names) {
    if (name == t.name) {
      type = t.type;
      return true;
    }
  }
  return false;
}

bool Read_Enabled_Variables(const TXml_Document& doc, const std::string& path,
                            TEnabled_Variables& vars, std::string& error) {
  // Both lists are emptied first, so a failure leaves no rows from an earlier call.
  vars.slave_to_master.clear();
  vars.master_to_slave.clear();
  if (!doc.Begins_With_Root()) {
    error = Not_Root_First_Error(path);
    return false;
  }
  const TXml_Node variables = doc.Root().Child_Element("EtherCAT_Slave_Variables");
  if (!variables) {
    error = Path_Text(path) + ": the element EtherCAT_Slave_Variables is missing";
    return false;
  }
  const TDirection in{"EtherCAT_Slave_To_Master", "Slave to Master"};
  const TDirection out{"EtherCAT_Master_To_Slave", "Master to Slave"};
  const TXml_Node in_rows = variables.Child_Element(in.section);
  const TXml_Node out_rows = variables.Child_Element(out.section);
  // Both sections are checked for presence before either is read. A missing section is therefore
  // reported even when the other section holds a bad row.
  for (const auto& [node, d] : {std::pair{in_rows, in}, std::pair{out_rows, out}}) {
    if (!node) {
      error = Path_Text(path) + ": the section " + d.section +
              " is missing from EtherCAT_Slave_Variables";
      return false;
    }
  }
  // The && short-circuits: the Master to Slave section is read only after the Slave to Master
  // section passed.
  return Read_Section(in_rows, in, path, vars.slave_to_master, error) &&
         Read_Section(out_rows, out, path, vars.master_to_slave, error);
}

// The value comes from Text_To_Int64, and the prefix only decides whether the digit limit applies.
// For example, "0x000000001" has the value 1 but 9 digits after the prefix, so it gives 0, while
// "$0000000A" gives 10.
uint32_t Revision_Number(std::string_view text) {
  const int64_t value = Text_To_Int64(text, -1);
  if (value < 0 || value > 0xFFFFFFFFll) return 0;
  // Hexadecimal forms hold at most 8 digits, leading zeros included.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  // A sign is stepped over so the prefix after it is still recognised; negative values were
  // already refused by the range check.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = text.size() - i;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    digits -= 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    digits -= 2;
  } else {
    return static_cast<uint32_t>(value); // decimal
  }
  return digits <= 8 ? static_cast<uint32_t>(value) : 0;
}

} // namespace zentar
