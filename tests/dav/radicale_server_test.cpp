#include "tests/support/radicale_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace almanor::testing {
namespace {

TEST(RadicaleServer, StartsAgainOnTheSamePortAndStorageAfterAKill) {
  RadicaleServer server;
  if (Status started = server.start(); !started) GTEST_SKIP() << started.error().message;
  const std::string url = server.url();
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  const std::filesystem::path kept = server.storage() / "kept";
  std::ofstream(kept) << "x";

  server.kill();
  EXPECT_FALSE(server.running());
  const Status again = server.start();
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(server.url(), url);
  EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace almanor::testing
