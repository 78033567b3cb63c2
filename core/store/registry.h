#pragma once
// Reading and writing the registry of the current user, always as text.
//
// Every operation opens the keys it needs and lets go of them before it
// returns. None reports anything: a missing key or value, a value that is not
// a text, or a write the store refuses all look the same to the caller, and a
// read gives the default text.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/registrystore.h"

namespace vvz {

enum class RootKey { CurrentUser };
inline constexpr RootKey HKEY_CURRENT_USER = RootKey::CurrentUser;

// The text value, cut at its first NUL; the default for anything else. A
// value of a kind whose readers need only its beginning (reg::ReadLength) is
// read only so far.
QString GetRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& defaultText);
// Writes a text value, creating the key and every missing key above it. An
// empty text is stored as an empty value, not deleted.
void SaveRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& text);
void DeleteRegValue(RootKey root, const QString& keyPath, const QString& valueName);
// Deletes a key that has no subkeys, with its values.
void DeleteRegKey(RootKey root, const QString& keyPath);
// The names of the key's direct subkeys in enumeration order; empty when the
// key is missing.
QStringList GetAllRegKeys(RootKey root, const QString& keyPath);
// How often this program has written or deleted the value (or deleted its
// key) through these helpers: a reader may keep a value it read until this
// changes.
quint64 RegWriteCount(RootKey root, const QString& keyPath, const QString& valueName);

// Reading many at once, from one look at the store.
//
// The first names GetAllRegKeys would list, at most `limit` of them; the
// names after them are not read.
QStringList GetRegKeys(RootKey root, const QString& keyPath, int limit);
// The text values at these places, each as GetRegString reads it.
QStringList GetRegStrings(RootKey root, const std::vector<RegValuePlace>& places, const QString& defaultText);

}  // namespace vvz
