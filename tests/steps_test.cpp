// The trace of a failing step: a debug line in the category "vvz.steps",
// off unless asked for, naming the step's place and its handler.

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>
#include <source_location>

#include "core/steps.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// The lines written in the category while it lives, with the category's
// debug messages on or off as asked.
class StepTrace {
 public:
  explicit StepTrace(bool on) {
    lines_.clear();
    QLoggingCategory::setFilterRules(on ? QStringLiteral("vvz.steps.debug=true") : QString());
    previous_ = qInstallMessageHandler(&StepTrace::Record);
  }
  ~StepTrace() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QString());
  }
  const QStringList& Lines() const { return lines_; }

 private:
  static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && context.category && QLatin1String(context.category) == QLatin1String("vvz.steps")) {
      lines_ << message;
    }
  }
  static inline QStringList lines_;
  QtMessageHandler previous_ = nullptr;
};

// A handler of one step; returns the step's line.
unsigned OneStep_Click(bool ok) {
  const unsigned line = std::source_location::current().line() + 1;
  Step(ok);
  return line;
}

TEST(StepTrace, OnlyAFailingStepWritesItsPlaceAndHandler) {
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "QT_LOGGING_RULES decides the category";
  struct Case {
    bool traceOn;
    bool ok;
    bool written;
  };
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(std::string("trace ") + (c.traceOn ? "on" : "off") + ", the step " + (c.ok ? "succeeds" : "fails"));
    StepTrace trace(c.traceOn);
    const unsigned line = OneStep_Click(c.ok);
    if (!c.written) {
      EXPECT_TRUE(trace.Lines().isEmpty()) << trace.Lines().join('\n').toStdString();
      continue;
    }
    ASSERT_EQ(trace.Lines().size(), 1);
    const QString& written = trace.Lines()[0];
    EXPECT_TRUE(written.contains(QStringLiteral("steps_test.cpp:%1:").arg(line))) << written.toStdString();
    EXPECT_TRUE(written.contains(QLatin1String("OneStep_Click"))) << written.toStdString();
  }
}

class StepTraceInHandlers : public FilmTest {};

TEST_F(StepTraceInHandlers, APauseThePlayerRefusesNamesThePanelsPauseHandler) {
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "QT_LOGGING_RULES decides the category";
  PlayFilm();
  {
    StepTrace trace(true);
    Panel().Image3_Click();
    EXPECT_TRUE(trace.Lines().isEmpty()) << trace.Lines().join('\n').toStdString();
  }
  Disc().Fail(SimulatedDisc::Member::Pause);
  StepTrace trace(true);
  Panel().Image3_Click();
  ASSERT_EQ(trace.Lines().size(), 1);
  EXPECT_TRUE(trace.Lines()[0].contains(QLatin1String("playback.cpp:"))) << trace.Lines()[0].toStdString();
  EXPECT_TRUE(trace.Lines()[0].contains(QLatin1String("Form1::Image3_Click"))) << trace.Lines()[0].toStdString();
}

}  // namespace
}  // namespace vvz
