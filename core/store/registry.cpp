#include "core/store/registry.h"

#include <QHash>

#include <limits>

#include "core/store/layout.h"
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

// The writes of this program to each value, and to each key as a whole.
QHash<QString, quint64>& WriteCounts() {
  static QHash<QString, quint64> counts;
  return counts;
}

QString WriteId(const QString& keyPath, const QString& valueName) {
  return (QStringLiteral("value ") + keyPath + QLatin1Char('|') + valueName).toCaseFolded();
}
QString WriteId(const QString& keyPath) { return (QStringLiteral("key ") + keyPath).toCaseFolded(); }

void CountWrite(const QString& id) { ++WriteCounts()[id]; }

// The text cut to `length` characters, never inside a character that takes two.
QString CutTo(const QString& text, qsizetype length) {
  if (text.size() <= length) return text;
  if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
  return text.left(length);
}

QString BeforeFirstNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

// The bytes that hold `length` characters: a character takes at most four.
qsizetype HeadBytes(qsizetype length) { return length * 4 + 4; }

// The text of a value read for a reader that needs `length` characters
// (-1: all of it).
QString TextOf(const std::optional<RegValue>& value, const QString& defaultText, qsizetype length) {
  if (!value || value->type != RegType::Sz) return defaultText;
  // The text ends at its first NUL; stored without one, it is read whole.
  const qsizetype nul = value->data.indexOf('\0');
  const QString text = QString::fromUtf8(nul < 0 ? value->data : value->data.left(nul));
  return length < 0 ? text : CutTo(text, length);
}

}  // namespace

QString GetRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& defaultText) {
  RegistryStore* store = Store(root);
  if (!store) return defaultText;
  const std::optional<RegKey> key = store->OpenKey(keyPath);
  if (!key) return defaultText;
  // Only as much as any reader of the value needs.
  const qsizetype length = reg::ReadLength(valueName);
  const std::optional<RegValue> value =
      length < 0 ? store->QueryValue(*key, valueName) : store->QueryValueHead(*key, valueName, HeadBytes(length));
  return TextOf(value, defaultText, length);
}

quint64 RegWriteCount(RootKey, const QString& keyPath, const QString& valueName) {
  const QHash<QString, quint64>& counts = WriteCounts();
  return counts.value(WriteId(keyPath, valueName)) + counts.value(WriteId(keyPath));
}

void SaveRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& text) {
  RegistryStore* store = Store(root);
  if (!store) return;
  CountWrite(WriteId(keyPath, valueName));
  if (const std::optional<RegKey> key = store->CreateKey(keyPath)) {
    store->SetValue(*key, valueName, RegValue{RegType::Sz, text.toUtf8()});
  }
}

void DeleteRegValue(RootKey root, const QString& keyPath, const QString& valueName) {
  RegistryStore* store = Store(root);
  if (!store) return;
  CountWrite(WriteId(keyPath, valueName));
  if (const std::optional<RegKey> key = store->OpenKey(keyPath)) store->DeleteValue(*key, valueName);
}

void DeleteRegKey(RootKey root, const QString& keyPath) {
  CountWrite(WriteId(keyPath));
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
  // Each value only as far as its readers need, as GetRegString reads it.
  std::vector<RegValuePlace> bounded = places;
  for (RegValuePlace& place : bounded) {
    const qsizetype length = reg::ReadLength(place.name);
    place.maxBytes = length < 0 ? -1 : HeadBytes(length);
  }
  const std::vector<std::optional<RegValue>> values = store->QueryValues(bounded);
  for (size_t i = 0; i < values.size(); ++i) texts.append(TextOf(values[i], defaultText, reg::ReadLength(places[i].name)));
  return texts;
}

}  // namespace vvz
