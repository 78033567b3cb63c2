#pragma once
#include <QString>
#include <QStringList>
namespace vvz {
enum class RootKey { CurrentUser };
inline constexpr RootKey HKEY_CURRENT_USER = RootKey::CurrentUser;
QString GetRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& defaultText);
void SaveRegString(RootKey root, const QString& keyPath, const QString& valueName, const QString& text);
void DeleteRegValue(RootKey root, const QString& keyPath, const QString& valueName);
void DeleteRegKey(RootKey root, const QString& keyPath);
QStringList GetAllRegKeys(RootKey root, const QString& keyPath);
}  // namespace vvz
