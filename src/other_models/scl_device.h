#pragma once
// The IEC 61850 device model of an SCL file (ICD, CID or SCD): one IED's
// logical devices, logical nodes, data objects with their sub-objects, data
// attributes with their sub-attributes, and the data sets with their members
// resolved to attributes and the name of the GOOSE control block that
// publishes each.
//
// Names are views into the device's own parsed file, which it keeps; object
// references are built when they are written (Append_Attribute_Reference and
// the JSON writer), never stored; the logical nodes of one type share the
// data objects built for it. A device thus takes memory in proportion to its
// file, whatever the lengths of its names and however often a type is used.
// The objects and attributes below a node (and their TreeNode) are the same
// for every node of its type: a window tells them apart by their node.
//
// Owning lists hold their items by value; once a device is decoded its tree
// never changes, so a data set's members are plain pointers to attributes
// owned by the same device. A device can therefore be neither copied nor
// moved.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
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
  std::string_view fFC, fbType, fName;
  std::vector<TIEC_DA> List_DA; // sub-attributes
  TIEC_Tree_Node TreeNode = nullptr;

  // Depth first over List_DA and the sub-attributes: the first whose fName
  // equals `name`, or nullptr.
  TIEC_DA* Find_DA(std::string_view name);
  // The first leaf attribute: the first entry of List_DA followed down to an
  // attribute without sub-attributes; nullptr when List_DA is empty.
  TIEC_DA* Find_First_DA();

  void Decode_DA(TXml_Node element, TScl_Decoder& decoder, std::string_view FC_Father);
};

class TIEC_DO {
public:
  std::string_view fName;
  std::string_view fType;       // its DOType's id
  std::vector<TIEC_DO> List_DO; // sub-data objects
  std::vector<TIEC_DA> List_DA;
  TIEC_Tree_Node TreeNode = nullptr;

  // Depth first over List_DO and the sub-objects, by fName.
  TIEC_DO* Find_DO(std::string_view name);
  // Depth first over List_DA and the sub-attributes, by fName (sub-objects
  // are not searched).
  TIEC_DA* Find_DA(std::string_view name);
  TIEC_DA* Find_First_DA();

  void Decode_DO(TXml_Node element, TScl_Decoder& decoder);
};

class TIEC_LN;
class TIEC_LDevice;

// One FCDA of a data set, resolved or not.
struct TIEC_Member {
  TXml_Node fFCDA; // the element as written (ldInst, prefix, lnClass, lnInst, doName, daName, fc)
  // Resolved: the logical device and node it names, and its attributes
  // List_DA[first, first + count) of the data set, each with its path below
  // the member ("" for an attribute the member names itself). Unresolved:
  // fReason says why, and it has no attributes.
  const TIEC_LDevice* fLDevice = nullptr;
  const TIEC_LN* fLN = nullptr;
  const char* fReason = nullptr;
  uint32_t first = 0, count = 0;
};

class TIEC_DataSet {
public:
  std::string_view fName, fGooseName;
  // The basic attributes of the resolved members, in member order; owned by
  // the device's tree.
  std::vector<TIEC_DA*> List_DA;
  // Every FCDA in file order; and the path of each entry of List_DA below
  // its member, as the ends of its text in fPaths.
  std::vector<TIEC_Member> List_Member;
  std::string fPaths;
  std::vector<uint32_t> fPath_Ends;
  TIEC_Tree_Node TreeNode = nullptr;

  // The path of List_DA[i] below its member.
  std::string_view Path(size_t i) const;

  void Decode_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device);

private:
  const char* Resolve(TIEC_Member& m, TScl_Decoder& decoder, TIEC_Device& device,
                      std::string& path);
};

class TIEC_LN {
public:
  std::string_view flnClass, flnType, fPrefix, fInst;
  // The node's data objects: those its type describes, built once for all
  // the nodes of that type and owned by the device (fNode_Objects); a node
  // is told from the others of its type by its own fields, and references
  // are built from those.
  std::span<TIEC_DO> List_DO;
  std::vector<TIEC_DataSet> List_DataSet;
  TIEC_Tree_Node TreeNode = nullptr;

  TIEC_DO* Find_DO(std::string_view name);

  // The node's own attributes; then, once the decoding has admitted its
  // type, its data objects.
  void Decode_LN(TXml_Node element, TScl_Decoder& decoder);
  void Decode_LN_Objects(TScl_Decoder& decoder, TIEC_Device& device);
  void Decode_LN_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device);
  void Decode_LN_Goose(TXml_Node element);
};

class TIEC_LDevice {
public:
  std::string_view fName; // the logical device's inst
  // Its ldName when the file gives one: the name its references begin with
  // in place of the IED's name and the inst. Members still find it by inst.
  std::string_view fLd_Name;
  std::vector<TIEC_LN> List_LN;
  TIEC_Tree_Node TreeNode = nullptr;

  // The first logical node of class `lnClass` (prefix and instance are not
  // compared), or nullptr.
  TIEC_LN* Find_LN(std::string_view lnClass);

  void Decode_LDevice(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                      bool DataSetSearch);
};

// Most memory decoding a file of `size` bytes may take, the reading of the
// file included: 8 times its size and 32 MiB. A file whose device would not
// fit is refused before the device is built (a few kilobytes of nested types
// can describe billions of attributes).
inline constexpr size_t Scl_Memory_Bound(size_t size) { return 8 * size + (size_t{32} << 20); }
// Most a device may expand to: every object and attribute of every node, and
// every attribute of every data set member, with its reference and 64 bytes,
// at most 64 times the file's size and 1 GiB. This bounds the time and the
// text of writing a device out; a file beyond it is refused before the device
// is built.
inline constexpr size_t Scl_Expansion_Bound(size_t size) { return 64 * size + (size_t{1} << 30); }
// Deepest nesting of sub-objects and sub-attributes below a logical node.
inline constexpr size_t Scl_Max_Depth = 64;
// The namespace of SCL elements, recognised whatever prefix a file binds it to.
inline constexpr std::string_view Scl_Namespace = "http://www.iec.ch/61850/2003/SCL";

class TIEC_Device {
public:
  std::string_view fName;                   // the IED's name
  std::string fFileName;                    // the SCL file's name without its folder
  std::vector<std::string_view> fIED_Names; // every IED of the file, in file order
  std::vector<TIEC_LDevice> List_LDevice;
  TIEC_Tree_Node TreeNode = nullptr;
  // The parsed file, which the names are views into.
  std::unique_ptr<TXml_Document> fDocument;
  // The data objects of each logical node type in use (see TIEC_LN::List_DO).
  std::deque<std::vector<TIEC_DO>> fNode_Objects;

  TIEC_Device() = default;
  TIEC_Device(const TIEC_Device&) = delete;
  TIEC_Device& operator=(const TIEC_Device&) = delete;

  // The first logical device whose fName equals `name`, or nullptr.
  TIEC_LDevice* Find_LDevice(std::string_view name);
};

// Reads and decodes the SCL file `path`: the IED named `ied`, or the first
// IED when `ied` is empty; its first AccessPoint that holds a Server. A
// missing file, or one without SCL, IED, DataTypeTemplates or an AccessPoint
// with a Server, gives an empty device (with the IED names it holds). A file
// that cannot be read or is not well-formed, whose types refer to themselves
// or nest deeper than Scl_Max_Depth, whose device would not fit in
// Scl_Memory_Bound, or that holds no IED named `ied`, gives nullptr and
// `error` naming the file and the reason.
std::unique_ptr<TIEC_Device> Load_IEC_Device(const std::string& path, std::string& error,
                                             std::string_view ied = {});

// Appends the object reference of a logical device ("IED1" "LD0"), and of a
// logical node below it ("IED1LD0/Q0XCBR1").
void Append_LDevice_Reference(std::string& out, const TIEC_Device& device, const TIEC_LDevice& ld);
void Append_LN_Reference(std::string& out, const TIEC_Device& device, const TIEC_LDevice& ld,
                         const TIEC_LN& ln);
// Appends the reference of a resolved member ("IED1LD0/MMXU1.A.phsA" with its
// daName when it has one), and of the data set's attribute List_DA[i], which
// belongs to that member.
void Append_Member_Reference(std::string& out, const TIEC_Device& device, const TIEC_Member& m);
void Append_Attribute_Reference(std::string& out, const TIEC_Device& device, const TIEC_DataSet& ds,
                                const TIEC_Member& m, size_t i);
// Appends the FCDA as written: "ldInst/prefix lnClass lnInst.doName.daName"
// (the daName part only when it has one).
void Append_FCDA_Text(std::string& out, TXml_Node fcda);

} // namespace zentar
