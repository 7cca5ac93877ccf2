#pragma once
// HTTP GET over Qt Network for the version check.
#include "app/version_check.h"

namespace zentar {

class TQt_Http_Client : public THttp_Client {
public:
  explicit TQt_Http_Client(int timeout_ms = Version_Request_Timeout_Ms);

  // Waits for the answer on the windows' thread: the windows keep being
  // painted but take no input meanwhile. Gives up after the time-out (from
  // the start of the request, however slowly the server trickles its answer).
  // A request made while another one waits fails at once. No cookies are sent
  // or kept, redirections are not followed, and an answer over
  // Max_Answer_Bytes fails.
  bool Get(const std::string& url, std::string& body) override;

  static constexpr long long Max_Answer_Bytes = 64 * 1024;

private:
  int timeout_ms_;
  bool busy_ = false;
};

} // namespace zentar
