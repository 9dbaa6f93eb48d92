#pragma once
// A small HTTP server on the loopback address that serves one page and takes what it posts back. It runs on the
// calling thread until the program is asked to end.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace recordpane_cli {

struct PageRequest {
  std::string method;  // "GET" or "POST"
  std::string path;
  std::map<std::string, std::string> form;  // the fields of a posted form, decoded to UTF-8
};

struct PageAnswer {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::string location;  // for a redirect (303)
};

// The largest body a post may have; a longer one is answered 413.
inline constexpr std::size_t kMaxPostBody = 8u * 1024u * 1024u;

// Decodes an application/x-www-form-urlencoded body; a later field of the same name replaces an earlier one.
std::map<std::string, std::string> DecodeFormFields(std::string_view body);

class PageServer {
 public:
  using Handler = std::function<PageAnswer(const PageRequest&)>;

  PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;
  ~PageServer();

  // Listens on 127.0.0.1:`port` (0 picks a free port). False with the reason in `error`.
  bool Start(std::uint16_t port, Handler handler, std::string& error);
  // The port it listens on.
  std::uint16_t Port() const { return port_; }
  // Answers requests until the program is asked to end (SIGINT, SIGTERM).
  void Run();

 private:
  struct Daemon;
  std::unique_ptr<Daemon> daemon_;
  Handler handler_;
  std::uint16_t port_ = 0;
};

}  // namespace recordpane_cli
