// The main of every GoogleTest program of the project. A failed ASSERT_ (or
// FAIL()) returns only from the function it stands in; here it ends the whole
// test instead, so that a check inside a helper or a lambda stops the test
// that called it rather than letting it go on after the failure.
#include <gtest/gtest.h>

namespace {

class fatal_failure_ends_the_test : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    // GoogleTest has reported the failure already and passes over this exception.
    if (result.fatally_failed()) throw ::testing::AssertionException(result);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Last, so that the other listeners see the failure before the test ends.
  ::testing::UnitTest::GetInstance()->listeners().Append(new fatal_failure_ends_the_test);
  return RUN_ALL_TESTS();
}
