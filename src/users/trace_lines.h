// What trace_lines.cpp offers besides the lines that interpreter/trace.h declares.
#pragma once

namespace corvane {

/// Lifts the lock that keeps the sending of a trace line from being traced in turn, as at program start.
void reset_trace_lines();

} // namespace corvane
