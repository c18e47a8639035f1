/*
 * Turns a layout name into a parsed Layout: find() scans the directory for the file, load() reads
 * it up to the size limit and gives the text to a fresh parser.
 */
#include "host/report/layout_library.h"

#include <fstream>
#include <string>

#include "host/core/value.h"
#include "host/report/layout_parser.h"

namespace almanor::report {

Result<std::filesystem::path> LayoutLibrary::find(std::string_view name) const {
  const std::string wanted = std::string(name) + std::string(kExtension);
  const Error missing = fail("Layout " + std::string(name) + " not found");
  // A layout name is a bare name within the directory, so one with a path separator is answered as
  // not found before the disk is touched.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
      name == "..") {
    return missing;
  }
  std::error_code ec;
  // The error code overloads make an unreadable directory end the loop and count as not found
  // instead of throwing.
  for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && sameName(it->path().filename().string(), wanted)) {
      return it->path();
    }
  }
  return missing;
}

Result<Layout> LayoutLibrary::load(std::string_view name) const {
  auto path = find(name);
  if (!path) return path.error();
  std::ifstream in(*path, std::ios::binary);
  // One byte past the most a layout may hold is enough for the parser to
  // refuse it; a larger file is never read whole.
  std::string text(kMaxLayoutBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the fail and end-of-file flags together, which is the
  // usual case; failure without end-of-file is a real read error.
  if (in.bad() || (!in && !in.eof())) return fail("Could not read " + path->filename().string());
  // Cuts off the unused zero bytes, leaving just what was read.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return LayoutParser(path->filename().string(), std::string(name)).parse(text);
}

}  // namespace almanor::report
