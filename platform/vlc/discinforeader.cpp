#include "platform/vlc/discinforeader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "platform/vlc/discinfotext.h"
#include "platform/pathbytes.h"
#include "platform/vlc/discsource.h"

namespace vvz {

namespace {

constexpr int kFileReadLimitMs = 2000;
constexpr int kDriveReadLimitMs = 10000;

// Runs in the helper's process between fork and exec.
void LimitHelper() {
  // It ends with the program, leaves no core file and cannot take the
  // machine's memory. (Sanitizers reserve address space beyond any sane
  // bound, so a sanitized build goes without that limit.)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
}

// A helper killed inside a read from a drive ends only once the drive gives
// up on the sector, which can take minutes; the program does not wait for
// that. The process object goes when the helper has ended.
constexpr int kReapMs = 500;

void KillAndLetGo(std::unique_ptr<QProcess> helper) {
  helper->kill();
  if (helper->state() == QProcess::NotRunning || helper->waitForFinished(kReapMs)) return;
  QProcess* left = helper.release();
  QObject::connect(left, &QProcess::finished, left, &QObject::deleteLater);
}

}  // namespace

QString DefaultDiscInfoHelper() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDiscInfoHelperName));
}

int DiscReadTimeLimitMs(const QString& source) {
  return IsDiscDrive(source) ? kDriveReadLimitMs : kFileReadLimitMs;
}

std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper, int timeLimitMs) {
  if (source.isEmpty()) return std::nullopt;
  const QDeadlineTimer deadline(timeLimitMs);
  auto process = std::make_unique<QProcess>();
  process->setProgram(helper);
  // Any bytes of the path pass through the arguments' text.
  process->setArguments({PathArgument(source)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->setChildProcessModifier(LimitHelper);
  process->start(QIODevice::ReadOnly);
  if (!process->waitForStarted(static_cast<int>(deadline.remainingTime()))) {
    static bool told = false;
    if (!told && process->error() == QProcess::FailedToStart) {
      std::fprintf(stderr, "vevizevi: %s cannot be started, discs are not read: %s\n", qPrintable(helper),
                   qPrintable(process->errorString()));
      told = true;
    }
    KillAndLetGo(std::move(process));
    return std::nullopt;
  }

  // Read as it comes, so that a helper that writes without end is stopped at
  // the bound rather than filling the program's memory.
  QByteArray text;
  while (process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
    // No more to read (the helper closed its output) leaves its end to wait for.
    if (!process->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      process->waitForFinished(static_cast<int>(deadline.remainingTime()));
    }
    text += process->readAllStandardOutput();
    if (text.size() > kMaxDiscInfoTextSize) break;
  }
  if (process->state() != QProcess::NotRunning || text.size() > kMaxDiscInfoTextSize) {
    KillAndLetGo(std::move(process));
    return std::nullopt;
  }
  text += process->readAllStandardOutput();
  if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) return std::nullopt;
  return ParseDiscInfoText(text);
}

}  // namespace vvz
