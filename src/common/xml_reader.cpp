#include "common/xml_reader.h"
#include "common/path_text.h"

#include "common/safe_file.h"

// Debian's expat is built with DTD support; the declarations of its entity
// expansion limits are only visible with this set.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace zentar {

// Builds the compact node store from expat's events. Expat does the reading
// (encodings, well-formedness, namespaces, entities); this only records what
// the readers look at. Every handler catches running out of memory itself
// and stops the parser, since no exception may pass through expat.
struct TXml_Builder {
  // Separates namespace URI, local name and prefix in the names expat gives.
  static constexpr char Ns_Sep = '\x01';

  XML_Parser parser = nullptr;
  TXml_Document* doc = nullptr;
  std::vector<int32_t> open; // elements from the document node down
  size_t max_memory = 0;
  std::string failure; // why the builder stopped the parser

  void Stop(const char* why) {
    if (failure.empty()) failure = why;
    XML_StopParser(parser, XML_FALSE);
  }

  size_t Memory() const {
    return doc->text_.size() + doc->nodes_.size() * sizeof(TXml_Document::TNode) +
           doc->attrs_.size() * sizeof(TXml_Document::TAttr);
  }

  bool Room() {
    if (Memory() <= max_memory && doc->text_.size() < UINT32_MAX / 2 &&
        doc->nodes_.size() < INT32_MAX / 2)
      return true;
    Stop("the document takes more memory than its size allows (entity expansion)");
    return false;
  }

  // Appends a name as written: "prefix:local" or "local", whatever the
  // namespace it is bound to.
  uint32_t Add_Name(const XML_Char* name, uint32_t& size) {
    const auto at = static_cast<uint32_t>(doc->text_.size());
    const char* first = std::strchr(name, Ns_Sep);
    if (first == nullptr) {
      doc->text_ += name;
    } else {
      const char* local = first + 1;
      const char* second = std::strchr(local, Ns_Sep);
      if (second != nullptr) {
        doc->text_ += second + 1;
        doc->text_ += ':';
        doc->text_.append(local, static_cast<size_t>(second - local));
      } else {
        doc->text_ += local;
      }
    }
    size = static_cast<uint32_t>(doc->text_.size() - at);
    return at;
  }

  int32_t Append(TXml_Document::TKind kind) {
    auto& nodes = doc->nodes_;
    const auto index = static_cast<int32_t>(nodes.size());
    nodes.emplace_back();
    nodes.back().kind = kind;
    TXml_Document::TNode& parent = nodes[static_cast<size_t>(open.back())];
    if (parent.last_child >= 0)
      nodes[static_cast<size_t>(parent.last_child)].next = index;
    else
      parent.first_child = index;
    parent.last_child = index;
    return index;
  }

  // A node outside the root element: only its kind matters.
  void Top_Level(TXml_Document::TKind kind) {
    if (open.size() == 1 && Room()) Append(kind);
  }

  static TXml_Builder& Of(void* data) { return *static_cast<TXml_Builder*>(data); }

  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** atts) {
    TXml_Builder& b = Of(data);
    try {
      if (!b.Room()) return;
      const int32_t index = b.Append(TXml_Document::TKind::Element);
      TXml_Document::TNode node;
      node.kind = TXml_Document::TKind::Element;
      node.at = b.Add_Name(name, node.size);
      node.attr_first = static_cast<uint32_t>(b.doc->attrs_.size());
      for (const XML_Char** a = atts; *a != nullptr; a += 2) {
        TXml_Document::TAttr attr{};
        attr.name_at = b.Add_Name(a[0], attr.name_size);
        attr.value_at = static_cast<uint32_t>(b.doc->text_.size());
        b.doc->text_ += a[1];
        attr.value_size = static_cast<uint32_t>(b.doc->text_.size() - attr.value_at);
        b.doc->attrs_.push_back(attr);
      }
      node.attr_count = static_cast<uint32_t>(b.doc->attrs_.size()) - node.attr_first;
      b.doc->nodes_[static_cast<size_t>(index)] = node;
      b.open.push_back(index);
    } catch (const std::bad_alloc&) {
      b.Stop("not enough memory to read the document");
    }
  }

  static void XMLCALL End(void* data, const XML_Char*) { Of(data).open.pop_back(); }

  static void XMLCALL Characters(void* data, const XML_Char* s, int len) {
    TXml_Builder& b = Of(data);
    try {
      if (!b.Room()) return;
      auto& nodes = b.doc->nodes_;
      const TXml_Document::TNode& parent = nodes[static_cast<size_t>(b.open.back())];
      // Expat hands a text over in pieces: a piece that continues the
      // parent's last text, and lies at the end of the store, extends it.
      if (parent.last_child >= 0) {
        TXml_Document::TNode& last = nodes[static_cast<size_t>(parent.last_child)];
        if (last.kind == TXml_Document::TKind::Text && last.at + last.size == b.doc->text_.size()) {
          b.doc->text_.append(s, static_cast<size_t>(len));
          last.size += static_cast<uint32_t>(len);
          return;
        }
      }
      const int32_t index = b.Append(TXml_Document::TKind::Text);
      TXml_Document::TNode& text = nodes[static_cast<size_t>(index)];
      text.at = static_cast<uint32_t>(b.doc->text_.size());
      text.size = static_cast<uint32_t>(len);
      b.doc->text_.append(s, static_cast<size_t>(len));
    } catch (const std::bad_alloc&) {
      b.Stop("not enough memory to read the document");
    }
  }

  static void XMLCALL Comment(void* data, const XML_Char*) {
    Of(data).Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Comment); });
  }
  static void XMLCALL Instruction(void* data, const XML_Char*, const XML_Char*) {
    Of(data).Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Instruction); });
  }
  static void XMLCALL Declaration(void* data, const XML_Char*, const XML_Char*, int) {
    Of(data).Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Declaration); });
  }
  static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Of(data).Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Doctype); });
  }

  template <typename TAction> void Guarded(TAction&& action) {
    try {
      action(*this);
    } catch (const std::bad_alloc&) {
      Stop("not enough memory to read the document");
    }
  }

  // An external entity (a DTD or a parsed entity in another file or on the
  // network) is never fetched: the document is refused.
  static int XMLCALL External_Entity(XML_Parser p, const XML_Char*, const XML_Char*,
                                     const XML_Char*, const XML_Char*) {
    Of(XML_GetUserData(p)).Stop("external entities are not read");
    return XML_STATUS_ERROR;
  }

  // An entity reference that cannot be expanded (declared in a DTD that was
  // not read) would silently lose text: refused.
  static void XMLCALL Skipped_Entity(void* data, const XML_Char*, int) {
    Of(data).Stop("undefined entity");
  }
};

void TXml_Document::Clear() {
  text_.clear();
  nodes_.clear();
  attrs_.clear();
}

bool TXml_Document::Parse(std::string_view bytes, std::string& reason, size_t max_memory) {
  Clear();
  bool ok = false;
  XML_Parser p = XML_ParserCreate_MM(nullptr, nullptr, "\x01");
  if (p == nullptr) {
    reason = "not enough memory to read the document";
    return false;
  }
  TXml_Builder b;
  b.parser = p;
  b.doc = this;
  // What a document may take: its own size several times over (names and
  // values are stored once each, nodes take a few words), and no more, so
  // entities cannot blow a small file up.
  b.max_memory = max_memory != 0 ? max_memory : 16 * bytes.size() + (size_t{1} << 20);
  try {
    text_.reserve(bytes.size() + 64);
    nodes_.reserve(std::min<size_t>(bytes.size() / 8 + 2, size_t{1} << 24));
    // An attribute takes at least five bytes of the file (` a=""`); most
    // take ten or more.
    attrs_.reserve(std::min<size_t>(bytes.size() / 10 + 2, size_t{1} << 24));
    nodes_.emplace_back(); // the document node
    b.open.push_back(0);
    XML_SetReturnNSTriplet(p, XML_TRUE);
    XML_SetUserData(p, &b);
    XML_SetElementHandler(p, TXml_Builder::Start, TXml_Builder::End);
    XML_SetCharacterDataHandler(p, TXml_Builder::Characters);
    XML_SetCommentHandler(p, TXml_Builder::Comment);
    XML_SetProcessingInstructionHandler(p, TXml_Builder::Instruction);
    XML_SetXmlDeclHandler(p, TXml_Builder::Declaration);
    XML_SetStartDoctypeDeclHandler(p, TXml_Builder::Doctype);
    XML_SetExternalEntityRefHandler(p, TXml_Builder::External_Entity);
    XML_SetSkippedEntityHandler(p, TXml_Builder::Skipped_Entity);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    // Entity expansion: at most 100 times the input once past 1 MiB of
    // output, on top of the memory bound above.
    if (!XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, 100.0f) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(p, 1ULL << 20))
      b.Stop("the XML library cannot limit entity expansion");
    // Parsed in slices: expat takes an int length.
    constexpr size_t Slice = size_t{1} << 30;
    size_t done = 0;
    XML_Status status = XML_STATUS_OK;
    do {
      const size_t n = std::min(Slice, bytes.size() - done);
      const bool last = done + n == bytes.size();
      status = XML_Parse(p, bytes.data() + done, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
      done += n;
    } while (status == XML_STATUS_OK && done < bytes.size());
    ok = status == XML_STATUS_OK && b.failure.empty();
    if (!ok) {
      const XML_Error code = XML_GetErrorCode(p);
      std::string what = !b.failure.empty() ? b.failure
                         : code == XML_ERROR_NO_ELEMENTS && nodes_[0].first_child >= 0
                             ? std::string("an element is not closed")
                             : std::string(XML_ErrorString(code));
      // Expat calls a byte that is not UTF-8 an invalid token; say which.
      const XML_Index at = XML_GetCurrentByteIndex(p);
      const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                               (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
      if (code == XML_ERROR_INVALID_TOKEN && !utf16 && at >= 0 &&
          static_cast<size_t>(at) < bytes.size() &&
          static_cast<unsigned char>(bytes[static_cast<size_t>(at)]) >= 0x80)
        what += ": bytes that are not valid UTF-8";
      reason = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ", column " +
               std::to_string(XML_GetCurrentColumnNumber(p) + 1) + ": " + what;
    }
  } catch (const std::bad_alloc&) {
    reason = "not enough memory to read the document";
    ok = false;
  }
  XML_ParserFree(p);
  if (!ok) {
    text_.clear();
    text_.shrink_to_fit();
    nodes_.clear();
    nodes_.shrink_to_fit();
    attrs_.clear();
    attrs_.shrink_to_fit();
  }
  return ok;
}

bool TXml_Document::Load_File(const std::string& path, std::string& error, size_t max_bytes) {
  Clear();
  std::string data;
  if (!Read_File(path, data, error, max_bytes)) return false;
  std::string reason;
  if (!Parse(data, reason)) {
    error = Path_Text(path) + ": not well-formed XML, " + reason;
    return false;
  }
  return true;
}

TFile_Read Read_Project_File(const std::string& path, TXml_Document& doc, std::string& error,
                             size_t max_bytes) {
  doc.Clear();
  error.clear();
  // Only a name that is not there at all is a missing file: a folder of that
  // name, or a path that cannot be looked at, is a file that cannot be read,
  // and taking it for missing would put defaults in place of the user's table.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT) return TFile_Read::Missing;
    error = Path_Text(path) + ": " + std::strerror(err);
    return TFile_Read::Failed;
  }
  if (!doc.Load_File(path, error, max_bytes)) return TFile_Read::Failed;
  if (!doc.Begins_With_Root()) {
    error = Not_Root_First_Error(path);
    return TFile_Read::Failed;
  }
  return TFile_Read::Loaded;
}

TXml_Node TXml_Document::Root() const {
  return nodes_.empty() ? TXml_Node() : TXml_Node(this, nodes_[0].first_child);
}

bool TXml_Node::Is_Element() const {
  return *this && doc_->nodes_[static_cast<size_t>(index_)].kind == TXml_Document::TKind::Element;
}

std::string_view TXml_Node::Name() const {
  if (!Is_Element()) return {};
  const TXml_Document::TNode& n = doc_->nodes_[static_cast<size_t>(index_)];
  return std::string_view(doc_->text_).substr(n.at, n.size);
}

std::string_view TXml_Node::Attribute(std::string_view name, bool* found) const {
  if (found != nullptr) *found = false;
  if (!Is_Element()) return {};
  const TXml_Document::TNode& n = doc_->nodes_[static_cast<size_t>(index_)];
  const std::string_view text(doc_->text_);
  for (uint32_t i = n.attr_first; i < n.attr_first + n.attr_count; ++i) {
    const TXml_Document::TAttr& a = doc_->attrs_[i];
    if (text.substr(a.name_at, a.name_size) == name) {
      if (found != nullptr) *found = true;
      return text.substr(a.value_at, a.value_size);
    }
  }
  return {};
}

TXml_Node TXml_Node::Child_Element(std::string_view name) const {
  if (!Is_Element()) return {};
  for (int32_t c = doc_->nodes_[static_cast<size_t>(index_)].first_child; c >= 0;
       c = doc_->nodes_[static_cast<size_t>(c)].next) {
    const TXml_Node child(doc_, c);
    if (child.Is_Element() && child.Name() == name) return child;
  }
  return {};
}

TXml_Node TXml_Node::First_Element() const {
  if (!Is_Element()) return {};
  for (int32_t c = doc_->nodes_[static_cast<size_t>(index_)].first_child; c >= 0;
       c = doc_->nodes_[static_cast<size_t>(c)].next)
    if (doc_->nodes_[static_cast<size_t>(c)].kind == TXml_Document::TKind::Element)
      return TXml_Node(doc_, c);
  return {};
}

TXml_Node TXml_Node::Next_Element() const {
  if (!*this) return {};
  for (int32_t c = doc_->nodes_[static_cast<size_t>(index_)].next; c >= 0;
       c = doc_->nodes_[static_cast<size_t>(c)].next)
    if (doc_->nodes_[static_cast<size_t>(c)].kind == TXml_Document::TKind::Element)
      return TXml_Node(doc_, c);
  return {};
}

std::string Not_Root_First_Error(const std::string& path) {
  return Path_Text(path) +
         ": the file does not begin with its root element (it begins with a declaration, "
         "comment, instruction or document type), so it reads as empty";
}

std::vector<TXml_Node> TXml_Node::Child_Elements() const {
  std::vector<TXml_Node> rows;
  if (!Is_Element()) return rows;
  for (int32_t c = doc_->nodes_[static_cast<size_t>(index_)].first_child; c >= 0;
       c = doc_->nodes_[static_cast<size_t>(c)].next)
    if (doc_->nodes_[static_cast<size_t>(c)].kind == TXml_Document::TKind::Element)
      rows.push_back(TXml_Node(doc_, c));
  return rows;
}

std::string TXml_Node::Text() const {
  std::string text;
  if (!Is_Element()) return text;
  for (int32_t c = doc_->nodes_[static_cast<size_t>(index_)].first_child; c >= 0;
       c = doc_->nodes_[static_cast<size_t>(c)].next) {
    const TXml_Document::TNode& n = doc_->nodes_[static_cast<size_t>(c)];
    if (n.kind == TXml_Document::TKind::Text) text.append(doc_->text_, n.at, n.size);
  }
  return text;
}

std::vector<uint32_t> Code_Points(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    uint32_t cp = b0;
    if (b0 >= 0xC0 && b0 < 0xE0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 < 0xF8) {
      len = 4;
      cp = b0 & 0x07;
    }
    bool ok = len == 1 || i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) { // not UTF-8 (the loader refuses such files): the byte itself
      cp = b0;
      len = 1;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

} // namespace zentar
