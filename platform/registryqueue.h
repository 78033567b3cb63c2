#pragma once
// A store in front of another that never keeps its caller waiting for a
// program that holds the store's lock. A write the store refuses as busy is
// acknowledged and queued; the queue is written later, in order, keeping
// only the last value of each name, first when the store answers again: at
// the next call after a short while, or from a timer while the event loop
// runs. Reads see the queued writes. At the end what still waits is written,
// waiting for the store a while; whatever could not be written is named on
// stderr. stderr also says once when writes start to wait.
//
// Keys that only queued writes make are not listed by EnumKey until written.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>

#include "platform/registrystore.h"

namespace vvz {

class QueuedRegistryStore final : public RegistryStore {
 public:
  // How often the queue is tried while it waits.
  static constexpr int kRetryMs = 100;
  // How long the end waits for a busy store to take what waits.
  static constexpr int kFinalWaitMs = 10000;

  // name: how messages call the store (its file). finalWaitMs: how long the
  // end waits for a busy store.
  QueuedRegistryStore(std::unique_ptr<RegistryStore> inner, const QString& name, int finalWaitMs = kFinalWaitMs);
  ~QueuedRegistryStore() override;

  std::optional<RegKey> OpenKey(const QString& path) override;
  std::optional<RegKey> CreateKey(const QString& path) override;
  std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) override;
  std::optional<RegValue> QueryValueHead(const RegKey& key, const QString& name, qsizetype maxBytes) override;
  bool SetValue(const RegKey& key, const QString& name, const RegValue& value) override;
  bool DeleteValue(const RegKey& key, const QString& name) override;
  bool DeleteKey(const QString& path) override;
  std::optional<QString> EnumKey(const RegKey& key, int index, int bufferSize) override;
  // Together in the store while nothing waits; else one at a time, each
  // seeing the queued writes.
  std::vector<std::optional<RegValue>> QueryValues(const std::vector<RegValuePlace>& places) override;
  QStringList EnumKeys(const RegKey& key, int limit, int bufferSize) override;

  // The writes that wait.
  int Waiting() const { return static_cast<int>(queue_.size()); }
  // Writes what waits, in order, up to the first the store refuses as busy.
  // True when nothing waits afterwards.
  bool Flush();

 private:
  struct Write {
    enum Kind { kSet, kDeleteValue, kDeleteKey } kind;
    QString path;
    QString name;
    RegValue value;
  };
  enum class Outcome { kDone, kBusy };

  Outcome Apply(const Write& write);
  // The queued write that decides the value, if any: its last set or delete,
  // or a deletion of its key after the last of these.
  const Write* Latest(const QString& path, const QString& name) const;
  // Runs the write now unless the store is busy or writes wait; otherwise
  // queues it.
  bool Submit(Write write, bool done);
  void Enqueue(Write write);
  void FlushWhenDue();

  std::unique_ptr<RegistryStore> inner_;
  QString name_;
  int finalWaitMs_;
  std::deque<Write> queue_;
  QStringList pendingKeys_;  // keys promised to callers while the store was busy
  QElapsedTimer lastAttempt_;
  std::unique_ptr<QTimer> retry_;
  bool said_ = false;
};

}  // namespace vvz
