/*
 * Sends HTTP and HTTPS requests through one libcurl handle that is reused, so connections can stay
 * open between calls. GET and SOAP POST share one path: check the address, set every option anew,
 * run the transfer, then turn libcurl's code into an outcome. While the transfer runs, two
 * callbacks fill the body and the status text through a receiver on the caller's stack. The handle
 * carries one transfer at a time, so two threads must not use the same client at once.
 */
#include "runtime/ws/http_transport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace rp::runtime::ws {

namespace {

struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Runs before any other libcurl call here, from the constructor and from IsHttpUrl, which needs no
// client. Threads that arrive together wait until the first has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the two callbacks share with Perform; `body` points into the response being built, so both
// must outlive the transfer.
struct Receiver {
  std::string* body;
  std::size_t limit;
  bool tooLarge = false;
  std::string statusText;
};

std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* receiver = static_cast<Receiver*>(user);
  std::size_t bytes = size * count;
  // The check comes before the append, so the body never grows past the limit: with a limit of 100
  // and 90 bytes held, 10 more fit and 20 more end the transfer.
  if (receiver->body->size() + bytes > receiver->limit) {
    receiver->tooLarge = true;
    return 0;  // ends the transfer
  }
  receiver->body->append(data, bytes);
  return bytes;
}

std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* receiver = static_cast<Receiver*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // "HTTP/1.1 500 Internal Server Error": the phrase after the code. A later status line (after a 401 or a
    // 100 Continue) replaces an earlier one.
    std::size_t code = line.find(' ');
    // In "HTTP/1.1 404 Not Found" the spaces found are at 8 and 12, so the phrase starts at 13. A
    // line without a second space leaves the text empty.
    std::size_t phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
    receiver->statusText.clear();
    if (phrase != std::string_view::npos) {
      std::string_view text = line.substr(phrase + 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
      receiver->statusText = text;
    }
  }
  // Any other count would make libcurl abort the transfer, so lines that are not status lines are
  // accepted too.
  return size * count;
}

}  // namespace

HttpClient::HttpClient() {
  GlobalInit();
  easy_ = curl_easy_init();
}

HttpClient::~HttpClient() {
  if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

// A null `post` makes a GET; a pointer to an empty view is still a POST, with a body of length 0.
HttpResponse HttpClient::Perform(const std::string& url, const HttpSettings& settings, std::string_view* post,
                                 std::string_view soapAction) {
  HttpResponse response;
  std::string shown;
  if (!IsHttpUrl(url, &shown)) {
    response.outcome = HttpOutcome::BadAddress;
    response.detail = "not an http or https address";
    return response;
  }
  if (!easy_) {
    response.detail = "the HTTP library cannot start";
    return response;
  }
  CURL* e = static_cast<CURL*>(easy_);
  // Nothing of the last request's settings stays; its open connections do.
  curl_easy_reset(e);
  // Starts empty so that the end of the function can tell whether libcurl wrote a message of its
  // own.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Receiver receiver{&response.body, settings.maxResponseBytes};
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A redirect is not followed: its 3xx status comes back to the caller as the answer.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  // Bounds the whole request, connecting included, not just the pauses between pieces.
  curl_easy_setopt(e, CURLOPT_TIMEOUT, settings.timeoutSeconds);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, settings.timeoutSeconds);
  // Lets libcurl refuse by the announced length before the body is read; an answer that announces
  // none is still stopped by ReceiveBody.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, ReceiveBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, ReceiveHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &receiver);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // An empty proxy switches off the proxies that the environment names.
  curl_easy_setopt(e, CURLOPT_PROXY, settings.proxyHost.c_str());
  if (!settings.proxyHost.empty()) {
    if (settings.proxyPort) curl_easy_setopt(e, CURLOPT_PROXYPORT, settings.proxyPort);
    if (!settings.proxyUser.empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, settings.proxyPassword.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
  }
  if (!settings.user.empty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, settings.password.c_str());
    // More than one method makes libcurl ask first, and answer only the server's challenge.
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, settings.sendCredentialsFirst ? CURLAUTH_BASIC : CURLAUTH_ANY);
  }
  std::unique_ptr<curl_slist, ListFree> headers;
  std::string actionHeader;
  if (post) {
    actionHeader = "SOAPAction: \"" + std::string(soapAction) + "\"";
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    list = curl_slist_append(list, actionHeader.c_str());
    // A header name without a value removes the header: libcurl then does not ask for "100
    // Continue" and wait before sending a larger body.
    list = curl_slist_append(list, "Expect:");
    // libcurl keeps only the pointer to the list, so this owner must live until the transfer is
    // over; the header strings themselves were copied when appended.
    headers.reset(list);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    // The body is not copied, so the caller's view must stay valid during the transfer. With the
    // size given below, it needs no terminating zero.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, post->data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->size()));
  }
  CURLcode code = curl_easy_perform(e);
  // The handle keeps pointers to this call's buffers and lists: they go now.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
  response.statusText = receiver.statusText;
  // Must come before the switch: when ReceiveBody refuses a piece, libcurl reports a write error,
  // which the default case would turn into CannotConnect.
  if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.outcome = HttpOutcome::TooLarge;
    response.body.clear();
    return response;
  }
  switch (code) {
    case CURLE_OK:
      // Any HTTP status counts as answered, 404 and 500 included, and keeps its body; the caller
      // has to look at `status`.
      response.outcome = HttpOutcome::Answered;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      response.outcome = HttpOutcome::TimedOut;
      break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      response.outcome = HttpOutcome::BadAddress;
      break;
    case CURLE_PARTIAL_FILE:
      response.outcome = HttpOutcome::CutShort;
      break;
    default:
      // A status line received means the server was reached: what failed after it cut the answer short.
      response.outcome =
          code == CURLE_RECV_ERROR && response.status != 0 ? HttpOutcome::CutShort : HttpOutcome::CannotConnect;
      break;
  }
  if (code != CURLE_OK) {
    // libcurl's texts name hosts and ports, never the credentials.
    response.detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    // A partial body is dropped, so only an Answered response can carry one; the status and its
    // text stay.
    response.body.clear();
  }
  return response;
}

HttpResponse HttpClient::PostSoap(const std::string& url, std::string_view soapAction, std::string_view body,
                                  const HttpSettings& settings) {
  return Perform(url, settings, &body, soapAction);
}

HttpResponse HttpClient::Get(const std::string& url, const HttpSettings& settings) {
  return Perform(url, settings, nullptr, {});
}

// True only for an absolute address with one of the two schemes: "example.com/a" fails for want of
// a scheme. `shown` may be null, and is left untouched when the result is false.
bool IsHttpUrl(std::string_view url, std::string* shown) {
  GlobalInit();
  std::unique_ptr<CURLU, UrlFree> handle(curl_url());
  std::string text(url);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  std::string schemeText = scheme;
  curl_free(scheme);
  if (schemeText != "http" && schemeText != "https") return false;
  if (shown) {
    curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
    char* cleaned = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &cleaned, 0) == CURLUE_OK) {
      *shown = cleaned;
      curl_free(cleaned);
    } else {
      *shown = "(address)";
    }
  }
  return true;
}

}  // namespace rp::runtime::ws
