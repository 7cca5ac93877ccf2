#pragma once
// Validation of a written description file by the EtherCAT schema.
#include <gtest/gtest.h>
#include <string>

namespace zentar::test {

// xmllint --noout --schema EtherCATInfo.xsd `path`; the failure message holds
// xmllint's report.
::testing::AssertionResult Valid_By_EtherCAT_Schema(const std::string& path);

} // namespace zentar::test
