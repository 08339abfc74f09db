// The messages of TElSException: one text per code 0..11, the number for any other code.
#include "player_test_support.h"

namespace player_tests {
namespace {

// Checks the error texts by two routes, the exception object and the free function
// elsounds::ErrorMessage, which must agree for each code in the table. Codes that do not fit the
// exception's single byte are tried on the free function alone.
struct MessageCase {
  int code;
  const char* message;
};

// 12 is the first code without a text of its own, and 255 is the largest that survives the cast to
// uint8_t in the test.
const MessageCase kMessages[] = {
    {0, "No error"},
    {1, "Requested operation is not implemented in the decoder"},
    {2, "Incorrect decoder mode"},
    {3, "Internal decoder error"},
    {4, "Invalid object handle passed to decoder"},
    {5, "Input stream failure"},
    {6, "Output device failure"},
    {7, "Not enough memory to perform an operation"},
    {8, "Decoder failed to allocate resources"},
    {9, "One of callback functions needed to perform an operation not defined"},
    {10, "Failed to load or initialize decoder module"},
    {11, "Module not initialized"},
    {12, "Unknown decoder error 12"},
    {200, "Unknown decoder error 200"},
    {255, "Unknown decoder error 255"},
};

class ExceptionMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ExceptionMessage, IsTheTextOfItsCode) {
  const TElSException e(static_cast<uint8_t>(GetParam().code));
  EXPECT_EQ(e.ErrorCode(), GetParam().code);
  EXPECT_STREQ(e.what(), GetParam().message);
  EXPECT_LE(std::string(e.what()).size(), 100u);
  EXPECT_EQ(elsounds::ErrorMessage(GetParam().code), GetParam().message);
}

// The code becomes the test's name, and gtest needs those to be unique, so a code may appear in
// the table only once.
INSTANTIATE_TEST_SUITE_P(Player, ExceptionMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::to_string(info.param.code); });

// The exception's one-byte code could not carry these: -1 would turn into 255 and 1000 into 232.
TEST(ExceptionMessage, OutOfRangeCodesNameTheirNumber) {
  EXPECT_EQ(elsounds::ErrorMessage(-1), "Unknown decoder error -1");
  EXPECT_EQ(elsounds::ErrorMessage(1000), "Unknown decoder error 1000");
}

TEST(ExceptionMessage, IsAStandardException) {
  try {
    throw TElSException(ES_ERR_OUTPUT);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Output device failure");
  }
}

}  // namespace
}  // namespace player_tests
