#pragma once
// A registry store that passes every call on to the real one and records the
// value writes and reads, in order, for tests of write orders.

#include <QString>
#include <QStringList>

#include "platform/registrystore.h"

namespace vvz {

class RecordingStore final : public RegistryStore {
 public:
  explicit RecordingStore(RegistryStore* inner) : inner_(inner) {}

  // "set <key>|<name>=<text>" and "get <key>|<name>", in call order.
  QStringList log;
  // Only the writes.
  QStringList Writes() const {
    QStringList writes;
    for (const QString& entry : log) {
      if (entry.startsWith(QLatin1String("set "))) writes << entry;
    }
    return writes;
  }

  std::optional<RegKey> OpenKey(const QString& path) override { return inner_->OpenKey(path); }
  std::optional<RegKey> CreateKey(const QString& path) override { return inner_->CreateKey(path); }
  std::optional<RegValue> QueryValue(const RegKey& key, const QString& name) override {
    log << QStringLiteral("get %1|%2").arg(key.path, name);
    return inner_->QueryValue(key, name);
  }
  bool SetValue(const RegKey& key, const QString& name, const RegValue& value) override {
    log << QStringLiteral("set %1|%2=%3").arg(key.path, name, QString::fromUtf8(value.data));
    return inner_->SetValue(key, name, value);
  }
  bool DeleteValue(const RegKey& key, const QString& name) override { return inner_->DeleteValue(key, name); }
  bool DeleteKey(const QString& path) override { return inner_->DeleteKey(path); }
  std::optional<QString> EnumKey(const RegKey& key, int index, int bufferSize) override {
    return inner_->EnumKey(key, index, bufferSize);
  }

 private:
  RegistryStore* inner_;
};

}  // namespace vvz
