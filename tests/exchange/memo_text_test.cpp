// Memos as the plain text other programs show, and back through the memo gate.
#include "planner/exchange/memo_text.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/memo_html.h"

namespace almanor::exchange {
namespace {

TEST(MemoText, PlainTextOfTheEditorsDocuments) {
  // A document as the memo editor writes it: head and style sheet, a
  // paragraph, an empty paragraph, a line break, a list, entities.
  const std::string editor =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
      "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
      "p, li { white-space: pre-wrap; }\n</style></head>"
      "<body style=\" font-family:'Sans'; font-size:10pt;\">\n"
      "<p style=\" margin-top:0px;\">Call <span style=\" font-weight:700;\">Bob</span> &amp; "
      "Ann</p>\n"
      "<p style=\"-qt-paragraph-type:empty; margin-top:0px;\"><br /></p>\n"
      "<p style=\" margin-top:0px;\">two  spaces<br />next line</p>\n"
      "<ul><li>first</li><li>second &lt;3</li></ul></body></html>";
  EXPECT_EQ(memoPlainText(sanitizeMemoHtml(editor)),
            "Call Bob & Ann\n\ntwo  spaces\nnext line\nfirst\nsecond <3");
  EXPECT_EQ(memoPlainText("no markup at all\nkept as it is"), "no markup at all\nkept as it is");
}

TEST(MemoText, WhatAFileBringsPassesTheMemoGate) {
  EXPECT_EQ(memoFromExchange("plain", ""), Value::memo("plain"));
  EXPECT_EQ(memoFromExchange("line one\r\nline two", ""), Value::memo("line one\nline two"));
  EXPECT_EQ(memoFromExchange("a < b", ""), Value::memo(sanitizeMemoHtml("a < b")));
  const std::string hostile =
      "<p>Hi<img src=\"http://example.com/x.png\"><script>alert(1)</script></p>";
  EXPECT_EQ(memoFromExchange("Hi", hostile), Value::memo(sanitizeMemoHtml(hostile)));
  EXPECT_EQ(memoFromExchange("Hi", hostile).text()->find("img"), std::string::npos);
  EXPECT_TRUE(memoFromExchange("", "").isBlank());

  // HTML is taken only while it says what the plain text says.
  EXPECT_EQ(memoFromExchange("Call  Bob\nat noon", "<p>Call <b>Bob</b></p><p>at noon</p>"),
            Value::memo("<p>Call <b>Bob</b></p><p>at noon</p>"));
  EXPECT_EQ(memoFromExchange("Call Bob at two", "<p>Call <b>Bob</b></p><p>at noon</p>"),
            Value::memo("Call Bob at two"));
  EXPECT_EQ(memoFromExchange("", "<p>only <i>HTML</i></p>"),
            Value::memo("<p>only <i>HTML</i></p>"));
}

}  // namespace
}  // namespace almanor::exchange
