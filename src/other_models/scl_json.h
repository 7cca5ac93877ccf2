#pragma once
// A decoded IEC 61850 device as JSON text, for zentar-cli and other tools:
//   {"name":..,"file":..,"ieds":[IED name..],"ldevices":[{"name":..,"lns":[{"lnClass":..,
//    "lnType":..,"prefix":..,"inst":..,"dos":[DO..],"datasets":[{"name":..,"reference":..,
//    "goose":..,"members":[MEMBER..],"unresolved":[UNRESOLVED..]}]}]}]}
//   DO = {"name":..,"dos":[DO..],"das":[DA..]}
//   DA = {"name":..,"reference":..,"fc":..,"bType":..,"das":[DA..]}
//   MEMBER = {"reference":..,"fc":..,"attributes":[reference of each basic attribute..]}
//   UNRESOLVED = {"member":"ldInst/prefixlnClasslnInst.doName.daName","fc":..,"reason":..}
#include <cstdio>
#include <string>
#include <string_view>

#include "other_models/scl_device.h"

namespace zentar {

// Appends `text` as a JSON string: quotes, backslashes and control characters
// escaped, bytes that are not UTF-8 replaced by U+FFFD, so that the result is
// valid JSON whatever the names hold.
void Append_Json_String(std::string& out, std::string_view text);

// Writes the device as one line of JSON (no line break at the end) to `out`
// as it is produced, in pieces of some tens of kilobytes: the text is never
// held whole. False when a write failed.
bool Write_IEC_Device_Json(const TIEC_Device& device, std::FILE* out);

// The same text as one string.
std::string IEC_Device_Json(const TIEC_Device& device);

} // namespace zentar
