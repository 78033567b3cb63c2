#pragma once
// File paths are bytes. A path whose bytes are not valid UTF-8 (a disc
// folder named on another system) is carried in a QString with each byte
// that is no part of a valid character standing as a lone surrogate
// U+DC80..U+DCFF, which no valid UTF-8 text holds, and is turned back into
// the same bytes. QFile::encodeName and decodeName would replace such bytes
// and so name another path.

#include <QByteArray>
#include <QString>

namespace vvz {

QString PathFromBytes(const QByteArray& bytes);
QByteArray PathBytes(const QString& path);

// A path as a program's argument, which is text: bytes past ASCII, control
// bytes and '%' percent-encoded, all else as it is. PathFromArgument reads
// it back.
QString PathArgument(const QString& path);
QString PathFromArgument(const QByteArray& argument);

}  // namespace vvz
