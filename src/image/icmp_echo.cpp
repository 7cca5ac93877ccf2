/*
 * Sends one ICMP echo request per call to a dotted IPv4 address and waits for its matching reply.
 * Echo parses the host with Parse_Echo_Host, opens a datagram or else a raw ICMP socket, builds
 * the message with Echo_Request_Message and sends it. It then polls until the deadline, skipping
 * packets from other hosts, of other types, or with another identifier or sequence number.
 * sequence_ is the only state kept between calls. TSocket closes the socket on every return path.
 */
#include "image/icmp_echo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace zentar {

namespace {

constexpr uint8_t Icmp_Echo_Reply = 0;
constexpr uint8_t Icmp_Echo_Request = 8;
constexpr int Icmp_Header_Size = 8;

// Adds the message as big-endian 16-bit words, with an odd last byte taken as a high byte. For
// example, bytes 08 00 00 01 00 02 00 00 sum to 0x0803, and the result is its complement 0xF7FC.
uint16_t Internet_Checksum(const std::string& message) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < message.size(); i += 2)
    sum += (static_cast<uint8_t>(message[i]) << 8) | static_cast<uint8_t>(message[i + 1]);
  if (message.size() % 2) sum += static_cast<uint8_t>(message.back()) << 8;
  // Folds carries back into the low 16 bits, so 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
  while (sum >> 16)
    sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

uint16_t Read_U16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Closes the socket when the attempt ends, whichever way.
struct TSocket {
  int fd = -1;
  ~TSocket() {
    if (fd >= 0) close(fd);
  }
};

} // namespace

bool Parse_Echo_Host(const std::string& host, uint32_t& address) {
  uint32_t value = 0;
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= host.size() || host[pos] != '.') return false;
      ++pos;
    }
    int digits = 0, number = 0;
    // A fourth digit is still read so that "1234" fails the digits > 3 test below.
    while (pos < host.size() && host[pos] >= '0' && host[pos] <= '9' && digits < 4) {
      number = number * 10 + (host[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0 || digits > 3 || number > 255) return false;
    value = (value << 8) | static_cast<uint32_t>(number);
  }
  if (pos != host.size()) return false;
  address = htonl(value);
  return true;
}

std::string Echo_Request_Message(uint16_t id, uint16_t sequence, const std::string& data,
                                 int packet_size) {
  // A packet_size below 8 is raised to the header size. Data beyond size - 8 bytes is cut, and a
  // shorter payload leaves zero bytes.
  const size_t size = static_cast<size_t>(std::max(packet_size, Icmp_Header_Size));
  std::string m(size, '\0');
  m[0] = static_cast<char>(Icmp_Echo_Request);
  m[4] = static_cast<char>(id >> 8);
  m[5] = static_cast<char>(id & 0xFF);
  m[6] = static_cast<char>(sequence >> 8);
  m[7] = static_cast<char>(sequence & 0xFF);
  std::memcpy(m.data() + Icmp_Header_Size, data.data(),
              std::min(data.size(), size - Icmp_Header_Size));
  // The checksum is taken while bytes 2 and 3 are still zero, as the sum requires.
  const uint16_t sum = Internet_Checksum(m);
  m[2] = static_cast<char>(sum >> 8);
  m[3] = static_cast<char>(sum & 0xFF);
  return m;
}

TPosix_Icmp_Echo::TPosix_Icmp_Echo(int receive_timeout_ms, int packet_size)
    : receive_timeout_ms_(receive_timeout_ms), packet_size_(packet_size) {}

TEcho_Reply TPosix_Icmp_Echo::Echo(const std::string& host, const std::string& data) {
  TEcho_Reply result;
  uint32_t address = 0;
  if (!Parse_Echo_Host(host, address)) {
    result.status = TEcho_Status::Bad_Address;
    result.error = "\"" + host + "\" is not an IPv4 address";
    return result;
  }

  // An unprivileged datagram socket first; the kernel then owns the
  // identifier and hands this socket only its own replies, without IP header.
  TSocket s;
  bool raw = false;
  s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s.fd < 0) {
    const int dgram_err = errno;
    s.fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s.fd < 0) {
      const int raw_err = errno;
      result.status = TEcho_Status::No_Socket;
      result.error = std::string("ICMP datagram socket: ") + std::strerror(dgram_err) +
                     " (the group of this user is outside net.ipv4.ping_group_range)"
                     "; raw ICMP socket: " +
                     std::strerror(raw_err) + " (it needs the CAP_NET_RAW capability)";
      return result;
    }
    raw = true;
  }

  // Incremented before each request and wraps from 65535 to 0, so a reply to an earlier call never
  // matches this one.
  ++sequence_;
  // Only raw mode compares this identifier with the reply's, because a datagram socket's
  // identifier belongs to the kernel.
  const uint16_t id = static_cast<uint16_t>(getpid() & 0xFFFF);
  const std::string message = Echo_Request_Message(id, sequence_, data, packet_size_);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  if (sendto(s.fd, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to) < 0) {
    result.status = TEcho_Status::Failed;
    result.error = "echo request to " + host + ": " + std::strerror(errno);
    return result;
  }

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(receive_timeout_ms_);
  // The extra 128 bytes leave room for the IP header that a raw socket delivers in front of the
  // reply.
  std::vector<unsigned char> buf(static_cast<size_t>(packet_size_) + 128);
  for (;;) {
    // The remaining time is recomputed on each pass, so skipped packets never stretch the wait
    // past the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) break;
    pollfd p{s.fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // A poll timeout or a poll error other than EINTR ends the wait as Timed_Out.
    if (ready <= 0) break;
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    const ssize_t n =
        recvfrom(s.fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break; // an error report for this request (for example unreachable): no reply
    }
    if (from.sin_addr.s_addr != address) continue;
    size_t offset = 0;
    if (raw) {
      // A raw socket sees every ICMP message of the host, behind its IP header.
      if (n < 20) continue;
      // The header length is the low nibble in 32-bit words, so 0x45 gives 20 bytes.
      offset = static_cast<size_t>(buf[0] & 0x0F) * 4;
    }
    if (static_cast<size_t>(n) < offset + Icmp_Header_Size) continue;
    const unsigned char* icmp = buf.data() + offset;
    if (icmp[0] != Icmp_Echo_Reply) continue;
    if (raw && Read_U16(icmp + 4) != id) continue;
    if (Read_U16(icmp + 6) != sequence_) continue; // a late reply to an earlier request
    result.status = TEcho_Status::Reply;
    // In raw mode this count includes the IP header.
    result.bytes_received = static_cast<int>(n);
    return result;
  }
  result.status = TEcho_Status::Timed_Out;
  return result;
}

} // namespace zentar
