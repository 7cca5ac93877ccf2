// Any bytes as an SCL file through the decoder: a device or a refusal with a
// reason; the JSON text of a device is parsed back and must be valid, hold
// the device's logical devices, and list every member as resolved or not.
#include "fuzz_util.h"
#include "other_models/scl_device.h"
#include "other_models/scl_json.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zentar::fuzz::Input_File(data, size);
  std::string error;
  const auto device = zentar::Load_IEC_Device(path, error);
  if (!device) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string text = zentar::IEC_Device_Json(*device);
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) std::abort();
  if (json.at("ldevices").size() != device->List_LDevice.size()) std::abort();
  if (json.at("ieds").size() != device->fIED_Names.size()) std::abort();
  for (size_t l = 0; l < device->List_LDevice.size(); ++l) {
    const auto& lns = json["ldevices"][l].at("lns");
    for (size_t n = 0; n < lns.size(); ++n)
      for (size_t d = 0; d < lns[n].at("datasets").size(); ++d) {
        const auto& ds = lns[n]["datasets"][d];
        const auto& members = device->List_LDevice[l].List_LN[n].List_DataSet[d].List_Member;
        if (ds.at("members").size() + ds.at("unresolved").size() != members.size()) std::abort();
      }
  }
  return 0;
}
