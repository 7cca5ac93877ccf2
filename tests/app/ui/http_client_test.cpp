// The real HTTP client against a small HTTP server of the test on 127.0.0.1.
#include "app/ui/qt_http_client.h"
#include "app/version_check.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace zentar;

namespace {

// Answers every request with `reply` once the request head is in; an empty
// `reply` never answers (the connection stays open and silent).
class TLocal_Http_Server {
public:
  explicit TLocal_Http_Server(QByteArray reply) : reply_(std::move(reply)) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          *request += socket->readAll();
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

QByteArray Answer(const char* status_line, const QByteArray& body) {
  return QByteArray(status_line) +
         "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLocal_Http_Server server(c.reply);
    TQt_Http_Client http(10000);
    std::string body = "stale";
    EXPECT_EQ(http.Get("http://" + server.Host() + "/a?b=c", body), c.ok);
    EXPECT_EQ(body, c.body);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(server.requests[0].startsWith("GET /a?b=c HTTP/1.")) << server.requests[0].data();
  }
}

TEST(Http_Client, ServerThatNeverAnswersTimesOutWhileEventsGoOn) {
  TLocal_Http_Server server{QByteArray()};
  TQt_Http_Client http(300);
  const std::string url = "http://" + server.Host() + "/";
  // Events keep being handled while the request waits (the windows stay
  // painted); a second request meanwhile fails at once instead of nesting.
  TLocal_Http_Server answering(Answer("HTTP/1.1 200 OK", "VER. 1.002"));
  bool handled = false, nested_ok = true;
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
  TQt_Http_Client http;
  EXPECT_TRUE(Check_Version(http, server.Host()));
  ASSERT_EQ(server.requests.size(), 1u);
  const QByteArray& request = server.requests[0];
  EXPECT_TRUE(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=CF44K10 HTTP/1."))
      << request.data();
  EXPECT_FALSE(request.toLower().contains("\r\ncookie:"));

  TLocal_Http_Server failing(Answer("HTTP/1.1 503 Service Unavailable", "VER. 9.999"));
  EXPECT_FALSE(Check_Version(http, failing.Host()));
}
