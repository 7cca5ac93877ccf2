/*
 * Checks a written description file against the EtherCAT schema by running xmllint through a shell
 * pipe, then turns its exit status and captured output into a gtest assertion result.
 */
#include "support/esi_schema.h"

#include "support/temp_dir.h"

#include <array>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>

namespace zentar::test {

::testing::AssertionResult Valid_By_EtherCAT_Schema(const std::string& path) {
  const std::string schema = ZENTAR_ESI_SCHEMA;
  struct stat st {};
  // A missing schema is reported as a failure of its own, so it is not mistaken for an invalid
  // file.
  if (stat(schema.c_str(), &st) != 0)
    return ::testing::AssertionFailure()
           << "the EtherCAT schema " << schema
           << " is missing (configure with -DZENTAR_ESI_SCHEMA=<path of EtherCATInfo.xsd>)";
  const std::string command =
      "xmllint --noout --schema " + Shell_Quote(schema) + " " + Shell_Quote(path) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ::testing::AssertionFailure() << "xmllint could not be started";
  std::string report;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    report.append(buffer.data(), n);
  const int status = pclose(pipe);
  // Only a normal exit with status 0 counts as valid; a run ended by a signal fails.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " is not valid by " << schema << ":\n" << report;
}

} // namespace zentar::test
