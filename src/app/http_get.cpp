#include "app/http_get.h"

#include "common/text_rules.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentar {

namespace {

using TClock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, at least 0.
int Left_Ms(TClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  // Capped at 60,000 so the cast to int cannot overflow; a longer deadline is reached through
  // repeated waits of at most one minute.
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

struct TSocket {
  int fd = -1;
  ~TSocket() {
    if (fd >= 0) close(fd);
  }
};

// Waits for `events` on `fd`; false when the deadline passed first.
bool Wait_For(int fd, short events, TClock::time_point deadline) {
  for (;;) {
    const int ms = Left_Ms(deadline);
    if (ms == 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, ms);
    if (n > 0) return true;
    // An interrupted poll is retried with the time then left, so EINTR never shortens or extends
    // the deadline.
    if (n < 0 && errno != EINTR) return true; // the next call reports the error
  }
}

bool Split_Url(const std::string& url, std::string& host, std::string& port, std::string& path) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  const size_t start = scheme.size();
  const size_t slash = url.find_first_of("/?#", start);
  std::string authority =
      url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
  path = slash == std::string::npos ? "/" : url.substr(slash);
  if (path[0] != '/') path = "/" + path;
  if (const size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
  if (authority.find('@') != std::string::npos) return false;
  port = "80";
  if (!authority.empty() && authority[0] == '[') {
    const size_t close_at = authority.find(']');
    if (close_at == std::string::npos) return false;
    host = authority.substr(1, close_at - 1);
    const std::string rest = authority.substr(close_at + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port = rest.substr(1);
    }
  } else if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  } else {
    host = authority;
  }
  // The port must be one to five decimal digits, and neither host nor path may hold spaces or
  // control characters, which would break the request line.
  if (host.empty() || port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos)
    return false;
  for (const char c : host + path)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

// Decodes a chunked body. Ok when complete; Bad_Answer when malformed or too
// large; Timed_Out (used as "not yet") when more data is needed.
THttp_Get Decode_Chunked(const std::string& raw, std::string& body, size_t max_body) {
  // The whole raw buffer is decoded again on each call, so the body starts empty every time.
  body.clear();
  size_t at = 0;
  for (;;) {
    const size_t eol = raw.find("\r\n", at);
    // A size line still without its CR LF after 64 bytes cannot be valid, so the answer is refused
    // instead of waiting for more.
    if (eol == std::string::npos)
      return raw.size() - at > 64 ? THttp_Get::Bad_Answer : THttp_Get::Timed_Out;
    std::string size_text = raw.substr(at, eol - at);
    if (const size_t semi = size_text.find(';'); semi != std::string::npos) size_text.resize(semi);
    size_text = Trim(size_text);
    // At most eight hex digits keep the size within 32 bits, so stoul cannot overflow; extensions
    // after ';' are dropped, so "1a;x=y" gives 26.
    if (size_text.empty() || size_text.size() > 8 ||
        size_text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return THttp_Get::Bad_Answer;
    const size_t size = std::stoul(size_text, nullptr, 16);
    at = eol + 2;
    if (size == 0) return THttp_Get::Ok; // trailers are not needed
    if (body.size() + size > max_body) return THttp_Get::Bad_Answer;
    // The chunk and its closing CR LF have not all arrived yet.
    if (raw.size() < at + size + 2) return THttp_Get::Timed_Out;
    body.append(raw, at, size);
    if (raw.compare(at + size, 2, "\r\n") != 0) return THttp_Get::Bad_Answer;
    at += size + 2;
  }
}

} // namespace

THttp_Get Http_Get(const std::string& url, TClock::time_point deadline, std::string& body,
                   const THttp_Get_Limits& limits) {
  body.clear();
  std::string host, port, path;
  if (!Split_Url(url, host, port, path)) return THttp_Get::Bad_Url;

  // AF_UNSPEC lets both IPv4 and IPv6 addresses be tried, in the order getaddrinfo returns them.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    return THttp_Get::No_Address;
  TSocket s;
  THttp_Get failure = THttp_Get::No_Connect;
  // A refused or failed connect moves on to the next address, but a timeout ends the loop, since
  // the shared deadline is then spent.
  for (addrinfo* a = found; a && s.fd < 0; a = a->ai_next) {
    const int fd =
        socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      close(fd);
      continue;
    }
    if (!Wait_For(fd, POLLOUT, deadline)) {
      close(fd);
      failure = THttp_Get::Timed_Out;
      break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    // A nonblocking connect reports its outcome through SO_ERROR once the socket is writable.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      close(fd);
      continue;
    }
    s.fd = fd;
  }
  freeaddrinfo(found);
  if (s.fd < 0) return failure;

  // An IPv6 literal goes back into brackets in the Host header, and the port is named only when it
  // is not 80.
  const std::string host_header = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host_header +
                              (port == "80" ? "" : ":" + port) +
                              "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  for (size_t sent = 0; sent < request.size();) {
    if (!Wait_For(s.fd, POLLOUT, deadline)) return THttp_Get::Timed_Out;
    // MSG_NOSIGNAL keeps a peer that closed early from raising SIGPIPE; a short send continues
    // from the bytes already sent.
    const ssize_t n = send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return THttp_Get::No_Connect;
    }
    sent += static_cast<size_t>(n);
  }

  std::string data; // head, then the raw body
  size_t head_end = std::string::npos;
  int status = 0;
  bool chunked = false;
  long long content_length = -1;
  char buf[16384];
  for (;;) {
    if (!Wait_For(s.fd, POLLIN, deadline)) return THttp_Get::Timed_Out;
    const ssize_t n = recv(s.fd, buf, sizeof buf, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return THttp_Get::Bad_Answer;
    }
    // recv returning 0 marks the end of the answer, which ends a body sent without a length.
    const bool closed = n == 0;
    data.append(buf, static_cast<size_t>(n));
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end == std::string::npos) {
        if (data.size() > limits.max_head_bytes || closed) return THttp_Get::Bad_Answer;
        continue;
      }
      if (head_end + 4 > limits.max_head_bytes) return THttp_Get::Bad_Answer;
      // Status line "HTTP/1.x NNN ...", then the headers that frame the body.
      const std::string head = data.substr(0, head_end);
      data.erase(0, head_end + 4);
      size_t line_end = head.find("\r\n");
      const std::string status_line = head.substr(0, line_end);
      // "HTTP/1.1 200 OK" passes: the code sits at 9..11 after a space at 8, and 12 characters, as
      // in "HTTP/1.1 200", are the least accepted.
      if (status_line.compare(0, 7, "HTTP/1.") != 0 || status_line.size() < 12 ||
          status_line[8] != ' ')
        return THttp_Get::Bad_Answer;
      status = Text_To_Int(status_line.substr(9, 3), -1);
      if (status < 100 || status > 599) return THttp_Get::Bad_Answer;
      while (line_end != std::string::npos) {
        const size_t from = line_end + 2;
        line_end = head.find("\r\n", from);
        const std::string line =
            head.substr(from, line_end == std::string::npos ? std::string::npos : line_end - from);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = Upper_Case(Trim(line.substr(0, colon)));
        const std::string value = Trim(line.substr(colon + 1));
        // Any transfer coding other than identity counts as chunked, and the last Content-Length
        // header read is the one kept.
        if (name == "TRANSFER-ENCODING" && Upper_Case(value) != "IDENTITY") chunked = true;
        if (name == "CONTENT-LENGTH") {
          if (value.empty() || value.size() > 12 ||
              value.find_first_not_of("0123456789") != std::string::npos)
            return THttp_Get::Bad_Answer;
          content_length = std::stoll(value);
        }
      }
      // The status is judged only after all headers are read, and a non-2xx answer returns without
      // reading its body.
      if (status < 200 || status > 299) return THttp_Get::Status_Error;
      if (!chunked && content_length > static_cast<long long>(limits.max_body_bytes))
        return THttp_Get::Bad_Answer;
    }
    if (chunked) {
      // Raw chunked data exceeds its body by the size lines, so the raw buffer is allowed
      // max_head_bytes more than the body limit.
      if (data.size() > limits.max_body_bytes + limits.max_head_bytes) return THttp_Get::Bad_Answer;
      std::string decoded;
      const THttp_Get r = Decode_Chunked(data, decoded, limits.max_body_bytes);
      if (r == THttp_Get::Ok) {
        body = std::move(decoded);
        return THttp_Get::Ok;
      }
      // Timed_Out from the decoder means more data is needed, so reading goes on unless the peer
      // has closed.
      if (r == THttp_Get::Bad_Answer || closed) return THttp_Get::Bad_Answer;
      continue;
    }
    if (data.size() > limits.max_body_bytes) return THttp_Get::Bad_Answer;
    if (content_length >= 0 && data.size() >= static_cast<size_t>(content_length)) {
      // Bytes past Content-Length are cut off.
      data.resize(static_cast<size_t>(content_length));
      body = std::move(data);
      return THttp_Get::Ok;
    }
    if (closed) {
      // Without Content-Length the body is everything up to the close; with one, an early close is
      // refused.
      if (content_length >= 0) return THttp_Get::Bad_Answer; // cut short
      body = std::move(data);
      return THttp_Get::Ok;
    }
  }
}

} // namespace zentar
