#pragma once
// HTTP and HTTPS requests of the web-service engine, through libcurl: only those two schemes, no redirects, no
// proxy unless one is given (the environment's are not used), certificates checked, size and time bounded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rp::runtime::ws {

struct HttpSettings {
  long timeoutSeconds = 30;
  std::size_t maxResponseBytes = 256u << 20;
  std::string user, password;
  bool sendCredentialsFirst = false;  // else only after the server asks
  std::string proxyHost;              // empty: none
  long proxyPort = 0;                 // 0: the scheme's default
  std::string proxyUser, proxyPassword;
};

enum class HttpOutcome {
  Answered,  // a status and a body
  CannotConnect,
  TimedOut,
  TooLarge,
  BadAddress,
  CutShort,  // the answer began but did not arrive whole
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::CannotConnect;
  long status = 0;
  std::string statusText;  // the reason phrase of the status line
  std::string body;
  std::string detail;  // why it failed, free of user and password
};

// One client's requests: a connection that the server keeps open is used again by the next request.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Posts a SOAP 1.1 request.
  HttpResponse PostSoap(const std::string& url, std::string_view soapAction, std::string_view body,
                        const HttpSettings& settings);
  // Fetches a document.
  HttpResponse Get(const std::string& url, const HttpSettings& settings);

 private:
  HttpResponse Perform(const std::string& url, const HttpSettings& settings, std::string_view* post,
                       std::string_view soapAction);
  void* easy_ = nullptr;  // the library's handle; its connections outlive each request
};

// Whether the text is an http or https URL; `shown` receives it without user and password.
bool IsHttpUrl(std::string_view url, std::string* shown = nullptr);

}  // namespace rp::runtime::ws
