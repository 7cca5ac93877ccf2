#pragma once
// The IEC 61850 device model of an SCL file (ICD or CID): the first IED's
// logical devices, logical nodes, data objects with their sub-objects, data
// attributes with their sub-attributes, and the data sets with the name of
// the GOOSE control block that publishes each, every attribute and data set
// with its object reference.
//
// Owning lists hold their items by value; once a device is decoded its tree
// never changes, so a data set's members are plain pointers to attributes
// owned by the same device. A device can therefore be neither copied nor
// moved.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml_reader.h"

namespace zentar {

class TScl_Decoder; // the state of one decoding (template index, checks)
class TIEC_Device;

// The tree-view node that shows an element in a device window; set and used
// only by that window.
using TIEC_Tree_Node = void*;

class TIEC_DA {
public:
  std::string fReference, fFC, fbType, fName;
  std::vector<TIEC_DA> List_DA; // sub-attributes
  TIEC_Tree_Node TreeNode = nullptr;

  // Depth first over List_DA and the sub-attributes: the first whose fName
  // equals `name`, or nullptr.
  TIEC_DA* Find_DA(std::string_view name);
  // The first leaf attribute: the first entry of List_DA followed down to an
  // attribute without sub-attributes; nullptr when List_DA is empty.
  TIEC_DA* Find_First_DA();

  void Decode_DA(TXml_Node element, TScl_Decoder& decoder, std::string_view FC_Father,
                 std::string_view reference);
};

class TIEC_DO {
public:
  std::string fName;
  std::vector<TIEC_DO> List_DO; // sub-data objects
  std::vector<TIEC_DA> List_DA;
  TIEC_Tree_Node TreeNode = nullptr;

  // Depth first over List_DO and the sub-objects, by fName.
  TIEC_DO* Find_DO(std::string_view name);
  // Depth first over List_DA and the sub-attributes, by fName (sub-objects
  // are not searched).
  TIEC_DA* Find_DA(std::string_view name);
  TIEC_DA* Find_First_DA();

  void Decode_DO(TXml_Node element, TScl_Decoder& decoder, std::string_view reference);
};

class TIEC_DataSet {
public:
  std::string fName, fReference, fGooseName;
  std::vector<TIEC_DA*> List_DA; // members, owned by the device's tree
  TIEC_Tree_Node TreeNode = nullptr;

  void Decode_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                      std::string_view reference);
};

class TIEC_LN {
public:
  std::string flnClass, flnType, fPrefix, fInst;
  std::vector<TIEC_DO> List_DO;
  std::vector<TIEC_DataSet> List_DataSet;
  TIEC_Tree_Node TreeNode = nullptr;

  TIEC_DO* Find_DO(std::string_view name);

  void Decode_LN(TXml_Node element, TScl_Decoder& decoder, std::string_view reference);
  void Decode_LN_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                         std::string_view reference);
  void Decode_LN_Goose(TXml_Node element);
};

class TIEC_LDevice {
public:
  std::string fName; // the logical device's inst
  std::vector<TIEC_LN> List_LN;
  TIEC_Tree_Node TreeNode = nullptr;

  // The first logical node of class `lnClass` (prefix and instance are not
  // compared), or nullptr.
  TIEC_LN* Find_LN(std::string_view lnClass);

  void Decode_LDevice(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                      bool DataSetSearch, std::string_view reference);
};

// At most this many data objects and attributes are built from one file:
// types that expand beyond it (a few kilobytes of nested structures can
// describe billions of attributes) make the file invalid.
inline constexpr size_t Scl_Max_Elements = size_t{4} << 20;
// Deepest nesting of sub-objects and sub-attributes below a logical node.
inline constexpr size_t Scl_Max_Depth = 64;

class TIEC_Device {
public:
  std::string fName;     // the IED's name
  std::string fFileName; // the SCL file's name without its folder
  std::vector<TIEC_LDevice> List_LDevice;
  TIEC_Tree_Node TreeNode = nullptr;

  TIEC_Device() = default;
  TIEC_Device(const TIEC_Device&) = delete;
  TIEC_Device& operator=(const TIEC_Device&) = delete;

  // The first logical device whose fName equals `name`, or nullptr.
  TIEC_LDevice* Find_LDevice(std::string_view name);
};

// Reads and decodes the SCL file `path`. A missing file, or one without SCL,
// IED, DataTypeTemplates, AccessPoint or Server, gives an empty device. A
// file that cannot be read or is not well-formed, or whose types refer to
// themselves, nest deeper than Scl_Max_Depth or expand beyond
// Scl_Max_Elements, gives nullptr and `error` naming the file and the reason.
std::unique_ptr<TIEC_Device> Load_IEC_Device(const std::string& path, std::string& error);

} // namespace zentar
