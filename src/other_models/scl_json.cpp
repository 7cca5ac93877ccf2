#include "other_models/scl_json.h"

#include "common/text_encoding.h"

#include <vector>

namespace zentar {

namespace {

void Append_Field(std::string& out, const char* key, std::string_view value) {
  out.append(1, '"').append(key).append("\":");
  Append_Json_String(out, value);
}

// `"key":[...]`, each item written by `append`.
template <class T, class Append>
void Append_List(std::string& out, const char* key, const std::vector<T>& items, Append append) {
  out.append(1, '"').append(key).append("\":[");
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    append(out, items[i]);
  }
  out += ']';
}

void Append_DA(std::string& out, const TIEC_DA& da) {
  out += '{';
  Append_Field(out, "name", da.fName);
  out += ',';
  Append_Field(out, "reference", da.fReference);
  out += ',';
  Append_Field(out, "fc", da.fFC);
  out += ',';
  Append_Field(out, "bType", da.fbType);
  out += ',';
  Append_List(out, "das", da.List_DA, Append_DA);
  out += '}';
}

void Append_DO(std::string& out, const TIEC_DO& obj) {
  out += '{';
  Append_Field(out, "name", obj.fName);
  out += ',';
  Append_List(out, "dos", obj.List_DO, Append_DO);
  out += ',';
  Append_List(out, "das", obj.List_DA, Append_DA);
  out += '}';
}

void Append_DataSet(std::string& out, const TIEC_DataSet& ds) {
  out += '{';
  Append_Field(out, "name", ds.fName);
  out += ',';
  Append_Field(out, "reference", ds.fReference);
  out += ',';
  Append_Field(out, "goose", ds.fGooseName);
  out += ',';
  Append_List(out, "members", ds.List_DA, [](std::string& o, const auto& member) {
    Append_Json_String(o, member->fReference);
  });
  out += '}';
}

void Append_LN(std::string& out, const TIEC_LN& ln) {
  out += '{';
  Append_Field(out, "lnClass", ln.flnClass);
  out += ',';
  Append_Field(out, "lnType", ln.flnType);
  out += ',';
  Append_Field(out, "prefix", ln.fPrefix);
  out += ',';
  Append_Field(out, "inst", ln.fInst);
  out += ',';
  Append_List(out, "dos", ln.List_DO, Append_DO);
  out += ',';
  Append_List(out, "datasets", ln.List_DataSet, Append_DataSet);
  out += '}';
}

void Append_LDevice(std::string& out, const TIEC_LDevice& ld) {
  out += '{';
  Append_Field(out, "name", ld.fName);
  out += ',';
  Append_List(out, "lns", ld.List_LN, Append_LN);
  out += '}';
}

} // namespace

void Append_Json_String(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t len = Utf8_Sequence_Length(text.substr(i));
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
      if (c < 0x20) {
        out.append("\\u00").append(1, hex[c >> 4]).append(1, hex[c & 15]);
      } else {
        out += static_cast<char>(c);
      }
    }
    ++i;
  }
  out += '"';
}

std::string IEC_Device_Json(const TIEC_Device& device) {
  std::string out = "{";
  Append_Field(out, "name", device.fName);
  out += ',';
  Append_Field(out, "file", device.fFileName);
  out += ',';
  Append_List(out, "ldevices", device.List_LDevice, Append_LDevice);
  out += '}';
  return out;
}

} // namespace zentar
