#include "other_models/scl_json.h"

#include "common/text_encoding.h"

namespace zentar {

namespace {

void Append_Field(std::string& out, const char* key, std::string_view value) {
  out.append(1, '"').append(key).append("\":");
  Append_Json_String(out, value);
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
  out += ",\"das\":[";
  for (size_t i = 0; i < da.List_DA.size(); ++i) {
    if (i > 0) out += ',';
    Append_DA(out, da.List_DA[i]);
  }
  out += "]}";
}

void Append_DO(std::string& out, const TIEC_DO& obj) {
  out += '{';
  Append_Field(out, "name", obj.fName);
  out += ",\"dos\":[";
  for (size_t i = 0; i < obj.List_DO.size(); ++i) {
    if (i > 0) out += ',';
    Append_DO(out, obj.List_DO[i]);
  }
  out += "],\"das\":[";
  for (size_t i = 0; i < obj.List_DA.size(); ++i) {
    if (i > 0) out += ',';
    Append_DA(out, obj.List_DA[i]);
  }
  out += "]}";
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
  out += ",\"dos\":[";
  for (size_t i = 0; i < ln.List_DO.size(); ++i) {
    if (i > 0) out += ',';
    Append_DO(out, ln.List_DO[i]);
  }
  out += "],\"datasets\":[";
  for (size_t i = 0; i < ln.List_DataSet.size(); ++i) {
    const TIEC_DataSet& ds = ln.List_DataSet[i];
    if (i > 0) out += ',';
    out += '{';
    Append_Field(out, "name", ds.fName);
    out += ',';
    Append_Field(out, "reference", ds.fReference);
    out += ',';
    Append_Field(out, "goose", ds.fGooseName);
    out += ",\"members\":[";
    for (size_t m = 0; m < ds.List_DA.size(); ++m) {
      if (m > 0) out += ',';
      Append_Json_String(out, ds.List_DA[m]->fReference);
    }
    out += "]}";
  }
  out += "]}";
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
  out += ",\"ldevices\":[";
  for (size_t l = 0; l < device.List_LDevice.size(); ++l) {
    const TIEC_LDevice& ld = device.List_LDevice[l];
    if (l > 0) out += ',';
    out += '{';
    Append_Field(out, "name", ld.fName);
    out += ",\"lns\":[";
    for (size_t n = 0; n < ld.List_LN.size(); ++n) {
      if (n > 0) out += ',';
      Append_LN(out, ld.List_LN[n]);
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

} // namespace zentar
