#pragma once
// Starting the planner again on a data folder it already runs on: the new
// process asks the running one to bring its main window to the front, and
// ends. They talk over a local socket named after the folder and the user,
// in the user's own runtime folder; the planner answers this user only.

#include <filesystem>
#include <memory>

#include "host/core/result.h"

class QLocalServer;
class QLocalSocket;

namespace almanor::desktop {

class DesktopSession;

// The running planner's side.
class HandOverServer {
 public:
  explicit HandOverServer(DesktopSession& session);
  ~HandOverServer();
  HandOverServer(const HandOverServer&) = delete;
  HandOverServer& operator=(const HandOverServer&) = delete;

  // Listens for later starts on `folder` (canonical, and locked by this
  // process, so a socket left by a planner that died is replaced).
  Status listen(const std::filesystem::path& folder);

 private:
  void accept();
  void answer(QLocalSocket& peer);

  DesktopSession& session_;
  std::unique_ptr<QLocalServer> server_;
};

// The new process's side: asks the planner running on `folder` (canonical)
// to bring its main window to the front, waiting a few seconds for it to
// answer (it may still be starting). Makes its own Qt application when the
// process has none.
Status bringRunningPlannerToFront(const std::filesystem::path& folder);

}  // namespace almanor::desktop
