#pragma once
// The two rules by which every handler of this program meets a failure.
//
// 1. A failing step is skipped and the handler goes on with the next one.
//    Commands return bool; a handler that goes on past a failure says so with
//    Step(...), so the choice is visible where the call is made:
//
//        Step(dvd.Play());
//
//    A query returns std::optional; a step that needs its answer is written
//    as `if (auto t = dvd.CurrentTime()) { ... }` and is skipped when the
//    answer is missing.
//
// 2. A decision whose test cannot be evaluated runs the steps it guards.
//    Such a decision is written with Holds(...), which is true when any of the
//    answers it needs is missing, and otherwise applies the test:
//
//        if (Holds(dvd.SubpictureOn(), [](bool on) { return on; })) ...
//
// A handler that leaves at the first failure writes `if (!cmd) return;`.
//
// A failing step leaves a trace in the logging category "vvz.steps", whose
// debug messages are off unless asked for, e.g. QT_LOGGING_RULES=
// "vvz.steps.debug=true": the step's file and line, and its handler.

#include <optional>
#include <source_location>

namespace vvz {

// Writes the trace of a failing step.
void StepFailed(std::source_location where);

// A failing step is skipped: the handler goes on whatever the result.
inline void Step(bool ok, std::source_location where = std::source_location::current()) {
  if (!ok) StepFailed(where);
}

// True when an answer is missing, else the test applied to the answers.
template <class T, class Test>
bool Holds(const std::optional<T>& answer, Test test) {
  return !answer || static_cast<bool>(test(*answer));
}

template <class T, class U, class Test>
bool Holds(const std::optional<T>& a, const std::optional<U>& b, Test test) {
  return !a || !b || static_cast<bool>(test(*a, *b));
}

}  // namespace vvz
