// Opens a store the way the program does and works on it through the
// registry helpers, one command after the other, printing one line for each.
// Tests run it as another user, or on files that user may not write.
//
//   store_client <store file> <command> [<command> ...]
//
// Commands, each a single argument, fields separated by '|':
//   may-write            "file yes|no, folder yes|no": what this process may write
//   get|KEY|NAME         the text value
//   keys|KEY             the subkeys, joined by '|'
//   save|KEY|NAME|TEXT   "done" once the call has returned
//   delete-value|KEY|NAME, delete-key|KEY   likewise

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/store/registry.h"
#include "platform/environment.h"

namespace {

const char* MayWrite(const QString& path) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 ? "yes" : "no";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: store_client <store file> <command> ...\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  auto store = vvz::RegistryStore::Open(path);
  vvz::Env().hkcu = store.get();
  using vvz::HKEY_CURRENT_USER;
  for (int i = 2; i < argc; ++i) {
    const QStringList command = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('|'));
    const QString& verb = command[0];
    QString line;
    if (verb == QLatin1String("may-write") && command.size() == 1) {
      line = QStringLiteral("file %1, folder %2")
                 .arg(QLatin1String(MayWrite(path)), QLatin1String(MayWrite(QFileInfo(path).absolutePath())));
    } else if (verb == QLatin1String("get") && command.size() == 3) {
      line = vvz::GetRegString(HKEY_CURRENT_USER, command[1], command[2], QString());
    } else if (verb == QLatin1String("keys") && command.size() == 2) {
      line = vvz::GetAllRegKeys(HKEY_CURRENT_USER, command[1]).join(QLatin1Char('|'));
    } else if (verb == QLatin1String("save") && command.size() == 4) {
      vvz::SaveRegString(HKEY_CURRENT_USER, command[1], command[2], command[3]);
      line = QStringLiteral("done");
    } else if (verb == QLatin1String("delete-value") && command.size() == 3) {
      vvz::DeleteRegValue(HKEY_CURRENT_USER, command[1], command[2]);
      line = QStringLiteral("done");
    } else if (verb == QLatin1String("delete-key") && command.size() == 2) {
      vvz::DeleteRegKey(HKEY_CURRENT_USER, command[1]);
      line = QStringLiteral("done");
    } else {
      std::fprintf(stderr, "store_client: unknown command %s\n", argv[i]);
      return 2;
    }
    std::printf("%s\n", line.toLocal8Bit().constData());
  }
  vvz::Env().hkcu = nullptr;
  return 0;
}
