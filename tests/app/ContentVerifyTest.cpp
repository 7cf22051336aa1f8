// The shipped catalogue passes its own verification, as a designer runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarvex {
namespace {

TEST(ContentVerify, ShippedCatalogueIsSound) {
  std::string command = std::string(TARVEX_EXE) + " content verify --jobs 4 --content " +
                        TARVEX_CONTENT_DIR + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
}

}  // namespace
}  // namespace tarvex
