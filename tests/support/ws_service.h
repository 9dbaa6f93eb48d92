#pragma once
// The web-service tests' servers: the example shop service over a database of its own, and a server that answers
// wrongly, each started on a free loopback port and stopped when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace rp::testing {

// A child program that prints "listening on PORT" once it serves.
class ListeningProgram {
 public:
  ListeningProgram() = default;
  ListeningProgram(const ListeningProgram&) = delete;
  ListeningProgram& operator=(const ListeningProgram&) = delete;
  ~ListeningProgram() { Stop(); }

  // Starts /usr/bin/python3 with the script and arguments; false (with `why`) when it did not come up.
  bool Start(const std::string& script, const std::vector<std::string>& arguments, std::string& why);
  void Stop();
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class ShopService {
 public:
  // Starts the service over a new database in a new temporary folder; nothing when it cannot (see `Why`).
  ShopService();
  ~ShopService();
  bool Running() const { return program_.Port() != 0; }
  const std::string& Why() const { return why_; }

  std::string BaseUrl() const;    // "http://127.0.0.1:PORT/"
  std::string WsdlUrl() const;    // the description
  std::string SecureUrl() const;  // the same service behind a password
  const std::string& DatabasePath() const { return database_; }
  const std::string& Folder() const { return folder_; }
  static constexpr const char* kUser = "clerk";
  static constexpr const char* kPassword = "p4ss wörd";
  // Saves the description as the service serves it.
  bool SaveDescription(const std::string& path) const;
  // The first value of a query on the database, read by the sqlite3 program; "(null)" for a null.
  std::string Query(const std::string& sql) const;

 private:
  std::string folder_, database_, why_;
  ListeningProgram program_;
};

class MisbehavingServer {
 public:
  // With `tls`, it speaks HTTPS with a certificate of its own that nobody trusts.
  explicit MisbehavingServer(bool tls = false);
  ~MisbehavingServer();
  bool Running() const { return program_.Port() != 0; }
  const std::string& Why() const { return why_; }
  int Port() const { return program_.Port(); }
  // "http://127.0.0.1:PORT/fault" and so on; see the script for the paths.
  std::string Url(const std::string& path) const;

 private:
  bool tls_ = false;
  std::string folder_, why_;
  ListeningProgram program_;
};

// A loopback port that nothing listens on.
int RefusingPort();

}  // namespace rp::testing
