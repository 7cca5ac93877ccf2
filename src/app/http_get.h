#pragma once
// HTTP GET over a plain socket with one deadline for everything: connecting,
// sending, and taking in the status line, the headers and the body, however
// the server sends them (endless headers, a byte at a time). Only http://,
// no redirections, no cookies, no proxy.
#include <chrono>
#include <cstddef>
#include <string>

namespace zentar {

struct THttp_Get_Limits {
  size_t max_head_bytes = 16 * 1024; // status line and headers together
  size_t max_body_bytes = 64 * 1024;
};

enum class THttp_Get {
  Ok,          // a 2xx status and the whole body
  Bad_Url,     // not http://host[:port]/...
  No_Address,  // the host name has no address
  No_Connect,  // refused, unreachable
  Timed_Out,   // the deadline passed
  Bad_Answer,  // not HTTP, a head or body over its limit, a broken chunk
  Status_Error // an answer whose status is not 2xx (redirections included)
};

// Requests `url` and waits at most until `deadline`. Only Ok sets `body`.
// Looking up the host name is the one step the deadline cannot cut short;
// callers that must not wait longer run this on a thread of its own.
THttp_Get Http_Get(const std::string& url, std::chrono::steady_clock::time_point deadline,
                   std::string& body, const THttp_Get_Limits& limits = {});

} // namespace zentar
