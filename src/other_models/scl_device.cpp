#include "other_models/scl_device.h"

#include "common/path_text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <tuple>
#include <unordered_map>

namespace zentar {

// The state of one decoding: the templates indexed by id, the types being
// expanded (to refuse a type that contains itself), the count of built
// elements, the lookup tables of the data set members and the first error.
class TScl_Decoder {
public:
  // The kinds of template types, each with its own ids.
  enum TKind : uint8_t { LNode_Type, DO_Type, DA_Type };

  // `allowance`: the memory the device may take; `expansion`: what it may
  // expand to (Scl_Expansion_Bound).
  TScl_Decoder(const std::string& path, size_t allowance, size_t expansion)
      : path_(path), allowance_(allowance), expansion_(expansion) {}

  // Takes `bytes` of the expansion allowance; false, and the file refused,
  // when the device would expand beyond it.
  bool Charge_Expansion(size_t bytes) {
    if (Failed()) return false;
    if (bytes <= expansion_) {
      expansion_ -= bytes;
      return true;
    }
    expansion_ = 0;
    Fail("its device would expand beyond 64 times the file's size and 1 GiB: its data type "
         "templates or data sets expand too far");
    return false;
  }

  // Takes `bytes` of the allowance for what is about to be built; false, and
  // the file refused, when the device would not fit.
  bool Charge(size_t bytes) {
    if (Failed()) return false;
    if (bytes <= allowance_) {
      allowance_ -= bytes;
      return true;
    }
    allowance_ = 0;
    Fail("its device would take more memory than a file of its size may (8 times its size and "
         "32 MiB): its data type templates or data sets expand too far");
    return false;
  }

  // Indexes every LNodeType, DOType and DAType by id; types sharing an id
  // are chained in file order. False, and the file refused, when the index
  // would not fit in the allowance.
  bool Index_Templates(TXml_Node templates) {
    size_t count[3] = {0, 0, 0};
    for (TXml_Node t = templates.First_Element(); t; t = t.Next_Element()) {
      const std::string_view name = t.Name();
      count[LNode_Type] += name == "LNodeType";
      count[DO_Type] += name == "DOType";
      count[DA_Type] += name == "DAType";
    }
    const size_t total = count[0] + count[1] + count[2];
    if (!Charge(total * (sizeof(TType) + Map_Entry_Size))) return false;
    types_.reserve(total);
    for (int kind = 0; kind < 3; ++kind)
      index_[kind].reserve(count[kind]);
    for (TXml_Node t = templates.First_Element(); t; t = t.Next_Element()) {
      const std::string_view name = t.Name();
      const int kind = name == "LNodeType" ? LNode_Type
                       : name == "DOType"  ? DO_Type
                       : name == "DAType"  ? DA_Type
                                           : -1;
      if (kind < 0) continue;
      const auto at = static_cast<int32_t>(types_.size());
      types_.emplace_back().node = t;
      const auto [it, added] = index_[kind].try_emplace(t.Attribute("id"), at);
      if (!added) {
        TType& first = types_[static_cast<size_t>(it->second)];
        types_[static_cast<size_t>(first.last)].next = at;
        first.last = at;
      } else {
        types_.back().last = at;
      }
    }
    return true;
  }

  // The first type of a kind and id (-1 for none), the next of the same id,
  // and a type's element.
  int32_t First(TKind kind, std::string_view id) const {
    const auto it = index_[kind].find(id);
    return it == index_[kind].end() ? -1 : it->second;
  }
  int32_t Next(int32_t type) const { return types_[static_cast<size_t>(type)].next; }
  TXml_Node Node(int32_t type) const { return types_[static_cast<size_t>(type)].node; }

  // How many children named `a` or `b` the types from `first` on have.
  size_t Count_Children(int32_t first, std::string_view a, std::string_view b = {}) const {
    size_t n = 0;
    for (int32_t t = first; t >= 0; t = Next(t))
      for (TXml_Node c = Node(t).First_Element(); c; c = c.Next_Element())
        if (c.Name() == a || (!b.empty() && c.Name() == b)) ++n;
    return n;
  }

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Checks, before a logical node of type `id` whose reference is
  // `reference_size` long is built, that its types end (no type contains
  // itself), nest at most Scl_Max_Depth levels and that its objects and
  // attributes, with the references they are written with, fit in what is
  // left of the allowance. Each type is measured once, so the check costs
  // time in proportion to the templates.
  // The objects of every node of a type are built once (`built`: they are
  // already); each node still counts in full towards the expansion.
  bool Admit_LNodeType(std::string_view id, size_t reference_size, bool built) {
    const TSize size = Measure_Children(LNode_Type, id, 0);
    if (Failed()) return false;
    constexpr size_t Node_Size = std::max(sizeof(TIEC_DO), sizeof(TIEC_DA));
    if (!built && !Charge(Mul(size.elements, Node_Size))) return false;
    return Charge_Expansion(Add(Mul(size.elements, 64 + reference_size), size.suffixes));
  }

  // The objects built for the nodes of type `id`, once built.
  std::span<TIEC_DO>* Node_Objects(std::string_view id) {
    const auto it = node_objects_.find(id);
    return it == node_objects_.end() ? nullptr : &it->second;
  }
  bool Add_Node_Objects(std::string_view id, std::span<TIEC_DO> objects) {
    if (!Charge(Map_Entry_Size)) return false;
    node_objects_.emplace(id, objects);
    return true;
  }

  // How many children named `name` an element has.
  static size_t Count(TXml_Node element, std::string_view name, std::string_view other = {}) {
    size_t n = 0;
    for (TXml_Node c = element.First_Element(); c; c = c.Next_Element())
      if (c.Name() == name || (!other.empty() && c.Name() == other)) ++n;
    return n;
  }

  // Lookups of the data set members, exact and in time independent of the
  // lengths of the lists: the first logical device of a name, the first
  // logical node of a prefix, class and instance, the first child of a name.
  void Index_LDevices(TIEC_Device& device) {
    if (!Charge(device.List_LDevice.size() * Map_Entry_Size)) return;
    for (size_t i = 0; i < device.List_LDevice.size(); ++i)
      ldevices_.emplace(device.List_LDevice[i].fName, i);
  }
  TIEC_LDevice* Member_LDevice(TIEC_Device& device, std::string_view name) const {
    const auto it = ldevices_.find(name);
    return it == ldevices_.end() ? nullptr : &device.List_LDevice[it->second];
  }

  TIEC_LN* Member_LN(TIEC_LDevice& ld, std::string_view prefix, std::string_view lnClass,
                     std::string_view inst) {
    const auto key = [&ld](uint32_t i) {
      const TIEC_LN& ln = ld.List_LN[i];
      return std::tuple<std::string_view, std::string_view, std::string_view>(
          ln.fPrefix, ln.flnClass, ln.fInst);
    };
    const std::vector<uint32_t>& order = Sorted(&ld.List_LN, ld.List_LN.size(), key);
    const auto wanted = std::make_tuple(prefix, lnClass, inst);
    const auto it = std::lower_bound(order.begin(), order.end(), wanted,
                                     [&key](uint32_t i, const auto& w) { return key(i) < w; });
    return it != order.end() && key(*it) == wanted ? &ld.List_LN[*it] : nullptr;
  }

  template <class TList> auto* Member_Child(TList& list, std::string_view name) {
    using T = std::remove_reference_t<decltype(list[0])>;
    if (list.size() <= 16) {
      for (T& item : list)
        if (item.fName == name) return &item;
      return static_cast<T*>(nullptr);
    }
    const auto key = [&list](uint32_t i) { return std::string_view(list[i].fName); };
    // Lists shared by the nodes of one type are sorted once.
    const std::vector<uint32_t>& order = Sorted(list.data(), list.size(), key);
    const auto it = std::lower_bound(order.begin(), order.end(), name,
                                     [&key](uint32_t i, std::string_view w) { return key(i) < w; });
    return it != order.end() && key(*it) == name ? &list[*it] : static_cast<T*>(nullptr);
  }

private:
  struct TSize {
    size_t elements = 0; // data objects and attributes built below the type
    size_t suffixes = 0; // the lengths of their references below the type (".A.phsA")
    size_t depth = 0;    // levels of types, this one included
  };
  struct TType {
    TXml_Node node;
    int32_t next = -1;                        // the next type of the same kind and id
    int32_t last = -1;                        // on the first of an id: the last of that id
    bool measuring = false, measured = false; // on the first of an id
    TSize size;
  };
  using TIndex = std::unordered_map<std::string_view, int32_t>;
  // What an entry of a hash map takes: its node, the allocator's overhead and
  // its bucket.
  static constexpr size_t Map_Entry_Size = 80;

  // Sizes saturate far above any allowance.
  static constexpr size_t Cap = size_t{1} << 60;
  static size_t Add(size_t a, size_t b) { return std::min(a + b, Cap); }
  static size_t Mul(size_t a, size_t b) {
    return a == 0 || b == 0 ? 0 : a > Cap / b ? Cap : std::min(a * b, Cap);
  }

  // The size of the children of every type of `kind` and `id`, as the
  // decoding builds them; measured once per id.
  TSize Measure_Children(TKind kind, std::string_view id, size_t level) {
    static const char* const names[] = {"LNodeType", "DOType", "DAType"};
    const int32_t first = id.empty() ? -1 : First(kind, id);
    if (first < 0) return {};
    TType& type = types_[static_cast<size_t>(first)];
    const auto fail = [&](const std::string& what) {
      Fail("the " + std::string(names[kind]) + " \"" + std::string(id) + "\" " + what);
    };
    const auto too_deep = [&] {
      fail("nests more than " + std::to_string(Scl_Max_Depth) + " types deep");
    };
    if (type.measured) {
      if (level + type.size.depth > Scl_Max_Depth) too_deep();
      return type.size;
    }
    if (type.measuring) {
      fail("contains itself");
      return {};
    }
    if (level >= Scl_Max_Depth) {
      too_deep();
      return {};
    }
    type.measuring = true;
    TSize size;
    for (int32_t t = first; t >= 0 && !Failed(); t = Next(t)) {
      for (TXml_Node c = Node(t).First_Element(); c && !Failed(); c = c.Next_Element()) {
        const std::string_view name = c.Name();
        TSize child;
        if ((kind == LNode_Type && name == "DO") || (kind == DO_Type && name == "SDO")) {
          child = Measure_Children(DO_Type, c.Attribute("type"), level + 1);
        } else if ((kind == DO_Type && name == "DA") || (kind == DA_Type && name == "BDA")) {
          if (c.Attribute("bType") != "Enum")
            child = Measure_Children(DA_Type, c.Attribute("type"), level + 1);
        } else {
          continue;
        }
        // The child and everything below it carry ".name" in their references.
        const size_t below = Add(child.elements, 1);
        size.elements = Add(size.elements, below);
        size.suffixes =
            Add(size.suffixes, Add(Mul(below, 1 + c.Attribute("name").size()), child.suffixes));
        size.depth = std::max(size.depth, child.depth);
      }
    }
    size.depth += 1;
    // (types_ no longer grows, so `type` still refers to its entry.)
    type.measuring = false;
    type.measured = true;
    type.size = size;
    return size;
  }

  void Fail(const std::string& reason) {
    if (!Failed()) error_ = Path_Text(path_) + ": not a valid SCL file, " + reason;
  }

  // The positions of a list's items ordered by `key`, equal keys in list
  // order (so the first match comes first); built once per list.
  template <class F>
  const std::vector<uint32_t>& Sorted(const void* list, size_t size, const F& key) {
    static const std::vector<uint32_t> none;
    // The order and the sort's own buffer.
    if (sorted_.count(list) == 0 && !Charge(2 * size * sizeof(uint32_t) + Map_Entry_Size))
      return none;
    auto [it, added] = sorted_.try_emplace(list);
    if (added) {
      it->second.resize(size);
      for (size_t i = 0; i < size; ++i)
        it->second[i] = static_cast<uint32_t>(i);
      std::stable_sort(it->second.begin(), it->second.end(),
                       [&key](uint32_t a, uint32_t b) { return key(a) < key(b); });
    }
    return it->second;
  }

  std::string path_;
  std::string error_;
  size_t allowance_ = 0, expansion_ = 0;
  std::unordered_map<std::string_view, std::span<TIEC_DO>> node_objects_;
  std::vector<TType> types_;
  TIndex index_[3];
  std::unordered_map<std::string_view, size_t> ldevices_;
  std::unordered_map<const void*, std::vector<uint32_t>> sorted_;
};

namespace {

template <class TList> TIEC_DO* Find_Depth_First_DO(TList& list, std::string_view name) {
  for (TIEC_DO& item : list) {
    if (item.fName == name) return &item;
    if (TIEC_DO* found = Find_Depth_First_DO(item.List_DO, name)) return found;
  }
  return nullptr;
}

TIEC_DA* Find_Depth_First_DA(std::vector<TIEC_DA>& list, std::string_view name) {
  for (TIEC_DA& item : list) {
    if (item.fName == name) return &item;
    if (TIEC_DA* found = Find_Depth_First_DA(item.List_DA, name)) return found;
  }
  return nullptr;
}

TIEC_DA* First_Leaf(std::vector<TIEC_DA>& list) {
  if (list.empty()) return nullptr;
  TIEC_DA* da = &list.front();
  while (!da->List_DA.empty())
    da = &da->List_DA.front();
  return da;
}

// The parts of a dotted name in turn: "A.phsA" gives "A", then "phsA".
class TDotted {
public:
  explicit TDotted(std::string_view path) : rest_(path) {}
  bool Next(std::string_view& part) {
    if (done_) return false;
    const size_t dot = rest_.find('.');
    part = rest_.substr(0, dot);
    if (dot == std::string_view::npos)
      done_ = true;
    else
      rest_.remove_prefix(dot + 1);
    return true;
  }

private:
  std::string_view rest_;
  bool done_ = false;
};

// Gathers the basic attributes of a member: those whose functional
// constraint is the member's, in template order, each with its path below
// the member, charged to the decoding's allowance as they are added.
class TMember_Gather {
public:
  TMember_Gather(TScl_Decoder& decoder, TIEC_DataSet& ds, std::string_view fc,
                 size_t reference_size)
      : decoder_(decoder), ds_(ds), fc_(fc), reference_size_(reference_size) {}

  // The attribute `da` at `path` and the attributes below it.
  void Attribute(TIEC_DA& da, std::string& path) {
    if (decoder_.Failed()) return;
    if (da.List_DA.empty()) {
      if (da.fFC == fc_) Add(da, path);
      return;
    }
    for (TIEC_DA& sub : da.List_DA) {
      const size_t mark = path.size();
      if (!path.empty()) path += '.';
      path.append(sub.fName);
      Attribute(sub, path);
      path.resize(mark);
    }
  }

  // The data object `obj` at `path`: its attributes and sub-objects in the
  // order its type lists them.
  void Object(TIEC_DO& obj, std::string& path) {
    size_t next_da = 0, next_do = 0;
    for (int32_t t = decoder_.First(TScl_Decoder::DO_Type, obj.fType); t >= 0 && !obj.fType.empty();
         t = decoder_.Next(t)) {
      for (TXml_Node c = decoder_.Node(t).First_Element(); c && !decoder_.Failed();
           c = c.Next_Element()) {
        const std::string_view name = c.Name();
        const size_t mark = path.size();
        if (name == "DA" && next_da < obj.List_DA.size()) {
          TIEC_DA& da = obj.List_DA[next_da++];
          if (!path.empty()) path += '.';
          Attribute(da, path.append(da.fName));
        } else if (name == "SDO" && next_do < obj.List_DO.size()) {
          TIEC_DO& sub = obj.List_DO[next_do++];
          if (!path.empty()) path += '.';
          Object(sub, path.append(sub.fName));
        }
        path.resize(mark);
      }
    }
  }

private:
  void Add(TIEC_DA& da, const std::string& path) {
    // Lists grow by doubling: twice their entries are charged. The
    // attribute's reference is written as the member's, a dot and the path.
    if (!decoder_.Charge(2 * (sizeof(TIEC_DA*) + sizeof(uint32_t) + path.size())) ||
        !decoder_.Charge_Expansion(64 + reference_size_ + 1 + path.size()))
      return;
    ds_.List_DA.push_back(&da);
    ds_.fPaths += path;
    ds_.fPath_Ends.push_back(static_cast<uint32_t>(ds_.fPaths.size()));
  }

  TScl_Decoder& decoder_;
  TIEC_DataSet& ds_;
  std::string_view fc_;
  size_t reference_size_;
};

} // namespace

// ---- Find_ routines ---------------------------------------------------------

TIEC_LDevice* TIEC_Device::Find_LDevice(std::string_view name) {
  for (TIEC_LDevice& ld : List_LDevice)
    if (ld.fName == name) return &ld;
  return nullptr;
}

TIEC_LN* TIEC_LDevice::Find_LN(std::string_view lnClass) {
  for (TIEC_LN& ln : List_LN)
    if (ln.flnClass == lnClass) return &ln;
  return nullptr;
}

TIEC_DO* TIEC_LN::Find_DO(std::string_view name) { return Find_Depth_First_DO(List_DO, name); }
TIEC_DO* TIEC_DO::Find_DO(std::string_view name) { return Find_Depth_First_DO(List_DO, name); }
TIEC_DA* TIEC_DO::Find_DA(std::string_view name) { return Find_Depth_First_DA(List_DA, name); }
TIEC_DA* TIEC_DA::Find_DA(std::string_view name) { return Find_Depth_First_DA(List_DA, name); }
TIEC_DA* TIEC_DO::Find_First_DA() { return First_Leaf(List_DA); }
TIEC_DA* TIEC_DA::Find_First_DA() { return First_Leaf(List_DA); }

std::string_view TIEC_DataSet::Path(size_t i) const {
  const uint32_t from = i == 0 ? 0 : fPath_Ends[i - 1];
  return std::string_view(fPaths).substr(from, fPath_Ends[i] - from);
}

// ---- References -----------------------------------------------------------------

void Append_LDevice_Reference(std::string& out, const TIEC_Device& device, const TIEC_LDevice& ld) {
  if (!ld.fLd_Name.empty())
    out.append(ld.fLd_Name);
  else
    out.append(device.fName).append(ld.fName);
}

namespace {

// The length of what Append_LDevice_Reference writes.
size_t LDevice_Reference_Size(const TIEC_Device& device, const TIEC_LDevice& ld) {
  return ld.fLd_Name.empty() ? device.fName.size() + ld.fName.size() : ld.fLd_Name.size();
}

} // namespace

void Append_LN_Reference(std::string& out, const TIEC_Device& device, const TIEC_LDevice& ld,
                         const TIEC_LN& ln) {
  Append_LDevice_Reference(out, device, ld);
  out.append(1, '/').append(ln.fPrefix).append(ln.flnClass).append(ln.fInst);
}

void Append_Member_Reference(std::string& out, const TIEC_Device& device, const TIEC_Member& m) {
  if (m.fLDevice == nullptr || m.fLN == nullptr) return;
  Append_LN_Reference(out, device, *m.fLDevice, *m.fLN);
  out.append(1, '.').append(m.fFCDA.Attribute("doName"));
  const std::string_view daName = m.fFCDA.Attribute("daName");
  if (!daName.empty()) out.append(1, '.').append(daName);
}

void Append_Attribute_Reference(std::string& out, const TIEC_Device& device, const TIEC_DataSet& ds,
                                const TIEC_Member& m, size_t i) {
  Append_Member_Reference(out, device, m);
  const std::string_view path = ds.Path(i);
  if (!path.empty()) out.append(1, '.').append(path);
}

void Append_FCDA_Text(std::string& out, TXml_Node fcda) {
  out.append(fcda.Attribute("ldInst")).append(1, '/');
  out.append(fcda.Attribute("prefix")).append(fcda.Attribute("lnClass"));
  out.append(fcda.Attribute("lnInst")).append(1, '.').append(fcda.Attribute("doName"));
  const std::string_view daName = fcda.Attribute("daName");
  if (!daName.empty()) out.append(1, '.').append(daName);
}

// ---- Decoding -----------------------------------------------------------------

void TIEC_LDevice::Decode_LDevice(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                                  bool DataSetSearch) {
  fName = element.Attribute("inst");
  fLd_Name = element.Attribute("ldName");
  if (!DataSetSearch) {
    const size_t n = TScl_Decoder::Count(element, "LN0", "LN");
    if (!decoder.Charge(n * sizeof(TIEC_LN))) return;
    List_LN.reserve(n);
  }
  size_t k = 0;
  for (TXml_Node c = element.First_Element(); c && !decoder.Failed(); c = c.Next_Element()) {
    const std::string_view name = c.Name();
    if (name != "LN0" && name != "LN") continue;
    if (!DataSetSearch) {
      TIEC_LN& ln = List_LN.emplace_back();
      ln.Decode_LN(c, decoder);
      // The node's reference, which every attribute's begins with.
      if (!ln.flnType.empty() && decoder.First(TScl_Decoder::LNode_Type, ln.flnType) >= 0) {
        const size_t reference_size = LDevice_Reference_Size(device, *this) + 1 +
                                      ln.fPrefix.size() + ln.flnClass.size() + ln.fInst.size();
        std::span<TIEC_DO>* built = decoder.Node_Objects(ln.flnType);
        if (!decoder.Admit_LNodeType(ln.flnType, reference_size, built != nullptr)) return;
        if (built != nullptr)
          ln.List_DO = *built;
        else
          ln.Decode_LN_Objects(decoder, device);
      }
    } else if (k < List_LN.size()) {
      // Each data set is written with its reference, which begins with the
      // node's.
      const TIEC_LN& ln = List_LN[k];
      const size_t reference_size = LDevice_Reference_Size(device, *this) + 1 + ln.fPrefix.size() +
                                    ln.flnClass.size() + ln.fInst.size();
      if (!decoder.Charge_Expansion(TScl_Decoder::Count(c, "DataSet") * (64 + reference_size)))
        return;
      List_LN[k].Decode_LN_DataSet(c, decoder, device);
    }
    ++k;
  }
}

void TIEC_LN::Decode_LN(TXml_Node element, TScl_Decoder&) {
  flnClass = element.Attribute("lnClass");
  flnType = element.Attribute("lnType");
  fPrefix = element.Attribute("prefix");
  fInst = element.Attribute("inst");
}

void TIEC_LN::Decode_LN_Objects(TScl_Decoder& decoder, TIEC_Device& device) {
  const int32_t first = decoder.First(TScl_Decoder::LNode_Type, flnType);
  if (first < 0) return;
  std::vector<TIEC_DO>& objects = device.fNode_Objects.emplace_back();
  objects.reserve(decoder.Count_Children(first, "DO"));
  for (int32_t t = first; t >= 0; t = decoder.Next(t))
    for (TXml_Node c = decoder.Node(t).First_Element(); c; c = c.Next_Element())
      if (c.Name() == "DO") objects.emplace_back().Decode_DO(c, decoder);
  List_DO = objects;
  decoder.Add_Node_Objects(flnType, List_DO);
}

void TIEC_DO::Decode_DO(TXml_Node element, TScl_Decoder& decoder) {
  fName = element.Attribute("name");
  fType = element.Attribute("type");
  if (fType.empty()) return;
  const int32_t first = decoder.First(TScl_Decoder::DO_Type, fType);
  if (first < 0) return;
  List_DA.reserve(decoder.Count_Children(first, "DA"));
  List_DO.reserve(decoder.Count_Children(first, "SDO"));
  for (int32_t t = first; t >= 0; t = decoder.Next(t)) {
    for (TXml_Node c = decoder.Node(t).First_Element(); c; c = c.Next_Element()) {
      const std::string_view name = c.Name();
      if (name == "DA")
        List_DA.emplace_back().Decode_DA(c, decoder, {});
      else if (name == "SDO")
        List_DO.emplace_back().Decode_DO(c, decoder);
    }
  }
}

void TIEC_DA::Decode_DA(TXml_Node element, TScl_Decoder& decoder, std::string_view FC_Father) {
  fName = element.Attribute("name");
  fbType = element.Attribute("bType");
  bool has_fc = false;
  const std::string_view fc = element.Attribute("fc", &has_fc);
  fFC = has_fc ? fc : FC_Father;
  const std::string_view type = element.Attribute("type");
  if (type.empty() || fbType == "Enum") return;
  const int32_t first = decoder.First(TScl_Decoder::DA_Type, type);
  if (first < 0) return;
  List_DA.reserve(decoder.Count_Children(first, "BDA"));
  for (int32_t t = first; t >= 0; t = decoder.Next(t))
    for (TXml_Node c = decoder.Node(t).First_Element(); c; c = c.Next_Element())
      if (c.Name() == "BDA") List_DA.emplace_back().Decode_DA(c, decoder, fFC);
}

void TIEC_LN::Decode_LN_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device) {
  flnClass = element.Attribute("lnClass");
  bool has_type = false;
  element.Attribute("lnType", &has_type);
  if (!has_type) return;
  const size_t n = TScl_Decoder::Count(element, "DataSet");
  if (!decoder.Charge(n * sizeof(TIEC_DataSet))) return;
  List_DataSet.reserve(n);
  for (TXml_Node c = element.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "DataSet") List_DataSet.emplace_back().Decode_DataSet(c, decoder, device);
  for (TXml_Node c = element.First_Element(); c; c = c.Next_Element())
    if (c.Name() == "GSEControl") Decode_LN_Goose(c);
}

void TIEC_LN::Decode_LN_Goose(TXml_Node element) {
  bool has_name = false, has_set = false;
  const std::string_view name = element.Attribute("name", &has_name);
  const std::string_view set = element.Attribute("datSet", &has_set);
  if (!has_name || !has_set) return;
  for (TIEC_DataSet& ds : List_DataSet) {
    if (ds.fName == set) {
      ds.fGooseName = name;
      return;
    }
  }
}

void TIEC_DataSet::Decode_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device) {
  fName = element.Attribute("name");
  const size_t n = TScl_Decoder::Count(element, "FCDA");
  if (!decoder.Charge(n * sizeof(TIEC_Member))) return;
  List_Member.reserve(n);
  std::string path;
  for (TXml_Node c = element.First_Element(); c && !decoder.Failed(); c = c.Next_Element()) {
    if (c.Name() != "FCDA") continue;
    TIEC_Member& m = List_Member.emplace_back();
    m.fFCDA = c;
    m.first = static_cast<uint32_t>(List_DA.size());
    m.fReason = Resolve(m, decoder, device, path);
    m.count = static_cast<uint32_t>(List_DA.size()) - m.first;
    if (m.fReason != nullptr) m.fLDevice = nullptr, m.fLN = nullptr;
  }
}

// The member's node by ldInst, prefix, lnClass and lnInst together (an
// absent one is the empty one); its object by doName, dotted through
// sub-objects; then with daName the attribute of that dotted path, which
// must carry the member's functional constraint, and without daName every
// attribute of the object and its sub-objects that carries it. Returns why
// the member does not resolve, or nullptr.
const char* TIEC_DataSet::Resolve(TIEC_Member& m, TScl_Decoder& decoder, TIEC_Device& device,
                                  std::string& path) {
  const TXml_Node c = m.fFCDA;
  bool has_fc = false;
  const std::string_view fc = c.Attribute("fc", &has_fc);
  const std::string_view ldInst = c.Attribute("ldInst");
  if (ldInst.empty()) return "the member names no logical device (ldInst)";
  TIEC_LDevice* ld = decoder.Member_LDevice(device, ldInst);
  if (ld == nullptr) {
    // A common slip of configuration tools: the logical device's name
    // (IED name and instance) written where its instance alone belongs.
    const std::string_view ied = device.fName;
    if (ldInst.size() > ied.size() && ldInst.starts_with(ied) &&
        decoder.Member_LDevice(device, ldInst.substr(ied.size())) != nullptr)
      return "no logical device of that ldInst: it begins with the IED's name, which ldInst does "
             "not hold";
    return "no logical device of that ldInst";
  }
  TIEC_LN* ln =
      decoder.Member_LN(*ld, c.Attribute("prefix"), c.Attribute("lnClass"), c.Attribute("lnInst"));
  if (ln == nullptr) return "no logical node of that prefix, lnClass and lnInst";
  m.fLDevice = ld;
  m.fLN = ln;
  const std::string_view doName = c.Attribute("doName");
  TDotted do_path(doName);
  std::string_view part;
  do_path.Next(part);
  TIEC_DO* obj = decoder.Member_Child(ln->List_DO, part);
  while (obj != nullptr && do_path.Next(part))
    obj = decoder.Member_Child(obj->List_DO, part);
  if (obj == nullptr) return "no data object of that doName";
  const std::string_view daName = c.Attribute("daName");
  TIEC_DA* da = nullptr;
  if (!daName.empty()) {
    TDotted da_path(daName);
    da_path.Next(part);
    da = decoder.Member_Child(obj->List_DA, part);
    while (da != nullptr && da_path.Next(part))
      da = decoder.Member_Child(da->List_DA, part);
    if (da == nullptr) return "no data attribute of that daName";
  }
  if (!has_fc || fc.empty()) return "the member has no functional constraint (fc)";
  if (da != nullptr && da->fFC != fc)
    return "the attribute's functional constraint is not the member's";
  const size_t reference_size = LDevice_Reference_Size(device, *ld) + 1 + ln->fPrefix.size() +
                                ln->flnClass.size() + ln->fInst.size() + 1 + doName.size() +
                                (daName.empty() ? 0 : 1 + daName.size());
  // The member is written with its reference, then its attributes with theirs.
  if (!decoder.Charge_Expansion(64 + reference_size)) return nullptr;
  TMember_Gather gather(decoder, *this, fc, reference_size);
  path.clear();
  if (da != nullptr)
    gather.Attribute(*da, path);
  else
    gather.Object(*obj, path);
  if (!decoder.Failed() && List_DA.size() == m.first)
    return da != nullptr ? "the attribute has no basic attribute of that functional constraint"
                         : "the data object has no attribute of that functional constraint";
  return nullptr;
}

// ---- Loading --------------------------------------------------------------------

namespace {

// What the process takes besides the document and the device: the program,
// its libraries, the parser's buffers and the output's.
constexpr size_t Scl_Process_Memory = size_t{10} << 20;

} // namespace

std::unique_ptr<TIEC_Device> Load_IEC_Device(const std::string& path, std::string& error,
                                             std::string_view ied_name) {
  auto device = std::make_unique<TIEC_Device>();
  device->fFileName = std::filesystem::path(path).filename().string();
  std::error_code ec;
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) {
    if (ied_name.empty()) return device;
    error = Path_Text(path) + ": no IED named \"" + Path_Text(ied_name) +
            "\" (the file does not exist)";
    return nullptr;
  }
  const uintmax_t file_size = std::filesystem::file_size(path, ec);
  const size_t bound = Scl_Memory_Bound(ec ? 0 : static_cast<size_t>(file_size));
  TXml_Options options;
  options.texts = false; // the device is made of attributes alone
  options.local_namespace = Scl_Namespace;
  options.max_memory = bound - Scl_Process_Memory;
  device->fDocument = std::make_unique<TXml_Document>();
  TXml_Document& doc = *device->fDocument;
  if (!doc.Load_File(path, error, Scl_File_Limit, options)) return nullptr;
  const size_t used = Scl_Process_Memory + doc.Memory();
  TScl_Decoder decoder(path, used < bound ? bound - used : 0,
                       Scl_Expansion_Bound(ec ? 0 : static_cast<size_t>(file_size)));

  TXml_Node scl;
  for (TXml_Node n = doc.Root(); n && !scl; n = n.Next_Element())
    if (n.Is_Element() && n.Name() == "SCL") scl = n;
  const size_t ieds = TScl_Decoder::Count(scl, "IED");
  if (!decoder.Charge(ieds * sizeof(std::string_view))) {
    error = decoder.Error();
    return nullptr;
  }
  device->fIED_Names.reserve(ieds);
  TXml_Node ied;
  for (TXml_Node c = scl.First_Element(); c; c = c.Next_Element()) {
    if (c.Name() != "IED") continue;
    device->fIED_Names.push_back(c.Attribute("name"));
    if (!ied && (ied_name.empty() || c.Attribute("name") == ied_name)) ied = c;
  }
  if (!ied && !ied_name.empty()) {
    error = Path_Text(path) + ": no IED named \"" + Path_Text(ied_name) + "\"; the file holds ";
    if (device->fIED_Names.empty()) error += "no IED";
    for (size_t i = 0; i < device->fIED_Names.size(); ++i)
      error.append(i == 0 ? "" : ", ")
          .append(1, '"')
          .append(Path_Text(device->fIED_Names[i]))
          .append(1, '"');
    return nullptr;
  }
  const TXml_Node templates = scl.Child_Element("DataTypeTemplates");
  if (!ied || !templates) return device;
  device->fName = ied.Attribute("name");
  // The first access point that holds a server: one of a client alone does
  // not hide the server behind it.
  TXml_Node server;
  for (TXml_Node ap = ied.First_Element(); ap && !server; ap = ap.Next_Element())
    if (ap.Name() == "AccessPoint") server = ap.Child_Element("Server");
  if (!server) return device;

  if (!decoder.Index_Templates(templates)) {
    error = decoder.Error();
    return nullptr;
  }
  const size_t lds = TScl_Decoder::Count(server, "LDevice");
  if (decoder.Charge(lds * sizeof(TIEC_LDevice))) device->List_LDevice.reserve(lds);
  for (TXml_Node c = server.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "LDevice")
      device->List_LDevice.emplace_back().Decode_LDevice(c, decoder, *device, false);
  // Second pass, once every logical device exists: the data sets, whose
  // members may lie in any logical device of the file.
  decoder.Index_LDevices(*device);
  size_t k = 0;
  for (TXml_Node c = server.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "LDevice" && k < device->List_LDevice.size())
      device->List_LDevice[k++].Decode_LDevice(c, decoder, *device, true);
  if (decoder.Failed()) {
    error = decoder.Error();
    return nullptr;
  }
  return device;
}

} // namespace zentar
