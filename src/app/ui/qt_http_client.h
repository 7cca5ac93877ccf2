#pragma once
// HTTP GET for the version check: the transfer (Http_Get) on a thread of its
// own, the windows' events handled while it runs.
#include "app/version_check.h"

namespace zentar {

class TQt_Http_Client : public THttp_Client {
public:
  explicit TQt_Http_Client(int timeout_ms = Version_Request_Timeout_Ms);

  // Waits for the answer on the windows' thread: the windows keep being
  // painted but take no input meanwhile. Gives up after the time-out in total
  // (from the start of the request, whatever the server sends and however
  // slowly: endless headers, a byte at a time, a name that takes long to look up).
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
