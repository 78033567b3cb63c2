#include "core/steps.h"

#include <QLoggingCategory>

namespace vvz {

// Debug messages only, and those off by default.
Q_LOGGING_CATEGORY(stepsLog, "vvz.steps", QtInfoMsg)

void StepFailed(std::source_location where) {
  qCDebug(stepsLog, "%s:%u: a step failed in %s", where.file_name(), static_cast<unsigned>(where.line()),
          where.function_name());
}

}  // namespace vvz
