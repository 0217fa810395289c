#pragma once
// The private PostgreSQL server that the fixture store_server started for
// this run, and a fresh quote store database on it for each test. The roles
// alice and bob may read and save; reader may only read. Passwords come from
// the fixture's password file, as libpq finds them for an engineer.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quotes/uTeamStore.h"

class xStoreServer {
 public:
  static std::string Port() {
    static const std::string port = ReadPort();
    return port;
  }

  static std::string Uri(const std::string& user, const std::string& database) {
    return "postgresql://" + user + "@127.0.0.1:" + Port() + "/" + database;
  }

  /// Runs fixed SQL as the server's administrator on `database`.
  static void Admin(const std::string& database, const std::string& sql) {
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
  static std::string FreshDatabase(bool initialise = true) {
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
  static std::string ReadPort() {
    const std::filesystem::path state = DORVIK_STORE_SERVER_STATE;
    std::ifstream in(state / "port");
    std::string port;
    if (!(in >> port)) {
      ADD_FAILURE() << "The private PostgreSQL server of the tests is not running (no "
                    << (state / "port") << "); run the tests through ctest, whose fixture "
                    << "store_server starts it.";
      return "1";
    }
    ::setenv("PGPASSFILE", (state / "pgpass").c_str(), 1);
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
    if (name.size() > 63) name = name.substr(0, 52) + "_" + std::to_string(std::hash<std::string>{}(name) % 10000000000ULL);
    return name;
  }
};
