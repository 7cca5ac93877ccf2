/*
 * Supplies the real clock for the presence check and runs the check itself: Send_Ping repeats echo
 * attempts, turning each result into ping_res through PingReply, until enough replies have come or
 * the window has passed.
 */
#include "image/presence_check.h"

#include <chrono>
#include <thread>

namespace zentar {

int64_t TSteady_Clock::Now_Ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TSteady_Clock::Sleep_Ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PingReply(TPresence_Check& check, const TEcho_Reply& reply) {
  // A reply with zero bytes counts as no reply, 2.
  check.ping_res = reply.bytes_received > 0 ? 1 : 2;
}

bool Send_Ping(TIcmp_Echo& echo, TCheck_Clock& clock, const std::string& host,
               TPresence_Check& check, const std::function<void()>& process_messages) {
  check.ping_res = 0;
  check.attempts = 0;
  check.stop = TEcho_Reply{};
  const int64_t start = clock.Now_Ms();
  int replies = 0;
  for (;;) {
    const int64_t attempt_start = clock.Now_Ms();
    const TEcho_Reply reply = echo.Echo(host, host);
    // Any other status ends the check at once; ping_res keeps the previous attempt's value.
    if (reply.status != TEcho_Status::Reply && reply.status != TEcho_Status::Timed_Out) {
      check.stop = reply;
      return false;
    }
    ++check.attempts;
    check.stop = reply;
    PingReply(check, reply);
    // The status is known once the echo returns, so this is one pause in
    // practice; it still lets the windows repaint and react between attempts.
    do {
      clock.Sleep_Ms(Presence_Check_Pause_Ms);
      if (process_messages) process_messages();
    } while (check.ping_res == 0 && clock.Now_Ms() - attempt_start <= Echo_Receive_Timeout_Ms);
    if (check.ping_res == 1) ++replies;
    // Replies need not be consecutive: reply, timeout, reply stops after the third attempt with
    // true. The window counts from the first attempt.
    if (replies >= Presence_Check_Replies || clock.Now_Ms() - start > Presence_Check_Window_Ms)
      break;
  }
  return check.ping_res == 1;
}

} // namespace zentar
