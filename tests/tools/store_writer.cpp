// Writes numbered values into a store without end, and prints each number on
// stdout once its write has returned. Tests kill it at random moments and
// then check that the store is whole and holds every printed number.
//
//   store_writer <store file> <first number>
//
// Value n goes to "Software\Kill\Batch <n / 16>" as "Value <n>" = "<n>", so
// that new keys are created along the way; "Software\Kill" "Last" is then
// overwritten with n.

#include <cstdio>
#include <cstdlib>

#include "platform/registrystore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_writer <store file> <first number>\n");
    return 2;
  }
  auto store = vvz::RegistryStore::Open(QString::fromLocal8Bit(argv[1]));
  if (!store) return 1;
  for (long long n = std::atoll(argv[2]);; ++n) {
    const QByteArray text = QByteArray::number(n);
    const auto batch = store->CreateKey(QStringLiteral("Software\\Kill\\Batch %1").arg(n / 16));
    if (!batch || !store->SetValue(*batch, QStringLiteral("Value %1").arg(n), {vvz::RegType::Sz, text})) return 1;
    const auto counter = store->OpenKey(QStringLiteral("Software\\Kill"));
    if (!counter || !store->SetValue(*counter, QStringLiteral("Last"), {vvz::RegType::Sz, text})) return 1;
    // One write(2) per line: a kill cannot leave half a number behind.
    std::printf("%lld\n", n);
    std::fflush(stdout);
  }
}
