/*
 * Runs small helper programs as child processes for tests: long-lived servers, which are polled
 * for a port line and later stopped, and one-shot tools, whose output is read to the end before
 * they are reaped. Spawn starts both kinds and hands back a pipe. ShopService and
 * MisbehavingServer each hold a ListeningProgram and, where files are needed, a temporary folder.
 * Their constructors do not throw on a failed start but leave a reason in why_ and the port at 0,
 * so callers check Running() first.
 */
#include "support/ws_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace rp::testing {

namespace {

// A full path is needed because posix_spawn, unlike posix_spawnp, does not search PATH.
constexpr const char* kPython = "/usr/bin/python3";

// Runs a program with its output into a pipe; answers the child and the pipe's reading end. A quiet program's
// error output goes nowhere.
pid_t Spawn(const std::vector<std::string>& arguments, int& output, bool quiet = false) {
  // On success the caller owns the reading end and must close it and reap the child; on failure
  // both ends are closed here and `output` is left unchanged.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added, so the writing end is copied to
  // standard output before the original descriptor is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // Each argument reaches the program whole, with no shell to split it, so spaces in a password or
  // an SQL text need no quoting. The pointers borrow from `arguments`, which outlives the call.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own writing end, or a read would never see end of file after the
  // child exits.
  close(pipeEnds[1]);
  if (failed) {
    close(pipeEnds[0]);
    return -1;
  }
  output = pipeEnds[0];
  return pid;
}

// What a child wrote until it closed its output.
std::string Drain(int output) {
  // Call this before waitpid: a child that fills the pipe blocks until someone reads, so waiting
  // first could hang both sides.
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(output, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(output);
  return text;
}

// A new folder in the temporary directory; empty when none could be made.
std::string MakeFolder(const char* pattern) {
  std::string path = (std::filesystem::temp_directory_path() / pattern).string();
  // mkdtemp replaces the trailing XXXXXX in place, so `path` then holds the real name.
  return mkdtemp(path.data()) ? path : std::string();
}

}  // namespace

bool ListeningProgram::Start(const std::string& script, const std::vector<std::string>& arguments, std::string& why) {
  std::vector<std::string> argv{kPython, script};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int output = -1;
  pid_ = Spawn(argv, output);
  if (pid_ < 0) {
    why = "cannot start " + std::string(kPython);
    return false;
  }
  // Read "listening on PORT\n" within 20 seconds.
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{output, POLLIN, 0};
    // A quiet 200 ms or an interrupted poll only leads back to the deadline check.
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[256];
    ssize_t got = read(output, buffer, sizeof buffer);
    // End of file here means that the child closed its output, usually by exiting, so there is no
    // point in waiting out the deadline.
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(output);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (line.rfind("listening on ", 0) != 0) {
    why = script + " did not start";
    Stop();
    return false;
  }
  // The prefix is 13 characters long, so "listening on 40213\n" is parsed from the "4" and gives
  // 40213; atoi stops at the line end.
  port_ = std::atoi(line.c_str() + 13);
  return port_ != 0;
}

void ListeningProgram::Stop() {
  // The guard matters because kill with -1 would signal all processes the user may signal.
  // Resetting pid_ below makes a second call do nothing, as happens when an owner's destructor
  // stops the program and the member's own destructor follows.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  port_ = 0;
}

ShopService::ShopService() {
  folder_ = MakeFolder("rp-shop-XXXXXX");
  if (folder_.empty()) {
    why_ = "no temporary folder";
    return;
  }
  database_ = folder_ + "/customers.db";
  std::string script = std::string(RECORDPANE_SOURCE_DIR) + "/examples/web-service/shop_service.py";
  // The result is not needed here: a failure fills why_ and leaves the port at 0, which Running()
  // reports.
  program_.Start(script, {"--db", database_, "--password", kPassword}, why_);
}

ShopService::~ShopService() {
  // Stop waits for the child to end, so the service no longer uses the database when its folder is
  // removed.
  program_.Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

// The closing slash is part of the contract, as WsdlUrl and SecureUrl append to it directly.
std::string ShopService::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(program_.Port()) + "/";
}
std::string ShopService::WsdlUrl() const {
  return BaseUrl() + "?wsdl";
}
std::string ShopService::SecureUrl() const {
  return BaseUrl() + "secure/";
}

bool ShopService::SaveDescription(const std::string& path) const {
  int output = -1;
  // With -c, the first argument after the code is sys.argv[1], so the address is passed as data
  // and not pasted into the Python text. A failed fetch ends Python with a nonzero status.
  pid_t pid = Spawn({kPython, "-c",
                     "import sys, urllib.request\n"
                     "sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1], timeout=20).read())",
                     WsdlUrl()},
                    output);
  if (pid < 0) return false;
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(output, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(output);
  int status = 0;
  waitpid(pid, &status, 0);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first so that the file is closed whatever the other checks say, and because
  // buffered data may fail to reach the disk only then. After a false result the file may exist
  // but be empty or partial.
  return std::fclose(file) == 0 && written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The -cmd option sets the null text before the SQL runs, so a null differs from an empty string.
// Trailing line ends are cut: "Ann\n" gives "Ann", while line ends between rows stay.
std::string ShopService::Query(const std::string& sql) const {
  int output = -1;
  pid_t pid = Spawn({"/usr/bin/sqlite3", "-cmd", ".nullvalue (null)", database_, sql}, output);
  if (pid < 0) return "(sqlite3 did not start)";
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(output, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(output);
  int status = 0;
  waitpid(pid, &status, 0);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

MisbehavingServer::MisbehavingServer(bool tls) : tls_(tls) {
  std::string script = std::string(RECORDPANE_SOURCE_DIR) + "/tests/support/ws_misbehaving_server.py";
  // Plain HTTP needs no files, so folder_ stays empty and the destructor has nothing to remove.
  if (!tls) {
    program_.Start(script, {}, why_);
    return;
  }
  folder_ = MakeFolder("rp-tls-XXXXXX");
  if (folder_.empty()) {
    why_ = "no temporary folder";
    return;
  }
  const std::string certificate = folder_ + "/certificate.pem", key = folder_ + "/key.pem";
  int output = -1;
  // The -nodes option leaves the key unencrypted, so no passphrase is asked for. The certificate's
  // name matches the host that Url() builds.
  pid_t pid = Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                     "-days", "1", "-keyout", key, "-out", certificate},
                    output, true);
  if (pid < 0) {
    why_ = "cannot start openssl";
    return;
  }
  Drain(output);
  int status = 0;
  waitpid(pid, &status, 0);
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why_ = "openssl made no certificate";
    return;
  }
  program_.Start(script, {"--tls", certificate, key}, why_);
}

MisbehavingServer::~MisbehavingServer() {
  program_.Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string MisbehavingServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(program_.Port()) + path;
}

int RefusingPort() {
  // A socket bound and never listening holds its port for the life of the process: a connection to it is refused,
  // and no server started meanwhile by another test can take the port.
  static const int port = [] {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still 0, which lets the system pick a free one; getsockname then
    // writes the chosen port back into `address`.
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (socket >= 0) close(socket);
      return 0;
    }
    return static_cast<int>(ntohs(address.sin_port));
  }();
  return port;
}

}  // namespace rp::testing
