// The variables file in the check: after the variable window's own checks,
// the rows that the device image and the description file would read
// differently; a project that passes compiles and gets its description file.
#include "check/project_check.h"
#include "ethercat/esi_writer.h"
#include "image/image_compiler.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zentar {
namespace {

using test::TTemp_Dir;
using test::Write_Text;

// Wraps the two row lists in the nesting the check reads, slave-to-master first; an empty argument
// leaves that section present but with no rows.
std::string Vars_Xml(const std::string& slave_to_master, const std::string& master_to_slave) {
  return "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>" + slave_to_master +
         "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>" + master_to_slave +
         "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables></EtherCAT_Slave>";
}

TEST(Variable_Rows_Check, Reported_After_The_Window_Checks_As_Compiler_And_Writer_Refuse) {
  const std::string ok = "<row Enable=\"Y\" Type=\"UInt8\"/>";
  struct TCase {
    std::string xml;
    std::string line; // empty: passes
  };
  // The first case passes because its second row has Enable "N": a disabled Array of length 0 is
  // refused by neither the check, the compiler nor the writer. In the second case row 1 has Enable
  // "y", yet only the Length error of row 2 is expected, since each case gives at most one line.
  const TCase cases[] = {
      {Vars_Xml(ok + "<row Enable=\"N\" Type=\"Array\" Length=\"0\"/>", ok), ""},
      // The window's own check comes first.
      {Vars_Xml("<row Enable=\"y\" Type=\"Bool\"/><row Enable=\"Y\" Type=\"Array\" Length=\"0\"/>",
                ""),
       "EtherCAT_Slave.xml: Error row 2!! [Slave to Master] Length must be beetween 1 and 255"},
      {Vars_Xml(ok, "<row Type=\"UInt8\"/>"),
       "EtherCAT_Slave.xml: Master to Slave (EtherCAT_Master_To_Slave), row 1: the row has no "
       "Enable attribute (\"Y\" or \"N\")"},
      {Vars_Xml(ok + "<row Enable=\"yes\" Type=\"UInt8\"/>", ""),
       "EtherCAT_Slave.xml: Slave to Master (EtherCAT_Slave_To_Master), row 2: Enable \"yes\" is "
       "neither \"Y\" nor \"N\""},
      {Vars_Xml("<row Enable=\"Y\" Type=\"uint8\"/>", ""),
       "EtherCAT_Slave.xml: Slave to Master (EtherCAT_Slave_To_Master), row 1: Type \"uint8\" is "
       "not one of Bool, Int8, Int16, Int32, UInt8, UInt16, UInt32, Float32, Array, String"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"String\" Length=\"300\" InitValue=\"\"/>", ""),
       "EtherCAT_Slave.xml: Error row 1!! [Slave to Master] Length must be beetween 1 and 255"},
      {"<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master/>"
       "</EtherCAT_Slave_Variables></EtherCAT_Slave>",
       "EtherCAT_Slave.xml: the section EtherCAT_Master_To_Slave is missing from "
       "EtherCAT_Slave_Variables"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.xml);
    TTemp_Dir dir;
    Write_Text(dir / "EtherCAT_Slave.xml", c.xml);
    // Each case gets a fresh folder that holds only this file, so any line comes from the
    // variables rows.
    const std::vector<std::string> lines = Check_Project(dir.Path(), English_Text);
    // The check must print exactly the expected line, or nothing when the case passes.
    EXPECT_EQ(lines,
              c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    TImages images;
    std::string error;
    // Compiling and writing the description file must succeed exactly when the check printed
    // nothing and fail whenever it printed a line; on a mismatch the message left in error is
    // shown.
    EXPECT_EQ(Compile_Images(Project_Files(dir.Path()), images, error), lines.empty()) << error;
    EXPECT_EQ(Write_ESI_File(dir.Path(), dir / "esi.xml", error), lines.empty()) << error;
  }
}

} // namespace
} // namespace zentar
