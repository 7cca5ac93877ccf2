/*
 * Reads and writes project table files by pairing each section of a TTable_File, by index, with
 * one grid, one `row` element per grid row and one attribute per TFile_Column. Load_Table resets
 * every grid and then fills rows from row 1 through Fill_Row. It stops at the first row that lacks
 * a required attribute and counts the rows that lie beyond a grid's capacity. Build_Table_Document
 * writes rows until Key_Is_Empty ends the table, the same row Table_End finds; Rows_Not_Saved and
 * Row_List report the filled rows past it.
 */
#include "common/table_file.h"
#include "common/path_text.h"

#include "common/safe_file.h"
#include "common/text_rules.h"
#include "common/xml_file.h"
#include "common/xml_reader.h"

namespace zentar {

namespace {

TXml_Node Section_Parent(TXml_Node root, const TTable_File& file) {
  return file.parent.empty() ? root : root.Child_Element(file.parent);
}

// Fills the row's cells in column order; a required attribute that is absent
// stops there and is returned, the cells before it keep their values.
const TFile_Column* Fill_Row(TGrid& grid, const TTable_Section& section, TXml_Node row_node,
                             int row) {
  for (const TFile_Column& col : section.columns) {
    // A column with load false is written on save but never read here, so its cell is left as the
    // grid holds it.
    if (!col.load) continue;
    bool found = false;
    const std::string_view attr = row_node.Attribute(col.attribute, &found);
    if (!found && col.required) return &col;
    TCell& cell = grid.Cell(col.column, row);
    const std::string_view value = found ? attr : std::string_view(col.load_default);
    // With ticked_unless_n, "Y", "" and "maybe" all tick the box and only "N" clears it; without
    // it only "Y" ticks. A missing attribute is judged through load_default the same way.
    if (col.check_cell)
      cell.checked = col.ticked_unless_n ? value != "N" : value == "Y";
    else
      cell.text = value;
  }
  return nullptr;
}

} // namespace

// Every other field keeps its default: loaded, not required, a text cell, not fixed on save.
TFile_Column File_Column(std::string attribute, int column, std::string load_default) {
  TFile_Column f;
  f.attribute = std::move(attribute);
  f.column = column;
  f.load_default = std::move(load_default);
  return f;
}

TTable_File Flat_File(std::string root, std::vector<TFile_Column> columns, int key_column) {
  TTable_Section s;
  s.columns = std::move(columns);
  s.key_column = key_column;
  return TTable_File{std::move(root), "", {std::move(s)}};
}

std::string Missing_Attribute_Error(const std::string& path, const TTable_Section& section, int row,
                                    const std::string& attribute) {
  // Example: row 4 of section "inputs" lacking "addr" gives "<path>: row 4 of inputs has no
  // attribute "addr", ..."; an unnamed section drops the " of ..." part.
  return Path_Text(path) + ": row " + std::to_string(row) +
         (section.name.empty() ? std::string() : " of " + section.name) + " has no attribute \"" +
         attribute + "\", which the table requires; the rows from there on were not loaded.";
}

bool Key_Is_Empty(const TGrid& grid, const TTable_Section& section, int row) {
  const std::string& key = grid.Text(section.key_column, row);
  // With trim_key a key of only spaces or control bytes counts as empty; without it only a
  // zero-length text does.
  return section.trim_key ? Trim(key).empty() : key.empty();
}

int Table_End(const TGrid& grid, const TTable_Section& section) {
  int row = 1;
  while (row <= grid.Last_Row() && !Key_Is_Empty(grid, section, row))
    ++row;
  return row;
}

std::vector<int> Rows_Not_Saved(const TGrid& grid, const TTable_Section& section) {
  std::vector<int> rows;
  // The scan starts at the row that ends the table itself, so that row is listed when
  // Row_Holds_Data is true for it.
  for (int row = Table_End(grid, section); row <= grid.Last_Row(); ++row)
    if (grid.Row_Holds_Data(row)) rows.push_back(row);
  return rows;
}

std::string Row_List(const std::vector<int>& rows) {
  std::string list;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    // j runs over consecutive numbers: {3, 5, 6, 7, 9} gives "3, 5-7, 9", while a run of exactly
    // two such as {2, 3} is written "2, 3", not "2-3".
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
      ++j;
    if (!list.empty()) list += ", ";
    list += std::to_string(rows[i]);
    if (j > i) {
      list += j == i + 1 ? ", " : "-";
      list += std::to_string(rows[j]);
    }
    i = j + 1;
  }
  return list;
}

TTable_Load_Result Load_Table(const std::string& path, const TTable_File& file,
                              const std::vector<TGrid*>& grids) {
  return Load_Table(path, TRead_Table_File(path), file, grids);
}

TTable_Load_Result Load_Table(const std::string& path, const TRead_Table_File& read,
                              const TTable_File& file, const std::vector<TGrid*>& grids) {
  TTable_Load_Result result;
  // Grids are reset before the status is checked, so a missing or failed file still leaves every
  // grid emptied; a missing file keeps ok true.
  for (TGrid* g : grids)
    g->Clear_And_Number();
  if (read.status == TFile_Read::Missing) return result;
  if (read.status == TFile_Read::Failed) {
    result.ok = false;
    result.error = read.error;
    return result;
  }
  const TXml_Node parent = Section_Parent(read.doc.Root(), file);
  int capacity = 0;
  // Sections and grids pair by index; surplus ones on either side are skipped.
  for (size_t s = 0; s < file.sections.size() && s < grids.size(); ++s) {
    const TTable_Section& section = file.sections[s];
    TGrid& grid = *grids[s];
    // capacity ends as the last visited grid's row count, and only the surplus message uses it.
    capacity = grid.Last_Row();
    const TXml_Node holder = section.name.empty() ? parent : parent.Child_Element(section.name);
    int row = 1;
    for (TXml_Node child = holder.First_Element(); child; child = child.Next_Element()) {
      // A row past the grid is counted, not read, and the loop goes on, so every surplus row of
      // every section is counted.
      if (row > grid.Last_Row()) {
        ++result.rows_left_out;
        continue;
      }
      // This ends the whole load: rows and sections already filled stay (partial), and later
      // sections are not read.
      if (const TFile_Column* missing = Fill_Row(grid, section, child, row)) {
        result.ok = false;
        result.partial = true;
        result.error = Missing_Attribute_Error(path, section, row, missing->attribute);
        return result;
      }
      ++row;
    }
  }
  if (result.rows_left_out > 0) {
    result.surplus = Path_Text(path) + ": the file holds " + std::to_string(result.rows_left_out) +
                     (result.rows_left_out == 1 ? " row" : " rows") +
                     " more than the table can show (" + std::to_string(capacity) + " rows); " +
                     (result.rows_left_out == 1 ? "it was" : "they were") +
                     " not loaded and will be missing from the file when it is saved.";
  }
  return result;
}

void Build_Table_Document(pugi::xml_document& doc, const TTable_File& file,
                          const std::vector<const TGrid*>& grids) {
  pugi::xml_node root = Begin_Project_Document(doc, file.root.c_str(), file.comment.c_str());
  pugi::xml_node parent = file.parent.empty() ? root : root.append_child(file.parent.c_str());
  for (size_t s = 0; s < file.sections.size() && s < grids.size(); ++s) {
    const TTable_Section& section = file.sections[s];
    const TGrid& grid = *grids[s];
    pugi::xml_node holder =
        section.name.empty() ? parent : parent.append_child(section.name.c_str());
    for (int row = 1; row <= grid.Last_Row(); ++row) {
      // Rows past the first empty key are never written; Rows_Not_Saved reports the ones that hold
      // data.
      if (Key_Is_Empty(grid, section, row)) break;
      pugi::xml_node row_node = holder.append_child("row");
      // Every column is written, load false ones too, so computed values reach the file although
      // loading ignores them.
      for (const TFile_Column& col : section.columns) {
        const TCell& cell = grid.Cell(col.column, row);
        // save_fixed wins over check_cell; a check cell becomes "Y" or "N", any other cell its
        // text.
        row_node.append_attribute(col.attribute.c_str())
            .set_value(col.save_fixed   ? col.save_value.c_str()
                       : col.check_cell ? (cell.checked ? "Y" : "N")
                                        : cell.text.c_str());
      }
    }
  }
}

bool Save_Table(const std::string& path, const TTable_File& file,
                const std::vector<const TGrid*>& grids, std::string& error) {
  pugi::xml_document doc;
  Build_Table_Document(doc, file, grids);
  return Save_Xml_File(doc, path, error);
}

} // namespace zentar
