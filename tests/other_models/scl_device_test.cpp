// The SCL decoder: references, templates, data set members, refusals.
#include "other_models/scl_device.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zentar::test {
namespace {

// An SCL document with `server` inside the first IED's access point and
// `templates` as the data type templates.
std::string Scl(const std::string& server, const std::string& templates) {
  // Builds a whole SCL document around the given pieces: one IED named IED1 with access point AP1.
  // The XML prolog and the comment before the root are there so that every load built from this
  // text must pass over them. References in the tests therefore begin with "IED1" followed by the
  // logical device's inst.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by hand -->\n"
         "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\">\n<Header id=\"t\"/>\n"
         "<IED name=\"IED1\"><AccessPoint name=\"AP1\"><Server>" +
         server + "</Server></AccessPoint></IED>\n<DataTypeTemplates>" + templates +
         "</DataTypeTemplates></SCL>\n";
}

// Every FCDA in Prot is written to reach one resolution rule, and the expected lines in the data
// set test give the outcome of each, in this order. The three GSEControls name Prot, a data set
// that does not exist, and no data set at all. Below LN0 are a lower-case "ln" element, a node
// whose lnType has no LNodeType, and a node with no lnType at all.
const char* const Server = R"(
<LDevice inst="LD0">
  <LN0 lnClass="LLN0" lnType="LLN0_T" inst="">
    <DataSet name="Prot">
      <FCDA ldInst="LD0" prefix="" lnClass="PTOC" lnInst="2" doName="Op" daName="general" fc="ST"/>
      <!-- no daName: the first leaf attribute -->
      <FCDA ldInst="LD0" lnClass="PTOC" lnInst="3" doName="Op" fc="ST"/>
      <FCDA ldInst="LD1" lnClass="MMXU" lnInst="1" doName="A.phsA" daName="cVal.mag.f" fc="MX"/>
      <FCDA ldInst="LD0" prefix="Q0" lnClass="XCBR" lnInst="1" doName="Pos" daName="Oper.origin.orCat" fc="CO"/>
      <FCDA ldInst="LD0" lnClass="XCBR" lnInst="1" doName="Pos" daName="stVal" fc="ST"/>
      <FCDA ldInst="LDX" lnClass="LLN0" doName="Mod" daName="stVal" fc="ST"/>
      <FCDA lnClass="LLN0" doName="Mod" daName="stVal" fc="ST"/>
      <FCDA ldInst="LD0" lnClass="LLN0" doName="Mod" daName="nope" fc="ST"/>
      <FCDA ldInst="LD0" lnClass="LLN0" doName="Mod.stVal" fc="ST"/>
      <FCDA ldInst="LD0" lnClass="LLN0" doName="Mod" daName="q"/>
      <FCDA ldInst="LD0" lnClass="LLN0" doName="Mod" daName="q" fc="ST"/>
    </DataSet>
    <DataSet name="Empty"/>
    <GSEControl name="gcb1" datSet="Prot"/>
    <GSEControl name="gcb2" datSet="Missing"/>
    <GSEControl name="gcb3"/>
  </LN0>
  <!-- a comment between nodes -->
  <LN prefix="Q0" lnClass="XCBR" inst="1" lnType="XCBR_T">
    <DataSet name="Local"><FCDA ldInst="LD0" prefix="Q0" lnClass="XCBR" lnInst="1" doName="Pos" fc="ST"/></DataSet>
  </LN>
  <LN lnClass="PTOC" inst="1" lnType="PTOC_T"/>
  <LN lnClass="PTOC" inst="2" lnType="PTOC_T"/>
  <LN lnClass="PTOC" inst="3" lnType="PTOC_T"/>
  <ln lnClass="GGIO" inst="9" lnType="PTOC_T"/>
  <LN lnClass="GGIO" inst="1" lnType="MISSING_T"/>
  <LN lnClass="GGIO" inst="2"><DataSet name="Untyped"/></LN>
</LDevice>
<LDevice inst="LD1">
  <LN0 lnClass="LLN0" lnType="LLN0_T" inst=""/>
  <LN lnClass="MMXU" inst="1" lnType="MMXU_T"/>
</LDevice>)";

// The ids PTOC_T and ACT_T are each defined twice, so the tests can check that both definitions
// add their members. "Beh" is both a DAType and an EnumType, which shows that an Enum attribute is
// not expanded. NONE_T has no DOType. The Test BDA carries its own fc. The ProtNs element inside
// WYE_T is something the decoder must pass over.
const char* const Templates = R"(
<LNodeType id="LLN0_T" lnClass="LLN0"><DO name="Mod" type="ENC_T"/></LNodeType>
<LNodeType id="XCBR_T" lnClass="XCBR"><DO name="Pos" type="DPC_T"/></LNodeType>
<LNodeType id="PTOC_T" lnClass="PTOC"><DO name="Op" type="ACT_T"/></LNodeType>
<LNodeType id="PTOC_T" lnClass="PTOC"><DO name="Str" type="ACT_T"/><!-- same id --></LNodeType>
<LNodeType id="MMXU_T" lnClass="MMXU"><DO name="A" type="WYE_T"/><DO name="X" type="NONE_T"/></LNodeType>
<DOType id="ENC_T" cdc="ENC"><DA name="stVal" bType="Enum" type="Beh" fc="ST"/>
  <DA name="q" bType="Quality" fc="ST"/><DA name="ctlModel" bType="Enum" type="CtlModels" fc="CF"/></DOType>
<DOType id="DPC_T" cdc="DPC"><DA name="stVal" bType="Dbpos" fc="ST"/>
  <DA name="Oper" bType="Struct" type="Oper_T" fc="CO"/></DOType>
<DOType id="ACT_T" cdc="ACT"><DA name="general" bType="BOOLEAN" fc="ST"/></DOType>
<DOType id="ACT_T" cdc="ACT"><DA name="phsA" bType="BOOLEAN" fc="ST"/></DOType>
<DOType id="WYE_T" cdc="WYE"><SDO name="phsA" type="CMV_T"/><!-- c --><SDO name="phsB" type="CMV_T"/>
  <DA name="d" bType="VisString255" fc="DC"/><ProtNs>x</ProtNs></DOType>
<DOType id="CMV_T" cdc="CMV"><DA name="cVal" bType="Struct" type="Vector_T" fc="MX"/>
  <DA name="q" bType="Quality" fc="MX"/></DOType>
<DAType id="Vector_T"><BDA name="mag" bType="Struct" type="AV_T"/><BDA name="ang" bType="Struct" type="AV_T"/></DAType>
<DAType id="AV_T"><BDA name="f" bType="FLOAT32"/></DAType>
<DAType id="Oper_T"><BDA name="ctlVal" bType="BOOLEAN"/><BDA name="origin" bType="Struct" type="Orig_T"/>
  <BDA name="Test" bType="BOOLEAN" fc="XX"/></DAType>
<DAType id="Orig_T"><BDA name="orCat" bType="Enum" type="orCat_T"/><BDA name="orIdent" bType="Octet64"/></DAType>
<DAType id="Beh"><BDA name="never" bType="INT8"/></DAType>
<EnumType id="Beh"><EnumVal ord="1">on</EnumVal></EnumType>)";

// Writes the text into the temporary folder and decodes it from there. The tests expect a null
// result with `error` set when the file is refused. The default name is what fFileName and the
// error texts are checked against.
std::unique_ptr<TIEC_Device> Load(const TTemp_Dir& dir, const std::string& text, std::string& error,
                                  const std::string& name = "dev.icd") {
  Write_Text(dir / name, text);
  return Load_IEC_Device(dir / name, error);
}

// Walks one attribute and every attribute below it, keying each by its parent's reference plus "."
// and its own name, so "…Oper" leads to "…Oper.origin.orCat". map::emplace leaves an existing key
// alone, so a repeated reference keeps its first pointer. The pointers point into the device and
// are valid only while it lives.
void Collect(const std::vector<TIEC_DA>& list, const std::string& parent,
             std::map<std::string, const TIEC_DA*>& out) {
  for (const TIEC_DA& da : list) {
    const std::string reference = parent + "." + std::string(da.fName);
    out.emplace(reference, &da);
    Collect(da.List_DA, reference, out);
  }
}
// Only attributes become entries; a data object only adds its name to the path. Its own attributes
// are walked before its sub-objects. For example, "IED1LD1/MMXU1" with DO "A" and SDO "phsA" gives
// keys such as "IED1LD1/MMXU1.A.phsA.cVal.mag.f".
void Collect(std::span<const TIEC_DO> list, const std::string& parent,
             std::map<std::string, const TIEC_DA*>& out) {
  for (const TIEC_DO& obj : list) {
    const std::string reference = parent + "." + std::string(obj.fName);
    Collect(obj.List_DA, reference, out);
    Collect(obj.List_DO, reference, out);
  }
}

// Every attribute of the device by reference.
std::map<std::string, const TIEC_DA*> Attributes(const TIEC_Device& device) {
  // A std::map ordered by reference, so its size counts distinct references, and lookups by full
  // reference are exact and case sensitive.
  std::map<std::string, const TIEC_DA*> out;
  for (const TIEC_LDevice& ld : device.List_LDevice)
    for (const TIEC_LN& ln : ld.List_LN) {
      std::string reference;
      // As the expected strings show, this writes the IED name, the ldInst, "/" and then prefix,
      // lnClass and inst, as in "IED1LD0/Q0XCBR1". When the logical device has an ldName, that
      // name takes the place of the IED name and ldInst.
      Append_LN_Reference(reference, device, ld, ln);
      Collect(ln.List_DO, reference, out);
    }
  return out;
}

// Every member of every data set: "<reference> <fc>: <attribute> <attribute>..."
// when it resolves, "? <FCDA as written> <fc>: <reason>" when not.
void Add_Member_Lines(const TIEC_Device& device, const TIEC_DataSet& ds,
                      std::vector<std::string>& lines) {
  // Members come in file order, and the expected vectors in the tests depend on that order.
  for (const TIEC_Member& m : ds.List_Member) {
    std::string line;
    // A member without an fc attribute gives an empty string, which is why a refused line can read
    // "… : the member has no functional constraint (fc)" with nothing between the two spaces.
    const std::string fc(m.fFCDA.Attribute("fc"));
    // An unresolved member has no resolved reference, so the line repeats the FCDA as written
    // (ldInst/prefix lnClass lnInst.doName.daName, without the IED name) and then the decoder's
    // reason.
    if (m.fReason != nullptr) {
      line = "? ";
      Append_FCDA_Text(line, m.fFCDA);
      lines.push_back(line + " " + fc + ": " + m.fReason);
      continue;
    }
    Append_Member_Reference(line, device, m);
    line += " " + fc + ":";
    // A member does not own its attributes. It names the slice [first, first + count) of the data
    // set's flat List_DA. Each attribute in that slice must carry the member's fc, and this is
    // checked here for every resolved member of every test that uses these lines.
    for (size_t i = m.first; i < m.first + m.count; ++i) {
      line += ' ';
      Append_Attribute_Reference(line, device, ds, m, i);
      EXPECT_EQ(ds.List_DA[i]->fFC, fc) << line;
    }
    lines.push_back(line);
  }
}
// Goes through logical devices, nodes and data sets in file order. This is why the fixture's
// expected lines give all of Prot before the member of XCBR's Local set.
std::vector<std::string> Member_Lines(const TIEC_Device& device) {
  std::vector<std::string> lines;
  for (const TIEC_LDevice& ld : device.List_LDevice)
    for (const TIEC_LN& ln : ld.List_LN)
      for (const TIEC_DataSet& ds : ln.List_DataSet)
        Add_Member_Lines(device, ds, lines);
  return lines;
}

// Each test gets a new temporary folder and a new load of the full fixture document. If the load
// fails, the ASSERT in SetUp ends the test before any of its checks run.
class Scl_Device : public ::testing::Test {
protected:
  void SetUp() override {
    device = Load(dir, Scl(Server, Templates), error);
    ASSERT_TRUE(device) << error;
  }
  TTemp_Dir dir;
  std::string error;
  std::unique_ptr<TIEC_Device> device;
};

// The names that are read back show the tree keeps the file's order. They also show that
// attributes missing from the file come back as empty strings: LLN0's prefix and inst, and GGIO2's
// lnType.
TEST_F(Scl_Device, Devices_Nodes_And_Objects_In_File_Order) {
  EXPECT_EQ(device->fName, "IED1");
  EXPECT_EQ(device->fFileName, "dev.icd");
  ASSERT_EQ(device->List_LDevice.size(), 2u);
  const TIEC_LDevice& ld0 = device->List_LDevice[0];
  EXPECT_EQ(ld0.fName, "LD0");
  std::vector<std::string> nodes;
  for (const TIEC_LN& ln : ld0.List_LN)
    nodes.push_back(std::string(ln.fPrefix) + "|" + std::string(ln.flnClass) + "|" +
                    std::string(ln.fInst) + "|" + std::string(ln.flnType));
  // The lower-case "ln" is no node; names are compared exactly.
  EXPECT_EQ(nodes, (std::vector<std::string>{"|LLN0||LLN0_T", "Q0|XCBR|1|XCBR_T", "|PTOC|1|PTOC_T",
                                             "|PTOC|2|PTOC_T", "|PTOC|3|PTOC_T",
                                             "|GGIO|1|MISSING_T", "|GGIO|2|"}));
  // Both LNodeTypes of one id give their objects; a missing type gives none.
  std::vector<std::string> ptoc_dos;
  // Index 2 is PTOC1, because index 0 is LLN0 and index 1 is Q0XCBR1. Its LNodeType id PTOC_T is
  // defined twice, with Op in one definition and Str in the other.
  for (const TIEC_DO& obj : ld0.List_LN[2].List_DO)
    ptoc_dos.emplace_back(obj.fName);
  EXPECT_EQ(ptoc_dos, (std::vector<std::string>{"Op", "Str"}));
  // Index 5 is GGIO1, whose lnType MISSING_T has no LNodeType. Index 6 is GGIO2, which has no
  // lnType.
  EXPECT_TRUE(ld0.List_LN[5].List_DO.empty());
  EXPECT_TRUE(ld0.List_LN[6].List_DO.empty());
  // LD1's node at index 1 is MMXU1, and its first data object is A of WYE_T: SDOs phsA and phsB,
  // and one DA, d.
  const TIEC_DO& a = device->List_LDevice[1].List_LN[1].List_DO[0];
  ASSERT_EQ(a.List_DO.size(), 2u);
  EXPECT_EQ(a.List_DO[1].fName, "phsB");
  ASSERT_EQ(a.List_DA.size(), 1u); // ProtNs is passed over
  EXPECT_EQ(a.List_DA[0].fName, "d");
  // X has the type NONE_T, for which no DOType exists, so it has no attributes, and no load error
  // is raised for it.
  EXPECT_TRUE(device->List_LDevice[1].List_LN[1].List_DO[1].List_DA.empty());
}

TEST_F(Scl_Device, Attribute_References_Constraints_And_Types) {
  struct TCase {
    const char* reference;
    const char* fc;
    const char* bType;
    size_t subs;
  };
  // The subs column counts direct sub-attributes. Oper has 3 (ctlVal, origin, Test), origin has 2
  // (orCat, orIdent) and cVal has 2 (mag, ang). A BDA without an fc takes its enclosing
  // attribute's fc, while Test keeps its own fc, XX.
  const TCase cases[] = {
      {"IED1LD0/LLN0.Mod.stVal", "ST", "Enum", 0}, // Enum not expanded, though a DAType has its id
      {"IED1LD0/LLN0.Mod.ctlModel", "CF", "Enum", 0},
      {"IED1LD0/Q0XCBR1.Pos.stVal", "ST", "Dbpos", 0},
      {"IED1LD0/Q0XCBR1.Pos.Oper", "CO", "Struct", 3},
      {"IED1LD0/Q0XCBR1.Pos.Oper.ctlVal", "CO", "BOOLEAN", 0}, // inherited constraint
      {"IED1LD0/Q0XCBR1.Pos.Oper.origin", "CO", "Struct", 2},
      {"IED1LD0/Q0XCBR1.Pos.Oper.origin.orCat", "CO", "Enum", 0},
      {"IED1LD0/Q0XCBR1.Pos.Oper.origin.orIdent", "CO", "Octet64", 0},
      {"IED1LD0/Q0XCBR1.Pos.Oper.Test", "XX", "BOOLEAN", 0}, // its own constraint
      {"IED1LD0/PTOC2.Op.general", "ST", "BOOLEAN", 0},
      {"IED1LD0/PTOC2.Op.phsA", "ST", "BOOLEAN", 0}, // second DOType of the same id
      {"IED1LD0/PTOC3.Str.general", "ST", "BOOLEAN", 0},
      {"IED1LD1/MMXU1.A.phsB.cVal", "MX", "Struct", 2},
      {"IED1LD1/MMXU1.A.phsB.cVal.ang.f", "MX", "FLOAT32", 0},
      {"IED1LD1/MMXU1.A.phsA.q", "MX", "Quality", 0},
      {"IED1LD1/MMXU1.A.d", "DC", "VisString255", 0},
  };
  const auto all = Attributes(*device);
  for (const TCase& c : cases) {
    const auto it = all.find(c.reference);
    ASSERT_NE(it, all.end()) << c.reference;
    EXPECT_EQ(it->second->fFC, c.fc) << c.reference;
    EXPECT_EQ(it->second->fbType, c.bType) << c.reference;
    EXPECT_EQ(it->second->List_DA.size(), c.subs) << c.reference;
  }
  // Mod.stVal is of bType Enum. Its type "Beh" is also a DAType id, yet the attribute gets no
  // members, so the BDA "never" is not an attribute.
  EXPECT_EQ(all.count("IED1LD0/LLN0.Mod.stVal.never"), 0u);
  // The total is 38. The two LLN0 nodes have 3 each (stVal, q, ctlModel). Q0XCBR1 has 7. The three
  // PTOC nodes have 4 each (Op and Str, each with general and phsA). MMXU1 has 13: 6 under each of
  // phsA and phsB, and d. The lower-case "ln" node adds nothing.
  EXPECT_EQ(all.size(), 3 * 2 + 7 + 3 * 3 + 2 * (1 + 2 + 2 + 1) + 1 + 3);
}

// A member is resolved by matching the logical device by ldInst and the node by prefix, lnClass
// and lnInst. doName and daName are then split on dots and followed through the templates, and the
// fc filters or checks the attributes that are found.
TEST_F(Scl_Device, Data_Set_Members_Resolve_By_Full_Node_Name_Dotted_Paths_And_Fc) {
  const TIEC_LN& lln0 = device->List_LDevice[0].List_LN[0];
  ASSERT_EQ(lln0.List_DataSet.size(), 2u);
  const TIEC_DataSet& prot = lln0.List_DataSet[0];
  EXPECT_EQ(prot.fName, "Prot");
  // The GOOSE name comes from the GSEControl whose datSet names this set.
  EXPECT_EQ(prot.fGooseName, "gcb1");
  // The refusals follow from the fixture. "LD0/XCBR1" fails because the node has the prefix Q0.
  // LDX matches no device. A member without ldInst fails before any lookup. "nope" is not a DA of
  // Mod. A dotted "Mod.stVal" in doName is read as data objects only. A missing fc is refused even
  // when the attribute exists.
  EXPECT_EQ(Member_Lines(*device),
            (std::vector<std::string>{
                "IED1LD0/PTOC2.Op.general ST: IED1LD0/PTOC2.Op.general",
                // Without daName: every attribute of that fc, both DOTypes of the id.
                "IED1LD0/PTOC3.Op ST: IED1LD0/PTOC3.Op.general IED1LD0/PTOC3.Op.phsA",
                "IED1LD1/MMXU1.A.phsA.cVal.mag.f MX: IED1LD1/MMXU1.A.phsA.cVal.mag.f",
                // The constraint inherited from the structure.
                "IED1LD0/Q0XCBR1.Pos.Oper.origin.orCat CO: IED1LD0/Q0XCBR1.Pos.Oper.origin.orCat",
                "? LD0/XCBR1.Pos.stVal ST: no logical node of that prefix, lnClass and lnInst",
                "? LDX/LLN0.Mod.stVal ST: no logical device of that ldInst",
                "? /LLN0.Mod.stVal ST: the member names no logical device (ldInst)",
                "? LD0/LLN0.Mod.nope ST: no data attribute of that daName",
                "? LD0/LLN0.Mod.stVal ST: no data object of that doName",
                "? LD0/LLN0.Mod.q : the member has no functional constraint (fc)",
                "IED1LD0/LLN0.Mod.q ST: IED1LD0/LLN0.Mod.q",
                "IED1LD0/Q0XCBR1.Pos ST: IED1LD0/Q0XCBR1.Pos.stVal",
            }));
  // Members point into the device's own tree.
  EXPECT_EQ(prot.List_DA[0], device->Find_LDevice("LD0")->List_LN[3].List_DO[0].Find_DA("general"));
  // No GSEControl names "Empty", so its GOOSE name is empty, and a data set without members has no
  // attributes.
  EXPECT_EQ(lln0.List_DataSet[1].fGooseName, "");
  EXPECT_TRUE(lln0.List_DataSet[1].List_DA.empty());
  // Data sets are read from ordinary LN elements as well as from LN0.
  EXPECT_EQ(device->List_LDevice[0].List_LN[1].List_DataSet[0].fName, "Local");
  // A node without lnType has no data sets.
  EXPECT_TRUE(device->List_LDevice[0].List_LN[6].List_DataSet.empty());
}

// One small file per rule: the members it gives, or (with `ied`) the device
// it picks.
TEST(Scl_Device_Members, Rules_Of_Resolution) {
  // These templates differ from the fixture's. WYE_T interleaves SDOs with DAs of other fcs, AV_T
  // has two leaves, and DPC_T puts the CO structure before its ST attributes, so the expected
  // lines show both fc filtering and template order.
  const std::string templates = R"(
<LNodeType id="MMXU_T" lnClass="MMXU"><DO name="A" type="WYE_T"/><DO name="Beh" type="ENS_T"/></LNodeType>
<LNodeType id="XCBR_T" lnClass="XCBR"><DO name="Pos" type="DPC_T"/></LNodeType>
<DOType id="WYE_T" cdc="WYE"><SDO name="phsA" type="CMV_T"/><DA name="d" bType="VisString255" fc="DC"/>
  <SDO name="phsB" type="CMV_T"/><DA name="angRef" bType="Enum" type="AR" fc="CF"/></DOType>
<DOType id="CMV_T" cdc="CMV"><DA name="cVal" bType="Struct" type="Vector_T" fc="MX"/>
  <DA name="q" bType="Quality" fc="MX"/><DA name="t" bType="Timestamp" fc="MX"/></DOType>
<DOType id="ENS_T" cdc="ENS"><DA name="stVal" bType="Enum" type="Beh" fc="ST"/></DOType>
<DOType id="DPC_T" cdc="DPC"><DA name="Oper" bType="Struct" type="Oper_T" fc="CO"/>
  <DA name="stVal" bType="Dbpos" fc="ST"/><DA name="q" bType="Quality" fc="ST"/>
  <DA name="ctlModel" bType="Enum" type="CM" fc="CF"/><DA name="t" bType="Timestamp" fc="ST"/></DOType>
<DAType id="Vector_T"><BDA name="mag" bType="Struct" type="AV_T"/><BDA name="ang" bType="Struct" type="AV_T"/></DAType>
<DAType id="AV_T"><BDA name="f" bType="FLOAT32"/><BDA name="i" bType="INT32"/></DAType>
<DAType id="Oper_T"><BDA name="ctlVal" bType="Dbpos"/><BDA name="T" bType="Timestamp"/></DAType>)";
  // Builds the smallest document that has the data set in LN0, plus an MMXU1 node and a Q0XCBR1
  // node, under IED "I" and logical device "L", so references start with "IL/". For a prefixed
  // root, p is the part up to and including the colon: "s:SCL" gives "s:", and plain "SCL" gives
  // "". Every element then carries that prefix.
  const auto file = [&](const std::string& fcda, const std::string& root = "SCL",
                        const std::string& ns = "") {
    const std::string p = root == "SCL" ? "" : root.substr(0, root.find(':') + 1);
    return "<" + root + ns + "><" + p + "IED name=\"I\"><" + p + "AccessPoint name=\"P\"><" + p +
           "Server><" + p + "LDevice inst=\"L\"><" + p +
           "LN0 lnClass=\"LLN0\" inst=\"\" lnType=\"X\"><" + p + "DataSet name=\"D\">" + fcda +
           "</" + p + "DataSet></" + p + "LN0><" + p +
           "LN lnClass=\"MMXU\" inst=\"1\" lnType=\"MMXU_T\"/><" + p +
           "LN prefix=\"Q0\" lnClass=\"XCBR\" inst=\"1\" lnType=\"XCBR_T\"/></" + p + "LDevice></" +
           p + "Server></" + p + "AccessPoint></" + p + "IED><" + p + "DataTypeTemplates>" +
           templates + "<LNodeType id=\"X\" lnClass=\"LLN0\"/></" + p + "DataTypeTemplates></" +
           root + ">";
  };
  // Every member names logical device L. The caller supplies the rest of the FCDA's attributes.
  const auto member = [](const std::string& attributes) {
    return "<FCDA ldInst=\"L\" " + attributes + "/>";
  };
  // The file with an ldName for its logical device.
  const auto named = [](std::string text) {
    // Replaces the first `inst="L"` (8 characters), which is the LDevice's. The FCDAs'
    // `ldInst="L"` has a capital I, so the case-sensitive find does not match it.
    return text.replace(text.find("inst=\"L\""), 8, "inst=\"L\" ldName=\"Feeder7\"");
  };
  struct TCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  // An FCD member (no daName) of a structured object is expanded to leaf attributes only, depth
  // first in template order. For example, doName "A" with fc MX gives 12 leaves: under phsA and
  // then phsB, cVal.mag.f, cVal.mag.i, cVal.ang.f, cVal.ang.i, q and t. Beh has only an ST
  // attribute, so fc MX finds nothing.
  const TCase cases[] = {
      {"FCD member with sub-objects: the attributes of its fc in template order",
       file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A\" fc=\"MX\"")),
       {"IL/MMXU1.A MX: IL/MMXU1.A.phsA.cVal.mag.f IL/MMXU1.A.phsA.cVal.mag.i "
        "IL/MMXU1.A.phsA.cVal.ang.f IL/MMXU1.A.phsA.cVal.ang.i IL/MMXU1.A.phsA.q IL/MMXU1.A.phsA.t "
        "IL/MMXU1.A.phsB.cVal.mag.f IL/MMXU1.A.phsB.cVal.mag.i IL/MMXU1.A.phsB.cVal.ang.f "
        "IL/MMXU1.A.phsB.cVal.ang.i IL/MMXU1.A.phsB.q IL/MMXU1.A.phsB.t"}},
      {"sub-objects and attributes interleaved, the template's order kept",
       file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A\" fc=\"DC\"") +
            member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A\" fc=\"CF\"")),
       {"IL/MMXU1.A DC: IL/MMXU1.A.d", "IL/MMXU1.A CF: IL/MMXU1.A.angRef"}},
      {"FCD member of a sub-object",
       file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsB\" fc=\"MX\"")),
       {"IL/MMXU1.A.phsB MX: IL/MMXU1.A.phsB.cVal.mag.f IL/MMXU1.A.phsB.cVal.mag.i "
        "IL/MMXU1.A.phsB.cVal.ang.f IL/MMXU1.A.phsB.cVal.ang.i IL/MMXU1.A.phsB.q "
        "IL/MMXU1.A.phsB.t"}},
      {"fc filtering a mixed data object: status only, no control",
       file(member("prefix=\"Q0\" lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" fc=\"ST\"") +
            member("prefix=\"Q0\" lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" fc=\"CO\"")),
       {"IL/Q0XCBR1.Pos ST: IL/Q0XCBR1.Pos.stVal IL/Q0XCBR1.Pos.q IL/Q0XCBR1.Pos.t",
        "IL/Q0XCBR1.Pos CO: IL/Q0XCBR1.Pos.Oper.ctlVal IL/Q0XCBR1.Pos.Oper.T"}},
      {"FCDA with a structured daName: the structure's basic attributes",
       file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsA\" daName=\"cVal.mag\" "
                   "fc=\"MX\"") +
            member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsA\" daName=\"cVal.ang.f\" "
                   "fc=\"MX\"")),
       {"IL/MMXU1.A.phsA.cVal.mag MX: IL/MMXU1.A.phsA.cVal.mag.f IL/MMXU1.A.phsA.cVal.mag.i",
        "IL/MMXU1.A.phsA.cVal.ang.f MX: IL/MMXU1.A.phsA.cVal.ang.f"}},
      {"fc mismatch",
       file(member("prefix=\"Q0\" lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" "
                   "daName=\"stVal\" fc=\"CO\"") +
            member("prefix=\"Q0\" lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" "
                   "daName=\"Oper.ctlVal\" fc=\"ST\"") +
            member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"Beh\" fc=\"MX\"")),
       {"? L/Q0XCBR1.Pos.stVal CO: the attribute's functional constraint is not the member's",
        "? L/Q0XCBR1.Pos.Oper.ctlVal ST: the attribute's functional constraint is not the "
        "member's",
        "? L/MMXU1.Beh MX: the data object has no attribute of that functional constraint"}},
      {"unknown LN, unknown DO",
       file(member("lnClass=\"XCBR\" lnInst=\"1\" doName=\"Pos\" fc=\"ST\"") +
            member("lnClass=\"MMXU\" lnInst=\"2\" doName=\"A\" fc=\"MX\"") +
            member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"PhV\" fc=\"MX\"") +
            member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"A.phsC\" fc=\"MX\"")),
       {"? L/XCBR1.Pos ST: no logical node of that prefix, lnClass and lnInst",
        "? L/MMXU2.A MX: no logical node of that prefix, lnClass and lnInst",
        "? L/MMXU1.PhV MX: no data object of that doName",
        "? L/MMXU1.A.phsC MX: no data object of that doName"}},
      {"an ldName begins the references in place of the IED's name and inst; members "
       "still name the logical device by inst",
       named(file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"Beh\" fc=\"ST\""))),
       {"Feeder7/MMXU1.Beh ST: Feeder7/MMXU1.Beh.stVal"}},
      {"prefixed namespace",
       file(member("lnClass=\"MMXU\" lnInst=\"1\" doName=\"Beh\" fc=\"ST\"").insert(1, "s:"),
            "s:SCL", " xmlns:s=\"http://www.iec.ch/61850/2003/SCL\""),
       {"IL/MMXU1.Beh ST: IL/MMXU1.Beh.stVal"}},
  };
  // One folder serves all cases, and each Load overwrites the same dev.icd.
  TTemp_Dir dir;
  for (const TCase& c : cases) {
    std::string error;
    const auto device = Load(dir, c.text, error);
    ASSERT_TRUE(device) << c.what << ": " << error;
    EXPECT_EQ(Member_Lines(*device), c.lines) << c.what;
  }
}

// Which IED and which access point a file's device comes from.
TEST(Scl_Device_Members, IED_And_Access_Point_Choice) {
  const std::string ld =
      "<LDevice inst=\"L\"><LN0 lnClass=\"LLN0\" inst=\"\" lnType=\"X\"/></LDevice>";
  // IED A has a first access point without a Server, so the device has to come from the second
  // one, S. IED B's access point has no name and holds two logical devices with no nodes. The
  // Communication element sits between the two IEDs.
  const std::string text =
      "<SCL><IED name=\"A\"><AccessPoint name=\"client\"/><AccessPoint name=\"S\"><Server>" + ld +
      "</Server></AccessPoint></IED><Communication/><IED name=\"B\"><AccessPoint><Server>" +
      "<LDevice inst=\"M\"/><LDevice inst=\"N\"/></Server></AccessPoint></IED>"
      "<DataTypeTemplates><LNodeType id=\"X\" lnClass=\"LLN0\"/></DataTypeTemplates></SCL>";
  struct TCase {
    const char* ied;
    const char* name;
    std::vector<std::string> lds;
  };
  // An empty IED name selects the first IED in the file. A named IED selects that IED and takes
  // its logical devices.
  const TCase cases[] = {{"", "A", {"L"}}, {"A", "A", {"L"}}, {"B", "B", {"M", "N"}}};
  TTemp_Dir dir;
  for (const TCase& c : cases) {
    std::string error;
    Write_Text(dir / "s.scd", text);
    const auto device = Load_IEC_Device(dir / "s.scd", error, c.ied);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->fName, c.name);
    // The list of IED names holds every IED in file order, whichever one was chosen.
    EXPECT_EQ(device->fIED_Names, (std::vector<std::string_view>{"A", "B"}));
    std::vector<std::string> lds;
    for (const TIEC_LDevice& l : device->List_LDevice)
      lds.emplace_back(l.fName);
    EXPECT_EQ(lds, c.lds) << c.ied;
  }
  std::string error;
  // A name that matches no IED is refused, and the error lists the names the file holds.
  EXPECT_FALSE(Load_IEC_Device(dir / "s.scd", error, "C"));
  EXPECT_NE(error.find("no IED named \"C\"; the file holds \"A\", \"B\""), std::string::npos)
      << error;
}

TEST_F(Scl_Device, Find_Routines) {
  // Find_LDevice compares names exactly, so "ld1" finds nothing.
  EXPECT_EQ(device->Find_LDevice("LD1"), &device->List_LDevice[1]);
  EXPECT_EQ(device->Find_LDevice("ld1"), nullptr);
  TIEC_LDevice& ld0 = device->List_LDevice[0];
  // Find_LN searches by lnClass alone and returns the first match in file order, so PTOC finds
  // PTOC1 rather than PTOC2 or PTOC3.
  EXPECT_EQ(ld0.Find_LN("PTOC"), &ld0.List_LN[2]); // the first of its class
  EXPECT_EQ(ld0.Find_LN("MMXU"), nullptr);
  TIEC_LN& mmxu = device->List_LDevice[1].List_LN[1];
  TIEC_DO& a = mmxu.List_DO[0];
  // Find_DO on a node searches depth first through sub-objects. phsB is found inside A even though
  // it is not a direct child.
  EXPECT_EQ(mmxu.Find_DO("phsB"), &a.List_DO[1]); // depth first into sub-objects
  EXPECT_EQ(mmxu.Find_DO("X"), &mmxu.List_DO[1]);
  EXPECT_EQ(a.Find_DO("phsA"), &a.List_DO[0]);
  // Find_DA on a data object searches its attributes and their nested members, but not its
  // sub-objects. A itself only holds d, so "f" is not found, whereas phsA finds f under cVal.mag.
  EXPECT_EQ(a.Find_DA("f"), nullptr); // sub-objects are not searched
  EXPECT_EQ(a.List_DO[0].Find_DA("f"), &a.List_DO[0].List_DA[0].List_DA[0].List_DA[0]);
  // Find_First_DA descends to the first leaf, through cVal and mag to f. On A it returns d, which
  // is already a leaf. A leaf or an object without attributes gives null.
  EXPECT_EQ(a.List_DO[0].Find_First_DA(), &a.List_DO[0].List_DA[0].List_DA[0].List_DA[0]);
  EXPECT_EQ(a.Find_First_DA(), &a.List_DA[0]);
  EXPECT_EQ(a.List_DA[0].Find_First_DA(), nullptr);
  EXPECT_EQ(mmxu.List_DO[1].Find_First_DA(), nullptr);
  TIEC_DA& cval = a.List_DO[1].List_DA[0];
  EXPECT_EQ(cval.Find_DA("ang"), &cval.List_DA[1]);
  // For cVal, Find_DA finds a direct member ("ang"), and Find_First_DA goes down to mag.f.
  EXPECT_EQ(cval.Find_First_DA(), &cval.List_DA[0].List_DA[0]);
}

TEST(Scl_Device_Load, Files_Without_The_Needed_Elements_Give_An_Empty_Device) {
  struct TCase {
    const char* what;
    std::string text;
    const char* ied_name;
  };
  // This LN0 has no lnType, so even a case that did reach the server would have no data objects.
  const std::string ld = "<LDevice inst=\"LD0\"><LN0 lnClass=\"LLN0\" inst=\"\"/></LDevice>";
  // Each case is missing one element that the decoder needs. The load must still succeed with no
  // logical devices. The IED name is read only in the cases that have the SCL root and templates.
  const TCase cases[] = {
      {"root of another name", "<scl><IED name=\"I\"/><DataTypeTemplates/></scl>", ""},
      {"no IED", "<SCL><DataTypeTemplates/></SCL>", ""},
      {"no templates",
       "<SCL><IED name=\"I\"><AccessPoint><Server>" + ld + "</Server></AccessPoint></IED></SCL>",
       ""},
      {"no access point",
       "<SCL><IED name=\"I\"><Server>" + ld + "</Server></IED><DataTypeTemplates/></SCL>", "I"},
      {"no server",
       "<SCL><IED name=\"I\"><AccessPoint>" + ld + "</AccessPoint></IED><DataTypeTemplates/></SCL>",
       "I"},
  };
  TTemp_Dir dir;
  for (const TCase& c : cases) {
    std::string error;
    const auto device = Load(dir, c.text, error);
    ASSERT_TRUE(device) << c.what << ": " << error;
    EXPECT_EQ(device->fName, c.ied_name) << c.what;
    EXPECT_TRUE(device->List_LDevice.empty()) << c.what;
  }
  std::string error;
  // A file that does not exist is not refused. The result is an empty device whose fFileName is
  // the file's name without its folder.
  const auto missing = Load_IEC_Device(dir / "missing.cid", error);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->fFileName, "missing.cid");
  EXPECT_TRUE(missing->List_LDevice.empty());
}

// Nodes of one type share the objects built for it: a file of many such
// nodes fits in memory (built once per node, its objects would not), and
// each node's attributes still have references of their own.
TEST(Scl_Device_Load, Nodes_Of_One_Type_Share_Their_Objects) {
  // 5000 nodes share the type G, and the structure s has 60 basic members, so each node has 61
  // attributes: s and b0 to b59.
  std::string nodes, bdas;
  for (int i = 0; i < 5000; ++i)
    nodes += "<LN lnClass=\"GGIO\" inst=\"" + std::to_string(i) + "\" lnType=\"G\"/>";
  for (int i = 0; i < 60; ++i)
    bdas += "<BDA name=\"b" + std::to_string(i) + "\" bType=\"INT32\"/>";
  TTemp_Dir dir;
  std::string error;
  const auto device = Load(dir,
                           Scl("<LDevice inst=\"L\">" + nodes + "</LDevice>",
                               "<LNodeType id=\"G\"><DO name=\"D\" type=\"O\"/></LNodeType>"
                               "<DOType id=\"O\"><DA name=\"s\" bType=\"Struct\" type=\"S\" "
                               "fc=\"ST\"/></DOType><DAType id=\"S\">" +
                                   bdas + "</DAType>"),
                           error);
  ASSERT_TRUE(device) << error;
  const auto& lns = device->List_LDevice.at(0).List_LN;
  ASSERT_EQ(lns.size(), 5000u);
  // Equal data pointers show that the two nodes share one List_DO rather than holding copies.
  EXPECT_EQ(lns[0].List_DO.data(), lns[4999].List_DO.data());
  const auto all = Attributes(*device);
  EXPECT_EQ(all.size(), 5000u * 61);
  // References are still built per node, so the last node's deepest member has its own key.
  EXPECT_EQ(all.count("IED1L/GGIO4999.D.s.b59"), 1u);
}

TEST(Scl_Device_Load, Refusals_Name_The_File_And_The_Reason) {
  struct TCase {
    const char* what;
    std::string text;
    const char* reason;
  };
  const std::string server =
      "<LDevice inst=\"LD0\"><LN0 lnClass=\"LLN0\" lnType=\"L\" inst=\"\"/></LDevice>";
  const std::string lnode = "<LNodeType id=\"L\"><DO name=\"D\" type=\"A\"/></LNodeType>";
  // Builds LNodeType L whose object D has one structured DA, x, of the given DAType. The cases
  // below add that DAType chain.
  const auto da_lnode = [](const std::string& type) {
    return "<LNodeType id=\"L\"><DO name=\"D\" type=\"D1\"/></LNodeType><DOType id=\"D1\">"
           "<DA name=\"x\" bType=\"Struct\" type=\"" +
           type + "\"/></DOType>";
  };
  // 2^30 attributes from 30 small types; a chain 100 types deep.
  std::string wide = da_lnode("T0"), deep = da_lnode("T0");
  // In "wide", T0 to T29 each hold two structured BDAs of the next type, so the leaf count doubles
  // 30 times to 2^30. In "deep", T0 to T99 each hold one BDA of the next type, a chain 100 levels
  // long. T30 and T100 are never defined.
  for (int i = 0; i < 100; ++i) {
    const std::string id = std::to_string(i), next = std::to_string(i + 1);
    const std::string bda = "<BDA name=\"a\" bType=\"Struct\" type=\"T" + next + "\"/>";
    const std::string head = "<DAType id=\"T" + id + "\">";
    if (i < 30) wide.append(head).append(bda).append(bda).append("</DAType>");
    deep.append(head).append(bda).append("</DAType>");
  }
  // When two DOTypes contain each other, the reason names A, the type reached first from the
  // LNodeType.
  const TCase cases[] = {
      {"not well-formed", "<SCL><IED name=\"I\"></SCL>", "not well-formed"},
      {"DOType containing itself",
       Scl(server, lnode + "<DOType id=\"A\"><SDO name=\"s\" type=\"A\"/></DOType>"),
       "DOType \"A\" contains itself"},
      {"DOTypes containing each other",
       Scl(server, lnode + "<DOType id=\"A\"><DA name=\"q\" bType=\"Quality\"/>"
                           "<SDO name=\"s\" type=\"B\"/></DOType>"
                           "<DOType id=\"B\"><SDO name=\"t\" type=\"A\"/></DOType>"),
       "DOType \"A\" contains itself"},
      {"DAType containing itself",
       Scl(server, da_lnode("S") + "<DAType id=\"S\"><BDA name=\"b\" bType=\"Struct\" "
                                   "type=\"S\"/></DAType>"),
       "DAType \"S\" contains itself"},
      {"types expanding beyond the memory bound", Scl(server, wide),
       "would take more memory than a file of its size may"},
      {"types nesting too deep", Scl(server, deep), "nests more than 64 types deep"},
  };
  TTemp_Dir dir;
  for (const TCase& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(dir, c.text, error)) << c.what;
    // Every refusal must include the file's path as well as the reason.
    EXPECT_NE(error.find(dir / "dev.icd"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // A type that contains itself but is never used does not matter.
  std::string error;
  // LNodeType L has no objects, so DOType A is never expanded, and its cycle does not stop the
  // load.
  EXPECT_TRUE(Load(dir,
                   Scl(server, "<LNodeType id=\"L\"/><DOType id=\"A\"><SDO name=\"s\" "
                               "type=\"A\"/></DOType>"),
                   error))
      << error;
}

// The reason given when an ldInst holds the IED's name before a logical
// device's instance.
#define IED_NAME_IN_LDINST                                                                         \
  ": no logical device of that ldInst: it begins with the IED's name, which ldInst does not hold"

TEST(Scl_Device_Samples, Public_Files_Decode_With_Their_References) {
  // The public samples lie in the shared folder beside the repository.
  std::string folder;
  // Climbs from the test data folder one parent at a time until a folder has shared/samples/scl.
  // It stops at the root, where has_relative_path is false.
  for (std::filesystem::path p = ZENTAR_TEST_DATA; p.has_relative_path(); p = p.parent_path())
    if (std::filesystem::is_directory(p / "shared/samples/scl")) {
      folder = (p / "shared/samples/scl/").string();
      break;
    }
  // Without the samples, the test is skipped rather than failed.
  if (folder.empty()) GTEST_SKIP() << "no shared/samples/scl above " ZENTAR_TEST_DATA;
  struct TCase {
    const char* file;
    const char* ied;
    size_t ldevices;
    const char* data_set; // its reference, its GOOSE name and its members, checked by hand
    const char* goose;
    std::vector<std::string> members;
  };
  // Each case names one data set by its full reference. A null data_set means only the
  // device-level checks run for that file.
  const TCase cases[] = {
      {"01_small_goose_simpleIO_direct_control_goose.cid",
       "simpleIO",
       1,
       "simpleIOGenericIO/LLN0.AnalogValues",
       "gcbAnalogValues",
       {"simpleIOGenericIO/GGIO1.AnIn1 MX: simpleIOGenericIO/GGIO1.AnIn1.mag.f "
        "simpleIOGenericIO/GGIO1.AnIn1.q simpleIOGenericIO/GGIO1.AnIn1.t",
        "simpleIOGenericIO/GGIO1.AnIn2 MX: simpleIOGenericIO/GGIO1.AnIn2.mag.f "
        "simpleIOGenericIO/GGIO1.AnIn2.q simpleIOGenericIO/GGIO1.AnIn2.t",
        "simpleIOGenericIO/GGIO1.AnIn3 MX: simpleIOGenericIO/GGIO1.AnIn3.mag.f "
        "simpleIOGenericIO/GGIO1.AnIn3.q simpleIOGenericIO/GGIO1.AnIn3.t",
        "simpleIOGenericIO/GGIO1.AnIn4 MX: simpleIOGenericIO/GGIO1.AnIn4.mag.f "
        "simpleIOGenericIO/GGIO1.AnIn4.q simpleIOGenericIO/GGIO1.AnIn4.t"}},
      // SPC with ST: the status, not the control (Oper, CO) nor ctlModel (CF).
      {"01_small_goose_simpleIO_direct_control_goose.cid",
       "simpleIO",
       1,
       "simpleIOGenericIO/LLN0.Events2",
       "",
       {"simpleIOGenericIO/GGIO1.SPCSO1 ST: simpleIOGenericIO/GGIO1.SPCSO1.stVal "
        "simpleIOGenericIO/GGIO1.SPCSO1.q simpleIOGenericIO/GGIO1.SPCSO1.t",
        "simpleIOGenericIO/GGIO1.SPCSO2 ST: simpleIOGenericIO/GGIO1.SPCSO2.stVal "
        "simpleIOGenericIO/GGIO1.SPCSO2.q simpleIOGenericIO/GGIO1.SPCSO2.t",
        "simpleIOGenericIO/GGIO1.SPCSO3 ST: simpleIOGenericIO/GGIO1.SPCSO3.stVal "
        "simpleIOGenericIO/GGIO1.SPCSO3.q simpleIOGenericIO/GGIO1.SPCSO3.t",
        "simpleIOGenericIO/GGIO1.SPCSO4 ST: simpleIOGenericIO/GGIO1.SPCSO4.stVal "
        "simpleIOGenericIO/GGIO1.SPCSO4.q simpleIOGenericIO/GGIO1.SPCSO4.t"}},
      // Its ldInst values carry the IED's name: no logical device has them.
      {"02_sdo_3LD_complexModel.icd",
       "ied1",
       3,
       "ied1Inverter/MMXU1.dataset1",
       "",
       {"? ied1Inverter/LLN0.Mod.q ST" IED_NAME_IN_LDINST,
        "? ied1Battery/LLN0.Mod.q ST" IED_NAME_IN_LDINST,
        "? ied1Inverter/MMXU1.Mod.q ST" IED_NAME_IN_LDINST,
        "? ied1Inverter/MMXU1.Mod.ctlModel CF" IED_NAME_IN_LDINST}},
      {"03_sdo_struct_wtur_61400-25.cid", "WIND", 1, nullptr, "", {}},
      {"04_medium_4LD_goose_sdo_S1IED1.icd",
       "S1IED1",
       4,
       "S1IED1PROT/LLN0.PDS",
       "",
       {"S1IED1PROT/PTOV1.Op ST: S1IED1PROT/PTOV1.Op.general S1IED1PROT/PTOV1.Op.q "
        "S1IED1PROT/PTOV1.Op.t",
        "S1IED1PROT/PTOC1.Op ST: S1IED1PROT/PTOC1.Op.general S1IED1PROT/PTOC1.Op.q "
        "S1IED1PROT/PTOC1.Op.t",
        "S1IED1PROT/PTOC2.Op ST: S1IED1PROT/PTOC2.Op.general S1IED1PROT/PTOC2.Op.q "
        "S1IED1PROT/PTOC2.Op.t",
        "S1IED1PROT/PTOC3.Op ST: S1IED1PROT/PTOC3.Op.general S1IED1PROT/PTOC3.Op.q "
        "S1IED1PROT/PTOC3.Op.t",
        "S1IED1PROT/PTRC1.Mod.stVal ST: S1IED1PROT/PTRC1.Mod.stVal"}},
  };
  for (const TCase& c : cases) {
    std::string error;
    const auto device = Load_IEC_Device(folder + c.file, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->fName, c.ied) << c.file;
    // Each sample file holds exactly one IED.
    EXPECT_EQ(device->fIED_Names, std::vector<std::string_view>{c.ied}) << c.file;
    EXPECT_EQ(device->List_LDevice.size(), c.ldevices) << c.file;
    // A lower bound showing that the templates were expanded at all.
    EXPECT_GT(Attributes(*device).size(), 20u) << c.file;
    if (c.data_set == nullptr) continue;
    const TIEC_DataSet* found = nullptr;
    for (const TIEC_LDevice& ld : device->List_LDevice)
      for (const TIEC_LN& ln : ld.List_LN)
        for (const TIEC_DataSet& ds : ln.List_DataSet) {
          std::string reference;
          Append_LN_Reference(reference, *device, ld, ln);
          // Data sets are matched by their full reference string. If a reference repeats, the last
          // match is the one kept.
          if (reference + "." + std::string(ds.fName) == c.data_set) found = &ds;
        }
    ASSERT_NE(found, nullptr) << c.file << " " << c.data_set;
    EXPECT_EQ(found->fGooseName, c.goose) << c.file;
    std::vector<std::string> lines;
    Add_Member_Lines(*device, *found, lines);
    EXPECT_EQ(lines, c.members) << c.file;
  }
  // Hand-checked attributes of the structured and nested samples.
  std::string error;
  // Loaded again here so these checks can use full references that are not covered by the data set
  // cases.
  const auto s04 = Load_IEC_Device(folder + "04_medium_4LD_goose_sdo_S1IED1.icd", error);
  ASSERT_TRUE(s04) << error;
  const auto all = Attributes(*s04);
  ASSERT_EQ(all.count("S1IED1MEAS/MMXU1.PPV.phsAB.cVal.mag.f"), 1u);
  EXPECT_EQ(all.at("S1IED1MEAS/MMXU1.PPV.phsAB.cVal.mag.f")->fFC, "MX");
  EXPECT_EQ(all.at("S1IED1CTRL/XCBR1.Pos.stVal")->fbType, "Dbpos");
}

} // namespace
} // namespace zentar::test
