#pragma once
// A private PostgreSQL server for the database tests: a new cluster in a temporary directory, listening on a free
// loopback port, started once per test program and removed at its end. As root, the cluster belongs to the
// unprivileged user "nobody" and its programs run through runuser. Password authentication is on.

#include <optional>
#include <string>

namespace rp::runtime::testing {

struct PostgresServer {
  std::string connectionString;  // an ODBC connection string, password included
  std::string password;
  std::string user;
};

// The running server, started on first use; nothing (with the reason in `why`) when PostgreSQL, its ODBC driver
// or a free port is missing.
const PostgresServer* SharedPostgres(std::string& why);

}  // namespace rp::runtime::testing
