#include "app/ui/qt_http_client.h"

#include "app/http_get.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace zentar {

TQt_Http_Client::TQt_Http_Client(int timeout_ms) : timeout_ms_(timeout_ms) {}

bool TQt_Http_Client::Get(const std::string& url, std::string& body) {
  body.clear();
  if (busy_) return false;
  busy_ = true;
  struct TRelease {
    bool& flag;
    ~TRelease() { flag = false; }
  } release{busy_};

  using TClock = std::chrono::steady_clock;
  const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeout_ms_);
  // The transfer runs on a thread of its own with the same deadline; this
  // thread keeps handling the windows' events (painting, timers) until it
  // ends or the deadline passes, whichever comes first. A transfer still
  // looking up its host name then is left to end on its own: it holds
  // nothing of this call.
  struct TTransfer {
    std::atomic<bool> done{false};
    THttp_Get result = THttp_Get::Timed_Out;
    std::string body;
  };
  auto transfer = std::make_shared<TTransfer>();
  THttp_Get_Limits limits;
  limits.max_body_bytes = static_cast<size_t>(Max_Answer_Bytes);
  std::thread worker([transfer, url, deadline, limits] {
    transfer->result = Http_Get(url, deadline, transfer->body, limits);
    transfer->done = true;
  });
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (transfer->done || TClock::now() >= deadline) loop.quit();
  });
  check.start(10);
  if (!transfer->done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  check.stop();
  if (!transfer->done) {
    worker.detach();
    return false;
  }
  worker.join();
  if (transfer->result != THttp_Get::Ok) return false;
  body = std::move(transfer->body);
  return true;
}

} // namespace zentar
