// Any bytes through the one XML reader: a document or a refusal with a
// reason, and a walk over every node of an accepted one.
#include "common/xml_reader.h"

#include <cstdlib>
#include <string_view>

namespace {

size_t Walk(zentar::TXml_Node node, int depth) {
  size_t n = 1;
  (void)node.Name();
  (void)node.Attribute("a");
  (void)node.Text();
  if (depth > 64) return n; // deep documents are read iteratively; the walk here need not be
  for (zentar::TXml_Node c = node.First_Element(); c; c = c.Next_Element())
    n += Walk(c, depth + 1);
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentar::TXml_Document doc;
  std::string reason;
  const bool ok = doc.Parse(std::string_view(reinterpret_cast<const char*>(data), size), reason);
  if (!ok && reason.empty()) std::abort();
  if (!ok && doc.Root()) std::abort();
  if (ok) Walk(doc.Root(), 0);
  return 0;
}
