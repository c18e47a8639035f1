/*
 * Checks sanitizeMemoHtml, which reduces memo text to a small set of formatting tags while keeping
 * the words. A table of cases pins exact results, a second test feeds it extreme nesting, and a
 * third feeds it random markup. All three also sanitize the result again and expect no change, so
 * a memo can pass through any number of times without drifting. depthOf measures nesting for the
 * last two.
 */
#include "host/core/memo_html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace almanor {
namespace {

// One example: a label for failure messages, the input, and the exact text expected back.
struct Case {
  const char* what;
  std::string given;
  std::string kept;
};

std::string repeated(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

TEST(MemoHtml, KeepsFormattingAndTextDropsTheRest) {
  // Expected texts follow a few patterns. Input without any tag or '<' comes back as it is,
  // entities included. Plain text with a stray '<' is escaped and wrapped in a pre-wrap paragraph,
  // which preserves its line breaks. Where markup was read but the kept content would begin with
  // text, an empty span goes in front, so that the result still starts with a tag and is read as
  // HTML next time.
  const Case cases[] = {
      {"plain text", "Buy milk\nand bread", "Buy milk\nand bread"},
      {"entities without markup", "Tom &amp; Jerry", "Tom &amp; Jerry"},
      {"plain text with a '<' keeps its lines", "a < b\nc",
       "<p style=\" white-space:pre-wrap;\">a &lt; b\nc</p>"},
      {"editor formatting",
       "<p style=\" margin-top:0px; -qt-block-indent:0;\">x <span style=\" font-weight:700; "
       "font-style:italic; "
       "text-decoration: underline; color:#ff0000;\">y</span><br />z</p>",
       "<p style=\" margin-top:0px; -qt-block-indent:0;\">x <span style=\" font-weight:700; "
       "font-style:italic; "
       "text-decoration:underline; color:#ff0000;\">y</span><br />z</p>"},
      {"fonts and sizes",
       "<span style=\"font-family:'DejaVu Serif'; font-size:14pt\">f</span><font face=\"Arial\" "
       "size=\"+1\" color=\"#00ff00\">g</font>",
       "<span style=\" font-family:'DejaVu Serif'; font-size:14pt;\">f</span><font face=\"Arial\" "
       "size=\"+1\" color=\"#00ff00\">g</font>"},
      {"bold, italic, underline tags", "<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u>",
       "<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u>"},
      {"lists", "<ul><li>a<ol type=\"I\" start=\"3\"><li>b</li></ol></li></ul>",
       "<ul><li>a<ol type=\"I\" start=\"3\"><li>b</li></ol></li></ul>"},
      {"alignment", "<p align=\"center\" dir=\"rtl\">c</p>",
       "<p align=\"center\" dir=\"rtl\">c</p>"},
      {"script and style go with their contents", "a<script>alert(1)</script><style>p{}</style>b",
       "<span></span>ab"},
      {"pictures go", "a<img src=\"/etc/passwd\">b<svg><image href=\"/etc/passwd\"/></svg>",
       "<span></span>ab"},
      {"text first, then markup: still read as HTML", "Tom &amp; Jerry<b>!</b>",
       "<span></span>Tom &amp; Jerry<b>!</b>"},
      {"links keep their text", "<a href=\"file:///etc/passwd\">see</a>", "<span></span>see"},
      {"tables keep their cells' text, each on a line",
       "<table><tr><td>a</td><td>b</td></tr></table>", "<span></span>a<br />b"},
      {"blocks keep their text on lines", "<div>a</div><h1>b</h1>", "<span></span>a<br />b"},
      {"style url and unknown properties go",
       "<span style=\"background-image:url(/etc/passwd); color:red; position:absolute; "
       "font-family:x\\28\">t</span>",
       "<span style=\" color:red;\">t</span>"},
      {"colour functions stay, others go",
       "<span style=\"color:rgba(0,0,255,0.5); background-color:expression(x)\">t</span>",
       "<span style=\" color:rgba(0,0,255,0.5);\">t</span>"},
      {"other attributes go",
       "<p class=\"x\" onclick=\"evil()\" align=\"middle\" style=\"x\">t</p>", "<p>t</p>"},
      {"entities come back escaped", "<b>&lt;x&gt; &amp; &quot;&nbsp;</b>",
       "<b>&lt;x&gt; &amp; \"\u00a0</b>"},
      {"unclosed markup is closed", "<p>one <b>two", "<p>one <b>two</b></p>"},
      {"paragraphs without end tags never count as nesting", repeated("<p>a", 300) + "<b>b</b>",
       repeated("<p>a</p>", 299) + "<p>a<b>b</b></p>"},
      {"a tag that a parser reads after a space goes", "x < img src=/etc/passwd> y",
       "<p style=\" white-space:pre-wrap;\">x &lt; img src=/etc/passwd&gt; y</p>"},
      {"only comments and pictures leave nothing", "<!-- x --><img src=a>", ""},
      {"editor document keeps its head and body style",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><html><head><meta name=\"qrichtext\" "
       "content=\"1\" />"
       "<style type=\"text/css\">p { background: url(x) }</style><title>t</title></head>"
       "<body style=\" font-size:9pt; background:url(y);\"><p>a   b</p></body></html>",
       "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
       "p, li { white-space: pre-wrap; }\n</style></head><body style=\" font-size:9pt;\"><p>a   "
       "b</p></body></html>"},
  };
  for (const Case& c : cases) {
    const std::string clean = sanitizeMemoHtml(c.given);
    EXPECT_EQ(clean, c.kept) << c.what;
    // Catches double escaping, for one: "a < b" comes back holding &lt;, and a second pass that
    // took this for plain text would turn it into &amp;lt;.
    EXPECT_EQ(sanitizeMemoHtml(clean), clean) << c.what << ": a second pass changes nothing";
  }
}

// How deep the kept elements of a sanitized memo nest.
int depthOf(const std::string& clean) {
  // Adds one for each opening tag and takes one off for each end tag, remembering the highest
  // count. For <p>one <b>two</b></p> the depth goes 1, 2, 1, 0 and the answer is 2. It works only
  // on sanitized text, where a '<' belonging to the words is written &lt; and each remaining one
  // begins a tag.
  int depth = 0;
  int deepest = 0;
  for (std::size_t at = clean.find('<'); at != std::string::npos; at = clean.find('<', at + 1)) {
    // Line breaks and meta tags have no end tag, so counting them would raise the depth for good.
    // The space in "<br " matches the written form <br /> and leaves <b> to be counted.
    if (clean.compare(at, 4, "<br ") == 0 || clean.compare(at, 5, "<meta") == 0) continue;
    depth += clean[at + 1] == '/' ? -1 : 1;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

TEST(MemoHtml, DeepNestingEndsFlatWithItsText) {
  // Covers nesting that is properly closed, never closed, and closed across another open element,
  // since each may take a different path through a parser. The span input alone is 1.2 million
  // characters long.
  const std::string deep[] = {
      repeated("<div>", 5000) + "deep" + repeated("</div>", 5000),
      repeated("<table><tr><td>", 5000) + "deep",
      repeated("<span>", 200000) + "deep",
      repeated("<div><object></div>", 100000) + "deep",
      repeated("<ul><li>", 100000) + "deep",
      repeated("<b><p>", 100000) + "deep",
  };
  for (const std::string& given : deep) {
    const std::string clean = sanitizeMemoHtml(given);
    // Flattening must not lose the innermost word, and the size limit shows that the output does
    // not grow with the depth of the input. Messages quote just the first 40 characters because
    // the inputs are so long.
    EXPECT_NE(clean.find("deep"), std::string::npos) << given.substr(0, 40);
    EXPECT_LT(clean.size(), 2000u) << given.substr(0, 40);
    EXPECT_LE(depthOf(clean), 20) << given.substr(0, 40);
    EXPECT_EQ(sanitizeMemoHtml(clean), clean) << given.substr(0, 40);
  }
}

// Tag soup from a fixed seed: whatever the markup, the result is stable,
// reads as HTML, stays shallow and holds nothing that loads or lays out
// tables.
TEST(MemoHtml, AnyTagSoupComesOutStableShallowAndClean) {
  // Pieces are joined without regard to sense: end tags without a start, comments left open, lone
  // quotes and elements whose content a parser reads as raw text. Adding, removing or moving a
  // piece changes the inputs of the whole test.
  const std::string parts[] = {"<p>",
                               "</p>",
                               "<b>",
                               "</b>",
                               "<i>",
                               "</i>",
                               "<span style=\"color:red\">",
                               "</span>",
                               "<ul>",
                               "</ul>",
                               "<li>",
                               "</li>",
                               "<ol>",
                               "<br>",
                               "<div>",
                               "</div>",
                               "<table>",
                               "<tr>",
                               "<td>",
                               "</table>",
                               "<img src=x>",
                               "<a href=y>",
                               "</a>",
                               "<script>",
                               "</script>",
                               "<style>",
                               "</style>",
                               "text",
                               " ",
                               "\n",
                               "&amp;",
                               "<",
                               "<!--",
                               "-->",
                               "<font color=blue>",
                               "</font>",
                               "<h1>",
                               "<u>",
                               "<select>",
                               "<object>",
                               "<svg>",
                               "<math>",
                               "<title>",
                               "'",
                               "\"",
                               "<html>",
                               "<body style=\"font-size:9pt\">",
                               "<head>",
                               "<meta name=\"qrichtext\" content=\"1\">",
                               "<p/>",
                               "<textarea>",
                               "<pre>",
                               "<template>",
                               "<xmp>",
                               "<iframe>",
                               "<button>",
                               "<caption>",
                               "<frameset>"};
  // The standard fixes the sequence of mt19937 for a given seed, so a failure repeats on any
  // platform. The generator is shared by all runs, which makes each input depend on the draws
  // before it.
  std::mt19937 random(8);
  for (int run = 0; run < 3000; ++run) {
    std::string given;
    for (int i = 0; i < 30; ++i) given += parts[random() % std::size(parts)];
    const std::string clean = sanitizeMemoHtml(given);
    ASSERT_EQ(sanitizeMemoHtml(clean), clean) << given;
    // An input may hold nothing worth keeping, such as comments and pictures alone. The result is
    // then empty, and front() must not be called on it.
    if (clean.empty()) continue;
    // Plain text without a '<' would come back unchanged and fail here, so the check leans on
    // thirty draws bringing at least one piece of markup.
    EXPECT_EQ(clean.front(), '<') << given;
    EXPECT_LE(depthOf(clean), 20) << given;
    // Searching for the bare prefix finds a tag whatever its attributes. Words that merely look
    // like a tag do not match, because their '<' is escaped.
    for (const char* gone :
         {"<img", "<a ", "<table", "<td", "<script", "<iframe", "<svg", "<title"}) {
      EXPECT_EQ(clean.find(gone), std::string::npos) << given;
    }
  }
}

}  // namespace
}  // namespace almanor
