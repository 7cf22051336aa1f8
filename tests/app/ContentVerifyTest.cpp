// The shipped catalogue passes its own verification, as a designer runs it.
#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"

namespace tarvex {
namespace {

TEST(ContentVerify, ShippedCatalogueIsSound) {
  auto r = testing::RunCommand(std::string(TARVEX_EXE) + " content verify --jobs 4 --content " +
                               TARVEX_CONTENT_DIR);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace tarvex
