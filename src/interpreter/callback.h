// The function that an efun calls for each item of something: a closure, or a
// name in an object, together with the extra arguments that every call gets.
// It owns nothing: all of it lies among the efun's arguments.
#pragma once

#include "values/object_record.h"

namespace corvane {

class callback {
public:
    /// From the arguments 2 and up of the running efun: a closure, or a name and perhaps an object or the name of one;
    /// then the extra arguments. `destructed_message` is the error for a call after that object's end.
    callback(svalue* sp, const char* destructed_message);

    /// As the constructor, for an efun whose argument 3 is always the object, even beside a closure, and is its last.
    static callback without_extra_arguments(svalue* sp, const char* destructed_message);

    /// Calls with the topmost `argument_count` values, which it consumes, and then the extra arguments.
    /// The caller gets the reference of the result, which is 0 when the object has no such function.
    [[nodiscard]] svalue call(int argument_count) const;

    /// Whether such a call answers anything but the number 0.
    bool accepts(int argument_count) const;

private:
    const svalue* function_;
    object* target_ = nullptr; ///< null for a closure
    std::span<svalue> extra_arguments_;
    const char* destructed_message_;
};

} // namespace corvane
