// The one XML reader: what it accepts, what it refuses and how it tells.
#include "common/xml_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {
namespace {

using test::TTemp_Dir;
using test::Write_Text;

// One input text and whether the reader must accept it; for a refused case the shape of the reason
// and the empty root are checked as well.
struct TXml_Case {
  std::string text;
  bool well_formed;
};

TEST(Xml_Reader, Well_Formedness) {
  const TXml_Case cases[] = {
      {"<a/>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a/>\n", true},
      {"<!DOCTYPE a [<!ENTITY x \"]\">]><!--c--><?pi x?><a/><!--after-->", true},
      {"<a b='1' c=\"&lt;&#65;&#x42;&quot;&apos;&amp;&gt;\"><![CDATA[<&]]>t&#10;</a>", true},
      {"<p:a xmlns:p=\"u\" p:b=\"1\" xml:lang=\"de\"><p:c/></p:a>", true},
      {"<a>\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80</a>", true},
      {"<a/><b/>", false},
      {"x<a/>", false},
      {" <?xml version=\"1.0\"?><a/>", false},
      {"<a><?xml version=\"1.0\"?></a>", false},
      {"<a b=\"1\"c=\"2\"/>", false},
      {"<a b=\"<\"/>", false},
      {"<a>&#0;</a>", false},
      {"<a>&#xD800;</a>", false},
      {"<a>\x01</a>", false},
      {"<a>]]></a>", false},
      {"<a><!-- a -- b --></a>", false},
      {"<1a/>", false},
      {"<a:b/>", false}, // prefixes must be bound
      {"<a b:c=\"1\"/>", false},
      {"<a>\xC0\x80</a>", false},
      {"<a>\xED\xA0\x80</a>", false},
      {"<a><b></a></b>", false},
      {"<a>", false},
      {"<!DOCTYPE a><!DOCTYPE a><a/>", false},
      {"<a/><!DOCTYPE a>", false},
      {"   ", false},
  };
  for (const TXml_Case& c : cases) {
    TXml_Document doc;
    std::string reason;
    EXPECT_EQ(doc.Parse(c.text, reason), c.well_formed) << c.text << ": " << reason;
    if (!c.well_formed) {
      // rfind starting at position 0 can only match at the very start, so every reason must begin
      // with its position prefix; the text after the prefix is not fixed here.
      EXPECT_EQ(reason.rfind("line ", 0), 0u) << reason;
      EXPECT_FALSE(doc.Root()) << c.text; // a refused document reads as empty
    }
  }
}

// A refused character is named for what it is: bytes that are no UTF-8, or a
// well-formed character that XML does not allow.
TEST(Xml_Reader, Refused_Characters_Are_Told_Apart) {
  const struct {
    const char* text;
    const char* told;
  } cases[] = {
      {"<a b=\"x\xFC\"/>", "line 1, column 8: not well-formed (invalid token): bytes that are "
                           "not valid UTF-8"},
      {"<a>\xE2\x82</a>", "bytes that are not valid UTF-8"},
      {"<a b=\"x\xEF\xBF\xBF\"/>", "line 1, column 8: not well-formed (invalid token): a "
                                   "character that XML does not allow"},
      {"<a>\xEF\xBF\xBE</a>", "a character that XML does not allow"},
  };
  // Only the first and third cases fix the full prefix; column 8 counts from 1, after the seven
  // characters <a b="x that come before the refused bytes.
  for (const auto& c : cases) {
    TXml_Document doc;
    std::string reason;
    ASSERT_FALSE(doc.Parse(c.text, reason)) << c.text;
    EXPECT_NE(reason.find(c.told), std::string::npos) << reason;
  }
}

TEST(Xml_Reader, Values_As_Their_Characters) {
  TXml_Document doc;
  std::string reason;
  ASSERT_TRUE(doc.Parse("<r a=\"x&#10;y\tz\r\nw&lt;&#x20AC;\" b='' c='&quot;'>"
                        "t&amp;\r\n<!--c--><![CDATA[&lt;\r\n]]> <k/>&#32;</r>",
                        reason))
      << reason;
  const TXml_Node r = doc.Root();
  bool found = false;
  // Line breaks and tabs written as they are become blanks; written as
  // references they stay what they are.
  EXPECT_EQ(r.Attribute("a"), "x\ny z w<\xE2\x82\xAC");
  // An empty value and a missing attribute both come back empty; only the found flag tells them
  // apart.
  EXPECT_EQ(r.Attribute("b", &found), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(r.Attribute("c"), "\"");
  EXPECT_EQ(r.Attribute("d", &found), "");
  EXPECT_FALSE(found);
  // Text joins the character data with the comment dropped and each CRLF reduced to a line feed;
  // the CDATA keeps &lt; literally, and the blank before k plus &#32; give the two trailing
  // blanks.
  EXPECT_EQ(r.Text(), "t&\n&lt;\n  ");
  // Only element nodes count as children: the text, comment and CDATA around k do not.
  EXPECT_EQ(r.Child_Elements().size(), 1u);
  // A missing child reads as a false node rather than an error.
  EXPECT_FALSE(r.Child_Element("x"));
}

TEST(Xml_Reader, Names_As_Written_With_Their_Prefix) {
  TXml_Document doc;
  std::string reason;
  ASSERT_TRUE(doc.Parse(
      "<s:SCL xmlns:s=\"u\" xmlns=\"d\"><IED s:name=\"x\"/><!--c--><s:LN/></s:SCL>", reason))
      << reason;
  const TXml_Node root = doc.Root();
  EXPECT_EQ(root.Name(), "s:SCL");
  // First_Element skips to the first element; Next_Element skips the comment between IED and s:LN
  // and gives a false node after the last element.
  const TXml_Node ied = root.First_Element();
  EXPECT_EQ(ied.Name(), "IED");
  EXPECT_EQ(ied.Attribute("s:name"), "x");
  EXPECT_EQ(ied.Next_Element().Name(), "s:LN");
  EXPECT_FALSE(ied.Next_Element().Next_Element());
}

TEST(Xml_Reader, First_Top_Level_Node_Is_The_Root) {
  const std::pair<const char*, bool> cases[] = {
      {"<r><row/></r>", true},
      {"\xEF\xBB\xBF<r><row/></r>", true},
      {"<?xml version=\"1.0\"?><r><row/></r>", false},
      {"<!--c--><r><row/></r>", false},
      {"<?pi x?><r><row/></r>", false},
      {"<!DOCTYPE r><r><row/></r>", false},
  };
  for (const auto& [text, begins] : cases) {
    TXml_Document doc;
    std::string reason;
    ASSERT_TRUE(doc.Parse(text, reason)) << text << ": " << reason;
    EXPECT_EQ(doc.Begins_With_Root(), begins) << text;
    // Root returns the first top-level node whatever its kind, so when a declaration, comment,
    // instruction or document type comes before r, that node is the root and has no child
    // elements.
    EXPECT_EQ(doc.Root().Child_Elements().size(), begins ? 1u : 0u) << text;
  }
}

TEST(Xml_Reader, Utf16_Of_Both_Byte_Orders) {
  const std::string text = "<r a=\"Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\"/>";
  for (const bool big_endian : {false, true}) {
    // UTF-8 to UTF-16 of the few characters used here (all in the BMP).
    std::u16string units;
    // A lead byte of 0xE0 or more starts a three-byte sequence and keeps its low four bits, one of
    // 0xC0 or more starts a two-byte one with five bits, and each continuation byte adds six; only
    // these lengths occur in the text.
    for (size_t i = 0; i < text.size();) {
      const auto b = static_cast<unsigned char>(text[i]);
      char32_t cp = b;
      size_t len = 1;
      if (b >= 0xE0) {
        cp = b & 0x0F;
        len = 3;
      } else if (b >= 0xC0) {
        cp = b & 0x1F;
        len = 2;
      }
      for (size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      units.push_back(static_cast<char16_t>(cp));
      i += len;
    }
    // The byte-order mark comes first and tells the reader the order; each unit follows high byte
    // first for big-endian and low byte first otherwise.
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      bytes += big_endian ? hi : lo;
      bytes += big_endian ? lo : hi;
    }
    TXml_Document doc;
    std::string reason;
    ASSERT_TRUE(doc.Parse(bytes, reason)) << reason;
    // Whatever the input encoding, the value comes back as the same UTF-8 bytes.
    EXPECT_EQ(doc.Root().Attribute("a"), "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC");
  }
}

// Entities never reach outside the document and never blow it up.
TEST(Xml_Reader, Hostile_Entities_Are_Refused) {
  TTemp_Dir dir;
  Write_Text(dir / "secret.txt", "secret");
  // l0 is three characters and each later entity is ten references to the one before, so l9 would
  // expand to ten to the ninth copies of l0, three billion characters, in the value and again in
  // the text.
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k)
        ten += "&l" + std::to_string(i - 1) + ";";
      return ten;
    }() + "\">";
  laughs += "]><r a=\"&l9;\">&l9;</r>";
  // The cases are the expanding entities, an external entity, an external document type, an
  // undeclared entity, and undeclared entities behind an unread external subset.
  const std::string cases[] = {
      laughs,
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + dir / "secret.txt" + "\">]><r>&e;</r>",
      "<!DOCTYPE r SYSTEM \"file://" + dir / "secret.txt" + "\"><r>&e;</r>",
      "<r>&undefined;</r>",
      // With a document type whose subset is not read, an entity declared
      // nowhere that was read is refused in a value as in a text.
      "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&u;</r>",
      "<!DOCTYPE r SYSTEM \"r.dtd\"><r name=\"A&u;B\"/>",
      "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"x&u;\">]><r b='1' name='A&e;B'/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE r SYSTEM \"r.dtd\">"
      "<r a='&#65;' b=\"&\xE9;\"/>",
  };
  for (const std::string& c : cases) {
    TXml_Document doc;
    std::string reason;
    EXPECT_FALSE(doc.Parse(c, reason)) << c;
    EXPECT_FALSE(reason.empty());
    // Only the cases naming r.dtd must say undefined entity; the others need only some reason.
    if (c.find("r.dtd") != std::string::npos) {
      EXPECT_NE(reason.find("undefined entity"), std::string::npos) << c << ": " << reason;
    }
  }
  // An external parameter entity is not read either: nothing of the file
  // reaches the document.
  {
    TXml_Document doc;
    std::string reason;
    // The parse succeeds because the parameter reference is passed over rather than refused;
    // Begins_With_Root is false only because the document type comes before r.
    EXPECT_TRUE(doc.Parse("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dir / "secret.txt" +
                              "\"> %p;]><r/>",
                          reason));
    EXPECT_FALSE(doc.Begins_With_Root());
  }
  // Internal entities of a modest size are ordinary XML.
  TXml_Document doc;
  std::string reason;
  ASSERT_TRUE(doc.Parse("<!DOCTYPE r [<!ENTITY e \"x&amp;y\">]><r a=\"&e;\"/>", reason)) << reason;
  EXPECT_EQ(doc.Root().Name(), ""); // the document type is the first node
  // Declared and predefined entities in values, in UTF-8 and UTF-16.
  const auto utf16 = [](const std::string& utf8) {
    std::string out = "\xFF\xFE";
    // Each code point is written as one little-endian unit, which holds only for code points below
    // 0x10000, as in the texts given here.
    for (const uint32_t c : Code_Points(utf8))
      out.append(1, static_cast<char>(c & 0xFF)).append(1, static_cast<char>(c >> 8));
    return out;
  };
  const std::string declared = "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY \xC3\xA9 \"&#233;&amp;\">]>"
                               "<r a=\"&\xC3\xA9;&lt;\" b='&quot;'>&\xC3\xA9;</r>";
  for (const std::string& text : {declared, utf16(declared)}) {
    ASSERT_TRUE(doc.Parse(text, reason)) << reason;
    // The document type is the root here, so Next_Element reaches r; &#233; ends up as its UTF-8
    // bytes, and &amp; and &lt; give & and <.
    EXPECT_EQ(doc.Root().Next_Element().Attribute("a"), "\xC3\xA9&<");
  }
  std::string undeclared = declared;
  // find gives the position of a, and adding 4 skips a=" and & to the two name bytes; replacing
  // them changes only the reference in the value, while the one in the text stays declared.
  undeclared.replace(undeclared.find("a=\"&") + 4, 2, "\xC3\xA8"); // &è; declared nowhere
  for (const std::string& text : {undeclared, utf16(undeclared)}) {
    EXPECT_FALSE(doc.Parse(text, reason));
    EXPECT_NE(reason.find("undefined entity"), std::string::npos) << reason;
  }
}

TEST(Xml_Reader, Deep_Nesting_Does_Not_Exhaust_The_Stack) {
  std::string deep;
  for (int i = 0; i < 200000; ++i)
    deep += "<a>";
  TXml_Document doc;
  std::string reason;
  // Left unclosed, the 200000 open tags are refused with a reason instead of overflowing the
  // stack.
  EXPECT_FALSE(doc.Parse(deep, reason));
  std::string closed = deep;
  for (int i = 0; i < 200000; ++i)
    closed += "</a>";
  // Closed in order, the same depth is accepted, so depth alone is not what refuses the text
  // above.
  EXPECT_TRUE(doc.Parse(closed, reason)) << reason;
}

// Files: only regular files are read, up to the limit; a missing file is
// told apart from one that cannot be read.
TEST(Xml_Reader, Project_Files_Missing_Unreadable_Or_Special) {
  TTemp_Dir dir;
  TXml_Document doc;
  std::string error;
  // Missing is the only outcome that leaves error empty; every Failed case below fills it.
  EXPECT_EQ(Read_Project_File(dir / "none.xml", doc, error), TFile_Read::Missing);
  EXPECT_TRUE(error.empty());

  Write_Text(dir / "ok.xml", "<r><row a=\"1\"/></r>");
  ASSERT_EQ(Read_Project_File(dir / "ok.xml", doc, error), TFile_Read::Loaded) << error;
  EXPECT_EQ(doc.Root().First_Element().Attribute("a"), "1");

  ASSERT_EQ(mkdir((dir / "folder.xml").c_str(), 0777), 0);
  ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0666), 0);
  // Three bytes of start tag, 2048 blanks and four bytes of end tag make 2055 bytes, above the
  // 1024-byte limit passed further down.
  Write_Text(dir / "large.xml", "<r>" + std::string(2048, ' ') + "</r>");
  Write_Text(dir / "decl.xml", "<?xml version=\"1.0\"?><r><row/></r>");
  Write_Text(dir / "bad.xml", "<r>\n<row a=\"1\" a=\"2\"/></r>");
  Write_Text(dir / "empty.xml", "");
  const std::pair<std::string, const char*> failing[] = {
      {"folder.xml", "Is a directory"},
      {"fifo.xml", "not a regular file"},
      {"dev", "not a regular file"},
      {"decl.xml", "does not begin with its root element"},
      {"bad.xml", "line 2, column 12: duplicate attribute"},
      {"empty.xml", "no element found"},
  };
  for (const auto& [name, why] : failing) {
    // /dev/zero is a character device, so it fails as not a regular file.
    const std::string path = name == "dev" ? std::string("/dev/zero") : dir / name;
    EXPECT_EQ(Read_Project_File(path, doc, error), TFile_Read::Failed) << name;
    // Each message begins with the path and a colon, then the cause.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
    // The same document is reused after ok.xml loaded, so this shows that a failed read leaves no
    // element behind from before.
    EXPECT_FALSE(doc.Root().First_Element()) << name;
  }
  EXPECT_EQ(Read_Project_File(dir / "large.xml", doc, error, 1024), TFile_Read::Failed);
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

} // namespace
} // namespace zentar
