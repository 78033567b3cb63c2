/*
 * Wraps a RegistryStore so that writes the inner store refuses while busy wait in a queue and are
 * retried, by a timer every kRetryMs when an application object exists and by the next call once
 * that interval has passed. Reads look at the queue first, the newest write winning, so the
 * program sees its own waiting changes. Writes keep their order: once anything waits, every later
 * write queues behind it. A key created while the store is busy is only promised; the first value
 * written into it makes it. The destructor keeps trying for finalWaitMs and then reports on stderr
 * what was lost.
 */
#include "platform/registryqueue.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace vvz {
namespace {

// Key paths and value names compare without regard to case.
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether the path is the key or lies below it.
bool AtOrBelow(const QString& path, const QString& key) {
  // The backslash check keeps siblings out: with key "A\B", "A\B\C" lies below it but "A\BC" does
  // not.
  return Same(path, key) || (path.size() > key.size() && path.at(key.size()) == QLatin1Char('\\') &&
                             Same(path.left(key.size()), key));
}

void Say(const QString& message) {
  std::fprintf(stderr, "vevizevi: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

QueuedRegistryStore::QueuedRegistryStore(std::unique_ptr<RegistryStore> inner, const QString& name,
                                         int finalWaitMs)
    : inner_(std::move(inner)), name_(name), finalWaitMs_(finalWaitMs) {}

QueuedRegistryStore::~QueuedRegistryStore() {
  if (Flush()) return;
  QElapsedTimer waited;
  waited.start();
  while (!Flush() && waited.elapsed() < finalWaitMs_) ::usleep(50 * 1000);
  if (queue_.empty()) return;
  QStringList names;
  for (const Write& write : queue_) {
    // With 13 writes left, ten are named and then "and 3 more".
    if (names.size() == 10) {
      names << QStringLiteral("and %1 more").arg(queue_.size() - 10);
      break;
    }
    names << (write.kind == Write::kDeleteKey ? write.path : write.path + QLatin1Char('|') + write.name);
  }
  Say(QStringLiteral("the store %1 stayed in use by another program; these changes were not kept: %2")
          .arg(name_, names.join(QStringLiteral(", "))));
}

// Counts as busy only when the write failed and the store reports busy; a failure for any other
// reason is dropped from the queue as done.
QueuedRegistryStore::Outcome QueuedRegistryStore::Apply(const Write& write) {
  bool done = false;
  switch (write.kind) {
    case Write::kSet:
      // The key may have been only promised while the store was busy.
      if (const auto key = inner_->CreateKey(write.path)) done = inner_->SetValue(*key, write.name, write.value);
      break;
    case Write::kDeleteValue:
      if (const auto key = inner_->OpenKey(write.path)) done = inner_->DeleteValue(*key, write.name);
      break;
    case Write::kDeleteKey: done = inner_->DeleteKey(write.path); break;
  }
  // A write refused for any other reason fails as it would have at once.
  return !done && inner_->Busy() ? Outcome::kBusy : Outcome::kDone;
}

// Applies from the front in order and stops at the first busy write, so no later write overtakes
// it. Restarts lastAttempt_, so FlushWhenDue waits a full interval after every attempt.
bool QueuedRegistryStore::Flush() {
  lastAttempt_.start();
  while (!queue_.empty() && Apply(queue_.front()) == Outcome::kDone) queue_.pop_front();
  if (queue_.empty()) {
    pendingKeys_.clear();
    if (retry_) retry_->stop();
  }
  return queue_.empty();
}

// Retries only once kRetryMs has passed since the last attempt, so calls on the write path do not
// hammer a busy store.
void QueuedRegistryStore::FlushWhenDue() {
  if (!queue_.empty() && lastAttempt_.isValid() && lastAttempt_.elapsed() >= kRetryMs) Flush();
}

void QueuedRegistryStore::Enqueue(Write write) {
  if (write.kind != Write::kDeleteKey) {
    // Only the last value of a name waits; not past a deletion of a key,
    // which may depend on what came before it.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
      if (it->kind == Write::kDeleteKey) break;
      if (Same(it->path, write.path) && Same(it->name, write.name)) {
        // std::next(it).base() is the forward iterator to the element it points at. With [Set
        // A|x=1, Set B|y] and a new Set A|x=2, the first entry goes and the new one is appended.
        queue_.erase(std::next(it).base());
        break;
      }
    }
  }
  queue_.push_back(std::move(write));
  // The first retry comes kRetryMs after the first queued write.
  if (!lastAttempt_.isValid()) lastAttempt_.start();
  if (!said_) {
    said_ = true;
    Say(QStringLiteral("the store %1 is in use by another program; changes wait and are written when it is free")
            .arg(name_));
  }
  // The timer is made only when an application object exists; without one the queue drains only
  // through FlushWhenDue and the destructor.
  if (!retry_ && QCoreApplication::instance()) {
    retry_ = std::make_unique<QTimer>();
    retry_->setInterval(kRetryMs);
    QObject::connect(retry_.get(), &QTimer::timeout, [this] { Flush(); });
  }
  if (retry_ && !retry_->isActive()) retry_->start();
}

// A success, or a failure while the store is not busy, returns its own result; a busy failure is
// queued and reported as done.
bool QueuedRegistryStore::Submit(Write write, bool done) {
  if (done || !inner_->Busy()) return done;
  Enqueue(std::move(write));
  return true;
}

const QueuedRegistryStore::Write* QueuedRegistryStore::Latest(const QString& path, const QString& name) const {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    if (!Same(it->path, path)) continue;
    // A queued deletion of the key at this exact path answers for every name in it.
    if (it->kind == Write::kDeleteKey || Same(it->name, name)) return &*it;
  }
  return nullptr;
}

std::optional<RegKey> QueuedRegistryStore::OpenKey(const QString& path) {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    // Newest first: a queued deletion of this key hides it; a queued set at or below it shows it
    // will exist, as a bare RegKey when the inner store has none yet.
    if (it->kind == Write::kDeleteKey && Same(it->path, path)) return std::nullopt;
    if (it->kind == Write::kSet && AtOrBelow(it->path, path)) {
      if (auto key = inner_->OpenKey(path)) return key;
      return RegKey{path};
    }
  }
  return inner_->OpenKey(path);
}

std::optional<RegKey> QueuedRegistryStore::CreateKey(const QString& path) {
  if (!IsKeyPath(path)) return std::nullopt;
  FlushWhenDue();
  if (queue_.empty()) {
    auto key = inner_->CreateKey(path);
    // Only a busy refusal promises the key; any other failure returns at once.
    if (key || !inner_->Busy()) return key;
  } else if (auto key = OpenKey(path)) {
    return key;
  }
  // Promised: the first value written into it makes it, in the queue's turn.
  pendingKeys_ << path;
  return RegKey{path};
}

std::optional<RegValue> QueuedRegistryStore::QueryValue(const RegKey& key, const QString& name) {
  if (const Write* write = Latest(key.path, name)) {
    if (write->kind == Write::kSet) return write->value;
    return std::nullopt;
  }
  return inner_->QueryValue(key, name);
}

std::optional<RegValue> QueuedRegistryStore::QueryValueHead(const RegKey& key, const QString& name,
                                                            qsizetype maxBytes) {
  if (const Write* write = Latest(key.path, name)) {
    if (write->kind != Write::kSet) return std::nullopt;
    // A negative maxBytes gives an empty head.
    return RegValue{write->value.type, write->value.data.left(std::max<qsizetype>(maxBytes, 0))};
  }
  return inner_->QueryValueHead(key, name, maxBytes);
}

std::vector<std::optional<RegValue>> QueuedRegistryStore::QueryValues(const std::vector<RegValuePlace>& places) {
  // Otherwise the RegistryStore base version answers instead of the inner store's batch, which
  // knows nothing of queued writes or promised keys.
  if (queue_.empty() && pendingKeys_.isEmpty()) return inner_->QueryValues(places);
  return RegistryStore::QueryValues(places);
}

QStringList QueuedRegistryStore::EnumKeys(const RegKey& key, int limit, int bufferSize) {
  // As EnumKey: keys that only queued writes make are not listed yet.
  return inner_->EnumKeys(key, limit, bufferSize);
}

bool QueuedRegistryStore::SetValue(const RegKey& key, const QString& name, const RegValue& value) {
  FlushWhenDue();
  Write write{Write::kSet, key.path, name, value};
  // Once anything waits, this write queues too, even if the store is free again, to keep the
  // order.
  if (!queue_.empty()) {
    Enqueue(std::move(write));
    return true;
  }
  const bool promised = pendingKeys_.contains(key.path, Qt::CaseInsensitive);
  // A promised key may not exist in the inner store yet; Apply creates it before setting the
  // value.
  const bool done = promised ? Apply(write) == Outcome::kDone : inner_->SetValue(key, name, value);
  return Submit(std::move(write), done);
}

bool QueuedRegistryStore::DeleteValue(const RegKey& key, const QString& name) {
  FlushWhenDue();
  Write write{Write::kDeleteValue, key.path, name, {}};
  if (!queue_.empty()) {
    Enqueue(std::move(write));
    return true;
  }
  return Submit(std::move(write), inner_->DeleteValue(key, name));
}

bool QueuedRegistryStore::DeleteKey(const QString& path) {
  if (!IsKeyPath(path)) return false;
  FlushWhenDue();
  Write write{Write::kDeleteKey, path, {}, {}};
  if (!queue_.empty()) {
    Enqueue(std::move(write));
    return true;
  }
  return Submit(std::move(write), inner_->DeleteKey(path));
}

std::optional<QString> QueuedRegistryStore::EnumKey(const RegKey& key, int index, int bufferSize) {
  // Like EnumKeys, lists only keys the inner store already has.
  return inner_->EnumKey(key, index, bufferSize);
}

}  // namespace vvz
