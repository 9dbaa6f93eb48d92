/*
 * Starts a throwaway PostgreSQL cluster on loopback and hands out its connection string. The first
 * call to SharedPostgres builds one Cluster, whose Start finds the binaries and the driver, makes
 * a temporary directory, runs initdb and then pg_ctl, and fills in the PostgresServer. Each
 * external program goes through Run, which appends its output to a log in that directory. The
 * Cluster lives in a function-local static, so its destructor stops the server and deletes the
 * directory at normal program exit.
 */
#include "runtime/db/postgres_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

extern char** environ;

namespace rp::runtime::testing {
namespace {

namespace fs = std::filesystem;

// Runs a program by argument vector (as `user` when given) and waits for it; true when it exits with 0.
bool Run(const std::vector<std::string>& arguments, const std::string& user, const std::string& log) {
  // No PATH search or shell is involved, so the first argument must be a full path and the others
  // need no quoting.
  std::vector<std::string> full;
  if (!user.empty()) {
    full = {"/usr/sbin/runuser", "-u", user, "--"};
  }
  full.insert(full.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : full) {
    // These pointers refer into the strings of `full`, which must not change from here until the
    // spawn.
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order added: stdout is already the log here, so stderr joins it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait before the child ends; only that case is retried.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Binds to port 0 so that the kernel picks an unused port, then reads the choice back with
// getsockname. Returns 0 on failure.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (s >= 0) {
    close(s);
  }
  return port;
}

fs::path PostgresBin() {
  fs::path best;
  std::error_code error;
  // With the error code, a missing directory gives an empty result instead of an exception.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && (best.empty() || bin > best)) {
      best = bin;
    }
  }
  return best;
}

std::string OdbcDriver() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so"}) {
    if (fs::exists(path)) {
      return path;
    }
  }
  return {};
}

class Cluster {
 public:
  // Also runs when Start fails partway, so a directory already made is still removed. The server
  // stops first, because its data lies in that directory.
  ~Cluster() {
    if (started_) {
      Run({(bin_ / "pg_ctl").string(), "stop", "-m", "immediate", "-D", (dir_ / "data").string()}, runAs_,
          (dir_ / "ctl.log").string());
    }
    if (!dir_.empty()) {
      std::error_code error;
      fs::remove_all(dir_, error);
    }
  }

  bool Start(std::string& why) {
    bin_ = PostgresBin();
    std::string driver = OdbcDriver();
    if (bin_.empty() || driver.empty()) {
      why = "PostgreSQL or its ODBC driver is not installed";
      return false;
    }
    char pattern[] = "/tmp/rp-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
      why = "no temporary directory";
      return false;
    }
    dir_ = pattern;
    // initdb refuses to run as root. mkdtemp makes the directory accessible to its owner alone, so
    // it must change hands before "nobody" can use it.
    if (geteuid() == 0) {
      passwd* nobody = getpwnam("nobody");
      if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        why = "cannot hand the cluster to user nobody";
        return false;
      }
      runAs_ = "nobody";
    }
    server_.user = "rp_test";
    server_.password = fmt::format("pw'{}\\x", getpid());
    fs::path passwordFile = dir_ / "password";
    // The temporary stream closes at the end of this statement, so the password is on disk before
    // initdb reads it.
    std::ofstream(passwordFile) << server_.password << "\n";
    if (!runAs_.empty()) {
      passwd* nobody = getpwnam("nobody");
      if (chown(passwordFile.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        why = "cannot hand the password file to user nobody";
        return false;
      }
    }
    std::string log = (dir_ / "setup.log").string();
    fs::path data = dir_ / "data";
    if (!Run({(bin_ / "initdb").string(), "-D", data.string(), "-U", server_.user, "-A", "scram-sha-256", "--pwfile",
              passwordFile.string(), "-E", "UTF8", "--no-locale", "--no-sync"},
             runAs_, log)) {
      why = "initdb failed";
      return false;
    }
    int port = FreePort();
    if (port == 0) {
      why = "no free port";
      return false;
    }
    // The Unix socket goes into the cluster's own directory, which the server's user can write to.
    std::string options = fmt::format("-h 127.0.0.1 -p {} -k {} -c fsync=off", port, dir_.string());
    if (!Run({(bin_ / "pg_ctl").string(), "start", "-w", "-t", "30", "-D", data.string(), "-o", options, "-l",
              (dir_ / "server.log").string()},
             runAs_, (dir_ / "ctl.log").string())) {
      why = "the server did not start";
      return false;
    }
    started_ = true;
    // The tripled braces print one literal pair around the value: process id 4242 gives
    // Pwd={pw'4242\x}.
    server_.connectionString = fmt::format("Driver={};Server=127.0.0.1;Port={};Database=postgres;Uid={};Pwd={{{}}};",
                                           driver, port, server_.user, server_.password);
    return true;
  }

  const PostgresServer& Server() const { return server_; }

 private:
  fs::path bin_;
  fs::path dir_;
  std::string runAs_;
  bool started_ = false;
  PostgresServer server_;
};

}  // namespace

const PostgresServer* SharedPostgres(std::string& why) {
  // Declared before `cluster`, whose initializer writes to it. That initializer runs once, so a
  // failed start is not retried and later calls report the same reason.
  static std::string reason;
  static std::unique_ptr<Cluster> cluster = [] {
    auto made = std::make_unique<Cluster>();
    if (!made->Start(reason)) {
      made.reset();
    }
    return made;
  }();
  why = reason;
  return cluster ? &cluster->Server() : nullptr;
}

}  // namespace rp::runtime::testing
