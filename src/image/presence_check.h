#pragma once
// The presence check of the update dialog: echo requests to the device until it
// has answered twice or five seconds have passed.
#include "image/icmp_echo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zentar {

inline constexpr int Presence_Check_Window_Ms = 5000;
inline constexpr int Presence_Check_Replies = 2;
inline constexpr int Presence_Check_Pause_Ms = 10;

// Millisecond ticks and the short pauses of the check; tests drive a clock of
// their own.
class TCheck_Clock {
public:
  virtual ~TCheck_Clock() = default;
  virtual int64_t Now_Ms() = 0;
  virtual void Sleep_Ms(int ms) = 0;
};

// The steady clock of the system and a real sleep.
class TSteady_Clock : public TCheck_Clock {
public:
  int64_t Now_Ms() override;
  void Sleep_Ms(int ms) override;
};

struct TPresence_Check {
  // Status of the latest attempt: 0 none yet, 1 a reply arrived, 2 no reply.
  int ping_res = 0;
  int attempts = 0;
  // The echo's own failure that ended the check early (Bad_Address, No_Socket,
  // Failed); Reply or Timed_Out when the check ran to its end.
  TEcho_Reply stop;
};

// Status of one attempt from its report: 1 with bytes received, else 2.
void PingReply(TPresence_Check& check, const TEcho_Reply& reply);

// Runs the check against `host` (the request data is the host text itself).
// Each attempt is followed by pauses of 10 ms, each followed by
// `process_messages`, until a status is known or 400 ms have passed since the
// attempt began. The check stops after the second reply or once more than
// 5000 ms have passed; only the last attempt's status counts: true exactly
// when it got a reply. A failure of the echo itself ends the check at once
// with false and `ping_res` as it was.
bool Send_Ping(TIcmp_Echo& echo, TCheck_Clock& clock, const std::string& host,
               TPresence_Check& check, const std::function<void()>& process_messages = {});

} // namespace zentar
