#pragma once
// Looks into a store file with SQLite directly, beside the store under test.

#include <QString>
#include <QStringList>

namespace vvz {

// The rows of a query, columns joined by '|', NULL as "NULL". Empty when the
// file cannot be queried; *error then says why.
QStringList SqlRows(const QString& storeFile, const QString& sql, QString* error = nullptr);

// Every key and value in the file, in a fixed order: "key <path>" and
// "value <path>|<name>|<type>|<data as hex>". For telling whether a call
// changed anything.
QStringList DumpStore(const QString& storeFile);

}  // namespace vvz
