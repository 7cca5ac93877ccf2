/*
 * Maps the communication parameters between the TPar_Gen record and the XML parameter file, and
 * checks them. One table of 33 keys, each pairing an element name with a string or bool member of
 * TPar_Gen, drives both Read_Par_Gen and Build_Par_Gen_Document, so reading and writing visit the
 * same keys in the same order. Load_Par_Gen resets the record to its defaults, reads the file and
 * fills in what it finds. Save_Par_Gen rebuilds the caller's document from the record and writes
 * it. Controllo_Dati checks a record and returns the text number of the first failing message.
 */
#include "params/par_gen.h"

#include "common/safe_file.h"
#include "common/text_rules.h"
#include "common/xml_file.h"

#include <cstdint>

namespace zentar {

namespace {

using P = TPar_Gen;

// Each builder sets only the member pointer that matches its kind and leaves the other null, so
// code that switches on kind dereferences the pointer that is set.
constexpr TPar_Key Text_Key(const char* name, std::string P::*field) {
  return {name, TPar_Kind::Text, field, nullptr};
}
constexpr TPar_Key Flag_Key(const char* name, bool P::*field) {
  return {name, TPar_Kind::Flag, nullptr, field};
}

// The array order is the order in which elements are written. Its size is fixed by
// Par_Gen_Key_Count (33), so adding a key means raising that constant. The baud rate row has no
// member pointer: its kind sends it to the int field J1939_BAUDRATE.
const std::array<TPar_Key, Par_Gen_Key_Count> Keys = {{
    Text_Key("Eth_Conn_Device_Name", &P::Eth_Conn_Device_Name),
    Flag_Key("Eth_Conn_DHCP_Cable", &P::Eth_Conn_DHCP_Cable),
    Flag_Key("Eth_Conn_DHCP_WiFi", &P::Eth_Conn_DHCP_WiFi),
    Flag_Key("Eth_Conn_Enable_DNS", &P::Eth_Conn_Enable_DNS),
    Text_Key("Eth_Conn_Primary_DNS1", &P::Eth_Conn_Primary_DNS1),
    Text_Key("Eth_Conn_Primary_DNS2", &P::Eth_Conn_Primary_DNS2),
    Text_Key("Eth_Conn_Primary_DNS3", &P::Eth_Conn_Primary_DNS3),
    Text_Key("Eth_Conn_Primary_DNS4", &P::Eth_Conn_Primary_DNS4),
    Text_Key("Eth_Conn_Secondary_DNS1", &P::Eth_Conn_Secondary_DNS1),
    Text_Key("Eth_Conn_Secondary_DNS2", &P::Eth_Conn_Secondary_DNS2),
    Text_Key("Eth_Conn_Secondary_DNS3", &P::Eth_Conn_Secondary_DNS3),
    Text_Key("Eth_Conn_Secondary_DNS4", &P::Eth_Conn_Secondary_DNS4),
    Text_Key("EtherCAT_Slave_Revision_Number", &P::EtherCAT_Slave_Revision_Number),
    Text_Key("EtherCAT_Slave_Name", &P::EtherCAT_Slave_Name),
    Text_Key("EtherCAT_Slave_Node_Address", &P::EtherCAT_Slave_Node_Address),
    Flag_Key("EtherCAT_Slave_Clear_Data", &P::EtherCAT_Slave_Clear_Data),
    Text_Key("Ethernet_IP1", &P::Ethernet_IP1),
    Text_Key("Ethernet_IP2", &P::Ethernet_IP2),
    Text_Key("Ethernet_IP3", &P::Ethernet_IP3),
    Text_Key("Ethernet_IP4", &P::Ethernet_IP4),
    Text_Key("Ethernet_SM1", &P::Ethernet_SM1),
    Text_Key("Ethernet_SM2", &P::Ethernet_SM2),
    Text_Key("Ethernet_SM3", &P::Ethernet_SM3),
    Text_Key("Ethernet_SM4", &P::Ethernet_SM4),
    Text_Key("Ethernet_GAT1", &P::Ethernet_GAT1),
    Text_Key("Ethernet_GAT2", &P::Ethernet_GAT2),
    Text_Key("Ethernet_GAT3", &P::Ethernet_GAT3),
    Text_Key("Ethernet_GAT4", &P::Ethernet_GAT4),
    Flag_Key("Ethernet_EN_GAT", &P::Ethernet_EN_GAT),
    {"J1939_BAUDRATE", TPar_Kind::Baud_Rate, nullptr, nullptr},
    Text_Key("J1939_TIMEOUT", &P::J1939_TIMEOUT),
    Flag_Key("J1939_PEER_TO_PEER", &P::J1939_PEER_TO_PEER),
    Text_Key("J1939_Device_ID", &P::J1939_Device_ID),
}};

// Every top-level node is kept so that a declaration or comment before the
// root is seen as the first node; a value made of blanks only survives.
bool In_Range(const std::string& text, int lo, int hi) {
  // -1 is passed as the fallback, and every range checked in this file starts at 0 or above, so a
  // fallback result never passes.
  const int v = Text_To_Int(text, -1);
  return v >= lo && v <= hi;
}

} // namespace

const std::array<TPar_Key, Par_Gen_Key_Count>& Par_Gen_Keys() { return Keys; }

int Baud_Rate_Index(std::string_view text) {
  // Default_Baud_Rate is also the fallback, so it is the result both when the fallback is used and
  // when the range rejects the value. Example: "7" gives 7, while "12" or "-1" gives 6.
  const int v = Text_To_Int(text, Default_Baud_Rate);
  return v >= 0 && v < Baud_Rate_Count ? v : Default_Baud_Rate;
}

void Read_Par_Gen(const TXml_Document& doc, TPar_Gen& values) {
  // The reset makes every key absent from the file keep its default, instead of a value left over
  // from an earlier read.
  values = TPar_Gen{};
  // Only element children count; a file that begins with anything but its
  // root element has none, so every key keeps its default.
  const TXml_Node root = doc.Root();
  for (const TPar_Key& key : Keys) {
    // The Wi-Fi DHCP key is skipped, so a stored 1 has no effect.
    if (key.flag == &TPar_Gen::Eth_Conn_DHCP_WiFi) continue;
    const TXml_Node node = root.Child_Element(key.name);
    if (!node) continue;
    const std::string text = node.Text();
    switch (key.kind) {
    case TPar_Kind::Text:
      // Text is stored as found, blanks included; range checks are left to Controllo_Dati.
      values.*key.text = text;
      break;
    case TPar_Kind::Flag:
      // Only the exact text "1" sets a flag; "true", " 1" or an empty element clear it.
      values.*key.flag = text == "1";
      break;
    case TPar_Kind::Baud_Rate:
      values.J1939_BAUDRATE = Baud_Rate_Index(text);
      break;
    }
  }
  values.Eth_Conn_DHCP_WiFi = false;
}

TPar_Load Load_Par_Gen(const std::string& path, TPar_Gen& values, std::string& error) {
  values = TPar_Gen{};
  TXml_Document doc;
  switch (Read_Project_File(path, doc, error)) {
  case TFile_Read::Missing:
    return TPar_Load::No_File;
  case TFile_Read::Failed:
    return TPar_Load::Failed;
  case TFile_Read::Loaded:
    break;
  }
  Read_Par_Gen(doc, values);
  return TPar_Load::Loaded;
}

// Example of the fixed order: with DNS enabled and Primary_DNS3 set to "300", DNS1 and DNS2 pass
// and 1565 is returned, whatever else is wrong later.
std::optional<int> Controllo_Dati(const TPar_Gen& v) {
  struct TByte_Check {
    const std::string& text;
    int message;
  };
  const auto first_bad = [](std::initializer_list<TByte_Check> checks) -> std::optional<int> {
    for (const TByte_Check& c : checks)
      if (!In_Range(c.text, 0, 255)) return c.message;
    return std::nullopt;
  };

  // The DNS parts are checked only while DNS is enabled; otherwise any text in them passes.
  if (v.Eth_Conn_Enable_DNS) {
    if (auto m = first_bad({{v.Eth_Conn_Primary_DNS1, 1563},
                            {v.Eth_Conn_Primary_DNS2, 1564},
                            {v.Eth_Conn_Primary_DNS3, 1565},
                            {v.Eth_Conn_Primary_DNS4, 1566},
                            {v.Eth_Conn_Secondary_DNS1, 1567},
                            {v.Eth_Conn_Secondary_DNS2, 1568},
                            {v.Eth_Conn_Secondary_DNS3, 1569},
                            {v.Eth_Conn_Secondary_DNS4, 1570}}))
      return m;
  }
  // Parsed as 64-bit so that the whole unsigned 32-bit range 0 to 4294967295 fits; the -1 fallback
  // falls below it.
  const int64_t revision = Text_To_Int64(v.EtherCAT_Slave_Revision_Number, -1);
  if (revision < 0 || revision > 4294967295LL) return 412;
  // A name of blanks only counts as empty.
  if (Trim(v.EtherCAT_Slave_Name).empty()) return 411;
  if (!In_Range(v.EtherCAT_Slave_Node_Address, 1, 192)) return 989;
  // Address and mask are checked whether or not DHCP is on, just as the window only disables those
  // fields and keeps their values.
  if (auto m = first_bad({{v.Ethernet_IP1, 720},
                          {v.Ethernet_IP2, 721},
                          {v.Ethernet_IP3, 722},
                          {v.Ethernet_IP4, 723},
                          {v.Ethernet_SM1, 724},
                          {v.Ethernet_SM2, 725},
                          {v.Ethernet_SM3, 726},
                          {v.Ethernet_SM4, 727}}))
    return m;
  // The gateway parts are checked only while the gateway is enabled.
  if (v.Ethernet_EN_GAT) {
    if (auto m = first_bad({{v.Ethernet_GAT1, 728},
                            {v.Ethernet_GAT2, 729},
                            {v.Ethernet_GAT3, 730},
                            {v.Ethernet_GAT4, 731}}))
      return m;
  }
  if (!In_Range(v.J1939_TIMEOUT, 0, 100000)) return 856;
  if (!In_Range(v.J1939_Device_ID, 0, 255)) return 857;
  return std::nullopt;
}

void Build_Par_Gen_Document(pugi::xml_document& doc, const TPar_Gen& values) {
  pugi::xml_node root = Begin_Project_Document(doc, Par_Gen_Root);
  for (const TPar_Key& key : Keys) {
    // append_child returns the new element, and the value goes into its text.
    pugi::xml_text text = root.append_child(key.name).text();
    switch (key.kind) {
    case TPar_Kind::Text:
      text.set((values.*key.text).c_str());
      break;
    case TPar_Kind::Flag:
      // Wi-Fi DHCP does not exist on this product: always stored cleared.
      text.set(values.*key.flag && key.flag != &TPar_Gen::Eth_Conn_DHCP_WiFi ? "1" : "0");
      break;
    case TPar_Kind::Baud_Rate:
      // The list has ten items; anything else is stored as the default item.
      text.set(Int_To_Str(values.J1939_BAUDRATE >= 0 && values.J1939_BAUDRATE < Baud_Rate_Count
                              ? values.J1939_BAUDRATE
                              : Default_Baud_Rate)
                   .c_str());
      break;
    }
  }
}

// doc is the caller's document, refilled on each save.
bool Save_Par_Gen(const std::string& path, pugi::xml_document& doc, const TPar_Gen& values,
                  std::string& error) {
  Build_Par_Gen_Document(doc, values);
  return Save_Xml_File(doc, path, error);
}

} // namespace zentar
