#pragma once
// ICMP echo requests to an IPv4 host: the presence check of the update dialog.
// One small interface, a real implementation over POSIX sockets, and scripted
// doubles in the tests.
#include <cstdint>
#include <string>

namespace zentar {

inline constexpr int Echo_Receive_Timeout_Ms = 400;
inline constexpr int Echo_Packet_Size = 1024;

enum class TEcho_Status {
  Reply,       // an echo reply arrived
  Timed_Out,   // no reply within the receive timeout
  Bad_Address, // the host text is no IPv4 address
  No_Socket,   // the system allows no ICMP socket to this program
  Failed       // the request could not be sent (the reason says why)
};

struct TEcho_Reply {
  TEcho_Status status = TEcho_Status::Timed_Out;
  int bytes_received = 0; // size of the reply, 0 without one
  std::string error;      // the reason, for the statuses that end a presence check
};

class TIcmp_Echo {
public:
  virtual ~TIcmp_Echo() = default;
  // Sends one echo request to `host` carrying `data` and waits for its reply
  // at most the receive timeout.
  virtual TEcho_Reply Echo(const std::string& host, const std::string& data) = 0;
};

// Reads a dotted IPv4 address: four decimal parts of one to three digits, each
// 0 to 255, nothing else (no blanks, no names). The address in network order.
bool Parse_Echo_Host(const std::string& host, uint32_t& address);

// The ICMP message of an echo request: type 8, code 0, `id`, `sequence`, `data`
// cut or zero-filled so that the message is `packet_size` bytes, checksum set.
std::string Echo_Request_Message(uint16_t id, uint16_t sequence, const std::string& data,
                                 int packet_size);

// The real echo. It opens an unprivileged ICMP datagram socket where the system
// allows one (ping_group_range) and a raw ICMP socket otherwise; when neither
// may be opened every request reports No_Socket with the reasons.
class TPosix_Icmp_Echo : public TIcmp_Echo {
public:
  explicit TPosix_Icmp_Echo(int receive_timeout_ms = Echo_Receive_Timeout_Ms,
                            int packet_size = Echo_Packet_Size);
  TEcho_Reply Echo(const std::string& host, const std::string& data) override;

private:
  int receive_timeout_ms_;
  int packet_size_;
  uint16_t sequence_ = 0; // the client's running sequence number
};

} // namespace zentar
