// The real HTTP client against a small HTTP server of the test on 127.0.0.1.
#include "app/ui/qt_http_client.h"
#include "app/version_check.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zentar;

namespace {

// Answers every request with `reply` once the request head is in; an empty
// `reply` never answers (the connection stays open and silent).
class TLocal_Http_Server {
public:
  // Listens on loopback on a port the system picks, and runs on Qt's event loop, so it serves only
  // while this thread's events are handled, as during a request.
  explicit TLocal_Http_Server(QByteArray reply) : reply_(std::move(reply)) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A shared buffer per connection collects the request across several readyRead calls until
        // the blank line that ends the head arrives.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          *request += socket->readAll();
          // With an empty reply the request is neither recorded nor answered, so the client waits
          // until its own time-out.
          if (!request->contains("\r\n\r\n") || reply_.isEmpty()) return;
          requests.push_back(*request);
          socket->write(reply_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }
  std::vector<QByteArray> requests;

private:
  QTcpServer server_;
  QByteArray reply_;
};

// Builds a complete response whose Content-Length matches the body and which asks for the
// connection to be closed.
QByteArray Answer(const char* status_line, const QByteArray& body) {
  return QByteArray(status_line) +
         "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// A hostile server on 127.0.0.1 in a thread of its own (it keeps going
// whatever the client's thread does): it reads the request head, then feeds
// `talk` with a sender until the client goes away or the server is stopped.
class THostile_Server {
public:
  using TSend = std::function<bool(const std::string&)>; // false: the client went away
  // Uses plain sockets on a thread of its own, so the server keeps sending while the client's
  // thread is busy. Binding to port 0 lets the system choose a port, which getsockname then reads
  // back.
  explicit THostile_Server(std::function<void(const TSend&, const std::atomic<bool>&)> talk) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, talk] {
      pollfd p{listener_, POLLIN, 0};
      // Short 20 ms polls let the thread see stop_ instead of blocking in accept; only one
      // connection is ever taken.
      while (!stop_ && poll(&p, 1, 20) == 0) {
      }
      if (stop_) return;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::string head;
      char buf[4096];
      // The request head is read in 20 ms polls until its closing blank line, a stop, or the
      // client closing.
      while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 20) <= 0) continue;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
      }
      const TSend send = [fd](const std::string& data) {
        // MSG_NOSIGNAL makes a send to a closed client return an error instead of raising SIGPIPE,
        // which would end the test process.
        return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
      };
      talk(send, stop_);
      close(fd);
    });
  }
  // The flag comes first so the thread's poll loops end; the join waits for the thread before its
  // listening socket is closed.
  ~THostile_Server() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void Pause_Ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

// Among the cases: a body of 100 KiB is too large; chunks with an extension ";x=y" are decoded; a
// Content-Length of 20 with 10 bytes sent is cut short; a 302 is not followed.
TEST(Http_Client, AnswersErrorsAndLimits) {
  const struct {
    const char* name;
    QByteArray reply;
    bool ok;
    std::string body;
  } cases[] = {
      {"success", Answer("HTTP/1.1 200 OK", "VER. 1.002\r\n"), true, "VER. 1.002\r\n"},
      {"without length", "HTTP/1.0 200 OK\r\n\r\nVER. 1.003", true, "VER. 1.003"},
      {"error status", Answer("HTTP/1.1 500 Internal Server Error", "VER. 9.999"), false, ""},
      {"not found", Answer("HTTP/1.1 404 Not Found", "VER. 9.999"), false, ""},
      {"redirect",
       "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n", false,
       ""},
      {"too large", Answer("HTTP/1.1 200 OK", QByteArray(100 * 1024, 'x')), false, ""},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nVER. \r\n5;x=y\r\n1.002\r\n"
       "0\r\n\r\n",
       true, "VER. 1.002"},
      {"broken chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nVER.", false,
       ""},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nVER. 1.002", false, ""},
      {"not HTTP", "VER. 1.002\r\n\r\n", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLocal_Http_Server server(c.reply);
    // The 10 s deadline is far above what these quick answers need.
    TQt_Http_Client http(10000);
    // A failed request must empty the body, and a successful one replace it.
    std::string body = "stale";
    EXPECT_EQ(http.Get("http://" + server.Host() + "/a?b=c", body), c.ok);
    EXPECT_EQ(body, c.body);
    // Exactly one request reached the server, so the redirect to port 1 was not followed and
    // nothing was retried.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(server.requests[0].startsWith("GET /a?b=c HTTP/1.")) << server.requests[0].data();
  }
}

TEST(Http_Client, ServerThatNeverAnswersTimesOutWhileEventsGoOn) {
  TLocal_Http_Server server{QByteArray()};
  // A 300 ms deadline against a server that never answers.
  TQt_Http_Client http(300);
  const std::string url = "http://" + server.Host() + "/";
  // Events keep being handled while the request waits (the windows stay
  // painted); a second request meanwhile fails at once instead of nesting.
  TLocal_Http_Server answering(Answer("HTTP/1.1 200 OK", "VER. 1.002"));
  bool handled = false, nested_ok = true;
  // The timer fires 50 ms into the wait, which proves events are handled meanwhile; the Get made
  // from inside it must fail at once without contacting the answering server.
  QTimer::singleShot(50, [&] {
    handled = true;
    std::string nested_body;
    nested_ok = http.Get("http://" + answering.Host() + "/", nested_body);
  });
  QElapsedTimer clock;
  clock.start();
  std::string body;
  EXPECT_FALSE(http.Get(url, body));
  // It gave up on its own time-out rather than a later one of the platform.
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(body.empty());
  EXPECT_TRUE(handled);
  EXPECT_FALSE(nested_ok);
  EXPECT_TRUE(answering.requests.empty());
}

TEST(Http_Client, RefusedConnectionFails) {
  quint16 port = 0;
  {
    // The server stops listening when it leaves this scope, so its port has no listener when the
    // client connects.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    port = closed.serverPort();
  }
  TQt_Http_Client http(10000);
  std::string body;
  EXPECT_FALSE(http.Get("http://127.0.0.1:" + std::to_string(port) + "/", body));
  EXPECT_FALSE(http.Get("ftp://127.0.0.1/", body)); // only http is asked for
}

TEST(Http_Client, VersionCheckAsksTheQueryPathWithoutCookies) {
  TLocal_Http_Server server(Answer("HTTP/1.1 200 OK", "VER. 1.002"));
  // Built with its default deadline.
  TQt_Http_Client http;
  EXPECT_TRUE(Check_Version(http, server.Host()));
  ASSERT_EQ(server.requests.size(), 1u);
  const QByteArray& request = server.requests[0];
  EXPECT_TRUE(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=CF44K10 HTTP/1."))
      << request.data();
  // The headers are compared in lower case, so a Cookie header spelled any way is caught.
  EXPECT_FALSE(request.toLower().contains("\r\ncookie:"));

  TLocal_Http_Server failing(Answer("HTTP/1.1 503 Service Unavailable", "VER. 9.999"));
  // A 503 status makes the version check fail.
  EXPECT_FALSE(Check_Version(http, failing.Host()));
}

// Whatever a server sends, the request gives up within its deadline in
// total, and the windows' events go on meanwhile (they stay painted).
TEST(Http_Client, HostileServersGiveUpWithinTheDeadline) {
  using TSend = THostile_Server::TSend;
  const struct {
    const char* name;
    std::function<void(const TSend&, const std::atomic<bool>&)> talk;
  } cases[] = {
      {"endless headers",
       [](const TSend& send, const std::atomic<bool>& stop) {
         // After the status line, 1000-byte header lines follow without end.
         if (!send("HTTP/1.1 200 OK\r\n")) return;
         while (!stop && send("X-Filler: " + std::string(1000, 'a') + "\r\n")) {
         }
       }},
      {"one endless header line",
       [](const TSend& send, const std::atomic<bool>& stop) {
         // One header line that keeps growing by 4096 bytes and never ends.
         if (!send("HTTP/1.1 200 OK\r\nX-Filler: ")) return;
         while (!stop && send(std::string(4096, 'a'))) {
         }
       }},
      {"headers drip-fed",
       [](const TSend& send, const std::atomic<bool>& stop) {
         // One byte every 50 ms. Once i reaches head.size() - 12, the "\r\nVER. 9.999" tail is
         // never sent; a header line goes out instead and i wraps back to 0, so the head never
         // ends.
         const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 9.999";
         for (size_t i = 0; !stop; i = (i + 1) % head.size()) {
           if (!send(i < head.size() - 12 ? head.substr(i, 1) : std::string("X-A: b\r\n"))) return;
           Pause_Ms(50);
         }
       }},
      {"body drip-fed",
       [](const TSend& send, const std::atomic<bool>& stop) {
         // A body of 60000 bytes sent one byte every 50 ms would take 3000 s.
         if (!send("HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n")) return;
         while (!stop && send("V"))
           Pause_Ms(50);
       }},
      {"status line never ends",
       [](const TSend& send, const std::atomic<bool>& stop) {
         // The status line grows by one byte every 10 ms and never gets its line end.
         while (!stop && send("H"))
           Pause_Ms(10);
       }},
  };
  // The whole request must end within 1500 ms, allowing 300 ms of slack.
  constexpr int Deadline_Ms = 1500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THostile_Server server(c.talk);
    TQt_Http_Client http(Deadline_Ms);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    std::string body = "stale";
    EXPECT_FALSE(http.Get("http://" + server.Host() + "/", body));
    const qint64 elapsed = clock.elapsed();
    tick.stop();
    EXPECT_TRUE(body.empty());
    EXPECT_LE(elapsed, Deadline_Ms + 300);
    // Events were handled all along: about one tick every 50 ms (an answer
    // refused at once leaves no time for any).
    EXPECT_GE(ticks, elapsed / 100 - 1) << "elapsed " << elapsed;
  }
}
