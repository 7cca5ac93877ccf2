#include "app/ui/qt_http_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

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

  const QUrl target(QString::fromStdString(url));
  if (!target.isValid() || target.scheme() != QStringLiteral("http")) return false;
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  // A proxy never stands between this machine and its own loopback.
  if (QHostAddress(target.host()).isLoopback() || target.host() == QStringLiteral("localhost"))
    manager.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

  QNetworkReply* reply = manager.get(request);
  QByteArray answer;
  bool too_large = false;
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    answer += reply->readAll();
    if (answer.size() > Max_Answer_Bytes) {
      too_large = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  deadline.start(timeout_ms_);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  deadline.stop();

  if (!too_large && reply->isOpen()) answer += reply->readAll();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool ok = reply->error() == QNetworkReply::NoError && !too_large &&
                  answer.size() <= Max_Answer_Bytes && status >= 200 && status < 300;
  delete reply;
  if (ok) body.assign(answer.constData(), static_cast<size_t>(answer.size()));
  return ok;
}

} // namespace zentar
