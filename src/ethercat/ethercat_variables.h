#pragma once
// The enabled process-data variables of both directions, read from a loaded
// EtherCAT_Slave.xml: the one list that the device image and the description
// file for the EtherCAT master are both built from, so that the k-th enabled
// variable of a direction is the same variable, with the same type and size,
// in both.
//
// Rows that the two would otherwise read differently are refused here (and so
// in both): an Enable that is not exactly "Y" or "N", an enabled row whose
// Type is not one of the ten type names, an enabled Array or String whose
// Length is not 1 to 255, and more than 256 enabled variables in a direction.
#include "common/xml_reader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentar {

inline constexpr int EtherCAT_Max_Variables = 256; // records per direction

// Image type codes of the ten variable types.
enum class TVar_Type : uint8_t {
  Bool = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  UInt8 = 5,
  UInt16 = 6,
  UInt32 = 7,
  Float32 = 8,
  String = 9,
  Array = 10
};

struct TEnabled_Variable {
  TVar_Type type = TVar_Type::Bool;
  // The type's own size in bytes (Bool 1), or the Length of an Array or a
  // String (1 to 255).
  uint8_t length = 1;
  int row = 0; // row number in its section, from 1
  TXml_Node node;

  // Bytes taken in the process image: `length`, plus one for a String (the
  // byte that ends the text). A Bool shares its byte with its neighbours.
  uint32_t Bytes() const { return length + (type == TVar_Type::String ? 1u : 0u); }
  // Bits of the variable's entry: 1 for a Bool, else 8 per byte.
  uint32_t Bits() const { return type == TVar_Type::Bool ? 1u : 8u * Bytes(); }
  std::string_view Attribute(const char* name) const { return node.Attribute(name); }
};

struct TEnabled_Variables {
  std::vector<TEnabled_Variable> slave_to_master;
  std::vector<TEnabled_Variable> master_to_slave;
};

// The type of an exact type name (Bool, Int8, ..., Array, String); false for
// any other text.
bool Var_Type_Of(std::string_view name, TVar_Type& type);

// The enabled rows of both sections of a loaded variables file, in order. False
// with `error` naming `path` when the file does not begin with its root
// element, misses a section, or holds a refused row (the message names the
// direction, the row and the value) or more than 256 enabled variables in a
// direction.
bool Read_Enabled_Variables(const TXml_Document& doc, const std::string& path,
                            TEnabled_Variables& vars, std::string& error);

// The revision number text as an unsigned 32-bit number: decimal 0 to
// 4294967295, or hexadecimal of at most 8 digits; anything else gives 0.
uint32_t Revision_Number(std::string_view text);

} // namespace zentar
