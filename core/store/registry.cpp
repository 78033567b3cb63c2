#include "core/store/registry.h"

#include "platform/environment.h"

namespace vvz {
namespace {

// Registry calls take room for a terminating NUL in every name buffer.
constexpr int kNameBufferSize = 255;

RegistryStore* Store(RootKey root) {
  switch (root) {
    case RootKey::CurrentUser: return Env().hkcu;
  }
  return nullptr;
}

QString BeforeFirstNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

}  // namespace

QString GetRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& defaultText) {
  QString result = defaultText;
  RegistryStore* store = Store(root);
  if (!store) return result;
  const std::optional<RegKey> key = store->OpenKey(keyPath);
  if (!key) return result;
  const std::optional<RegValue> value = store->QueryValue(*key, valueName);
  if (value && value->type == RegType::Sz) {
    // The text ends at its first NUL; stored without one, it is read whole.
    const qsizetype nul = value->data.indexOf('\0');
    result = QString::fromUtf8(nul < 0 ? value->data : value->data.left(nul));
  }
  return result;
}

void SaveRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& text) {
  RegistryStore* store = Store(root);
  if (!store) return;
  if (const std::optional<RegKey> key = store->CreateKey(keyPath)) {
    store->SetValue(*key, valueName, RegValue{RegType::Sz, text.toUtf8()});
  }
}

void DeleteRegValue(RootKey root, const QString& keyPath, const QString& valueName) {
  RegistryStore* store = Store(root);
  if (!store) return;
  if (const std::optional<RegKey> key = store->OpenKey(keyPath)) store->DeleteValue(*key, valueName);
}

void DeleteRegKey(RootKey root, const QString& keyPath) {
  if (RegistryStore* store = Store(root)) store->DeleteKey(keyPath);
}

QStringList GetAllRegKeys(RootKey root, const QString& keyPath) {
  QStringList names;
  RegistryStore* store = Store(root);
  if (!store) return names;
  const std::optional<RegKey> key = store->OpenKey(keyPath);
  if (!key) return names;
  for (int index = 0;; ++index) {
    const std::optional<QString> name = store->EnumKey(*key, index, kNameBufferSize);
    if (!name) break;
    names.append(BeforeFirstNul(*name));
  }
  return names;
}

}  // namespace vvz
