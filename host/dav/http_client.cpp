/*
 * Sends WebDAV requests one at a time over Qt's asynchronous network classes and makes each look
 * like a plain blocking call. open checks the account's URL and fills the State: the bare origin,
 * the canonical start path, the authorization header and the timeout. send then builds its targets
 * from that origin, waits in a local event loop, and sorts the outcome into an error, a redirect
 * to follow or a response. Since the authorization goes out with each request, a redirect is
 * followed only after sameOrigin has accepted its target.
 */
#include "host/dav/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "host/dav/href.h"

namespace almanor::dav {
namespace {

// No answer a WebDAV client needs is near this; past it the server is
// broken or hostile.
constexpr qint64 kMaxAnswer = qint64{64} * 1024 * 1024;
constexpr int kMaxRedirects = 5;

// Judges the host as written and looks up no name: a literal address must be a loopback one, and
// the only name accepted is localhost, in any case.
bool loopbackHost(const QString& host) {
  QHostAddress address;
  if (address.setAddress(host)) return address.isLoopback();
  return host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0;
}

QByteArray bytes(const std::string& text) {
  return {text.data(), static_cast<qsizetype>(text.size())};
}

std::string text(const QByteArray& data) {
  return {data.constData(), static_cast<std::size_t>(data.size())};
}

bool redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The connection failed, or broke before the whole answer came: what was
// read of it is not the answer. (An HTTP error status is an answer.)
bool brokenOff(QNetworkReply::NetworkError error) {
  // Qt numbers connection and proxy errors below ContentAccessDenied, and errors that stand for an
  // HTTP status from there on. A 404 is therefore not broken off and reaches the caller as a
  // response, while a refused connection is.
  return error != QNetworkReply::NoError &&
         (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure ||
          error == QNetworkReply::ProtocolUnknownError);
}

// A reply and what was read of it; the event loop runs until it finishes.
struct Exchange {
  QByteArray body;
  bool tooLarge = false;
};

}  // namespace

// What one client keeps between requests. Everything but the manager's own connections is set in
// open and only read afterwards.
struct HttpClient::State {
  QUrl origin;  // scheme, host and port only
  std::string startPath;
  QByteArray authorization;
  int timeoutMs = 0;
  QNetworkAccessManager manager;

  QUrl urlOf(const std::string& path) const {
    QUrl url = origin;
    // The path is percent-encoded already. QUrl's default mode for setPath would take it as
    // decoded text and turn "%20" into "%2520".
    url.setPath(QString::fromStdString(path), QUrl::StrictMode);
    return url;
  }
  bool sameOrigin(const QUrl& url) const {
    return url.scheme() == origin.scheme() &&
           url.host().compare(origin.host(), Qt::CaseInsensitive) == 0 &&
           url.port(defaultPort()) == origin.port(defaultPort());
  }
  int defaultPort() const { return origin.scheme() == QLatin1StringView("https") ? 443 : 80; }
  std::string shown() const { return origin.toDisplayString().toStdString(); }
};

HttpClient::HttpClient(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because the header only declares State, and unique_ptr needs the complete type to
// delete it.
HttpClient::~HttpClient() = default;

// Each check comes before the State exists, so a refused account creates no network manager. The
// password check precedes the messages that name the host.
Result<std::unique_ptr<HttpClient>> HttpClient::open(const Account& account) {
  const QUrl url(QString::fromStdString(account.url), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) {
    // Not echoed: the text might hold a password.
    return fail("The server address is not a valid URL");
  }
  if (!url.password().isEmpty()) {
    // Whoever keeps the address would keep the password with it.
    return fail("The server address must not hold a password: give it on its own");
  }
  const QString scheme = url.scheme().toLower();
  const std::string host = url.host().toStdString();
  if (scheme == QLatin1StringView("http")) {
    if (!loopbackHost(url.host())) {
      return fail("Plain http:// is allowed only to this machine: use https:// for " + host);
    }
  } else if (scheme != QLatin1StringView("https")) {
    return fail("The server address must begin with https://");
  }
  if (QCoreApplication::instance() == nullptr) {
    return fail("The WebDAV client needs a Qt application object");
  }
  auto state = std::make_unique<State>();
  state->origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                               QUrl::RemoveFragment);
  state->origin.setScheme(scheme);
  const std::string path = url.path(QUrl::FullyEncoded).toStdString();
  state->startPath = canonicalHref(path.empty() ? "/" : path, "/");
  state->authorization = "Basic " + bytes(account.user + ":" + account.password).toBase64();
  state->timeoutMs = static_cast<int>(account.timeout.count());
  // Plain http stays on this machine: no proxy may carry it elsewhere.
  if (scheme == QLatin1StringView("http")) state->manager.setProxy(QNetworkProxy::NoProxy);
  // Qt must not follow redirects by itself: send has to compare the origin before the
  // authorization header goes out again.
  state->manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  return std::unique_ptr<HttpClient>(new HttpClient(std::move(state)));
}

const std::string& HttpClient::startPath() const {
  return state_->startPath;
}

std::string HttpClient::urlOf(const std::string& path) const {
  return state_->urlOf(path).toDisplayString().toStdString();
}

// One pass of the loop is one HTTP exchange. It ends in a return, or, for an accepted redirect,
// sends the same verb, headers and body to the new target.
Result<HttpResponse> HttpClient::send(const HttpRequest& request) {
  QUrl target = state_->urlOf(request.path);
  for (int redirects = 0;; ++redirects) {
    QNetworkRequest wire(target);
    wire.setRawHeader("Authorization", state_->authorization);
    for (const auto& [name, value] : request.headers) wire.setRawHeader(bytes(name), bytes(value));
    if (!request.contentType.empty()) {
      wire.setHeader(QNetworkRequest::ContentTypeHeader, bytes(request.contentType));
    }
    wire.setTransferTimeout(state_->timeoutMs);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    const std::unique_ptr<QNetworkReply> reply(
        state_->manager.sendCustomRequest(wire, bytes(request.verb), bytes(request.body)));
    Exchange exchange;
    // Declared after the exchange and the reply, so it is destroyed first. As the context object
    // of the connection below it takes the lambda with it, which could otherwise run on a dead
    // exchange.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
      exchange.body += reply->readAll();
      if (exchange.body.size() > kMaxAnswer) {
        exchange.tooLarge = true;
        // Aborting makes the reply emit finished, which ends the loop. The flag is set before
        // that, so the rest is not read and the cause is not taken for a timeout.
        reply->abort();
      }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has finished already may never emit the signal again, and the loop would then
    // wait forever.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!exchange.tooLarge) exchange.body += reply->readAll();

    if (exchange.tooLarge || exchange.body.size() > kMaxAnswer) {
      return fail("The server at " + state_->shown() + " sent an answer larger than 64 MB");
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401) return fail("The server refused the user name or password");
    // Status 0 means that no HTTP status line arrived. The second test catches an answer that
    // began with a good status and then broke off, whose body would be incomplete.
    if (status == 0 || brokenOff(reply->error())) {
      // Qt reports an expired transfer timeout as a cancelled operation. The other cause of one,
      // the abort for size, has returned above.
      if (reply->error() == QNetworkReply::OperationCanceledError ||
          reply->error() == QNetworkReply::TimeoutError) {
        const int ms = state_->timeoutMs;
        return fail(
            "The server at " + state_->shown() + " did not answer within " +
            (ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms"));
      }
      return fail("Cannot reach the server at " + state_->shown() + ": " +
                  reply->errorString().toStdString());
    }
    if (redirect(status)) {
      // Read raw: Qt's parsed header drops a relative location.
      const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::StrictMode);
      const QUrl next = target.resolved(location);
      if (!location.isValid() || location.isEmpty() || !state_->sameOrigin(next)) {
        return fail("The server at " + state_->shown() +
                    " sent the request to another server, which is not followed");
      }
      // The count starts at 0, so five redirects are followed and a sixth is an error: at most six
      // requests for one call.
      if (redirects == kMaxRedirects) {
        return fail("The server at " + state_->shown() + " redirected the request too often");
      }
      target = next;
      continue;
    }
    HttpResponse response;
    response.status = status;
    response.body = text(exchange.body);
    response.etag = text(reply->rawHeader("ETag"));
    // Taken from the last target, not from the request, because relative hrefs in the body resolve
    // against the path that answered.
    response.path = canonicalHref(target.path(QUrl::FullyEncoded).toStdString(), "/");
    return response;
  }
}

Error unexpected(const HttpRequest& request, const HttpResponse& response) {
  return fail("The server answered " + std::to_string(response.status) + " to " + request.verb +
              " " + request.path);
}

}  // namespace almanor::dav
