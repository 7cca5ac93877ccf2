// Any bytes as the file of each loader the windows use: the parameter file,
// the group file (grid and group list) and the variables file. Each gives its
// rows or a reason, never a crash.
#include "ethercat/ethercat_group.h"
#include "ethercat/ethercat_slave.h"
#include "fuzz_util.h"
#include "params/par_gen.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zentar::fuzz::Input_File(data, size);
  std::string error;
  zentar::TPar_Gen values;
  if (zentar::Load_Par_Gen(path, values, error) == zentar::TPar_Load::Failed && error.empty())
    std::abort();
  zentar::Controllo_Dati(values);

  static zentar::TGrid stom = zentar::Make_Group_Grid(), mtos = zentar::Make_Group_Grid();
  zentar::TTable_Load_Result r = zentar::Load_Group_Tables(path, stom, mtos);
  if (!r.ok && r.error.empty()) std::abort();
  zentar::Check_Group_Tables(stom, mtos);

  std::vector<zentar::TGroup> groups_stom, groups_mtos;
  zentar::Load_Groups(path, groups_stom, groups_mtos);
  static zentar::TGrid stm = zentar::Make_Var_Grid(true), mts = zentar::Make_Var_Grid(false);
  r = zentar::Load_Var_Tables(path, stm, mts, groups_stom, groups_mtos);
  if (!r.ok && r.error.empty()) std::abort();
  return 0;
}
