/*
 * Turns a decoded device into JSON by walking it from the top down: logical devices, nodes, data
 * objects, attributes and data sets, all appended to one buffer. When a file is given, the buffer
 * is written out and cleared once it holds at least 64 KiB, but only at the checks after each
 * node, attribute, member attribute and unresolved member, and once more at the end. Without a
 * file nothing is written, and the whole text stays in the buffer to be returned. The reference of
 * the current node is one shared string. Each object and attribute extends it on entry and cuts it
 * back to its mark on exit. Every string value goes through Append_Json_String.
 */
#include "other_models/scl_json.h"

#include "common/text_encoding.h"

#include <vector>

namespace zentar {

namespace {

// The JSON text of one device, written as it is produced; object references
// are built on the way down the tree, one at a time.
class TJson_Writer {
public:
  TJson_Writer(const TIEC_Device& device, std::FILE* file) : device_(device), file_(file) {}

  // Writes the top object, then does a final flush. The result is false if any fwrite came up
  // short. With no file, Flush returns at once, so the result is always true.
  bool Device() {
    out_ += '{';
    Field("name", device_.fName);
    out_ += ',';
    Field("file", device_.fFileName);
    out_ += ",\"ieds\":[";
    for (size_t i = 0; i < device_.fIED_Names.size(); ++i) {
      if (i > 0) out_ += ',';
      Append_Json_String(out_, device_.fIED_Names[i]);
    }
    out_ += ']';
    out_ += ',';
    List("ldevices", device_.List_LDevice, [this](const TIEC_LDevice& ld) { LDevice(ld); });
    out_ += '}';
    Flush();
    return ok_;
  }

  std::string& Text() { return out_; }

private:
  // 64 << 10 = 65536 bytes. The size is only tested in Maybe_Flush, so the buffer can pass this by
  // whatever was appended since the last test.
  static constexpr size_t Piece = size_t{64} << 10;

  void Flush() {
    if (file_ == nullptr || out_.empty()) return;
    // A short write only clears ok_. The buffer is still cleared and writing goes on, so the
    // failure shows only in the value Device returns.
    if (std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) ok_ = false;
    out_.clear();
  }
  void Maybe_Flush() {
    if (out_.size() >= Piece) Flush();
  }

  void Field(const char* key, std::string_view value) {
    out_.append(1, '"').append(key).append("\":");
    Append_Json_String(out_, value);
  }

  // `"key":[...]`, each item written by `item`.
  template <class TList, class F> void List(const char* key, const TList& items, F item) {
    out_.append(1, '"').append(key).append("\":[");
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out_ += ',';
      item(items[i]);
    }
    out_ += ']';
  }

  void LDevice(const TIEC_LDevice& ld) {
    out_ += '{';
    Field("name", ld.fName);
    out_ += ',';
    List("lns", ld.List_LN, [&](const TIEC_LN& ln) { LN(ld, ln); });
    out_ += '}';
  }

  void LN(const TIEC_LDevice& ld, const TIEC_LN& ln) {
    out_ += '{';
    Field("lnClass", ln.flnClass);
    out_ += ',';
    Field("lnType", ln.flnType);
    out_ += ',';
    Field("prefix", ln.fPrefix);
    out_ += ',';
    Field("inst", ln.fInst);
    out_ += ',';
    // The node reference is rebuilt from the device, logical device and node for each node. DO and
    // DA then append ".name" to it: for node reference R, object Pos and attribute stVal, the
    // attribute is written with reference R.Pos.stVal.
    reference_.clear();
    Append_LN_Reference(reference_, device_, ld, ln);
    List("dos", ln.List_DO, [this](const TIEC_DO& obj) { DO(obj); });
    out_ += ',';
    // Data sets build their reference in a local string, so reference_ is left as the objects
    // above put it back.
    List("datasets", ln.List_DataSet, [&](const TIEC_DataSet& ds) { DataSet(ld, ln, ds); });
    out_ += '}';
    Maybe_Flush();
  }

  void DO(const TIEC_DO& obj) {
    // The length before this name is kept so that the resize on exit gives the parent its
    // reference back. Nested objects and attributes depend on this stacking.
    const size_t mark = reference_.size();
    reference_.append(1, '.').append(obj.fName);
    out_ += '{';
    Field("name", obj.fName);
    out_ += ',';
    List("dos", obj.List_DO, [this](const TIEC_DO& sub) { DO(sub); });
    out_ += ',';
    List("das", obj.List_DA, [this](const TIEC_DA& da) { DA(da); });
    out_ += '}';
    reference_.resize(mark);
  }

  void DA(const TIEC_DA& da) {
    const size_t mark = reference_.size();
    reference_.append(1, '.').append(da.fName);
    out_ += '{';
    Field("name", da.fName);
    out_ += ',';
    Field("reference", reference_);
    out_ += ',';
    Field("fc", da.fFC);
    out_ += ',';
    Field("bType", da.fbType);
    out_ += ',';
    List("das", da.List_DA, [this](const TIEC_DA& sub) { DA(sub); });
    out_ += '}';
    reference_.resize(mark);
    Maybe_Flush();
  }

  void DataSet(const TIEC_LDevice& ld, const TIEC_LN& ln, const TIEC_DataSet& ds) {
    out_ += '{';
    Field("name", ds.fName);
    out_ += ',';
    std::string text;
    Append_LN_Reference(text, device_, ld, ln);
    text.append(1, '.').append(ds.fName);
    Field("reference", text);
    out_ += ',';
    Field("goose", ds.fGooseName);
    out_ += ",\"members\":[";
    bool first = true;
    // Members are written in two passes: those with no reason go under "members", the rest under
    // "unresolved". The `first` flag places the commas, because skipped members make the loop
    // index useless for that.
    for (const TIEC_Member& m : ds.List_Member) {
      if (m.fReason != nullptr) continue;
      out_ += first ? "{" : ",{";
      first = false;
      text.clear();
      Append_Member_Reference(text, device_, m);
      Field("reference", text);
      out_ += ',';
      Field("fc", m.fFCDA.Attribute("fc"));
      out_ += ",\"attributes\":[";
      // The attribute indices run from first to first + count - 1. For example, first 3 and count
      // 2 give indices 3 and 4. A count of 0 gives an empty array.
      for (size_t i = m.first; i < m.first + m.count; ++i) {
        if (i > m.first) out_ += ',';
        text.clear();
        Append_Attribute_Reference(text, device_, ds, m, i);
        Append_Json_String(out_, text);
        Maybe_Flush();
      }
      out_ += "]}";
    }
    out_ += "],\"unresolved\":[";
    first = true;
    for (const TIEC_Member& m : ds.List_Member) {
      if (m.fReason == nullptr) continue;
      out_ += first ? "{" : ",{";
      first = false;
      text.clear();
      Append_FCDA_Text(text, m.fFCDA);
      Field("member", text);
      out_ += ',';
      Field("fc", m.fFCDA.Attribute("fc"));
      out_ += ',';
      Field("reason", m.fReason);
      out_ += '}';
      Maybe_Flush();
    }
    out_ += "]}";
  }

  const TIEC_Device& device_;
  std::FILE* file_;
  std::string out_;
  std::string reference_; // of the node, object or attribute being written
  bool ok_ = true;
};

} // namespace

void Append_Json_String(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // A run of characters that need nothing goes in as it is.
    size_t run = i;
    // Scans as far as the next byte that needs handling (a control character, quote, backslash or
    // byte of 0x80 and above), so the plain bytes before it go in with one append.
    while (run < text.size()) {
      const auto c = static_cast<unsigned char>(text[run]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++run;
    }
    out.append(text, i, run - i);
    i = run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t len = Utf8_Sequence_Length(text.substr(i));
      // A length of 0 means no valid sequence starts here. Only this one byte is replaced and
      // skipped, and decoding starts again at the next byte.
      if (len == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text, i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out.append("\\u00").append(1, hex[c >> 4]).append(1, hex[c & 15]);
    }
    ++i;
  }
  out += '"';
}

bool Write_IEC_Device_Json(const TIEC_Device& device, std::FILE* out) {
  return TJson_Writer(device, out).Device();
}

std::string IEC_Device_Json(const TIEC_Device& device) {
  // With a null file Flush does nothing, so all the text builds up in the buffer and is moved out.
  TJson_Writer writer(device, nullptr);
  writer.Device();
  return std::move(writer.Text());
}

} // namespace zentar
