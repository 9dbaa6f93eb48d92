/*
 * Serves pages over HTTP on the loopback address through a libmicrohttpd daemon that has no thread
 * of its own. Start binds the port and keeps the handler, but requests are answered only while Run
 * loops, so the handler runs on the thread that called Run. The library calls Answer several times
 * for one request: an Upload in the request's state gathers the body, then the handler's answer is
 * queued, and Completed frees the Upload. SIGINT and SIGTERM set a flag that ends the loop.
 */
#include "page_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/select.h>

#include <csignal>
#include <cstring>
#include <memory>

namespace recordpane_cli {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A percent sign without two hex digits after it stays as it is: `a+b%41%4` becomes `a bA%4`.
std::string DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Set when the program is asked to end: the server then stops, so that what it made can be cleaned up.
volatile std::sig_atomic_t stopAsked = 0;

// Only sets the flag, as little else is allowed in a signal handler; Run tests it on each pass.
void AskStop(int /*signal*/) {
  stopAsked = 1;
}

// What one connection gathers while its body arrives.
struct Upload {
  std::string body;
  bool tooLarge = false;
};

MHD_Result Queue(MHD_Connection* connection, const PageAnswer& answer) {
  MHD_Response* response =
      MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
  MHD_add_response_header(response, "Cache-Control", "no-store");
  if (!answer.location.empty()) MHD_add_response_header(response, "Location", answer.location.c_str());
  const MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Gives up only this function's reference; the queued response holds its own until it is sent.
  MHD_destroy_response(response);
  return result;
}

// Runs when a request ends, also when it was broken off, so the Upload is freed in either case.
void Completed(void* /*closure*/, MHD_Connection* /*connection*/, void** state, MHD_RequestTerminationCode /*code*/) {
  delete static_cast<Upload*>(*state);
  *state = nullptr;
}

}  // namespace

// The body is split before it is decoded, so an encoded `%26` or `%3D` stays part of its name or
// value. `a=1&b&a=2` gives a = `2` and b = an empty text: the last of equal names wins.
std::map<std::string, std::string> DecodeFormFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    const std::size_t equals = pair.find('=');
    if (!pair.empty()) {
      fields[DecodeComponent(pair.substr(0, equals))] =
          equals == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return fields;
}

struct PageServer::Daemon {
  explicit Daemon(MHD_Daemon* running) : mhd(running) {}
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  ~Daemon() { MHD_stop_daemon(mhd); }
  MHD_Daemon* mhd;
};

namespace {

MHD_Result Answer(void* closure, MHD_Connection* connection, const char* url, const char* method,
                  const char* /*version*/, const char* data, std::size_t* size, void** state) {
  // The closure is the address of `handler_`, so the PageServer must outlive its daemon's
  // requests.
  const auto& handler = *static_cast<PageServer::Handler*>(closure);
  const bool post = std::strcmp(method, "POST") == 0;
  // The first call for a request brings no body data; the Upload made here marks that it was seen.
  if (*state == nullptr) {
    *state = new Upload;
    return MHD_YES;  // the headers came; the body, if any, follows
  }
  auto* upload = static_cast<Upload*>(*state);
  if (*size != 0) {
    if (upload->body.size() + *size > kMaxPostBody) {
      // Stays set, so smaller pieces that follow are dropped too. The rest of the body is still
      // taken in, and the 413 goes out once it has ended.
      upload->tooLarge = true;
    } else if (!upload->tooLarge) {
      upload->body.append(data, *size);
    }
    *size = 0;
    return MHD_YES;
  }
  if (upload->tooLarge) {
    return Queue(connection, PageAnswer{413, "text/plain; charset=utf-8", "The post is larger than 8 MiB.\n", {}});
  }
  if (!post && std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
    return Queue(connection, PageAnswer{405, "text/plain; charset=utf-8", "Only GET and POST are answered.\n", {}});
  }
  PageRequest request;
  // HEAD is handled as GET, and the library leaves the body out of the reply.
  request.method = post ? "POST" : "GET";
  request.path = url;
  if (post) request.form = DecodeFormFields(upload->body);
  return Queue(connection, handler(request));
}

}  // namespace

bool PageServer::Start(std::uint16_t port, Handler handler, std::string& error) {
  // Stored before the daemon starts, which is given the address of this member.
  handler_ = std::move(handler);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  MHD_Daemon* mhd = MHD_start_daemon(MHD_NO_FLAG, port, nullptr, nullptr, &Answer, &handler_, MHD_OPTION_SOCK_ADDR,
                                     reinterpret_cast<sockaddr*>(&address), MHD_OPTION_NOTIFY_COMPLETED, &Completed,
                                     nullptr, MHD_OPTION_END);
  if (mhd == nullptr) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return false;
  }
  daemon_ = std::make_unique<Daemon>(mhd);
  // For port 0 the system picks a free port, so the number really bound is asked for.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(mhd, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info != nullptr ? info->port : port;
  return true;
}

void PageServer::Run() {
  struct sigaction stop {};
  stop.sa_handler = &AskStop;
  sigemptyset(&stop.sa_mask);
  // Replaces the handlers that main installed, which would end the process at once; here the loop
  // ends and Run returns to its caller.
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  while (daemon_ != nullptr && stopAsked == 0) {
    fd_set read, write, except;
    // select overwrites the sets, so they are built anew on each pass.
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&except);
    MHD_socket highest = 0;
    if (MHD_get_fdset(daemon_->mhd, &read, &write, &except, &highest) != MHD_YES) return;
    MHD_UNSIGNED_LONG_LONG wait = 0;
    // Used when the library names no time limit of its own, so that a signal that comes just
    // before select is noticed within a second.
    timeval timeout{1, 0};
    if (MHD_get_timeout(daemon_->mhd, &wait) == MHD_YES) {
      // Milliseconds are split into seconds and microseconds: 1500 becomes 1 and 500000.
      timeout.tv_sec = static_cast<time_t>(wait / 1000);
      timeout.tv_usec = static_cast<suseconds_t>((wait % 1000) * 1000);
    }
    // The result is not needed: after a signal or a timeout MHD_run finds what is ready by itself,
    // and the loop then tests the flag.
    select(highest + 1, &read, &write, &except, &timeout);
    MHD_run(daemon_->mhd);
  }
}

// Defined here because the unique_ptr needs the complete Daemon type to delete it.
PageServer::PageServer() = default;
PageServer::~PageServer() = default;

}  // namespace recordpane_cli
