/*
 * Reduces a memo's HTML to a small set of tags and attributes and writes it out anew.
 * sanitizeMemoHtml limits the nesting, has Gumbo build a tree, and hands the root to a MemoWriter,
 * which serves for one memo. The writer walks the body with its own stack: enter() decides what
 * becomes of an element, open() and leave() write its tags, and text() writes the escaped text.
 * They share the output, the list of kept open elements and two flags that turn the edges of
 * removed blocks into line breaks. Tags and attributes are written by name, not copied from the
 * source.
 */
#include "host/core/memo_html.h"

#include <gumbo.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/core/markup_escape.h"
#include "host/core/memo_nesting.h"
#include "host/core/memo_style.h"

namespace almanor {
namespace {

// Open elements the parser sees at most; deeper tags lose their markup.
constexpr std::size_t kParsedDepth = 100;
// Kept nesting: lists within lists, and runs of formatting within runs.
constexpr int kListLevels = 8;
// Runs beyond this level lose their tags but keep their text.
constexpr int kRunLevels = 16;

// The head the memo editor writes: its paragraphs keep their spaces.
constexpr std::string_view kEditorHead =
    "<head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head>";

enum class Role {
  Paragraph,  // p
  List,       // ul, ol
  Item,       // li
  Run,        // span, b, i, u, font ...: formatting of the text inside
  Break,      // br
  Block,      // any other block: its markup goes, its text stays on a line of its own
  Unwrapped,  // its markup goes, its text stays
  Dropped,    // goes with everything inside (scripts, style sheets, pictures ...)
};

// The role by tag name alone; enter() may still lower it according to where the element stands.
Role htmlRole(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
      return Role::Paragraph;
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
      return Role::List;
    case GUMBO_TAG_LI:
      return Role::Item;
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_U:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_FONT:
      return Role::Run;
    case GUMBO_TAG_BR:
      return Role::Break;
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_CANVAS:
      return Role::Dropped;
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_XMP:
      return Role::Block;
    // Unknown tags and links land here: the tag goes and the text inside stays.
    default:
      return Role::Unwrapped;
  }
}

// Inside svg or math only what goes with its contents keeps its role.
Role roleOf(const GumboElement& e) {
  const Role role = htmlRole(e.tag);
  // A title inside svg is still dropped with its text, while other foreign elements leave only
  // their text.
  return e.tag_namespace == GUMBO_NAMESPACE_HTML || role == Role::Dropped ? role : Role::Unwrapped;
}

// A missing attribute and an empty one look the same to callers. The view points into the parsed
// tree and must not outlive it.
std::string_view attribute(const GumboElement& e, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
  return a ? std::string_view(a->value) : std::string_view();
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), value) != words.end();
}

bool isWholeNumber(std::string_view value, bool signedNumber) {
  if (signedNumber && !value.empty() && (value.front() == '+' || value.front() == '-'))
    value.remove_prefix(1);
  // At most six digits, not counting the sign: "+2" passes where a sign is allowed, "1234567" and
  // a lone "-" do not.
  return !value.empty() && value.size() <= 6 &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes the kept part of one memo's tree.
class MemoWriter {
 public:
  // `html` must be the root element, since head and body are sought among its direct children.
  // There are three outcomes: one paragraph for plain text, a full document when the editor's head
  // or a body style has to be kept, and otherwise a bare fragment.
  std::string write(const GumboNode& html) {
    const GumboNode* head = child(html, GUMBO_TAG_HEAD);
    const GumboNode* body = child(html, GUMBO_TAG_BODY);
    if (!body) return {};
    const bool editorText = head && fromEditor(*head);
    const std::string bodyStyle = keptStyle(attribute(body->v.element, "style"));
    // Comments do not count as elements, so a body of text and comments is still plain.
    const bool plain = !editorText && bodyStyle.empty() && !holdsElements(*body);
    if (plain) {
      const std::string text = textOf(*body);
      if (text.empty()) return {};
      // pre-wrap keeps the line breaks and runs of spaces that HTML would fold together. A body
      // holding just the text "a < b" becomes one such paragraph with "a &lt; b" in it.
      out_ = "<p style=\" white-space:pre-wrap;\">";
      appendMarkupEscaped(out_, text, MarkupPlace::Content);
      return out_ + "</p>";
    }
    const bool wrapped = editorText || !bodyStyle.empty();
    if (wrapped) {
      out_ = "<html>";
      // The fixed head is written instead of the memo's own, so nothing from the source's head is
      // carried over.
      if (editorText) out_ += kEditorHead;
      out_ += "<body";
      addAttribute("style", bodyStyle, !bodyStyle.empty());
      out_ += ">";
    }
    walk(*body);
    if (wrapped) {
      out_ += "</body></html>";
    } else {
      // Done after the walk, because only then is it known whether the fragment begins with text.
      // A wrapped document already starts with a tag.
      markAsHtml();
    }
    return std::move(out_);
  }

 private:
  // One level of the walk. The role and `kept` are stored because leave() must undo what enter()
  // decided, not what the tag alone would suggest.
  struct Visit {
    const GumboNode* node;
    unsigned next;  // the next child to visit
    Role role;
    bool kept;  // written, so closed when left
  };

  // Qt takes a text for HTML only when a tag comes first; an empty span
  // tells it so and shows nothing.
  void markAsHtml() {
    // Text is escaped, so a leading "<" can only be a tag written here. "Hi <b>you</b>" gets the
    // span, "<b>Hi</b>" does not.
    if (!out_.empty() && out_.front() != '<') out_.insert(0, "<span></span>");
  }

  // Looks at direct children only and returns the first match, or null.
  static const GumboNode* child(const GumboNode& parent, GumboTag tag) {
    const GumboVector& children = parent.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* c = static_cast<const GumboNode*>(children.data[i]);
      if (c->type == GUMBO_NODE_ELEMENT && c->v.element.tag == tag) return c;
    }
    return nullptr;
  }

  // The memo editor marks its documents so; its paragraphs keep their spaces.
  static bool fromEditor(const GumboNode& head) {
    // Both attributes must match exactly, on a meta element directly in the head.
    const GumboVector& children = head.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* c = static_cast<const GumboNode*>(children.data[i]);
      if (c->type == GUMBO_NODE_ELEMENT && c->v.element.tag == GUMBO_TAG_META &&
          attribute(c->v.element, "name") == "qrichtext" &&
          attribute(c->v.element, "content") == "1") {
        return true;
      }
    }
    return false;
  }

  static bool holdsElements(const GumboNode& body) {
    const GumboVector& children = body.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      if (static_cast<const GumboNode*>(children.data[i])->type == GUMBO_NODE_ELEMENT) return true;
    }
    return false;
  }

  // Joins the direct text only, which is the whole text because write() has already found no
  // elements in the body.
  static std::string textOf(const GumboNode& body) {
    std::string text;
    const GumboVector& children = body.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      const auto* c = static_cast<const GumboNode*>(children.data[i]);
      if (c->type == GUMBO_NODE_TEXT || c->type == GUMBO_NODE_WHITESPACE ||
          c->type == GUMBO_NODE_CDATA) {
        text += c->v.text.text;
      }
    }
    return text;
  }

  // Iterative: the stack is ours, however deep the tree.
  void walk(const GumboNode& body) {
    // The body itself is not kept: write() puts its tags around the walk when they are needed.
    std::vector<Visit> stack{{&body, 0, Role::Unwrapped, false}};
    while (!stack.empty()) {
      Visit& top = stack.back();
      const GumboVector& children = top.node->v.element.children;
      // All children are done, so the closing tag is written before the level goes.
      if (top.next == children.length) {
        leave(top);
        stack.pop_back();
        continue;
      }
      // The index moves on before anything is pushed: push_back may move the stack's storage, and
      // `top` must not be used after that.
      const auto* node = static_cast<const GumboNode*>(children.data[top.next++]);
      switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
          text(node->v.text.text, node->type == GUMBO_NODE_WHITESPACE);
          break;
        case GUMBO_NODE_ELEMENT: {
          Visit visit = enter(*node);
          // Without a level on the stack the children are never visited, which is how the contents
          // of dropped elements disappear.
          if (visit.role != Role::Dropped && visit.role != Role::Break) stack.push_back(visit);
          break;
        }
        default:
          break;  // comments, templates
      }
    }
  }

  Visit enter(const GumboNode& node) {
    const GumboElement& e = node.v.element;
    Role role = roleOf(e);
    if (role == Role::Break) {
      out_ += "<br />";
      // The line is already broken, so a break still wanted by a removed block would only add an
      // empty line.
      lineHasText_ = breakWanted_ = false;
    }
    // Kept blocks hold no paragraph and no list in a paragraph or a run;
    // a list item stands only in a list.
    const bool blockRoom = open_.empty() || open_.back() == Role::Item;
    // Elements in the wrong place are treated as plain blocks, so their text keeps its own line.
    // When a ninth list level is refused, its items find no list as the innermost kept element and
    // become blocks too.
    if ((role == Role::Paragraph && !blockRoom) ||
        (role == Role::List && (!blockRoom || lists_ >= kListLevels)) ||
        (role == Role::Item && (open_.empty() || open_.back() != Role::List))) {
      role = Role::Block;
    }
    if (role == Role::Run && runs_ >= kRunLevels) role = Role::Unwrapped;
    const bool kept =
        role == Role::Paragraph || role == Role::List || role == Role::Item || role == Role::Run;
    if (kept) open(e, role);
    // Only noted here; text() writes the break once there is text on both sides of it.
    if (role == Role::Block) breakWanted_ = true;
    return {&node, 0, role, kept};
  }

  // Mirrors enter() and open(). Elements that were not kept have no entry in `open_` and must not
  // pop one.
  void leave(const Visit& visit) {
    if (visit.role == Role::Block) breakWanted_ = true;
    if (!visit.kept) return;
    out_ += "</";
    out_ += gumbo_normalized_tagname(visit.node->v.element.tag);
    out_ += ">";
    if (visit.role == Role::List) --lists_;
    if (visit.role == Role::Run) --runs_;
    // A closed paragraph, list or item starts a new line by itself. A run does not, so the flags
    // carry across it.
    if (visit.role != Role::Run) lineHasText_ = breakWanted_ = false;
    open_.pop_back();
  }

  // Writes the opening tag with the attributes that pass their checks; the others are left out
  // without a sign. The name comes from Gumbo's tag table, so it is in lower case however it was
  // typed.
  void open(const GumboElement& e, Role role) {
    out_ += "<";
    out_ += gumbo_normalized_tagname(e.tag);
    if (e.tag == GUMBO_TAG_FONT) {
      // A font element keeps these three attributes and no style.
      fontAttributes(e);
    } else {
      if (role == Role::Paragraph || role == Role::Item) {
        addAttribute("align", attribute(e, "align"),
                     isOneOf(attribute(e, "align"), {"left", "right", "center", "justify"}));
        addAttribute("dir", attribute(e, "dir"), isOneOf(attribute(e, "dir"), {"ltr", "rtl"}));
      }
      if (role == Role::List) {
        addAttribute(
            "type", attribute(e, "type"),
            isOneOf(attribute(e, "type"), {"disc", "circle", "square", "1", "a", "A", "i", "I"}));
        addAttribute("start", attribute(e, "start"), isWholeNumber(attribute(e, "start"), false));
      }
      const std::string style = keptStyle(attribute(e, "style"));
      addAttribute("style", style, !style.empty());
    }
    out_ += ">";
    // These counts must match the ones leave() takes back, or the nesting limits would drift.
    open_.push_back(role);
    if (role == Role::List) ++lists_;
    if (role == Role::Run) ++runs_;
    if (role != Role::Run) lineHasText_ = breakWanted_ = false;
  }

  void fontAttributes(const GumboElement& e) {
    addAttribute("face", attribute(e, "face"), isPlainValue(attribute(e, "face")));
    addAttribute("size", attribute(e, "size"), isWholeNumber(attribute(e, "size"), true));
    addAttribute("color", attribute(e, "color"), isPlainValue(attribute(e, "color")));
  }

  // `kept` is the verdict of the caller's check on the raw value; escaping the quotes keeps the
  // value inside its attribute.
  void addAttribute(std::string_view name, std::string_view value, bool kept) {
    if (!kept) return;
    out_ += " ";
    out_ += name;
    out_ += "=\"";
    appendMarkupEscaped(out_, value, MarkupPlace::Attribute);
    out_ += "\"";
  }

  // Expects text with entities already decoded by the parser, and escapes it again on the way out.
  void text(std::string_view t, bool whiteSpace) {
    if (out_.empty()) {
      // A parser drops white space before the first content, so it goes now.
      t.remove_prefix(std::min(t.find_first_not_of(" \t\n\r\f"), t.size()));
      if (t.empty()) return;
    }
    if (!whiteSpace) {
      // "one<div>two</div>three" gives "one<br />two<br />three" here: the block's start and end
      // each ask for a break. Several blocks ending together still give one break, and blocks
      // before any text give none.
      if (breakWanted_ && lineHasText_) {
        out_ += "<br />";
      }
      breakWanted_ = false;
      lineHasText_ = true;
    }
    // White space is written without touching the flags, so blanks between two blocks neither use
    // up a break nor count as text.
    appendMarkupEscaped(out_, t, MarkupPlace::Content);
  }

  std::string out_;
  // Its last entry decides whether a paragraph, list or item may be kept at this point.
  std::vector<Role> open_;  // the kept elements open in `out_`
  int lists_ = 0;
  int runs_ = 0;
  bool lineHasText_ = false;  // text written since the last paragraph or break
  bool breakWanted_ = false;  // a dropped block ended or began since
};

}  // namespace

std::string sanitizeMemoHtml(std::string_view html) {
  // Without a "<" there is no tag to remove, so the text is returned unchanged and unescaped:
  // "R&D" stays "R&D".
  if (html.find('<') == std::string_view::npos) return std::string(html);
  // Limits the depth before parsing, so the tree itself stays shallow. The result must outlive the
  // parse, as Gumbo's tree refers back into its input.
  const std::string bounded = boundNesting(html, kParsedDepth);
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // a broken memo would otherwise record an error per tag
  const auto destroy = [&options](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  // Frees the tree on every way out, with the options it was made with. `options` is declared
  // earlier and so is still there when the tree goes.
  const std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&options, bounded.data(), bounded.size()), destroy);
  if (!parsed) return {};
  // The writer returns its own string, so nothing in the result points into the tree freed after
  // this.
  return MemoWriter().write(*parsed->root);
}

}  // namespace almanor
