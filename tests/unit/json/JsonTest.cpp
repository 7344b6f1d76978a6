/*
 * Exercises the loosely typed helpers laid over Boost.JSON: truthiness, conversion to number and
 * text, loose equality, path walking and parsing with a fallback. Most tests are tables whose JSON
 * texts go through one parsing helper into the function under test, with the text repeated in the
 * failure message. A null pointer stands for a value that is absent, which is kept apart from a
 * JSON null: as a number the first is NaN and the second 0.
 */
#include "platform/json/Json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace lumo::json;

namespace {

// Throws on malformed text, so a mistyped table row stops its test instead of comparing a made-up
// value.
value parsed(const char* text) { return boost::json::parse(text); }

struct TruthyCase {
  const char* json;
  bool expected;
};

TEST(Json, TruthyTable) {
  // Text counts by length, not by content: "0" and a single space are true, and only the empty
  // text is false. Containers are true even when empty.
  const TruthyCase cases[] = {
      {"null", false}, {"false", false}, {"0", false}, {"0.0", false}, {"\"\"", false},
      {"true", true},  {"1", true},      {"-2", true}, {"\"0\"", true}, {"\" \"", true},
      {"{}", true},    {"[]", true},     {"0.5", true},
  };
  for (const auto& c : cases) EXPECT_EQ(truthy(parsed(c.json)), c.expected) << c.json;
  EXPECT_FALSE(truthy(nullptr));
  // JSON has no spelling for NaN, so this value is built directly instead of parsed.
  EXPECT_FALSE(truthy(value(std::nan(""))));
}

struct NumberCase {
  const char* json;
  double expected;  // NaN compares through isnan
};

TEST(Json, NumberAndLeadingIntTable) {
  // A text must be a number as a whole once its outer spaces are dropped: " 7 " gives 7, but
  // "12px" gives NaN. The empty text counts as 0.
  const NumberCase numbers[] = {
      {"\"\"", 0}, {"null", 0},     {"\"12\"", 12},  {"\" 7 \"", 7},      {"true", 1},
      {"3.5", 3.5}, {"\"12px\"", NAN}, {"\"abc\"", NAN}, {"{}", NAN},       {"\"-4.25\"", -4.25},
  };
  for (const auto& c : numbers) {
    double got = toNumber(parsed(c.json));
    // NaN is unequal even to itself, so a plain comparison would fail on the right answer.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(got)) << c.json;
    else
      EXPECT_EQ(got, c.expected) << c.json;
  }
  EXPECT_TRUE(std::isnan(toNumber(nullptr)));

  // Here a numeric start is enough: "12px" gives 12 where toNumber gives NaN. The empty text is
  // the other way round, NaN here and 0 there. Leading zeros do not mean octal.
  const std::pair<const char*, double> leading[] = {
      {"12px", 12}, {"  42", 42}, {"-3a", -3}, {"x1", NAN}, {"", NAN}, {"007", 7}, {"1722", 1722},
  };
  for (const auto& [text, expected] : leading) {
    double got = leadingInt(text);
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << text;
    else
      EXPECT_EQ(got, expected) << text;
  }
  // The fraction is cut off, not rounded: 12.9 gives 12.
  EXPECT_EQ(leadingIntOf(value(12.9)), 12);
}

struct IntegerCase {
  const char* text;
  bool hasDigits;
  bool fits;  // in an int
  std::int64_t value;
};

// Read exactly and checked against the type, never rounded through a double or
// converted out of range.
TEST(Json, LeadingIntegerFitsOrIsRefused) {
  // Far beyond the range of a double, so a reading through one would end in infinity. The table
  // keeps a pointer into this string, which therefore has to outlive it.
  const std::string fourHundredNines(400, '9');
  const IntegerCase cases[] = {
      {"12px", true, true, 12},
      {" -3a", true, true, -3},
      {"2147483647", true, true, 2147483647},
      {"-2147483648", true, true, -2147483648LL},
      {"2147483648", true, false, 0},
      {"-2147483649", true, false, 0},
      {"99999999999999999999", true, false, 0},
      {"9223372036854775808", true, false, 0},
      {fourHundredNines.c_str(), true, false, 0},
      {"x1", false, false, 0},
      {"", false, false, 0},
  };
  for (const auto& c : cases) {
    LeadingInteger got = leadingIntegerAs<int>(c.text);
    EXPECT_EQ(got.hasDigits, c.hasDigits) << c.text;
    EXPECT_EQ(got.fits, c.fits) << c.text;
    // The value is compared only when it fits; the 0 in the refused rows is a filler.
    if (c.fits) {
      EXPECT_EQ(got.value, c.value) << c.text;
    }
  }
  // The lowest value has a magnitude one above the highest, so gathering the digits as a positive
  // number and negating it last would overflow here.
  EXPECT_EQ(leadingIntegerAs<std::int64_t>("-9223372036854775808").value, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(leadingIntegerAs<std::int64_t>("9223372036854775807").value, std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(leadingIntegerAs<std::int64_t>("9223372036854775808").fits);
}

TEST(Json, NumberTextAndToText) {
  EXPECT_EQ(numberText(12700.0), "12700");
  EXPECT_EQ(numberText(0.5), "0.5");
  EXPECT_EQ(numberText(-3.0), "-3");
  // The sign of a negative zero is dropped.
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(std::nan("")), "NaN");
  EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(toText(parsed("12700.0")), "12700");
  EXPECT_EQ(toText(parsed("\"x\"")), "x");
  EXPECT_EQ(toText(parsed("true")), "true");
  // The two text conversions part on an absent value: toText says "undefined", textOrEmpty gives
  // an empty text.
  EXPECT_EQ(toText(nullptr), "undefined");
  EXPECT_EQ(textOrEmpty(nullptr), "");
  const value null = parsed("null");
  EXPECT_EQ(textOrEmpty(&null), "");
  const value number = parsed("12.0");
  EXPECT_EQ(textOrEmpty(&number), "12");
  const value record = parsed(R"({"id":"7","gone":null})");
  EXPECT_EQ(textOrEmpty(record, "id"), "7");
  EXPECT_EQ(textOrEmpty(record, "gone"), "");
  EXPECT_EQ(textOrEmpty(record, "absent"), "");
}

TEST(Json, LooseEqualityTable) {
  // Two texts compare as texts, so "1" and "01" differ, while a text against a number compares by
  // value, so "01" equals 1. Null does not equal 0, and two separately parsed objects differ even
  // when both are empty.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"\"1\"", "1", true},   {"1", "1.0", true},      {"\"1\"", "\"01\"", false},
      {"\"01\"", "1", true},  {"true", "1", true},     {"false", "\"0\"", true},
      {"null", "null", true}, {"null", "0", false},    {"\"\"", "0", true},
      {"\"a\"", "\"a\"", true}, {"\"abc\"", "0", false}, {"{}", "{}", false},
  };
  for (const auto& [a, b, expected] : cases) EXPECT_EQ(looseEquals(parsed(a), parsed(b)), expected) << a << " == " << b;
  // An object equals itself because both sides are the same value in memory, not because the
  // contents match.
  value same = parsed("{}");
  EXPECT_TRUE(looseEquals(same, same));
  EXPECT_TRUE(looseEquals(nullptr, nullptr));
  value null;
  EXPECT_TRUE(looseEquals(nullptr, &null));
}

TEST(Json, WalkPathsSafely) {
  value root = parsed(R"({"products":{"1722":{"images":[{"id":"5"}]}},"list":[null,{"a":1}]})");
  // Stops the test on a null result, which the next line would dereference.
  ASSERT_NE(walk(root, {"products", "1722", "images", "0", "id"}), nullptr);
  EXPECT_EQ(toText(*walk(root, {"products", "1722", "images", "0", "id"})), "5");
  EXPECT_EQ(walk(root, {"products", "99"}), nullptr);
  EXPECT_EQ(walk(root, {"list", "0", "a"}), nullptr);      // through a null
  EXPECT_EQ(walk(root, {"list", "7"}), nullptr);           // past the end
  EXPECT_EQ(walk(root, {"list", "-1"}), nullptr);          // not an index
  EXPECT_EQ(walk(root, {"products", "1722", "images", "0", "id", "x"}), nullptr);  // into a text
  // An empty path gives back the root itself, checked by address and not by content.
  EXPECT_EQ(walk(root, std::vector<std::string>{}), &root);
  *walkMutable(root, {"list", "1", "a"}) = 2;
  EXPECT_EQ(toNumber(walk(root, {"list", "1", "a"})), 2);
}

TEST(Json, ListOfTakesARecordAloneAsAListOfOne) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {"null", "[]"},
      {"[]", "[]"},
      {R"([{"id":"1"},{"id":"2"}])", R"([{"id":"1"},{"id":"2"}])"},
      {R"({"id":"1"})", R"([{"id":"1"}])"},
      {R"("x")", R"(["x"])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const value v = parsed(c.json);
    EXPECT_EQ(value(listOf(&v)), parsed(c.expected));
  }
  EXPECT_TRUE(listOf(nullptr).empty());
}

TEST(Json, ParseOrFallsBack) {
  EXPECT_TRUE(parseOr("{\"a\":1}").is_object());
  // With no fallback named, unreadable text becomes an empty object.
  EXPECT_EQ(parseOr("{bad"), value(object{}));
  EXPECT_EQ(parseOr("", value(nullptr)), value(nullptr));
  EXPECT_EQ(stringify(parseOr("[1,\"x\"]")), "[1,\"x\"]");
}

}  // namespace
