#pragma once
// Echo double for the presence check: answers from a script and moves a clock
// of its own by the time each attempt would take, so that a five-second check
// runs at once and its attempts can be counted exactly.
#include "image/icmp_echo.h"
#include "image/presence_check.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zentar::test {

class TFake_Clock : public TCheck_Clock {
public:
  int64_t Now_Ms() override { return now; }
  void Sleep_Ms(int ms) override { now += ms; }
  int64_t now = 1000000;
};

class TScripted_Echo : public TIcmp_Echo {
public:
  explicit TScripted_Echo(TFake_Clock& clock) : clock_(clock) {}

  // Outcomes of the next requests in order; `then` answers once they are used up.
  std::deque<TEcho_Status> script;
  TEcho_Status then = TEcho_Status::Timed_Out;
  int reply_ms = 2; // how long an answer takes
  // Runs inside each request, as window messages processed meanwhile would.
  std::function<void()> during_request;

  struct TRequest {
    std::string host, data;
  };
  std::vector<TRequest> requests;

  TEcho_Reply Echo(const std::string& host, const std::string& data) override {
    requests.push_back({host, data});
    if (during_request) during_request();
    TEcho_Reply r;
    uint32_t address = 0;
    if (!Parse_Echo_Host(host, address)) { // as the real echo refuses it
      r.status = TEcho_Status::Bad_Address;
      r.error = host + " is not an IPv4 address";
      return r;
    }
    r.status = then;
    if (!script.empty()) {
      r.status = script.front();
      script.pop_front();
    }
    switch (r.status) {
    case TEcho_Status::Reply:
      clock_.now += reply_ms;
      r.bytes_received = 20 + Echo_Packet_Size;
      break;
    case TEcho_Status::Timed_Out:
      clock_.now += Echo_Receive_Timeout_Ms;
      break;
    case TEcho_Status::No_Socket:
      r.error = "raw ICMP socket: Operation not permitted";
      break;
    default:
      r.error = "echo request to " + host + ": Network is unreachable";
      break;
    }
    return r;
  }

private:
  TFake_Clock& clock_;
};

} // namespace zentar::test
