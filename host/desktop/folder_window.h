#pragma once
// The folder command's window: the tables and report layouts of the
// working directory.

#include <QListWidget>
#include <filesystem>

namespace almanor::desktop {

class FolderWindow : public QListWidget {
 public:
  explicit FolderWindow(std::filesystem::path directory);
  void refresh();

 private:
  std::filesystem::path directory_;
};

}  // namespace almanor::desktop
