/*
 * Parses a multistatus body in one forward pass into resources that can be looked up by property
 * name. Reader goes down the document with one method per level: read for the root, readResponse,
 * readPropstat, and readProperty for a property's content. All of them share one stream position,
 * so each must consume its element up to the end tag before it returns. XML errors are not checked
 * at every level: they end the loops, and read reports them at the end.
 */
#include "host/dav/multistatus.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include "host/dav/href.h"

namespace almanor::dav {
namespace {

std::string utf8(QStringView text) {
  return text.toString().toStdString();
}

std::string nameOf(const QXmlStreamReader& reader) {
  return "{" + utf8(reader.namespaceUri()) + "}" + utf8(reader.name());
}

// Compares the namespace and the local name, never the prefix, which each server chooses for
// itself.
bool isDav(const QXmlStreamReader& reader, std::string_view name) {
  return reader.namespaceUri() ==
             QLatin1StringView(kDav.data(), static_cast<qsizetype>(kDav.size())) &&
         reader.name() == QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
}

// "HTTP/1.1 404 Not Found" gives 404; anything else 0.
int statusCode(const std::string& line) {
  // Takes the three characters after the first space. In "HTTP/1.1 404 Not Found" the space is at
  // 8, so indexes 9 to 11 build 4, 40 and 404; a line shorter than 12 characters would give 0
  // there.
  const std::size_t space = line.find(' ');
  if (space == std::string::npos || line.size() < space + 4) return 0;
  int code = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Good for one document: the stream cannot go back, so read may be called once. The XML is copied
// into the stream reader and the request path into a string, so neither argument needs to outlive
// the constructor.
class Reader {
 public:
  Reader(std::string_view xml, std::string_view requestPath)
      : reader_(QByteArray(xml.data(), static_cast<qsizetype>(xml.size()))),
        requestPath_(requestPath) {}

  Result<Multistatus> read() {
    if (!findRoot()) return failure();
    if (!isDav(reader_, "multistatus")) {
      return fail("The server's answer is not a WebDAV multistatus");
    }
    Multistatus multistatus;
    while (reader_.readNextStartElement()) {
      if (isDav(reader_, "response")) {
        readResponse(multistatus.resources);
      } else if (isDav(reader_, "sync-token")) {
        multistatus.syncToken = trimmed(utf8(reader_.readElementText()));
      } else {
        reader_.skipCurrentElement();
      }
    }
    // After a syntax error readNextStartElement returns false at every level, which looks like a
    // normal end. Without this test a truncated answer would pass as a shorter list of resources.
    if (reader_.hasError()) return failure();
    return multistatus;
  }

 private:
  // Stops at the document type declaration, before any element is read, and sets dtd_ so that
  // failure can name that cause; the stream itself reports no error for it.
  bool findRoot() {
    while (!reader_.atEnd()) {
      const QXmlStreamReader::TokenType token = reader_.readNext();
      if (token == QXmlStreamReader::DTD) {
        dtd_ = true;
        return false;
      }
      if (token == QXmlStreamReader::StartElement) return true;
    }
    return false;
  }

  Error failure() const {
    if (dtd_)
      return fail("The server's answer holds a document type declaration, which is refused");
    return fail("The server's answer is not readable XML: " + utf8(reader_.errorString()));
  }

  // <response>: hrefs, then a status or propstats.
  void readResponse(std::vector<Resource>& resources) {
    std::vector<std::string> hrefs;
    Resource resource;
    while (reader_.readNextStartElement()) {
      if (isDav(reader_, "href")) {
        hrefs.push_back(canonicalHref(trimmed(utf8(reader_.readElementText())), requestPath_));
      } else if (isDav(reader_, "status")) {
        resource.status = statusCode(trimmed(utf8(reader_.readElementText())));
      } else if (isDav(reader_, "propstat")) {
        readPropstat(resource);
      } else {
        reader_.skipCurrentElement();
      }
    }
    // The status and properties apply to every href of the response, so each href gets its own
    // copy: two hrefs with one 404 give two resources with status 404. A response without an href
    // adds none.
    for (std::string& href : hrefs) {
      resource.href = std::move(href);
      resources.push_back(resource);
    }
  }

  // <propstat>: properties and their status; only those found are kept.
  void readPropstat(Resource& resource) {
    // Held back until the propstat has ended, because the status that decides about them usually
    // follows the properties.
    std::map<std::string, Property> properties;
    int status = 0;
    while (reader_.readNextStartElement()) {
      if (isDav(reader_, "prop")) {
        while (reader_.readNextStartElement()) {
          // The name must be read now: readProperty moves the stream on to the property's end tag.
          std::string name = nameOf(reader_);
          properties[std::move(name)] = readProperty();
        }
      } else if (isDav(reader_, "status")) {
        status = statusCode(trimmed(utf8(reader_.readElementText())));
      } else {
        reader_.skipCurrentElement();
      }
    }
    // A missing or unreadable status is 0 and drops the group. merge keeps an entry that is
    // already there, so of two successful groups naming one property the first wins.
    if (status >= 200 && status < 300) resource.properties.merge(properties);
  }

  // Called on the property's start tag. Depth counts the elements open below it: only those at
  // depth 1 give children and names, while text and hrefs are gathered at any depth. A resource
  // type holding collection and calendar gives two children, "{DAV:}collection" and the CalDAV
  // calendar name.
  Property readProperty() {
    Property property;
    int depth = 0;
    bool inHref = false;
    std::string href;
    while (!reader_.atEnd()) {
      const QXmlStreamReader::TokenType token = reader_.readNext();
      if (token == QXmlStreamReader::StartElement) {
        ++depth;
        if (depth == 1) {
          property.children.push_back(nameOf(reader_));
          const QStringView name = reader_.attributes().value(QStringLiteral("name"));
          if (!name.isEmpty()) property.names.push_back(utf8(name));
        }
        if (isDav(reader_, "href")) {
          inHref = true;
          href.clear();
        }
      } else if (token == QXmlStreamReader::EndElement) {
        // The end tag at depth 0 is the property's own. It is consumed here, so the caller goes on
        // with the next property.
        if (depth == 0) break;
        if (inHref && isDav(reader_, "href")) {
          property.hrefs.push_back(canonicalHref(trimmed(href), requestPath_));
          inHref = false;
        }
        --depth;
      } else if (token == QXmlStreamReader::Characters) {
        const std::string text = utf8(reader_.text());
        property.text += text;
        // Added up, since the parser may deliver one run of text in several pieces.
        if (inHref) href += text;
      }
    }
    return property;
  }

  QXmlStreamReader reader_;
  std::string requestPath_;
  bool dtd_ = false;
};

}  // namespace

// The pointer leads into this resource's map and is valid only as long as the resource and that
// entry are.
const Property* Resource::find(std::string_view name) const {
  const auto found = properties.find(std::string(name));
  return found == properties.end() ? nullptr : &found->second;
}

std::string Resource::text(std::string_view name) const {
  const Property* property = find(name);
  return property == nullptr ? std::string() : property->text;
}

std::string Resource::value(std::string_view name) const {
  return trimmed(text(name));
}

std::string qualified(std::string_view space, std::string_view name) {
  return "{" + std::string(space) + "}" + std::string(name);
}

Result<Multistatus> readMultistatus(std::string_view xml, std::string_view requestPath) {
  return Reader(xml, requestPath).read();
}

}  // namespace almanor::dav
