#include "core/store/registry.h"

#include <limits>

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

QString TextOf(const std::optional<RegValue>& value, const QString& defaultText) {
  if (!value || value->type != RegType::Sz) return defaultText;
  // The text ends at its first NUL; stored without one, it is read whole.
  const qsizetype nul = value->data.indexOf('\0');
  return QString::fromUtf8(nul < 0 ? value->data : value->data.left(nul));
}

}  // namespace

QString GetRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& defaultText) {
  RegistryStore* store = Store(root);
  if (!store) return defaultText;
  const std::optional<RegKey> key = store->OpenKey(keyPath);
  if (!key) return defaultText;
  return TextOf(store->QueryValue(*key, valueName), defaultText);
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
  return GetRegKeys(root, keyPath, std::numeric_limits<int>::max());
}

QStringList GetRegKeys(RootKey root, const QString& keyPath, int limit) {
  QStringList names;
  RegistryStore* store = Store(root);
  if (!store) return names;
  const std::optional<RegKey> key = store->OpenKey(keyPath);
  if (!key) return names;
  names = store->EnumKeys(*key, limit, kNameBufferSize);
  for (QString& name : names) name = BeforeFirstNul(name);
  return names;
}

QStringList GetRegStrings(RootKey root, const std::vector<RegValuePlace>& places, const QString& defaultText) {
  QStringList texts;
  RegistryStore* store = Store(root);
  if (!store) {
    for (size_t i = 0; i < places.size(); ++i) texts.append(defaultText);
    return texts;
  }
  for (const std::optional<RegValue>& value : store->QueryValues(places)) texts.append(TextOf(value, defaultText));
  return texts;
}

}  // namespace vvz
