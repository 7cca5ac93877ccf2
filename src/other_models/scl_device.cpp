#include "other_models/scl_device.h"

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

  explicit TScl_Decoder(const std::string& path) : path_(path) {}

  // Indexes every LNodeType, DOType and DAType by id; types sharing an id
  // are chained in file order.
  void Index_Templates(TXml_Node templates) {
    size_t count = 0;
    for (TXml_Node t = templates.First_Element(); t; t = t.Next_Element())
      ++count;
    types_.reserve(count);
    for (TIndex& index : index_)
      index.reserve(count);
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

  // Checks, before a logical node of type `id` is built, that its types end
  // (no type contains itself), nest at most Scl_Max_Depth levels and keep the
  // device within Scl_Max_Elements data objects and attributes. Each type is
  // measured once, so the check costs time in proportion to the templates.
  bool Admit_LNodeType(std::string_view id) {
    const TSize size = Measure_Children(LNode_Type, id, 0);
    if (Failed()) return false;
    elements_ += size.elements;
    if (elements_ <= Scl_Max_Elements) return true;
    Fail("its data type templates expand into more than " + std::to_string(Scl_Max_Elements) +
         " data objects and attributes");
    return false;
  }

  // Lookups of the data set members, exact and in time independent of the
  // lengths of the lists: the first logical device of a name, the first
  // logical node of a prefix, class and instance, the first child of a name.
  void Index_LDevices(TIEC_Device& device) {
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

  template <class T> T* Member_Child(std::vector<T>& list, std::string_view name) {
    if (list.size() <= 16) {
      for (T& item : list)
        if (item.fName == name) return &item;
      return nullptr;
    }
    const auto key = [&list](uint32_t i) { return std::string_view(list[i].fName); };
    const std::vector<uint32_t>& order = Sorted(&list, list.size(), key);
    const auto it = std::lower_bound(order.begin(), order.end(), name,
                                     [&key](uint32_t i, std::string_view w) { return key(i) < w; });
    return it != order.end() && key(*it) == name ? &list[*it] : nullptr;
  }

private:
  struct TSize {
    size_t elements = 0; // data objects and attributes built below the type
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

  static size_t Add(size_t a, size_t b) { return std::min(a + b, Scl_Max_Elements + 1); }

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
        size.elements = Add(size.elements, Add(child.elements, 1));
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
    if (!Failed()) error_ = path_ + ": not a valid SCL file, " + reason;
  }

  // The positions of a list's items ordered by `key`, equal keys in list
  // order (so the first match comes first); built once per list.
  template <class F>
  const std::vector<uint32_t>& Sorted(const void* list, size_t size, const F& key) {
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
  size_t elements_ = 0;
  std::vector<TType> types_;
  TIndex index_[3];
  std::unordered_map<std::string_view, size_t> ldevices_;
  std::unordered_map<const void*, std::vector<uint32_t>> sorted_;
};

namespace {

std::string Join(std::string_view parent, std::string_view name) {
  std::string r;
  r.reserve(parent.size() + 1 + name.size());
  r.append(parent).append(1, '.').append(name);
  return r;
}

template <class T> T* Find_Depth_First_DO(std::vector<T>& list, std::string_view name) {
  for (T& item : list) {
    if (item.fName == name) return &item;
    if (T* found = Find_Depth_First_DO(item.List_DO, name)) return found;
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

// ---- Decoding -----------------------------------------------------------------

void TIEC_LDevice::Decode_LDevice(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                                  bool DataSetSearch, std::string_view reference) {
  fName = element.Attribute("inst");
  std::string ld_reference;
  ld_reference.append(reference).append(fName);
  size_t k = 0;
  for (TXml_Node c = element.First_Element(); c && !decoder.Failed(); c = c.Next_Element()) {
    const std::string_view name = c.Name();
    if (name != "LN0" && name != "LN") continue;
    if (!DataSetSearch)
      List_LN.emplace_back().Decode_LN(c, decoder, ld_reference);
    else if (k < List_LN.size())
      List_LN[k].Decode_LN_DataSet(c, decoder, device, ld_reference);
    ++k;
  }
}

void TIEC_LN::Decode_LN(TXml_Node element, TScl_Decoder& decoder, std::string_view reference) {
  flnClass = element.Attribute("lnClass");
  flnType = element.Attribute("lnType");
  fPrefix = element.Attribute("prefix");
  fInst = element.Attribute("inst");
  if (flnType.empty()) return;
  const int32_t first = decoder.First(TScl_Decoder::LNode_Type, flnType);
  if (first < 0 || !decoder.Admit_LNodeType(flnType)) return;
  std::string ln_reference;
  ln_reference.append(reference).append(1, '/').append(fPrefix).append(flnClass).append(fInst);
  List_DO.reserve(decoder.Count_Children(first, "DO"));
  for (int32_t t = first; t >= 0; t = decoder.Next(t))
    for (TXml_Node c = decoder.Node(t).First_Element(); c; c = c.Next_Element())
      if (c.Name() == "DO") List_DO.emplace_back().Decode_DO(c, decoder, ln_reference);
}

void TIEC_DO::Decode_DO(TXml_Node element, TScl_Decoder& decoder, std::string_view reference) {
  fName = element.Attribute("name");
  const std::string do_reference = Join(reference, fName);
  const std::string_view type = element.Attribute("type");
  if (type.empty()) return;
  const int32_t first = decoder.First(TScl_Decoder::DO_Type, type);
  if (first < 0) return;
  List_DA.reserve(decoder.Count_Children(first, "DA"));
  List_DO.reserve(decoder.Count_Children(first, "SDO"));
  for (int32_t t = first; t >= 0; t = decoder.Next(t)) {
    for (TXml_Node c = decoder.Node(t).First_Element(); c; c = c.Next_Element()) {
      const std::string_view name = c.Name();
      if (name == "DA")
        List_DA.emplace_back().Decode_DA(c, decoder, {}, do_reference);
      else if (name == "SDO")
        List_DO.emplace_back().Decode_DO(c, decoder, do_reference);
    }
  }
}

void TIEC_DA::Decode_DA(TXml_Node element, TScl_Decoder& decoder, std::string_view FC_Father,
                        std::string_view reference) {
  fName = element.Attribute("name");
  fReference = Join(reference, fName);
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
      if (c.Name() == "BDA") List_DA.emplace_back().Decode_DA(c, decoder, fFC, fReference);
}

void TIEC_LN::Decode_LN_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                                std::string_view reference) {
  flnClass = element.Attribute("lnClass");
  // The set's reference names its node in full (prefix, class, instance), as
  // the node's own reference does, so the sets of Q0XCBR1 and Q1XCBR1 differ.
  std::string set_reference;
  set_reference.append(reference).append(1, '/').append(fPrefix).append(flnClass).append(fInst);
  bool has_type = false;
  element.Attribute("lnType", &has_type);
  if (!has_type) return;
  for (TXml_Node c = element.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "DataSet")
      List_DataSet.emplace_back().Decode_DataSet(c, decoder, device, set_reference);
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

void TIEC_DataSet::Decode_DataSet(TXml_Node element, TScl_Decoder& decoder, TIEC_Device& device,
                                  std::string_view reference) {
  fName = element.Attribute("name");
  fReference = Join(reference, fName);
  for (TXml_Node c = element.First_Element(); c; c = c.Next_Element()) {
    if (c.Name() != "FCDA") continue;
    // The member's node is named by prefix, class and instance together; an
    // absent prefix or instance is the empty one. Dotted names walk down
    // through sub-objects and sub-attributes.
    const std::string_view ldInst = c.Attribute("ldInst");
    if (ldInst.empty()) continue;
    TIEC_LDevice* ld = decoder.Member_LDevice(device, ldInst);
    if (ld == nullptr) continue;
    TIEC_LN* ln = decoder.Member_LN(*ld, c.Attribute("prefix"), c.Attribute("lnClass"),
                                    c.Attribute("lnInst"));
    if (ln == nullptr) continue;
    TDotted do_path(c.Attribute("doName"));
    std::string_view part;
    do_path.Next(part);
    TIEC_DO* obj = decoder.Member_Child(ln->List_DO, part);
    while (obj != nullptr && do_path.Next(part))
      obj = decoder.Member_Child(obj->List_DO, part);
    if (obj == nullptr) continue;
    TIEC_DA* da = nullptr;
    const std::string_view daName = c.Attribute("daName");
    if (daName.empty()) {
      da = obj->Find_First_DA();
    } else {
      TDotted da_path(daName);
      da_path.Next(part);
      da = decoder.Member_Child(obj->List_DA, part);
      while (da != nullptr && da_path.Next(part))
        da = decoder.Member_Child(da->List_DA, part);
    }
    if (da != nullptr) List_DA.push_back(da);
  }
}

// ---- Loading --------------------------------------------------------------------

std::unique_ptr<TIEC_Device> Load_IEC_Device(const std::string& path, std::string& error) {
  auto device = std::make_unique<TIEC_Device>();
  device->fFileName = std::filesystem::path(path).filename().string();
  std::error_code ec;
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
    return device;

  TXml_Document doc;
  if (!doc.Load_File(path, error, Scl_File_Limit)) return nullptr;
  TXml_Node scl;
  for (TXml_Node n = doc.Root(); n && !scl; n = n.Next_Element())
    if (n.Is_Element() && n.Name() == "SCL") scl = n;
  const TXml_Node ied = scl.Child_Element("IED");
  const TXml_Node templates = scl.Child_Element("DataTypeTemplates");
  if (!ied || !templates) return device;
  device->fName = ied.Attribute("name");
  const TXml_Node server = ied.Child_Element("AccessPoint").Child_Element("Server");
  if (!server) return device;

  TScl_Decoder decoder(path);
  decoder.Index_Templates(templates);
  for (TXml_Node c = server.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "LDevice")
      device->List_LDevice.emplace_back().Decode_LDevice(c, decoder, *device, false, device->fName);
  // Second pass, once every logical device exists: the data sets, whose
  // members may lie in any logical device of the file.
  decoder.Index_LDevices(*device);
  size_t k = 0;
  for (TXml_Node c = server.First_Element(); c && !decoder.Failed(); c = c.Next_Element())
    if (c.Name() == "LDevice" && k < device->List_LDevice.size())
      device->List_LDevice[k++].Decode_LDevice(c, decoder, *device, true, device->fName);
  if (decoder.Failed()) {
    error = decoder.Error();
    return nullptr;
  }
  return device;
}

} // namespace zentar
