#include "platform/vlc/discinforeader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "platform/disc/discinfotext.h"
#include "platform/discsource.h"
#include "platform/pathbytes.h"

namespace vvz {

namespace {

constexpr int kFileStallLimitMs = 10000;
constexpr int kDriveStallLimitMs = 30000;
// Progress or not, a reading ends after this long: a helper that reports
// progress without end is no disc either.
constexpr int kReadLimitMs = 10 * 60 * 1000;
// How often the helper's progress is looked at.
constexpr int kProgressLookMs = 100;

// What the helper has read so far, by the kernel's count of its reads
// (/proc/PID/io); -1 when it cannot be told.
qint64 BytesRead(qint64 pid) {
  QFile io(QStringLiteral("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = io.readAll();
  for (const QByteArray& line : text.split('\n')) {
    if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
  }
  return -1;
}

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

int DiscReadStallLimitMs(const QString& source) {
  return IsDiscDrive(source) ? kDriveStallLimitMs : kFileStallLimitMs;
}

std::optional<DiscInfo> ReadDiscInfoInHelper(const QString& source, const QString& helper, int stallLimitMs) {
  if (source.isEmpty()) return std::nullopt;
  QDeadlineTimer deadline(stallLimitMs);
  const QDeadlineTimer end(std::max(kReadLimitMs, stallLimitMs));
  auto process = std::make_unique<QProcess>();
  process->setProgram(helper);
  // Any bytes of the path pass through the arguments' text.
  process->setArguments({PathArgument(source)});
  process->setStandardInputFile(QProcess::nullDevice());
  // Its stderr tells of its progress (discstart.h); the text is not kept.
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
  // the bound rather than filling the program's memory. Every read of the
  // helper's (by the kernel's count), every block it reports on stderr and
  // every piece of its answer is progress and moves the bound.
  QByteArray text;
  qint64 read = BytesRead(process->processId());
  while (process->state() != QProcess::NotRunning && !deadline.hasExpired() && !end.hasExpired()) {
    // No more to read (the helper closed its output) leaves its end to wait for.
    const int look = static_cast<int>(std::min<qint64>(kProgressLookMs, deadline.remainingTime()));
    if (!process->waitForReadyRead(look)) process->waitForFinished(look);
    const QByteArray more = process->readAllStandardOutput();
    const bool told = !process->readAllStandardError().isEmpty();
    text += more;
    if (text.size() > kMaxDiscInfoTextSize) break;
    const qint64 nowRead = BytesRead(process->processId());
    if (told || !more.isEmpty() || nowRead != read) deadline.setRemainingTime(stallLimitMs);
    read = nowRead;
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
