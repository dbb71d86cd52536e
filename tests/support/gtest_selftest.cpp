// Tests that are meant to fail, each in its own way, run by CTest with a
// check of their output (tests/support/CMakeLists.txt). A test that outlives
// its failure prints "went on", which makes the CTest test fail.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

void helper_with_a_failing_check() {
  ASSERT_EQ(1 + 1, 3) << "the helper's check";
  std::puts("the helper went on");
}

struct fixture_with_a_helper : ::testing::Test {
  void check_in_the_fixture() { FAIL() << "the fixture's check"; }
};

}  // namespace

TEST(helper_checks, a_failing_check_in_a_helper_ends_the_test) {
  helper_with_a_failing_check();
  std::puts("went on after the helper");
}

TEST(helper_checks, a_failing_check_in_a_lambda_ends_the_test) {
  const auto check = [] { ASSERT_TRUE(false) << "the lambda's check"; };
  check();
  std::puts("went on after the lambda");
}

TEST_F(fixture_with_a_helper, a_failing_check_in_a_fixture_helper_ends_the_test) {
  check_in_the_fixture();
  std::puts("went on after the fixture's helper");
}

// For the unprivileged runs: a test that skips has not run.
TEST(skipping, always_skips) { GTEST_SKIP() << "skipped on purpose"; }
