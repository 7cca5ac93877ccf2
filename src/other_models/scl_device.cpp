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
  using TTypes = std::unordered_map<std::string_view, std::vector<TXml_Node>>;

  explicit TScl_Decoder(const std::string& path) : path_(path) {}

  void Index_Templates(TXml_Node templates) {
    for (TXml_Node t = templates.First_Element(); t; t = t.Next_Element()) {
      const std::string_view name = t.Name();
      TTypes* types = name == "LNodeType" ? &lnode_types
                      : name == "DOType"  ? &do_types
                      : name == "DAType"  ? &da_types
                                          : nullptr;
      if (types != nullptr) (*types)[t.Attribute("id")].push_back(t);
    }
  }

  static const std::vector<TXml_Node>* Types(const TTypes& types, std::string_view id) {
    const auto it = types.find(id);
    return it == types.end() ? nullptr : &it->second;
  }

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Checks, before a logical node of type `id` is built, that its types end
  // (no type contains itself), nest at most Scl_Max_Depth levels and keep the
  // device within Scl_Max_Elements data objects and attributes. Each type is
  // measured once, so the check costs time in proportion to the templates.
  bool Admit_LNodeType(std::string_view id) {
    const TSize size = Measure_Children(lnode_types, "LNodeType", id, 0);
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

  TTypes lnode_types, do_types, da_types;

private:
  struct TSize {
    size_t elements = 0; // data objects and attributes built below the type
    size_t depth = 0;    // levels of types, this one included
  };
  struct TMeasure {
    bool done = false;
    TSize size;
  };

  static size_t Add(size_t a, size_t b) { return std::min(a + b, Scl_Max_Elements + 1); }

  // The size of the children of every type of kind `kind` and id `id`, as the
  // decoding builds them.
  TSize Measure_Children(const TTypes& types, std::string_view kind, std::string_view id,
                         size_t level) {
    TSize size;
    const std::vector<TXml_Node>* list = Types(types, id);
    if (list == nullptr || id.empty()) return size;
    std::unordered_map<std::string_view, TMeasure>& memo = measured_[&types];
    const auto [it, added] = memo.try_emplace(id);
    if (!added) {
      if (!it->second.done)
        Fail("the " + std::string(kind) + " \"" + std::string(id) + "\" contains itself");
      return it->second.size;
    }
    if (level >= Scl_Max_Depth) {
      Fail("its types nest more than " + std::to_string(Scl_Max_Depth) + " levels deep (at the " +
           std::string(kind) + " \"" + std::string(id) + "\")");
      return size;
    }
    for (const TXml_Node& t : *list) {
      for (TXml_Node c = t.First_Element(); c && !Failed(); c = c.Next_Element()) {
        const std::string_view name = c.Name();
        TSize child;
        if (&types == &lnode_types && name == "DO") {
          child = Measure_Children(do_types, "DOType", c.Attribute("type"), level + 1);
        } else if (&types == &do_types && name == "SDO") {
          child = Measure_Children(do_types, "DOType", c.Attribute("type"), level + 1);
        } else if ((&types == &do_types && name == "DA") ||
                   (&types == &da_types && name == "BDA")) {
          if (c.Attribute("bType") != "Enum")
            child = Measure_Children(da_types, "DAType", c.Attribute("type"), level + 1);
        } else {
          continue;
        }
        size.elements = Add(size.elements, Add(child.elements, 1));
        size.depth = std::max(size.depth, child.depth);
      }
    }
    size.depth += 1;
    if (!Failed() && size.depth > Scl_Max_Depth)
      Fail("its types nest more than " + std::to_string(Scl_Max_Depth) + " levels deep (at the " +
           std::string(kind) + " \"" + std::string(id) + "\")");
    TMeasure& m = memo[id];
    m.done = true;
    m.size = size;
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
  std::unordered_map<const TTypes*, std::unordered_map<std::string_view, TMeasure>> measured_;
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

size_t Count_Children(const std::vector<TXml_Node>& types, std::string_view a,
                      std::string_view b = {}) {
  size_t n = 0;
  for (const TXml_Node& t : types)
    for (TXml_Node c = t.First_Element(); c; c = c.Next_Element())
      if (c.Name() == a || (!b.empty() && c.Name() == b)) ++n;
  return n;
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
  const std::vector<TXml_Node>* types = TScl_Decoder::Types(decoder.lnode_types, flnType);
  if (types == nullptr || !decoder.Admit_LNodeType(flnType)) return;
  std::string ln_reference;
  ln_reference.append(reference).append(1, '/').append(fPrefix).append(flnClass).append(fInst);
  List_DO.reserve(Count_Children(*types, "DO"));
  for (const TXml_Node& type : *types)
    for (TXml_Node c = type.First_Element(); c; c = c.Next_Element())
      if (c.Name() == "DO") List_DO.emplace_back().Decode_DO(c, decoder, ln_reference);
}

void TIEC_DO::Decode_DO(TXml_Node element, TScl_Decoder& decoder, std::string_view reference) {
  fName = element.Attribute("name");
  const std::string do_reference = Join(reference, fName);
  const std::string_view type = element.Attribute("type");
  if (type.empty()) return;
  const std::vector<TXml_Node>* types = TScl_Decoder::Types(decoder.do_types, type);
  if (types == nullptr) return;
  List_DA.reserve(Count_Children(*types, "DA"));
  List_DO.reserve(Count_Children(*types, "SDO"));
  for (const TXml_Node& t : *types) {
    for (TXml_Node c = t.First_Element(); c; c = c.Next_Element()) {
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
  const std::vector<TXml_Node>* types = TScl_Decoder::Types(decoder.da_types, type);
  if (types == nullptr) return;
  List_DA.reserve(Count_Children(*types, "BDA"));
  for (const TXml_Node& t : *types)
    for (TXml_Node c = t.First_Element(); c; c = c.Next_Element())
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
