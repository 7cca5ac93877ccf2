/*
 * Tests the echo helpers in three steps. First, host text is parsed into an IPv4 address. Second,
 * a built request message is checked for its layout and its checksum. Third, one real echo is sent
 * through TPosix_Icmp_Echo to the loopback address, and that test is skipped where the system
 * grants no ICMP socket.
 */
#include "image/icmp_echo.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

using namespace zentar;

// Only four decimal parts of 0 to 255 pass. "010" is read as 10, but the four-digit "0255" is
// refused, and so are signs, hex, spaces and names.
TEST(Icmp_Echo, HostTexts) {
  struct {
    const char* text;
    bool valid;
    const char* dotted;
  } cases[] = {
      {"192.168.2.205", true, "192.168.2.205"},
      {"0.0.0.0", true, "0.0.0.0"},
      {"255.255.255.255", true, "255.255.255.255"},
      {"010.001.002.003", true, "10.1.2.3"},
      {"256.1.1.1", false, ""},
      {"1.2.3", false, ""},
      {"1.2.3.4.5", false, ""},
      {"1..2.3", false, ""},
      {"", false, ""},
      {"...", false, ""},
      {" 1.2.3.4", false, ""},
      {"1.2.3.4 ", false, ""},
      {"1.2.3.0x10", false, ""},
      {"-1.2.3.4", false, ""},
      {"1.2.3.0255", false, ""},
      {"a.b.c.d", false, ""},
      {"localhost", false, ""},
  };
  for (const auto& c : cases) {
    uint32_t address = 0;
    EXPECT_EQ(Parse_Echo_Host(c.text, address), c.valid) << c.text;
    if (c.valid) {
      char out[INET_ADDRSTRLEN] = {};
      // inet_ntop reads the four bytes in memory order, so printing through it checks that
      // Parse_Echo_Host stores the address in network byte order.
      inet_ntop(AF_INET, &address, out, sizeof out);
      EXPECT_STREQ(out, c.dotted);
    }
  }
}

TEST(Icmp_Echo, RequestMessage) {
  const std::string m = Echo_Request_Message(0x1234, 0x0102, "127.0.0.1", 1024);
  ASSERT_EQ(m.size(), 1024u);
  EXPECT_EQ(m.substr(0, 2), std::string("\x08\x00", 2));
  // Identifier 0x1234 and sequence 0x0102 appear big-endian in bytes 4 to 7; bytes 2 and 3 hold
  // the checksum, which the loop below checks.
  EXPECT_EQ(m.substr(4, 4), std::string("\x12\x34\x01\x02", 4));
  EXPECT_EQ(m.substr(8, 9), "127.0.0.1");
  EXPECT_EQ(m.find_first_not_of('\0', 17), std::string::npos);
  // The ones' complement sum over the whole message, checksum included, is all ones.
  for (const std::string& msg : {m, Echo_Request_Message(7, 65535, std::string(3000, 'x'), 1024),
                                 Echo_Request_Message(1, 1, "abc", 9)}) {
    uint32_t sum = 0;
    for (size_t i = 0; i < msg.size(); i += 2) {
      // An odd length pads the last byte with zero, and the 9-byte message built from "abc"
      // exercises exactly that case.
      const uint32_t lo = i + 1 < msg.size() ? static_cast<uint8_t>(msg[i + 1]) : 0;
      sum += (static_cast<uint8_t>(msg[i]) << 8) | lo;
    }
    // Carries out of bit 15 fold back into the low 16 bits until none remain.
    while (sum >> 16)
      sum = (sum & 0xFFFF) + (sum >> 16);
    EXPECT_EQ(sum, 0xFFFFu);
  }
}

// The one real echo: to the loopback address only.
TEST(Icmp_Echo, RealEchoToLoopback) {
  TPosix_Icmp_Echo echo;
  const TEcho_Reply first = echo.Echo("127.0.0.1", "127.0.0.1");
  if (first.status == TEcho_Status::No_Socket)
    GTEST_SKIP() << "this system allows no ICMP socket: " << first.error;
  EXPECT_EQ(first.status, TEcho_Status::Reply) << first.error;
  EXPECT_GE(first.bytes_received, Echo_Packet_Size);
  // The next request is told apart from the first by its sequence number.
  const TEcho_Reply second = echo.Echo("127.0.0.1", "127.0.0.1");
  EXPECT_EQ(second.status, TEcho_Status::Reply) << second.error;
  // An octet of 300 fails parsing, and the error must quote the host text.
  const TEcho_Reply bad = echo.Echo("127.0.0.300", "127.0.0.300");
  EXPECT_EQ(bad.status, TEcho_Status::Bad_Address);
  EXPECT_NE(bad.error.find("127.0.0.300"), std::string::npos);
}
