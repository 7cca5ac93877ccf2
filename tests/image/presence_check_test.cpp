#include "image/presence_check.h"
#include "support/scripted_echo.h"

#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::TFake_Clock;
using zentar::test::TScripted_Echo;
using S = TEcho_Status;

namespace {

struct TCheck_Case {
  const char* name;
  std::string host;
  std::deque<S> script;
  S then;
  bool answered;
  int ping_res;
  int attempts;       // completed attempts
  int64_t elapsed_ms; // on the check's clock
  S stop;
};

} // namespace

TEST(Presence_Check, AttemptLoop) {
  const TCheck_Case cases[] = {
      // Two replies end the check: two attempts of one reply and one pause each.
      {"answering device",
       "192.168.2.205",
       {S::Reply, S::Reply},
       S::Reply,
       true,
       1,
       2,
       24,
       S::Reply},
      // 410 ms per attempt: the thirteenth passes the five seconds.
      {"silent device", "192.168.2.205", {}, S::Timed_Out, false, 2, 13, 13 * 410, S::Timed_Out},
      // Only the last attempt counts: one early reply is not enough.
      {"answers once then stops",
       "10.0.0.7",
       {S::Reply},
       S::Timed_Out,
       false,
       2,
       14,
       12 + 13 * 410,
       S::Timed_Out},
      {"a lost reply between two",
       "10.0.0.7",
       {S::Reply, S::Timed_Out, S::Reply},
       S::Timed_Out,
       true,
       1,
       3,
       12 + 410 + 12,
       S::Reply},
      // Twelve lost replies leave time for two more attempts.
      {"a device that answers late", "10.0.0.7", std::deque<S>(12, S::Timed_Out), S::Reply, true, 1,
       14, 12 * 410 + 24, S::Reply},
      // The echo's own failures end the check at once; the status stays as it was.
      {"no address", "192.168.2.", {}, S::Reply, false, 0, 0, 0, S::Bad_Address},
      {"no socket", "192.168.2.205", {S::No_Socket}, S::Reply, false, 0, 0, 0, S::No_Socket},
      {"send fails after a lost reply",
       "192.168.2.205",
       {S::Timed_Out, S::Failed},
       S::Reply,
       false,
       2,
       1,
       410,
       S::Failed},
  };
  for (const TCheck_Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFake_Clock clock;
    TScripted_Echo echo(clock);
    echo.script = c.script;
    echo.then = c.then;
    int messages = 0;
    TPresence_Check check;
    check.ping_res = 1; // a status left from an earlier check must not count
    const int64_t start = clock.now;
    EXPECT_EQ(Send_Ping(echo, clock, c.host, check, [&] { ++messages; }), c.answered);
    EXPECT_EQ(check.ping_res, c.ping_res);
    EXPECT_EQ(check.attempts, c.attempts);
    EXPECT_EQ(messages, c.attempts);
    EXPECT_EQ(clock.now - start, c.elapsed_ms);
    EXPECT_EQ(check.stop.status, c.stop);
    if (c.stop != S::Reply && c.stop != S::Timed_Out) {
      EXPECT_FALSE(check.stop.error.empty());
    }
    // Every request goes to the host and carries its text as data.
    for (const auto& r : echo.requests) {
      EXPECT_EQ(r.host, c.host);
      EXPECT_EQ(r.data, c.host);
    }
  }
}

TEST(Presence_Check, ReplyStatusFromTheBytesReceived) {
  TPresence_Check check;
  PingReply(check, {S::Reply, 1052, ""});
  EXPECT_EQ(check.ping_res, 1);
  PingReply(check, {S::Timed_Out, 0, ""});
  EXPECT_EQ(check.ping_res, 2);
  PingReply(check, {S::Reply, 0, ""}); // a report without bytes is no reply
  EXPECT_EQ(check.ping_res, 2);
}
