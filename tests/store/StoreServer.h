#pragma once
// The private PostgreSQL server that the fixture store_server started for
// this run, and a fresh quote store database on it for each test. The roles
// alice and bob may read and save; reader may only read. Passwords come from
// the fixture's password file, named in the connection URI.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quotes/uTeamStore.h"

class xStoreServer {
 public:
  /// The server whose state (port, password file) the fixture wrote into `state`.
  explicit xStoreServer(std::filesystem::path state) : state_(std::move(state)) {}

  /// The server the fixture store_server started for this run.
  static xStoreServer& Shared() {
    static xStoreServer server(DORVIK_STORE_SERVER_STATE);
    return server;
  }

  std::string Port() {
    if (port_.empty()) port_ = ReadPort();
    return port_;
  }

  /// libpq finds the password in the fixture's password file, as it finds an
  /// engineer's in ~/.pgpass.
  std::string Uri(const std::string& user, const std::string& database) {
    return "postgresql://" + user + "@127.0.0.1:" + Port() + "/" + database +
           "?passfile=" + (state_ / "pgpass").string();
  }

  /// Runs fixed SQL as the server's administrator on `database`.
  void Admin(const std::string& database, const std::string& sql) {
    PGconn* conn = PQconnectdb(Uri("dorvik", database).c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
  }

  /// An empty database named after the running test, optionally with the
  /// quote store created in it and the engineers' rights granted.
  std::string FreshDatabase(bool initialise = true) {
    const std::string name = DatabaseName();
    Admin("postgres", "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    Admin("postgres", "CREATE DATABASE " + name);
    if (initialise) {
      EXPECT_EQ(xTeamStore::Initialise(Uri("dorvik", name)), kTeamStoreSchemaVersion);
      Admin(name,
            "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA public TO alice, bob;"
            "GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader");
    }
    return name;
  }

 private:
  std::string ReadPort() {
    std::ifstream in(state_ / "port");
    std::string port;
    if (!(in >> port)) {
      ADD_FAILURE() << "The private PostgreSQL server of the tests is not running (no "
                    << (state_ / "port") << "); run the tests through ctest, whose fixture "
                    << "store_server starts it.";
      return "1";
    }
    return port;
  }

  /// "store_" and the test's name in lower case letters, digits and "_".
  static std::string DatabaseName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("store_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
    }
    if (name.size() > 63)
      name = name.substr(0, 52) + "_" +
             std::to_string(std::hash<std::string>{}(name) % 10000000000ULL);
    return name;
  }

  std::filesystem::path state_;
  std::string port_;
};
