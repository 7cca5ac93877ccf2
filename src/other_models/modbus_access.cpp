/*
 * Builds the Modbus master access tables of one master kind, a serial one or a TCP one, from two
 * static column lists, one for read rules and one for write rules. Layout orders each list for a
 * grid; in a TCP layout the IP address and port columns go in after Enable. Make_Grid,
 * Make_Section and the header and hint text lists all read that one layout, so their columns line
 * up. Check_Modbus_Tables checks the read grid and then the write grid, and stops at the first
 * enabled rule that fails.
 */
#include "other_models/modbus_access.h"

#include "common/text_rules.h"

#include <cstdint>

namespace zentar {

namespace {

// Empty, Yes and No become the load defaults "", "Y" and "N" in Make_Section; Required marks the
// file column as required and gives it no default.
enum class TDefault { Empty, Yes, No, Required };

// One column of a table: serial texts, TCP texts, file attribute.
struct TModbus_Column {
  const char* header;
  // Make_Section and the Enable test in Make_Grid depend on this null to recognise the row-number
  // column.
  const char* attribute; // nullptr for the row numbers
  TColumn_Kind kind;
  int width;
  TDefault load;
  // Text ids: header_text and hint_text serve the serial layout, tcp_header_text and tcp_hint_text
  // the TCP one. The row-number column has hint id 0 because hint lists begin at column 1.
  int header_text, hint_text, tcp_header_text, tcp_hint_text;
  // Picks the drop-down items in Make_Grid and marks the Topic column for Make_Section. An entry
  // that leaves it out gets Plain.
  enum { Plain, Read_Types, Write_Types, Position, Bits, Topic } list = Plain;
};

using K = TColumn_Kind;
using D = TDefault;

// Serial layout; the TCP columns are inserted after Enable.
const TModbus_Column Read_Columns[] = {
    {"N", nullptr, K::Text, 40, D::Empty, 1716, 0, 1808, 0},
    {"Enable", "Enable", K::Check_Box, 50, D::Yes, 1717, 1743, 1809, 1869},
    {"Slave ID", "Slave_ID", K::Text, 60, D::Required, 1718, 1744, 1812, 1872},
    {"Type", "Type", K::Drop_Down, 110, D::Required, 1719, 1745, 1813, 1873,
     TModbus_Column::Read_Types},
    {"Address", "Address", K::Text, 60, D::Required, 1720, 1746, 1814, 1874},
    {"NPoint", "NPoint", K::Text, 55, D::Required, 1721, 1747, 1815, 1875},
    {"Poll Time", "PollTime", K::Text, 65, D::Required, 1722, 1748, 1816, 1876},
    {"Max Error", "MaxError", K::Text, 65, D::Required, 1723, 1749, 1817, 1877},
    {"Position", "Position", K::Drop_Down, 60, D::Required, 1724, 1750, 1818, 1878,
     TModbus_Column::Position},
    {"Start Bit", "Bit", K::Drop_Down, 60, D::Required, 1725, 1751, 1819, 1879,
     TModbus_Column::Bits},
    {"Swap", "Swap", K::Check_Box, 45, D::No, 1726, 1752, 1820, 1880},
    {"SwapWord", "SwapWord", K::Check_Box, 70, D::No, 1790, 1792, 1900, 1902},
    {"Topic", "Index_Topic", K::Drop_Down, 100, D::Empty, 1742, 1753, 1862, 1881,
     TModbus_Column::Topic},
    {"Mnemonic", "Mnemonic", K::Text, 200, D::Required, 1727, 1754, 1821, 1882},
};

// On Change and On CMD come before Max Error, and the table has no Topic column, so from Max Error
// on the Modbus_W_* indexes differ from the Modbus_R_* ones.
const TModbus_Column Write_Columns[] = {
    {"N", nullptr, K::Text, 40, D::Empty, 1728, 0, 1822, 0},
    {"Enable", "Enable", K::Check_Box, 50, D::Yes, 1729, 1755, 1823, 1883},
    {"Slave ID", "Slave_ID", K::Text, 60, D::Required, 1730, 1756, 1826, 1886},
    {"Type", "Type", K::Drop_Down, 110, D::Required, 1731, 1757, 1827, 1887,
     TModbus_Column::Write_Types},
    {"Address", "Address", K::Text, 60, D::Required, 1732, 1758, 1828, 1888},
    {"NPoint", "NPoint", K::Text, 55, D::Required, 1733, 1759, 1829, 1889},
    {"Poll Time", "PollTime", K::Text, 65, D::Required, 1734, 1760, 1830, 1890},
    {"On Change", "OnChange", K::Check_Box, 70, D::Required, 1735, 1761, 1831, 1891},
    {"On CMD", "OnCMD", K::Check_Box, 60, D::No, 1736, 1762, 1832, 1892},
    {"Max Error", "MaxError", K::Text, 65, D::Required, 1737, 1763, 1833, 1893},
    {"Position", "Position", K::Drop_Down, 60, D::Required, 1738, 1764, 1834, 1894,
     TModbus_Column::Position},
    {"Start Bit", "Bit", K::Drop_Down, 60, D::Required, 1739, 1765, 1835, 1895,
     TModbus_Column::Bits},
    {"Swap", "Swap", K::Check_Box, 45, D::No, 1740, 1766, 1836, 1896},
    {"SwapWord", "SwapWord", K::Check_Box, 70, D::No, 1791, 1793, 1901, 1903},
    {"Mnemonic", "Mnemonic", K::Text, 200, D::Required, 1741, 1767, 1837, 1897},
};

// The two columns of the TCP tables after Enable.
const TModbus_Column Read_TCP_Columns[] = {
    {"Slave IP Address", "IP_Address", K::Text, 110, D::Required, 0, 0, 1810, 1870},
    {"Port", "Port", K::Text, 50, D::Required, 0, 0, 1811, 1871},
};
// The serial text ids are 0 because these columns only appear in TCP layouts, which use the tcp_*
// ids.
const TModbus_Column Write_TCP_Columns[] = {
    {"Slave IP Address", "IP_Address", K::Text, 110, D::Required, 0, 0, 1824, 1884},
    {"Port", "Port", K::Text, 50, D::Required, 0, 0, 1825, 1885},
};

// The table's columns in grid order.
std::vector<const TModbus_Column*> Layout(TModbus_Master m, bool write) {
  // The pointers point into the static arrays, so they stay valid after the vector is returned.
  std::vector<const TModbus_Column*> cols;
  const auto add = [&cols](const auto& list) {
    for (const TModbus_Column& c : list)
      cols.push_back(&c);
  };
  if (write)
    add(Write_Columns);
  else
    add(Read_Columns);
  if (m == TModbus_Master::TCP) {
    const TModbus_Column* tcp = write ? Write_TCP_Columns : Read_TCP_Columns;
    // Index 2 gets the IP address and index 3 the port, so every column from Slave ID on moves two
    // places right, the same amount as Modbus_Shift. A TCP read table has 16 columns, a serial one
    // 14.
    cols.insert(cols.begin() + 2, {&tcp[0], &tcp[1]});
  }
  return cols;
}

// Gives the texts "0" to count - 1; a count of 8 gives the start bit list "0" to "7", and a count
// of 0 gives an empty list.
std::vector<std::string> Number_Items(int count) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    items.push_back(std::to_string(i));
  return items;
}

// Row 0 holds the headers and rows 1 to Modbus_Rows hold the rules.
TGrid Make_Grid(TModbus_Master m, bool write) {
  std::vector<TTable_Column> columns;
  for (const TModbus_Column* c : Layout(m, write)) {
    TTable_Column t;
    t.header = c->header;
    t.width = c->width;
    t.kind = c->kind;
    switch (c->list) {
    case TModbus_Column::Read_Types:
      t.items = {"Coil Status", "Input Status", "Holding Register", "Input Register"};
      break;
    case TModbus_Column::Write_Types:
      t.items = {"Coil Status", "Holding Register"};
      break;
    case TModbus_Column::Position:
      // Filled at every showing of the window (Fill_Modbus_Position_List):
      // 1500 items a table are not made for windows that are never opened.
      break;
    case TModbus_Column::Bits:
      t.items = Number_Items(8);
      break;
    case TModbus_Column::Topic:
      t.hidden = true;
      break;
    case TModbus_Column::Plain:
      break;
    }
    // The null test skips the row-number column before its attribute would be compared.
    if (c->attribute && std::string_view(c->attribute) == "Enable")
      t.cleared_text = std::string(1, 'Y');
    columns.push_back(std::move(t));
  }
  return TGrid(Modbus_Rows + 1, std::move(columns));
}

TTable_Section Make_Section(TModbus_Master m, bool write) {
  TTable_Section s;
  s.name = write ? "Modbus_Write" : "Modbus_Read";
  const auto cols = Layout(m, write);
  // Starts at 1 because the row-number column is never saved. f.column is the grid index, so in
  // TCP files the attributes follow the shifted columns.
  for (size_t i = 1; i < cols.size(); ++i) {
    TFile_Column f;
    f.attribute = cols[i]->attribute;
    f.column = static_cast<int>(i);
    f.load_default = std::string(cols[i]->load == D::Yes ? "Y" : cols[i]->load == D::No ? "N" : "");
    f.required = cols[i]->load == D::Required;
    if (cols[i]->list == TModbus_Column::Topic) {
      // The topic list of these tables is always empty: no topic, index -1.
      f.save_fixed = true;
      // A fixed value replaces whatever the hidden Topic column holds on save.
      f.save_value = m == TModbus_Master::TCP ? "-1" : "";
    }
    s.columns.push_back(std::move(f));
  }
  // Index 2 is Slave ID in the serial layout and IP address in the TCP one, the same column
  // Check_Table uses to find the end of the table.
  s.key_column = 2; // Slave ID, or the slave IP address
  s.trim_key = true;
  return s;
}

TTable_File Make_File(TModbus_Master m) {
  TTable_File f;
  f.root =
      m == TModbus_Master::TCP ? "PROFINET_Master_to_Modbus_TCP_Master" : "EtherNetIP_to_Modbus";
  // The read section comes before the write section.
  f.sections = {Make_Section(m, false), Make_Section(m, true)};
  return f;
}

// Check texts of one table in one window.
struct TCheck_Texts {
  // Text ids for each check. ip and port are 0 in the serial sets because the serial path never
  // reads them. row_error goes into every row failure.
  int row_error, ip, port, slave, type, address, npoint, poll, max_error, position, bit, too_many;
};
constexpr TCheck_Texts Serial_Read{1768, 0,    0,    1769, 1770, 1771,
                                   1772, 1773, 1774, 1775, 1776, 1777};
constexpr TCheck_Texts Serial_Write{1768, 0,    0,    1779, 1780, 1781,
                                    1782, 1783, 1784, 1785, 1786, 1787};
constexpr TCheck_Texts TCP_Read{1838, 1839, 1840, 1841, 1842, 1843,
                                1844, 1899, 1846, 1847, 1848, 1849};
constexpr TCheck_Texts TCP_Write{1838, 1850, 1851, 1852, 1853, 1854,
                                 1855, 1856, 1857, 1858, 1859, 1860};

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

TTable_Error Check_Table(TModbus_Master m, const TGrid& g, bool write, int nbyte,
                         const TCheck_Texts& t) {
  const int s = Modbus_Shift(m);
  const bool tcp = m == TModbus_Master::TCP;
  // Column of a serial-layout index in this table.
  const auto col = [s](int serial_col) { return serial_col + s; };
  const int c_type = col(Modbus_R_Type), c_address = col(Modbus_R_Address),
            c_npoint = col(Modbus_R_NPoint), c_poll = col(Modbus_R_Poll),
            c_max_error = col(write ? Modbus_W_MaxError : Modbus_R_MaxError),
            c_position = col(write ? Modbus_W_Position : Modbus_R_Position),
            c_bit = col(write ? Modbus_W_Bit : Modbus_R_Bit);
  const int key = tcp ? Modbus_Col_IP : Modbus_R_Slave;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    // The first rule with a blank key ends the table.
    if (Trim(g.Text(key, row)).empty()) break;
    // A disabled rule is skipped but does not end the table.
    if (Trim(g.Text(Modbus_Col_Enable, row)) != "Y") continue;
    const auto fail = [&](int text, std::string suffix = {}) {
      return TTable_Error{text, t.row_error, row, std::move(suffix)};
    };
    // Text_To_Int gets -1 as the fallback, and every range below starts at 0 or 1, so -1 always
    // fails.
    const auto num = [&](int c) { return Text_To_Int(g.Text(c, row), -1); };
    if (tcp) {
      if (!Modbus_IP_Valid(g.Text(Modbus_Col_IP, row))) return fail(t.ip);
      if (!In(num(Modbus_Col_Port), 0, 65535)) return fail(t.port);
    }
    if (!In(num(col(Modbus_R_Slave)), 1, 247)) return fail(t.slave);
    const std::string& type_text = g.Text(c_type, row);
    if (type_text.empty()) return fail(t.type);
    const std::string type = Upper_Case(Trim(type_text));
    // Status types count single bits; Input Status counts as one only in the read table.
    const bool status = type == "COIL STATUS" || (!write && type == "INPUT STATUS");
    if (!In(num(c_address), 0, 65535)) return fail(t.address);
    // These are the Modbus per-request quantity limits: reads of 2000 bits or 125 registers,
    // writes of 1968 coils or 123 registers.
    const int limit = write ? (status ? 1968 : 123) : (status ? 2000 : 125);
    const int npoint = num(c_npoint);
    if (!In(npoint, 1, limit)) return fail(t.npoint, std::to_string(limit));
    // A poll time of 0 passes only in the write table.
    if (!In(num(c_poll), write ? 0 : 1, 100000000)) return fail(t.poll);
    if (!In(num(c_max_error), 0, 100000000)) return fail(t.max_error);
    const int position = num(c_position);
    // Position is a byte offset into the internal data, so with 1500 bytes it runs from 0 to 1499.
    if (!In(position, 0, nbyte - 1)) return fail(t.position, std::to_string(nbyte - 1));
    // The start bit has no range of its own: a large one must push the last
    // byte past the end, not wrap round to a small value.
    int64_t last_byte = 0;
    // Bits pack eight to a byte from the start bit. Example: position 10, start bit 5 and 20
    // points give 10 + (5 + 19) / 8 = 13.
    if (status) {
      // A start bit that is not an integer text is read with fallback 0.
      if (g.Text(c_bit, row).empty()) return fail(t.bit);
      const int64_t start_bit = Text_To_Int(g.Text(c_bit, row), 0);
      last_byte = position + (start_bit + npoint - 1) / 8;
    } else {
      // Registers take two bytes each. Example: position 1300 and 125 points give 1300 + 250 - 1 =
      // 1549, which is at least 1500, so the rule fails.
      last_byte = position + 2 * int64_t{npoint} - 1;
    }
    if (last_byte >= nbyte) return fail(t.too_many);
  }
  return {};
}

} // namespace

// The 2 is the number of columns Layout inserts for TCP.
int Modbus_Shift(TModbus_Master m) { return m == TModbus_Master::TCP ? 2 : 0; }

TGrid Make_Modbus_Read_Grid(TModbus_Master m) { return Make_Grid(m, false); }
TGrid Make_Modbus_Write_Grid(TModbus_Master m) { return Make_Grid(m, true); }

// The caller passes the Position column shifted for its layout; with an nbyte of 1500 the list
// runs from "0" to "1499".
void Fill_Modbus_Position_List(TGrid& grid, int col, int nbyte) {
  grid.Column(col).items = Number_Items(nbyte);
}

std::vector<int> Modbus_Header_Texts(TModbus_Master m, bool write) {
  std::vector<int> texts;
  // There is one text per grid column, column 0 included.
  for (const TModbus_Column* c : Layout(m, write))
    texts.push_back(m == TModbus_Master::TCP ? c->tcp_header_text : c->header_text);
  return texts;
}

std::vector<int> Modbus_Hint_Texts(TModbus_Master m, bool write) {
  std::vector<int> texts;
  const auto cols = Layout(m, write);
  // Entry i belongs to grid column i + 1.
  for (size_t i = 1; i < cols.size(); ++i)
    texts.push_back(m == TModbus_Master::TCP ? cols[i]->tcp_hint_text : cols[i]->hint_text);
  return texts;
}

const TTable_File& Modbus_File(TModbus_Master m) {
  // Both files are built on the first call, whichever master it asks for, and then shared by every
  // later call.
  static const TTable_File serial = Make_File(TModbus_Master::Serial);
  static const TTable_File tcp = Make_File(TModbus_Master::TCP);
  return m == TModbus_Master::TCP ? tcp : serial;
}

const char* Modbus_File_Name(TModbus_Master m) {
  return m == TModbus_Master::TCP ? "ModbusTCPM_SetAccess.xml" : "ModbusM_SetAccess.xml";
}

bool Modbus_IP_Valid(std::string_view text) {
  std::string_view parts[4];
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    parts[i] = rest.substr(0, dot);
    rest.remove_prefix(dot + 1);
  }
  parts[3] = rest;
  for (std::string_view p : parts)
    if (!In(Text_To_Int(p, -1), 0, 255)) return false;
  return true;
}

TTable_Error Check_Modbus_Tables(TModbus_Master m, const TGrid& read, const TGrid& write,
                                 int nbyte_in, int nbyte_out) {
  const bool tcp = m == TModbus_Master::TCP;
  // The read table uses the input byte count and the write table the output one; the write table
  // is checked only when the read table passes.
  TTable_Error e = Check_Table(m, read, false, nbyte_in, tcp ? TCP_Read : Serial_Read);
  if (e.Failed()) return e;
  return Check_Table(m, write, true, nbyte_out, tcp ? TCP_Write : Serial_Write);
}

} // namespace zentar
