/*
 * Checks how command-line arguments become server options: a full set of arguments, none at all,
 * and lists that must be refused. Parsing is called directly with string lists, so no server
 * starts. Bad input is expected to throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "server/ServerOptions.hpp"

namespace {

using lumo::shop::ServerOptions;

TEST(ServerOptionsTest, ReadsEveryOption) {
  // Values such as the port, product count and body limit differ from the defaults tested below,
  // so an option that was read but not stored would be noticed.
  const auto options = ServerOptions::parse({"--listen", "0.0.0.0:9090", "--db", "/tmp/x.db", "--seed-products",
                                             "5000", "--seed-category", "11", "--latency-ms", "250", "--fault-rate", "0.25", "--cert",
                                             "c.pem", "--key", "k.pem", "--fast-hash", "--body-limit", "2097152",
                                             "--header-time-limit-ms", "2000", "--body-time-limit-ms", "9000", "--workers", "24",
                                             "--max-connections", "500"});
  EXPECT_EQ(options.host, "0.0.0.0");
  EXPECT_EQ(options.port, 9090);
  EXPECT_EQ(options.database, "/tmp/x.db");
  EXPECT_EQ(options.seedProducts, 5000);
  EXPECT_EQ(options.seedCategory, 11);
  EXPECT_EQ(options.latencyMs, 250);
  EXPECT_DOUBLE_EQ(options.faultRate, 0.25);
  EXPECT_EQ(options.certificate, "c.pem");
  EXPECT_EQ(options.privateKey, "k.pem");
  EXPECT_TRUE(options.fastHash);
  EXPECT_EQ(options.bodyLimit, 2097152u);
  EXPECT_EQ(options.headerTimeLimitMs, 2000);
  EXPECT_EQ(options.bodyTimeLimitMs, 9000);
  EXPECT_EQ(options.workers, 24);
  EXPECT_EQ(options.maxConnections, 500u);
}

TEST(ServerOptionsTest, DefaultsToTheLoopbackShop) {
  const auto options = ServerOptions::parse({});
  EXPECT_EQ(options.host, "127.0.0.1");
  EXPECT_EQ(options.port, 8080);
  EXPECT_EQ(options.seedProducts, 80);
  // An explicit "--seed-category 0" is refused below, so 0 can only mean that the option was not
  // given.
  EXPECT_EQ(options.seedCategory, 0);
  EXPECT_FALSE(options.fastHash);
  EXPECT_FALSE(options.fontPath.empty());
  EXPECT_EQ(options.bodyLimit, 1u << 20);
  EXPECT_EQ(options.maxConnections, 10000u);
}

TEST(ServerOptionsTest, RefusesBadArguments) {
  // Besides values out of range or with trailing characters, such as "80x", the list has an option
  // without its value, a certificate without its key and an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--listen", "8080"},        {"--listen", "host:99999"}, {"--listen", "host:80x"},
      {"--fault-rate", "1.5"},     {"--latency-ms", "-1"},     {"--seed-products", "0"},
      {"--db"},                    {"--cert", "c.pem"},        {"--verbose"},
      {"--seed-category", "0"},    {"--seed-category", "x"},   {"--body-limit", "10"},
      {"--workers", "0"},          {"--header-time-limit-ms", "5"}, {"--max-connections", "0"},
  };
  for (const auto& arguments : bad) {
    // The first argument labels a failure, so no list here may be empty.
    EXPECT_THROW(ServerOptions::parse(arguments), std::invalid_argument) << arguments.front();
  }
}

}  // namespace
