#include "app/sync_keyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <optional>

namespace almanor::app {
namespace {

constexpr auto kService = "almanor";
// A keyring that asks the user to unlock it waits for them; one that never
// answers is given up on after this.
constexpr std::chrono::minutes kLongestWait{2};

QString keyOf(const SyncAccount& account) {
  return QString::fromStdString(account.user + " on " + account.url);
}

// What a job came to: its error, or none when the keyring never answered.
struct Outcome {
  std::optional<QKeychain::Error> error;
  QString why;
};

// Runs `job` (deleted once finished, even after a wait given up); `finished`
// sees the job, when it succeeded, before it goes.
template <typename Job, typename Finished>
Outcome runJob(Job* job, const SyncAccount& account, Finished finished) {
  job->setInsecureFallback(false);
  job->setAutoDelete(true);
  job->setKey(keyOf(account));
  QEventLoop loop;
  Outcome outcome;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
    outcome = {job->error(), job->errorString()};
    if (job->error() == QKeychain::NoError) finished(*job);
    loop.quit();
  });
  QTimer::singleShot(kLongestWait, &loop, &QEventLoop::quit);
  job->start();
  if (!outcome.error) loop.exec();
  return outcome;
}

// The error of an outcome that is neither success nor "nothing kept".
Error unusable(const Outcome& outcome) {
  if (!outcome.error) return Error{"the system keyring did not answer"};
  return Error{"the system keyring is not available" +
               (outcome.why.isEmpty() ? std::string() : " (" + outcome.why.toStdString() + ")")};
}

}  // namespace

Result<std::optional<std::string>> SyncKeyring::read(const SyncAccount& account) const {
  std::optional<std::string> password;
  const Outcome read =
      runJob(new QKeychain::ReadPasswordJob(kService), account,
             [&](QKeychain::ReadPasswordJob& job) { password = job.textData().toStdString(); });
  if (read.error == QKeychain::NoError || read.error == QKeychain::EntryNotFound) return password;
  return unusable(read);
}

Status SyncKeyring::write(const SyncAccount& account, const std::string& password) const {
  auto* job = new QKeychain::WritePasswordJob(kService);
  job->setTextData(QString::fromStdString(password));
  const Outcome written = runJob(job, account, [](QKeychain::WritePasswordJob&) {});
  if (written.error == QKeychain::NoError) return {};
  return unusable(written);
}

Status SyncKeyring::remove(const SyncAccount& account) const {
  const Outcome removed = runJob(new QKeychain::DeletePasswordJob(kService), account,
                                 [](QKeychain::DeletePasswordJob&) {});
  if (removed.error == QKeychain::NoError || removed.error == QKeychain::EntryNotFound) return {};
  return unusable(removed);
}

}  // namespace almanor::app
