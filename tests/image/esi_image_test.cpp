// The description file and the device image of the same project describe the
// same process data: entry k of a direction is record k, with the same type,
// bit length and name, and the output sync manager starts after the inputs.
#include "common/safe_file.h"
#include "common/xml_reader.h"
#include "ethercat/esi_writer.h"
#include "support/esi_schema.h"

#include "image_test_util.h"

#include <filesystem>

namespace zentar::test {
namespace {

// One Entry of a PDO as read from the description file: index from its #x hex text, bit length,
// data type text and name.
struct TEsi_Entry {
  uint32_t index, bits;
  std::string type, name;
};

// The entries of the PDOs of one kind (RxPdo or TxPdo), padding left out.
std::vector<TEsi_Entry> Esi_Entries(const std::string& esi, const char* element) {
  TXml_Document doc;
  std::string reason;
  // Parses only the text after the first CRLF, so the file's first line is not handed to the XML
  // parser.
  EXPECT_TRUE(doc.Parse(esi.substr(esi.find("\r\n") + 2), reason)) << reason;
  const TXml_Node device =
      doc.Root().Child_Element("Descriptions").Child_Element("Devices").Child_Element("Device");
  std::vector<TEsi_Entry> entries;
  // Walks every direct child of Device in document order and keeps those named element, so entries
  // of several PDOs of one kind are joined in sequence.
  for (TXml_Node pdo = device.First_Element(); pdo; pdo = pdo.Next_Element()) {
    if (pdo.Name() != element) continue;
    for (TXml_Node e = pdo.Child_Element("Entry"); e; e = e.Next_Element()) {
      const std::string index = e.Child_Element("Index").Text();
      // Index #x0 marks padding; skipping it keeps entry k aligned with record k.
      if (index == "#x0") continue;
      entries.push_back({static_cast<uint32_t>(std::stoul(index.substr(2), nullptr, 16)),
                         static_cast<uint32_t>(std::stoul(e.Child_Element("BitLen").Text())),
                         e.Child_Element("DataType").Text(), e.Child_Element("Name").Text()});
    }
  }
  return entries;
}

// Names the description type for a record type code; codes 9 and 10 use the length, e.g. code 10
// with length 4 gives ARRAY [0..3] OF BYTE, and an unknown code yields "code N" so a mismatch
// shows it.
std::string Type_Name(uint8_t code, uint8_t length) {
  static const char* const names[] = {"",      "BIT",  "SINT",  "INT", "DINT",
                                      "USINT", "UINT", "UDINT", "REAL"};
  if (code >= 1 && code <= 8) return names[code];
  if (code == 9) return "STRING(" + std::to_string(length) + ")";
  if (code == 10) return "ARRAY [0.." + std::to_string(length - 1) + "] OF BYTE";
  return "code " + std::to_string(code);
}

// Compares one direction entry by entry; returns the bytes of its process
// image as the records place the variables.
uint32_t Compare_Direction(const std::vector<uint8_t>& bank2, size_t records, size_t count,
                           const std::vector<TEsi_Entry>& entries, uint32_t index_base) {
  EXPECT_EQ(entries.size(), count);
  uint32_t image_end = 0;
  for (size_t k = 0; k < count && k < entries.size(); ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    // Records are 32 bytes apart, counted from the first record of the direction.
    const size_t r = records + 32 * k;
    const uint8_t code = bank2[r], length = bank2[r + 1];
    // A code 1 entry is one bit and a code 9 entry counts one byte beyond its length; e.g. code 9
    // with length 5 gives 48 bits, code 6 with length 2 gives 16.
    const uint32_t bits = code == 1 ? 1 : 8u * (length + (code == 9 ? 1 : 0));
    EXPECT_EQ(entries[k].index, index_base + k);
    EXPECT_EQ(U32(bank2, r + 8), k); // subindex
    EXPECT_EQ(entries[k].bits, bits);
    EXPECT_EQ(entries[k].type, Type_Name(code, length));
    // The record holds the name as an address based at B; subtracting B and adding Section turns
    // it into a bank 2 offset, and r + 24 gives its byte length.
    const size_t name_at = Section + (U32(bank2, r + 28) - B);
    EXPECT_EQ(entries[k].name,
              std::string(bank2.begin() + name_at, bank2.begin() + name_at + U32(bank2, r + 24)));
    // The image end is the largest byte offset (r + 4) plus size, a code 1 entry counting one
    // byte.
    image_end = std::max(image_end, U32(bank2, r + 4) + (code == 1 ? 1 : bits / 8));
  }
  return image_end;
}

void Check_Project(const std::string& dir, bool editor_positions) {
  TImages images;
  std::string error;
  ASSERT_TRUE(Compile_Images(Project_Files(dir), images, error)) << error;
  ASSERT_TRUE(Write_ESI_File(dir, dir + "/esi.xml", error)) << error;
  EXPECT_TRUE(Valid_By_EtherCAT_Schema(dir + "/esi.xml"));
  const std::string esi = Read_Text(dir + "/esi.xml");
  // Inputs are matched with TxPdo entries from index 0x6000, records from Section + 40, count at
  // Section + 28; outputs with RxPdo from 0x7000, records from Section + 8232, which is 256
  // records of 32 bytes later.
  const uint32_t inputs =
      Compare_Direction(images.bank2, Section + 40, U16(images.bank2, Section + 28),
                        Esi_Entries(esi, "TxPdo"), 0x6000);
  Compare_Direction(images.bank2, Section + 8232, U16(images.bank2, Section + 30),
                    Esi_Entries(esi, "RxPdo"), 0x7000);
  if (editor_positions) {
    // The output sync manager follows three copies of the input image.
    char start[16];
    // Three copies of the input image, rounded up to a multiple of 4, after 0x1000; e.g. 5 input
    // bytes give (15 + 3) / 4 * 4 = 16, so #x1010.
    std::snprintf(start, sizeof start, "%04X", (3 * inputs + 3) / 4 * 4 + 0x1000);
    EXPECT_NE(esi.find(std::string("<Sm StartAddress=\"#x") + start + "\" ControlByte=\"#x64\""),
              std::string::npos)
        << "input image of " << inputs << " bytes";
  }
}

TEST(ESI_And_Image, Golden_Projects_Describe_The_Same_Process_Data) {
  for (const auto& [name, editor_positions] :
       {std::pair{"hand_checked", true}, {"editor_files", true}, {"hand_edited", false}}) {
    SCOPED_TRACE(name);
    // Files are copied into a temporary directory so writing esi.xml leaves the test data
    // untouched; hand_edited skips the sync manager check.
    TTemp_Dir dir;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZENTAR_TEST_DATA) + "/image/" + name))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
    Check_Project(dir.Path(), editor_positions);
  }
}

TEST(ESI_And_Image, Full_Sections_Of_Every_Type_Describe_The_Same_Process_Data) {
  const char* const types[] = {"Bool",   "Bool",   "Int8",    "Int16", "Int32", "UInt8",
                               "UInt16", "UInt32", "Float32", "Array", "String"};
  std::vector<TRow> in, out;
  // 260 rows per direction cycle through the 11 type texts with lengths 1 to 200; rows 5, 42, 79,
  // 116, 153, 190 and 227 are disabled, leaving 253. Names carry markup and a non-ASCII character
  // to exercise escaping in both outputs.
  for (int i = 0; i < 260; ++i) {
    const std::string type = types[i % 11];
    const TRow row = {{"Enable", i % 37 == 5 ? "N" : "Y"},
                      {"Type", type},
                      {"Length", std::to_string(1 + i % 200)},
                      {"Name", "v&<" + std::to_string(i) + "> \xC3\xBC"}};
    in.push_back(row);
    // Outputs take the same rows in reverse order.
    out.insert(out.begin(), row);
  }
  TFixture_Project p;
  p.Write("EtherCAT_Slave.xml", Variables_Xml(in, out));
  Check_Project(p.Dir(), false);
}

} // namespace
} // namespace zentar::test
