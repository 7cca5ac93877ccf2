#pragma once
// The one reader of every XML file the program reads (settings, parameters,
// project tables, SCL): a strict XML 1.0 reader that keeps, in one compact
// block, elements with their attributes in document order, texts, and the
// other top-level nodes, so that the first top-level node is the one the file
// really starts with. The editors, the compiler and zentar-cli all read through
// it, so they see the same rows and refuse the same files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentar {

class TXml_Document;

// A node of a loaded document; empty (false) when a lookup found nothing.
class TXml_Node {
public:
  TXml_Node() = default;
  explicit operator bool() const { return doc_ != nullptr && index_ >= 0; }
  bool Is_Element() const;
  std::string_view Name() const;
  // An attribute's value; "" when absent, and then `*found` is false.
  std::string_view Attribute(std::string_view name, bool* found = nullptr) const;
  // The first child element of that name.
  TXml_Node Child_Element(std::string_view name) const;
  // First child element, and the next element after this one among its
  // siblings: a walk without building a list.
  TXml_Node First_Element() const;
  TXml_Node Next_Element() const;
  // The child elements in document order, whatever their names (comments,
  // instructions and texts between them are not rows).
  std::vector<TXml_Node> Child_Elements() const;
  // The element's text and CDATA children joined (blank-only texts kept:
  // a value of blanks is a value).
  std::string Text() const;

private:
  friend class TXml_Document;
  TXml_Node(const TXml_Document* doc, int32_t index) : doc_(doc), index_(index) {}
  const TXml_Document* doc_ = nullptr;
  int32_t index_ = -1;
};

// Largest project, settings or language file read; a larger one is refused
// before it is read (a real project file is well under 1 MB).
inline constexpr size_t Project_File_Limit = size_t{16} << 20;
// Largest SCL file read.
inline constexpr size_t Scl_File_Limit = size_t{512} << 20;

// How a document is read, beyond what every reader does.
struct TXml_Options {
  // Most memory the parsed document may take; 0 sets it from the size.
  size_t max_memory = 0;
  // False: only elements and their attributes are kept, texts inside the
  // root are passed over (a reader that looks at attributes alone).
  bool texts = true;
  // Names of elements and attributes in this namespace are kept without
  // their prefix ("scl:LN" reads as "LN"); names in other namespaces keep
  // theirs. Empty: every name as written.
  std::string_view local_namespace;
};

class TXml_Document {
public:
  // Reads `path` (a regular file of at most `max_bytes`) and parses it. False
  // when the file cannot be read, is too large or is not well-formed XML;
  // `error` then names the file and what is wrong, with line and column.
  bool Load_File(const std::string& path, std::string& error,
                 size_t max_bytes = Project_File_Limit);
  // The same with the reading options. The file is read in pieces as it is
  // parsed, never held whole.
  bool Load_File(const std::string& path, std::string& error, size_t max_bytes,
                 const TXml_Options& options);
  // Empties the document: it then reads as holding nothing.
  void Clear();
  // True when the document's first top-level node is an element. A file that
  // starts with a declaration, comment, instruction or document type reads
  // as empty; the readers say so with Not_Root_First_Error.
  bool Begins_With_Root() const { return Root().Is_Element(); }
  // Parses a document held in memory (UTF-8, or UTF-16 by its byte-order
  // mark); false with `reason` ("line L, column C: ..."). `max_memory`
  // bounds what the parsed document may take; 0 sets it from the size.
  bool Parse(std::string_view bytes, std::string& reason, size_t max_memory = 0);
  // The memory the document's stores of nodes, attributes, names and values
  // have taken.
  size_t Memory() const;
  // The first top-level node (blanks between top-level nodes are not nodes).
  // When a file starts with anything but its root element (a declaration, a
  // comment), this node has no children: the file reads as empty.
  TXml_Node Root() const;

  enum class TKind : uint8_t {
    Document,
    Element,
    Text,
    Comment,
    Instruction,
    Declaration,
    Doctype
  };
  struct TNode {
    TKind kind = TKind::Document;
    uint32_t at = 0, size = 0; // element name or text value in text_
    uint32_t attr_first = 0, attr_count = 0;
    int32_t first_child = -1, last_child = -1, next = -1;
  };
  struct TAttr {
    uint32_t name_at, name_size, value_at, value_size;
  };

private:
  friend class TXml_Node;
  friend struct TXml_Builder;
  // Parses what `read` gives (at most `room` bytes into `buffer` per call;
  // 0 at the end, -1 on a read error, which it describes in `read_error`).
  template <class TRead>
  bool Parse_Input(size_t size_hint, TRead&& read, std::string& reason, std::string& read_error,
                   const TXml_Options& options);
  std::string text_; // names and values, decoded, one after the other
  std::vector<TNode> nodes_;
  std::vector<TAttr> attrs_;
};

// The characters of a UTF-8 text as code points (a byte that is not UTF-8
// stands for itself).
std::vector<uint32_t> Code_Points(std::string_view utf8);

enum class TFile_Read { Missing, Loaded, Failed };

// How every reader takes a project file. Missing: nothing of that name is
// there (the reader uses its defaults). Failed, with `error` naming the file
// and the reason: it cannot be read (a folder, a FIFO, no permission, too
// large), is not well-formed, or does not begin with its root element; the
// document then reads as empty. Loaded otherwise.
TFile_Read Read_Project_File(const std::string& path, TXml_Document& doc, std::string& error,
                             size_t max_bytes = Project_File_Limit);

// "<path>: the file does not begin with its root element ...": the message
// every reader gives for a file that Begins_With_Root refuses.
std::string Not_Root_First_Error(const std::string& path);

} // namespace zentar
