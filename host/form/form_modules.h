#pragma once
// Loads form modules (alm.FDL ...) from the program's form directory only:
// forms are code, so nothing is ever loaded from the data directory.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace almanor::form {

class Engine;
class Form;

class FormModules {
 public:
  // The form directory: ALMANOR_FORM_DIR when set, else lib/almanor/forms
  // beside the program's own folder (<prefix>/bin/almanor finds
  // <prefix>/lib/almanor/forms); empty when the program's file is unknown.
  static std::filesystem::path defaultDirectory();

  explicit FormModules(std::filesystem::path directory);
  ~FormModules();  // modules stay loaded until the engine is gone
  FormModules(const FormModules&) = delete;
  FormModules& operator=(const FormModules&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  // Creates the form of a module file name ("chore.FDL"); a name with a
  // folder in it is refused, and so is a missing or broken module.
  Result<std::unique_ptr<Form>> create(std::string_view fileName, Engine& engine);

 private:
  struct Module;
  std::filesystem::path directory_;
  std::map<std::string, std::unique_ptr<Module>> loaded_;
};

}  // namespace almanor::form
