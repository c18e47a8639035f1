#pragma once
// A synchronous HTTP client for one WebDAV server, the origin of the URL it
// was made for: every request goes there, redirects are followed only
// within it, and each carries the account's Basic authorization.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/result.h"
#include "host/dav/discovery.h"

namespace almanor::dav {

struct HttpRequest {
  std::string verb;  // GET, PUT, DELETE, PROPFIND, REPORT, MKCALENDAR, MKCOL
  std::string path;  // a canonical path on the server
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;  // of the body
};

struct HttpResponse {
  int status = 0;
  std::string body;
  std::string etag;  // the ETag header, "" without one
  std::string path;  // the canonical path answered, after redirects
};

class HttpClient {
 public:
  // A client for the server of `account.url`: https://, or http:// to this
  // machine only; any other URL is refused here, before anything is sent.
  static Result<std::unique_ptr<HttpClient>> open(const Account& account);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends `request` and waits for the whole answer. An answer of any HTTP
  // status is a response; a refused login (401), a network or TLS failure,
  // a timeout, an answer past the size limit or a redirect elsewhere is an
  // error.
  Result<HttpResponse> send(const HttpRequest& request);

  // The canonical path of the account's URL.
  const std::string& startPath() const;
  // `path` on this server as an absolute URL, without credentials.
  std::string urlOf(const std::string& path) const;

 private:
  struct State;
  explicit HttpClient(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// "405 Method Not Allowed" style text of an unexpected answer to `request`.
Error unexpected(const HttpRequest& request, const HttpResponse& response);

}  // namespace almanor::dav
