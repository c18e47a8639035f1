#include "host/core/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace almanor {
namespace {

TEST(Value, BlankAndKinds) {
  EXPECT_TRUE(Value::alpha("").isBlank());
  EXPECT_TRUE(Value::memo("").isBlank());
  EXPECT_TRUE(Value::date(std::nullopt).isBlank());
  EXPECT_FALSE(Value::number(0).isBlank());
  EXPECT_FALSE(Value::shortInt(0).isBlank());
  EXPECT_EQ(Value::shortInt(7).number(), 7.0);
  EXPECT_FALSE(Value::alpha("x").number());
  EXPECT_EQ(Value::memo("<p>x</p>").text(), "<p>x</p>");
}

TEST(Value, ShowsTexts) {
  EXPECT_EQ(Value().toText(), "");
  EXPECT_EQ(Value::number(42).toText(), "42");
  EXPECT_EQ(Value::number(-3).toText(), "-3");
  EXPECT_EQ(Value::number(2.5).toText(), "2.5");
  EXPECT_EQ(Value::shortInt(12).toText(), "12");
  EXPECT_EQ(Value::logical(true).toText(), "True");
  EXPECT_EQ(Value::date(*Date::fromYmd(1994, 8, 16)).toText(), "08/16/94");
}

TEST(Value, OrdersBlankFirstThenByValue) {
  std::vector<Value> sorted = {
      Value::alpha("b"),     Value::alpha("adams"), Value(),
      Value::alpha("Adams"), Value::alpha("Ada"),   Value::alpha("ADAMS"),
  };
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> texts;
  for (const Value& v : sorted) texts.push_back(v.toText());
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Ada", "ADAMS", "Adams", "adams", "b"}));

  EXPECT_LT(Value(), Value::number(-1e9));
  EXPECT_LT(Value(), Value::date(*Date::fromYmd(1, 1, 1)));
  EXPECT_LT(Value::number(-2), Value::number(1));
  EXPECT_EQ(Value::shortInt(3), Value::number(3));
  EXPECT_LT(Value::shortInt(3), Value::number(3.5));
  EXPECT_NE(Value::alpha("Adams"), Value::alpha("adams"));
  EXPECT_LT(Value::date(*Date::fromYmd(1994, 8, 16)), Value::date(*Date::fromYmd(1994, 8, 17)));
}

TEST(Value, NamesMatchWithoutCase) {
  EXPECT_TRUE(sameName("TaskNo", "taskno"));
  EXPECT_FALSE(sameName("TaskNo", "TaskN"));
}

}  // namespace
}  // namespace almanor
