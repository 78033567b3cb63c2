#include "platform/pathbytes.h"

#include <gtest/gtest.h>

namespace vvz {
namespace {

// Any bytes come back as they were; valid UTF-8 reads as its text, and only
// the bytes that are no part of a valid character stand in for themselves.
TEST(PathBytes, AnyBytesComeBackAsTheyWereAndValidTextReadsAsText) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString text;  // null: not checked
  };
  const Case cases[] = {
      {"plain", "/media/Film", QStringLiteral("/media/Film")},
      {"UTF-8", "/media/Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x93\x80", QString::fromUtf8("/media/Grüße \U0001F4C0")},
      {"a byte of another encoding", "/media/Gr\xfc\xdf" "e", QStringLiteral("/media/Gr") + QChar(0xDCFC) + QChar(0xDCDF) +
                                                            QStringLiteral("e")},
      {"a character cut short", "/a\xc3", QStringLiteral("/a") + QChar(0xDCC3)},
      {"an overlong form", "/\xc0\xaf", QStringLiteral("/") + QChar(0xDCC0) + QChar(0xDCAF)},
      {"an encoded surrogate", "/\xed\xa0\x80", QString()},
      {"past the last code point", "/\xf4\x90\x80\x80", QString()},
      {"every byte", [] {
         QByteArray all;
         for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
         return all;
       }(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = PathFromBytes(c.bytes);
    if (!c.text.isNull()) {
      EXPECT_EQ(path, c.text);
    }
    EXPECT_EQ(PathBytes(path), c.bytes);
    EXPECT_EQ(PathBytes(PathFromArgument(PathArgument(path).toLatin1())), c.bytes);
  }
}

TEST(PathBytes, AnArgumentKeepsPlainPathsAsTheyAre) {
  EXPECT_EQ(PathArgument(QStringLiteral("/media/Film: 1 (2024)")), QStringLiteral("/media/Film: 1 (2024)"));
  EXPECT_EQ(PathArgument(PathFromBytes("/a%b\xff\n")), QStringLiteral("/a%25b%ff%0a"));
}

}  // namespace
}  // namespace vvz
