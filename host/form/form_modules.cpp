/*
 * Turns a form file name into a new Form by loading the file as a shared library and calling its
 * entry function. The name must be a bare one; it is looked up in the form directory, and the
 * resolved path is the key under which the loaded module is kept for further forms. A form's code,
 * its destructor included, lives in that module, so forms have to be destroyed before the
 * FormModules that made them.
 */
#include "host/form/form_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "host/core/value.h"
#include "host/form/form.h"

namespace almanor::form {

namespace fs = std::filesystem;

// One loaded module; unloaded when the engine's modules go.
struct FormModules::Module {
  void* handle = nullptr;
  Form* (*create)(Engine*) noexcept = nullptr;
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() {
    if (handle) dlclose(handle);
  }
};

fs::path FormModules::defaultDirectory() {
  if (const char* dir = std::getenv("ALMANOR_FORM_DIR"); dir && *dir) return fs::path(dir);
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without the program's own file there is no form directory: never fall
  // back to a folder relative to the working directory.
  if (ec) return {};
  // A program at /opt/app/bin/prog gives /opt/app/lib/almanor/forms: the first parent_path() drops
  // the file, the second drops bin.
  return self.parent_path().parent_path() / "lib" / "almanor" / "forms";
}

FormModules::FormModules(fs::path directory) : directory_(std::move(directory)) {}

FormModules::~FormModules() = default;

Result<std::unique_ptr<Form>> FormModules::create(std::string_view fileName, Engine& engine) {
  const std::string name(fileName);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return fail("Form file " + name + " is refused: forms open only from the form directory");

  if (directory_.empty())
    return fail("Form file " + name + " cannot be opened: the program's form directory is unknown");
  std::error_code ec;
  // Links in the directory are resolved too, since the resolved file's parent is compared with it
  // below; otherwise a form directory reached through a link would refuse its own files.
  const fs::path dir = fs::canonical(directory_, ec);
  if (ec) return fail("Form directory " + directory_.string() + " is missing");
  fs::path file = dir / name;
  if (!fs::exists(file, ec)) {
    // Found without regard to the case of its name, as tables are.
    file.clear();
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (sameName(entry.path().filename().string(), name)) file = entry.path();
    if (file.empty()) return fail("Form file " + name + " not found in " + dir.string());
  }
  // A link leading out of the form directory is refused like a folder name.
  const fs::path real = fs::canonical(file, ec);
  if (ec || real.parent_path() != dir || !fs::is_regular_file(real, ec))
    return fail("Form file " + name + " is refused: it lies outside the form directory");

  const std::string key = real.string();
  auto it = loaded_.find(key);
  if (it == loaded_.end()) {
    auto module = std::make_unique<Module>();
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of in the middle of
    // a handler; RTLD_LOCAL keeps the modules' equally named entry functions apart.
    module->handle = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle) {
      const char* why = dlerror();
      return fail("Cannot load form file " + name + ": " + (why ? why : "unknown error"));
    }
    void* symbol = dlsym(module->handle, "almanor_create_form");
    // Returning here destroys the local module, which closes the library again; it enters loaded_
    // only once its entry is known.
    if (!symbol)
      return fail("Form file " + name + " is not a form module (no almanor_create_form)");
    module->create = reinterpret_cast<Form* (*)(Engine*) noexcept>(symbol);
    it = loaded_.emplace(key, std::move(module)).first;
  }
  Form* form = it->second->create(&engine);
  if (!form) return fail("Form file " + name + " could not create its form");
  return std::unique_ptr<Form>(form);
}

}  // namespace almanor::form
