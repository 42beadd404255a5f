// cp1252 text: the fixed upper-case table and the conversions to and from UTF-8.
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Checks single-byte upper-casing and the conversions to and from UTF-8 against fixed tables, then
// the question marks that replace what cannot be mapped, and long texts.
TEST(Cp1252Test, UpperCaseFollowsTheFixedTable) {
  // Most accented letters lie 0x20 above their capitals, as 0xE7 does above 0xC7. 0xF7 is the
  // division sign inside that range and must stay, and 0xFF goes to 0x9F.
  const struct {
    unsigned char lower, upper;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'0', '0'},   {'{', '{'},   {0xE0, 0xC0},
      {0xE7, 0xC7}, {0xE3, 0xC3}, {0xFE, 0xDE}, {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5},
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0x8A, 0x8A}, {0x00, 0x00},
  };
  std::setlocale(LC_ALL, "C.UTF-8");  // the locale must not matter
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(platform::UpperCp1252(static_cast<char>(c.lower))),
              c.upper)
        << "byte " << int{c.lower};
  }
  // The length is given because the text holds a NUL, which must not end the conversion.
  EXPECT_EQ(platform::UpperCp1252(std::string_view("Opera\xE7\xE3o n\xBA 1\0x", 16)),
            std::string("OPERA\xC7\xC3O N\xBA 1\0X", 16));
}

TEST(Cp1252Test, ConvertsToAndFromUtf8) {
  const struct {
    const char *cp1252, *utf8;
  } cases[] = {
      {"", ""},
      {"Sucesso!", "Sucesso!"},
      {"Falha de comunica\xE7\xE3o", "Falha de comunica\xC3\xA7\xC3\xA3o"},
      {"\x80 10,00", "\xE2\x82\xAC 10,00"},
      {"\x9F\xFF\xA0", "\xC5\xB8\xC3\xBF\xC2\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(platform::Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252Test, UnmappedInputBecomesOneQuestionMark) {
  EXPECT_EQ(platform::Cp1252ToUtf8("a\x81z"), "a?z");
  // Three bytes form one valid character, so they give one mark.
  EXPECT_EQ(platform::Utf8ToCp1252("a\xE6\x97\xA5z"), "a?z");  // a CJK character
  EXPECT_EQ(platform::Utf8ToCp1252("a\xC3"
                                   "Az"),
            "a?Az");                                      // broken sequence
  // An incomplete sequence gives one mark for each of its two bytes.
  EXPECT_EQ(platform::Utf8ToCp1252("a\xE2\x82"), "a??");  // cut at the end
}

TEST(Cp1252Test, LongTextsConvertWhole) {
  // The UTF-8 form is twice as long, 10000 bytes.
  std::string cp1252(5000, '\xE7');
  std::string utf8;
  for (int i = 0; i < 5000; ++i) utf8 += "\xC3\xA7";
  EXPECT_EQ(platform::Cp1252ToUtf8(cp1252), utf8);
  EXPECT_EQ(platform::Utf8ToCp1252(utf8), cp1252);
}

}  // namespace
