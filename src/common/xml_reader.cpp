#include "common/xml_reader.h"
#include "common/path_text.h"
#include "common/text_encoding.h"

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
#include <fcntl.h>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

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
  std::string failure;              // why the builder stopped the parser
  std::string_view local_namespace; // names in it are kept without prefix
  // Whether the memory bound counts what the stores have taken (their
  // capacity) rather than what they hold: a reader of elements alone keeps
  // its whole peak within the bound.
  bool count_capacity = false;

  // With a document type, an entity the document uses in an attribute value
  // may be declared nowhere the parser looked (an external subset), and the
  // parser then drops it without a word. The attribute values of such a
  // document are checked here, as written, against the entities declared.
  bool doctype = false;
  enum class TEncoding : uint8_t { Utf8, Latin1, Utf16_LE, Utf16_BE };
  TEncoding encoding = TEncoding::Utf8;
  // Internal general entities: their replacement text, and whether every
  // entity they use is declared (0 not checked, 1 checking, 2 yes, 3 no).
  struct TEntity {
    std::string value;
    uint8_t state = 0;
  };
  std::unordered_map<std::string, TEntity> entities;

  void Stop(const char* why) {
    if (failure.empty()) failure = why;
    XML_StopParser(parser, XML_FALSE);
  }

  size_t Memory() const {
    if (count_capacity) {
      // What the stores hold, and what the next growth of a full one takes
      // beside it while its entries move.
      const auto held = [](const auto& store, size_t entry) {
        const size_t bytes = store.capacity() * entry;
        return store.size() + 64 >= store.capacity() ? 3 * bytes : bytes;
      };
      return held(doc->text_, 1) + held(doc->nodes_, sizeof(TXml_Document::TNode)) +
             held(doc->attrs_, sizeof(TXml_Document::TAttr));
    }
    return doc->text_.size() + doc->nodes_.size() * sizeof(TXml_Document::TNode) +
           doc->attrs_.size() * sizeof(TXml_Document::TAttr);
  }

  bool Room() {
    if (Memory() <= max_memory && doc->text_.size() < UINT32_MAX / 2 &&
        doc->nodes_.size() < INT32_MAX / 2)
      return true;
    Stop(count_capacity ? "its elements and attributes take more memory than its size allows"
                        : "the document takes more memory than its size allows (entity expansion)");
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
      const bool own = !local_namespace.empty() &&
                       std::string_view(name, static_cast<size_t>(first - name)) == local_namespace;
      if (second != nullptr && !own) {
        doc->text_ += second + 1;
        doc->text_ += ':';
        doc->text_.append(local, static_cast<size_t>(second - local));
      } else if (second != nullptr) {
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
      if (b.doctype && *atts != nullptr && !b.Attributes_Declared()) {
        b.Stop("undefined entity");
        return;
      }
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
  static void XMLCALL Declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
    TXml_Builder& b = Of(data);
    if (encoding != nullptr && b.encoding == TEncoding::Utf8 &&
        (strcasecmp(encoding, "ISO-8859-1") == 0 || strcasecmp(encoding, "US-ASCII") == 0))
      b.encoding = TEncoding::Latin1;
    b.Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Declaration); });
  }
  static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Of(data).doctype = true;
    Of(data).Guarded([](TXml_Builder& b) { b.Top_Level(TXml_Document::TKind::Doctype); });
  }

  static void XMLCALL Entity(void* data, const XML_Char* name, int parameter, const XML_Char* value,
                             int length, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    // Only internal general entities can be used in attribute values; the
    // first declaration of a name is the one that counts.
    if (parameter || value == nullptr) return;
    Of(data).Guarded([&](TXml_Builder& b) {
      b.entities.try_emplace(name, TEntity{std::string(value, static_cast<size_t>(length)), 0});
    });
  }

  // Whether every entity reference in `text` (replacement text, UTF-8) is
  // predefined, a character reference, or an internal entity whose own text
  // passes the same check.
  bool Text_Declared(std::string_view text) {
    for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp)) {
      const size_t end = text.find(';', amp);
      if (end == std::string_view::npos) return true; // not a reference: the parser refuses it
      if (!Entity_Declared(text.substr(amp + 1, end - amp - 1))) return false;
      amp = end;
    }
    return true;
  }
  bool Entity_Declared(std::string_view name) {
    if (name.empty() || name[0] == '#' || name == "lt" || name == "gt" || name == "amp" ||
        name == "apos" || name == "quot")
      return true;
    const auto it = entities.find(std::string(name));
    if (it == entities.end()) return false;
    TEntity& e = it->second;
    if (e.state == 0) {
      e.state = 1; // a reference back to itself: the parser refuses it
      const bool ok = Text_Declared(e.value);
      e.state = ok ? 2 : 3;
    }
    return e.state != 3;
  }

  // The start tag of the current element as written, decoded to UTF-8, with
  // its attribute values checked for undeclared entities. The tag lies whole
  // in the parser's buffer when its start event comes.
  bool Attributes_Declared() {
    int offset = 0, size = 0;
    const char* buffer = XML_GetInputContext(parser, &offset, &size);
    if (buffer == nullptr || offset < 0 || offset >= size) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer) + offset;
    const auto* end = reinterpret_cast<const unsigned char*>(buffer) + size;
    const bool wide = encoding == TEncoding::Utf16_LE || encoding == TEncoding::Utf16_BE;
    // One character: its code point, or -1 past the buffer.
    const auto next = [&]() -> long {
      if (p >= end) return -1;
      if (!wide) return *p++;
      if (end - p < 2) return -1;
      const long unit = encoding == TEncoding::Utf16_LE ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
      p += 2;
      return unit;
    };
    char quote = 0;
    std::string name;
    for (long c = next(); c >= 0; c = next()) {
      if (quote == 0) {
        if (c == '>') return true;
        if (c == '"' || c == '\'') quote = static_cast<char>(c);
        continue;
      }
      if (c == quote) {
        quote = 0;
      } else if (c == '&') {
        name.clear();
        for (c = next(); c >= 0 && c != ';'; c = next()) {
          // Entity names are checked as UTF-8; surrogate halves of a wide
          // text come as themselves, which matches nothing declared.
          if (c < 0x80 || (!wide && encoding == TEncoding::Utf8)) {
            name += static_cast<char>(c);
          } else if (c < 0x800) {
            name += static_cast<char>(0xC0 | c >> 6);
            name += static_cast<char>(0x80 | (c & 0x3F));
          } else {
            name += static_cast<char>(0xE0 | c >> 12);
            name += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            name += static_cast<char>(0x80 | (c & 0x3F));
          }
        }
        if (c < 0) return true;
        if (!Entity_Declared(name)) return false;
      }
    }
    return true;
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

size_t TXml_Document::Memory() const {
  return text_.capacity() + nodes_.capacity() * sizeof(TNode) + attrs_.capacity() * sizeof(TAttr);
}

// Pieces handed to the parser at a time: the parser copies each into its
// own buffer, so a document is never held twice.
constexpr size_t Xml_Piece = size_t{1} << 20;

template <class TRead>
bool TXml_Document::Parse_Input(size_t size_hint, TRead&& read, std::string& reason,
                                std::string& read_error, const TXml_Options& options) {
  Clear();
  read_error.clear();
  bool ok = false;
  XML_Parser p = XML_ParserCreate_MM(nullptr, nullptr, "\x01");
  if (p == nullptr) {
    reason = "not enough memory to read the document";
    return false;
  }
  TXml_Builder b;
  b.parser = p;
  b.doc = this;
  b.local_namespace = options.local_namespace;
  b.count_capacity = !options.texts;
  // What a document may take: its own size several times over (names and
  // values are stored once each, nodes take a few words), and no more, so
  // entities cannot blow a small file up.
  b.max_memory = options.max_memory != 0 ? options.max_memory : 16 * size_hint + (size_t{1} << 20);
  unsigned char first[2] = {0, 0}; // the document's first two bytes
  size_t done = 0;
  try {
    if (options.texts) {
      text_.reserve(size_hint + 64);
      nodes_.reserve(std::min<size_t>(size_hint / 8 + 2, size_t{1} << 24));
      // An attribute takes at least five bytes of the file (` a=""`); most
      // take ten or more.
      attrs_.reserve(std::min<size_t>(size_hint / 10 + 2, size_t{1} << 24));
    } else {
      // Elements and attributes alone: markup and blanks are not kept, and
      // an element with the attributes a reader looks at takes some tens of
      // bytes; the store grows beyond this when a document needs more.
      text_.reserve(size_hint / 2 + 64);
      nodes_.reserve(size_hint / 32 + 2);
      attrs_.reserve(size_hint / 16 + 2);
    }
    nodes_.emplace_back(); // the document node
    b.open.push_back(0);
    XML_SetReturnNSTriplet(p, XML_TRUE);
    XML_SetUserData(p, &b);
    XML_SetElementHandler(p, TXml_Builder::Start, TXml_Builder::End);
    if (options.texts) XML_SetCharacterDataHandler(p, TXml_Builder::Characters);
    XML_SetCommentHandler(p, TXml_Builder::Comment);
    XML_SetProcessingInstructionHandler(p, TXml_Builder::Instruction);
    XML_SetXmlDeclHandler(p, TXml_Builder::Declaration);
    XML_SetStartDoctypeDeclHandler(p, TXml_Builder::Doctype);
    XML_SetEntityDeclHandler(p, TXml_Builder::Entity);
    XML_SetExternalEntityRefHandler(p, TXml_Builder::External_Entity);
    XML_SetSkippedEntityHandler(p, TXml_Builder::Skipped_Entity);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    // Entity expansion: at most 100 times the input once past 1 MiB of
    // output, on top of the memory bound above.
    if (!XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, 100.0f) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(p, 1ULL << 20))
      b.Stop("the XML library cannot limit entity expansion");
    XML_Status status = XML_STATUS_OK;
    for (bool last = false; !last && status == XML_STATUS_OK && b.failure.empty();) {
      void* buffer = XML_GetBuffer(p, static_cast<int>(Xml_Piece));
      if (buffer == nullptr) throw std::bad_alloc();
      const long n = read(static_cast<char*>(buffer), Xml_Piece);
      if (n < 0) break;
      if (done < 2)
        for (long i = 0; i < n && done + static_cast<size_t>(i) < 2; ++i)
          first[done + static_cast<size_t>(i)] =
              static_cast<unsigned char>(static_cast<char*>(buffer)[i]);
      if (done == 0 && n >= 2) {
        if (first[0] == 0xFF && first[1] == 0xFE) b.encoding = TXml_Builder::TEncoding::Utf16_LE;
        if (first[0] == 0xFE && first[1] == 0xFF) b.encoding = TXml_Builder::TEncoding::Utf16_BE;
        if (first[0] == '<' && first[1] == 0) b.encoding = TXml_Builder::TEncoding::Utf16_LE;
        if (first[0] == 0 && first[1] == '<') b.encoding = TXml_Builder::TEncoding::Utf16_BE;
      }
      done += static_cast<size_t>(n);
      last = n == 0;
      status = XML_ParseBuffer(p, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
    }
    ok = read_error.empty() && status == XML_STATUS_OK && b.failure.empty();
    if (!ok && read_error.empty()) {
      const XML_Error code = XML_GetErrorCode(p);
      std::string what = !b.failure.empty() ? b.failure
                         : code == XML_ERROR_NO_ELEMENTS && nodes_[0].first_child >= 0
                             ? std::string("an element is not closed")
                             : std::string(XML_ErrorString(code));
      // Expat calls a byte that is not UTF-8 an invalid token, and so a
      // well-formed sequence of a character XML does not allow (U+FFFE,
      // U+FFFF); say which.
      const bool utf16 = done >= 2 && ((first[0] == 0xFF && first[1] == 0xFE) ||
                                       (first[0] == 0xFE && first[1] == 0xFF));
      int offset = 0, size = 0;
      const char* context = XML_GetInputContext(p, &offset, &size);
      if (code == XML_ERROR_INVALID_TOKEN && !utf16 && context != nullptr && offset >= 0 &&
          offset < size && static_cast<unsigned char>(context[offset]) >= 0x80)
        what += Utf8_Sequence_Length(
                    std::string_view(context + offset, static_cast<size_t>(size - offset))) > 0
                    ? ": a character that XML does not allow"
                    : ": bytes that are not valid UTF-8";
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

bool TXml_Document::Parse(std::string_view bytes, std::string& reason, size_t max_memory) {
  size_t at = 0;
  std::string read_error;
  TXml_Options options;
  options.max_memory = max_memory;
  return Parse_Input(
      bytes.size(),
      [&](char* buffer, size_t room) -> long {
        const size_t n = std::min(room, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<long>(n);
      },
      reason, read_error, options);
}

bool TXml_Document::Load_File(const std::string& path, std::string& error, size_t max_bytes) {
  return Load_File(path, error, max_bytes, TXml_Options());
}

bool TXml_Document::Load_File(const std::string& path, std::string& error, size_t max_bytes,
                              const TXml_Options& options) {
  Clear();
  // Non-blocking open: a FIFO without a writer would otherwise wait forever
  // in open() itself; only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = Path_Text(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    const bool folder = S_ISDIR(st.st_mode);
    close(fd);
    error = Path_Text(path) + ": " +
            (folder            ? std::strerror(EISDIR)
             : st.st_mode != 0 ? "not a regular file"
                               : std::strerror(err));
    return false;
  }
  const std::string too_large = Path_Text(path) + ": the file is larger than " +
                                std::to_string(max_bytes >> 20) + " MiB and is not read";
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    close(fd);
    error = too_large;
    return false;
  }
  size_t total = 0;
  std::string read_error, reason;
  const bool ok = Parse_Input(
      static_cast<size_t>(st.st_size),
      [&](char* buffer, size_t room) -> long {
        for (;;) {
          const ssize_t n = read(fd, buffer, room);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            read_error = Path_Text(path) + ": " + std::strerror(errno);
            return -1;
          }
          // The file may grow while it is read.
          total += static_cast<size_t>(n);
          if (total > max_bytes) {
            read_error = too_large;
            return -1;
          }
          return static_cast<long>(n);
        }
      },
      reason, read_error, options);
  close(fd);
  if (!read_error.empty()) {
    error = read_error;
    Clear();
    return false;
  }
  if (!ok) {
    // Too large a document for the memory a reader of elements alone allows
    // is well-formed as far as it was read: said as it is.
    const bool too_large =
        !options.texts &&
        reason.find(": its elements and attributes take more memory") != std::string::npos;
    error = Path_Text(path) + (too_large ? ": not read, " : ": not well-formed XML, ") + reason;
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
