#include "j1939/dbc_file.h"
#include "common/path_text.h"

#include "common/safe_file.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace zentar {

namespace {

// Sections whose statements end with a semicolon; the reader skips them whole,
// texts in double quotes included, however many lines they take.
constexpr std::string_view Statement_Keywords[] = {
    "CM_",          "BA_DEF_",         "BA_DEF_DEF_", "BA_",          "VAL_",
    "VAL_TABLE_",   "BO_TX_BU_",       "SIG_GROUP_",  "SIG_VALTYPE_", "EV_",
    "ENVVAR_DATA_", "SGTYPE_",         "SGTYPE_VAL_", "SG_MUL_VAL_",  "BA_DEF_SGTYPE_",
    "BA_SGTYPE_",   "SIG_TYPE_REF_",   "BA_DEF_REL_", "BA_REL_",      "BA_DEF_DEF_REL_",
    "BU_SG_REL_",   "BU_EV_REL_",      "BU_BO_REL_",  "CAT_DEF_",     "CAT_",
    "FILTER",       "SIGTYPE_VALTYPE_"};

constexpr std::string_view Cycle_Time = "GenMsgCycleTime";
// The whole name of a message whose name is longer than the 32 characters
// that the BO_ statement of CAN tools holds: the BO_ name is cut to 32.
constexpr std::string_view Long_Name = "SystemMessageLongSymbol";

// A name as BO_ writes one: printable characters, no blank.
bool Is_Symbol(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

bool Is_Word_Char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

class TDbc_Parser {
public:
  TDbc_Parser(std::string_view text, TDbc_File& dbc) : s_(text), dbc_(dbc) {}

  bool Run(std::string& error) {
    if (s_.find('\0') != std::string_view::npos) {
      error = "not a DBC file: it holds binary content";
      return false;
    }
    bool known = false; // a section only DBC files have was seen
    bool in_message = false;
    while (Skip_Space()) {
      statement_line_ = line_;
      const std::string_view keyword = Word();
      if (keyword.empty()) {
        Skip_Line();
        in_message = false;
        continue;
      }
      if (keyword == "SG_") {
        if (!in_message) return Fail("signal outside a message", error);
        if (!Signal(dbc_.messages.back(), error)) return false;
        continue;
      }
      in_message = false;
      if (Is_Statement(keyword) && Rest_Of_Line_Blank()) {
        Skip_Line(); // a name in the list of new symbols, not indented
      } else if (keyword == "VERSION") {
        known = true;
        Skip_Blanks();
        if (!Text(&dbc_.version)) return Fail("VERSION without its text", error);
        Skip_Line();
      } else if (keyword == "NS_") {
        known = true;
        Skip_Line();
        // The list of new symbols: its lines are indented.
        while (p_ < s_.size() &&
               (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n'))
          Skip_Line();
      } else if (keyword == "BS_") {
        known = true;
        Skip_Line();
      } else if (keyword == "BU_") {
        known = true;
        if (!Nodes(error)) return false;
      } else if (keyword == "BO_") {
        known = true;
        if (!Message(error)) return false;
        in_message = true;
      } else if (keyword == "BA_DEF_DEF_") {
        if (!Attribute_Default(error)) return false;
      } else if (keyword == "BA_") {
        if (!Attribute(error)) return false;
      } else if (Is_Statement(keyword)) {
        if (!Skip_Statement()) return Open_Text(error);
      } else {
        Skip_Line(); // a section the reader does not know
      }
    }
    if (!known) {
      error = "not a DBC file: it has no VERSION, NS_, BS_, BU_ or BO_ section";
      return false;
    }
    // Cycle times and whole names given for messages, by identifier.
    for (TDbc_Message& m : dbc_.messages) {
      if (const auto it = cycle_times_.find(m.id); it != cycle_times_.end())
        m.cycle_time = it->second;
      if (const auto it = long_names_.find(m.id); it != long_names_.end() && it->second != m.name) {
        m.symbol = std::move(m.name);
        m.name = it->second;
      }
    }
    return true;
  }

private:
  bool Fail(const std::string& what, std::string& error) const {
    error = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  static bool Is_Statement(std::string_view keyword) {
    for (std::string_view k : Statement_Keywords)
      if (k == keyword) return true;
    return false;
  }

  // Blanks of the current line.
  void Skip_Blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r'))
      ++p_;
  }

  // Blanks, line ends and comment lines; false at the end of the text.
  bool Skip_Space() {
    while (p_ < s_.size()) {
      const char c = s_[p_];
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++p_;
      } else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/') {
        Skip_Line();
      } else {
        return true;
      }
    }
    return false;
  }

  void Skip_Line() {
    const size_t end = s_.find('\n', p_);
    if (end == std::string_view::npos) {
      p_ = s_.size();
      return;
    }
    p_ = end + 1;
    ++line_;
  }

  bool At_Line_End() const { return p_ >= s_.size() || s_[p_] == '\n'; }

  std::string_view Word() {
    const size_t start = p_;
    while (p_ < s_.size() && Is_Word_Char(s_[p_]))
      ++p_;
    return s_.substr(start, p_ - start);
  }

  // A name as tools write it: printable characters up to a blank or a colon.
  std::string_view Name() {
    const size_t start = p_;
    while (p_ < s_.size() && s_[p_] > ' ' && s_[p_] < 0x7F && s_[p_] != ':')
      ++p_;
    return s_.substr(start, p_ - start);
  }

  bool Expect(char c) {
    Skip_Blanks();
    if (p_ >= s_.size() || s_[p_] != c) return false;
    ++p_;
    return true;
  }

  bool Unsigned(uint64_t& value, uint64_t max) {
    Skip_Blanks();
    const size_t start = p_;
    value = 0;
    while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') {
      value = value * 10 + static_cast<uint64_t>(s_[p_] - '0');
      if (value > max) return false;
      ++p_;
    }
    return p_ > start;
  }

  // A text in double quotes, backslash escapes kept as they are; `out` may be
  // null. Line ends inside count as lines.
  bool Text(std::string* out) {
    if (p_ >= s_.size() || s_[p_] != '"') return false;
    ++p_;
    while (p_ < s_.size()) {
      const char c = s_[p_++];
      if (c == '"') return true;
      if (c == '\n') ++line_;
      if (c == '\\' && p_ < s_.size() && s_[p_] != '\n') {
        if (out) out->push_back(c);
        ++p_;
        if (out) out->push_back(s_[p_ - 1]);
        continue;
      }
      if (out) out->push_back(c);
    }
    return false;
  }

  // To the end of the statement: past its semicolon (outside texts).
  // A line that begins with a keyword of the format also ends a statement
  // whose semicolon is missing, so that no section is lost to it.
  bool Skip_Statement() {
    while (p_ < s_.size()) {
      const char c = s_[p_];
      if (c == '"') {
        if (!Text(nullptr)) return false;
      } else {
        ++p_;
        if (c == ';') return true;
        if (c == '\n') {
          ++line_;
          if (Keyword_Ahead()) return true;
        }
      }
    }
    return true;
  }

  // Whether the line at the cursor begins with a keyword of the format.
  bool Keyword_Ahead() const {
    size_t q = p_;
    while (q < s_.size() && (s_[q] == ' ' || s_[q] == '\t' || s_[q] == '\r'))
      ++q;
    const size_t start = q;
    while (q < s_.size() && Is_Word_Char(s_[q]))
      ++q;
    const std::string_view word = s_.substr(start, q - start);
    return word == "VERSION" || word == "NS_" || word == "BS_" || word == "BU_" || word == "BO_" ||
           word == "SG_" || Is_Statement(word);
  }

  // Nothing but blanks up to the end of the line.
  bool Rest_Of_Line_Blank() const {
    for (size_t q = p_; q < s_.size() && s_[q] != '\n'; ++q)
      if (s_[q] != ' ' && s_[q] != '\t' && s_[q] != '\r') return false;
    return true;
  }

  // A number as an attribute value: an integer or a decimal number, rounded.
  bool Number(double& value) {
    Skip_Space();
    const size_t start = p_;
    while (p_ < s_.size() &&
           (Is_Word_Char(s_[p_]) || s_[p_] == '.' || s_[p_] == '-' || s_[p_] == '+'))
      ++p_;
    const char* first = s_.data() + start;
    const char* last = s_.data() + p_;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && std::isfinite(value);
  }

  bool Nodes(std::string& error) {
    if (!Expect(':')) return Fail("BU_ without its colon", error);
    while (true) {
      Skip_Blanks();
      if (At_Line_End()) break;
      const std::string_view node = Name();
      if (node.empty()) return Fail("a node name holds a character names cannot hold", error);
      dbc_.nodes.emplace_back(node);
    }
    return true;
  }

  bool Message(std::string& error) {
    TDbc_Message m;
    m.line = line_;
    uint64_t id = 0;
    if (!Unsigned(id, 0xFFFFFFFFu)) return Fail("BO_ without an identifier of 32 bits", error);
    m.id = static_cast<uint32_t>(id);
    Skip_Blanks();
    m.name = Name();
    if (m.name.empty()) return Fail("BO_ without a message name", error);
    if (!Expect(':')) return Fail("message " + m.name + " without the colon after its name", error);
    uint64_t length = 0;
    if (!Unsigned(length, DBC_Max_Length))
      return Fail("message " + m.name + ": length not a number from 0 to " +
                      std::to_string(DBC_Max_Length),
                  error);
    m.length = static_cast<int>(length);
    Skip_Blanks();
    m.transmitter = Name();
    Skip_Line();
    dbc_.messages.push_back(std::move(m));
    return true;
  }

  bool Signal(TDbc_Message& m, std::string& error) {
    TDbc_Signal sg;
    Skip_Blanks();
    sg.name = Name();
    if (sg.name.empty()) return Fail("SG_ without a signal name", error);
    Skip_Blanks();
    if (p_ < s_.size() && s_[p_] != ':') sg.multiplex = Name();
    const std::string where = "signal " + sg.name + " of message " + m.name;
    if (!Expect(':')) return Fail(where + ": no colon before its start bit", error);
    // Up to the last bit of the longest message.
    constexpr uint64_t max_bit = uint64_t{DBC_Max_Length} * 8;
    uint64_t start = 0, length = 0;
    if (!Unsigned(start, max_bit) || !Expect('|') || !Unsigned(length, max_bit) || length == 0 ||
        !Expect('@') || p_ + 1 >= s_.size() || (s_[p_] != '0' && s_[p_] != '1') ||
        (s_[p_ + 1] != '+' && s_[p_ + 1] != '-'))
      return Fail(where + ": not in the form start|length@order sign", error);
    sg.start_bit = static_cast<int>(start);
    sg.length = static_cast<int>(length);
    sg.little_endian = s_[p_] == '1';
    sg.is_signed = s_[p_ + 1] == '-';
    p_ += 2;
    Skip_Line(); // factor, offset, range, unit and receivers
    m.signal_list.push_back(std::move(sg));
    return true;
  }

  bool Attribute_Default(std::string& error) {
    Skip_Blanks();
    std::string name;
    if (!Text(&name)) return Skip_Rest(error);
    double value = 0;
    if (name == Cycle_Time && Number(value) && value >= 0 && value <= 4294967295.0)
      dbc_.default_cycle_time = std::llround(value);
    return Skip_Rest(error);
  }

  bool Attribute(std::string& error) {
    Skip_Blanks();
    std::string name;
    if (!Text(&name) || (name != Cycle_Time && name != Long_Name)) return Skip_Rest(error);
    Skip_Space();
    if (Word() != "BO_") return Skip_Rest(error);
    uint64_t id = 0;
    Skip_Space();
    if (!Unsigned(id, 0xFFFFFFFFu)) return Skip_Rest(error);
    if (name == Long_Name) {
      Skip_Space();
      std::string text;
      if (p_ < s_.size() && s_[p_] == '"') {
        if (!Text(&text)) return Open_Text(error);
        if (Is_Symbol(text)) long_names_[static_cast<uint32_t>(id)] = std::move(text);
      }
      return Skip_Rest(error);
    }
    double value = 0;
    if (Number(value) && value >= 0 && value <= 4294967295.0)
      cycle_times_[static_cast<uint32_t>(id)] = std::llround(value);
    return Skip_Rest(error);
  }

  bool Skip_Rest(std::string& error) { return Skip_Statement() || Open_Text(error); }

  // A text in double quotes runs to the end of the file: named by the line
  // of its statement.
  bool Open_Text(std::string& error) {
    line_ = statement_line_;
    return Fail("text in double quotes without its end", error);
  }

  std::string_view s_;
  size_t p_ = 0;
  int line_ = 1;
  int statement_line_ = 1;
  TDbc_File& dbc_;
  std::unordered_map<uint32_t, int64_t> cycle_times_;
  std::unordered_map<uint32_t, std::string> long_names_;
};

} // namespace

bool Parse_DBC(std::string_view text, TDbc_File& dbc, std::string& error) {
  dbc = TDbc_File{};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // UTF-8 mark
  // Lines ended by CR alone.
  std::string lines;
  if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
    lines.assign(text);
    for (char& c : lines)
      if (c == '\r') c = '\n';
    text = lines;
  }
  TDbc_Parser parser(text, dbc);
  if (parser.Run(error)) return true;
  dbc = TDbc_File{};
  return false;
}

bool Read_DBC_File(const std::string& path, TDbc_File& dbc, std::string& error) {
  dbc = TDbc_File{};
  std::string data;
  if (!Read_File(path, data, error, DBC_File_Limit)) return false;
  if (!Parse_DBC(data, dbc, error)) {
    error = Path_Text(path) + ": " + error;
    return false;
  }
  return true;
}

bool DBC_Extended(uint32_t id) { return (id & DBC_Extended_Flag) != 0 || id > 0x7FF; }

void DBC_Signal_Bytes(const TDbc_Signal& s, int& first, int& last) {
  first = s.start_bit / 8;
  if (s.little_endian) {
    last = (s.start_bit + s.length - 1) / 8;
    return;
  }
  // Big-endian: the start bit is the most significant one; the signal runs
  // down to bit 0 of its byte, then on through the following bytes.
  const int in_first = s.start_bit % 8 + 1;
  const int rest = s.length - in_first;
  last = rest <= 0 ? first : first + (rest + 7) / 8;
}

} // namespace zentar
