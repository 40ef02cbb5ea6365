// What a T_CLOSURE holds. Its subtype is its kind: for a kind of 0 or more the
// payload is one of the counted records below; a negative kind itself names an
// instruction or a simul_efun, and the payload is the object it is bound to.
#pragma once

#include "values/svalue.h"

#include <cstddef>

namespace corvane {

enum closure_kind : std::int16_t {
    CLOSURE_KIND_OPERATOR = -0x1800,  ///< plus the instruction
    CLOSURE_KIND_EFUN = -0x1000,      ///< plus the instruction
    CLOSURE_KIND_SIMUL_EFUN = -0x800, ///< plus the simul_efun's number
    CLOSURE_KIND_LFUN = 0,
    CLOSURE_KIND_VARIABLE,
    CLOSURE_KIND_UNRESOLVED, ///< an initial value that the loader has yet to bind; its index is the raw literal
    CLOSURE_KIND_BOUND_LAMBDA,
    CLOSURE_KIND_LAMBDA,
    CLOSURE_KIND_UNBOUND_LAMBDA,
};

/// What every closure record begins with.
struct closure_record {
    std::int32_t ref;
    ptr32<object> ob; ///< one reference; none in an unbound lambda
};

/// A function or a variable of an object.
struct lfun_closure_record : closure_record {
    /// The index once replace_program has taken the function or variable away.
    static constexpr int gone = 0xffff;

    std::uint16_t index;
};

/// Compiled code. The constants lie below this header, constant 0 nearest; the code follows it.
struct lambda_record : closure_record {
    /// With this count, the slot of that number holds no constant but the true number of slots.
    static constexpr int many_constants = 255;

    std::uint8_t constant_count;
    std::uint8_t argument_count;
    std::uint8_t local_count;
    std::uint8_t first_code_byte;

    svalue& constant(int index) { return reinterpret_cast<svalue*>(this)[-1 - index]; }

    /// Every slot below the header. The first of them is where the block begins.
    std::span<svalue> constants()
    {
        const int count = constant_count == many_constants ? constant(many_constants).payload : constant_count;
        return {reinterpret_cast<svalue*>(this) - count, static_cast<std::size_t>(count)};
    }

    /// What a control frame designates: the two counts, then the code.
    const std::uint8_t* function_header() const { return &argument_count; }

    std::uint8_t* code() { return &first_code_byte; }

    static lambda_record& of_function_header(const std::uint8_t* header)
    {
        constexpr std::size_t header_offset = sizeof(closure_record) + sizeof(constant_count);
        return *reinterpret_cast<lambda_record*>(const_cast<std::uint8_t*>(header) - header_offset);
    }
};

struct bound_lambda_record : closure_record {
    ptr32<lambda_record> lambda; ///< one reference
};

static_assert(sizeof(lfun_closure_record) == 12 && sizeof(lambda_record) == 12 && sizeof(bound_lambda_record) == 12);

constexpr bool has_closure_record(const svalue& closure)
{
    return closure.subtype >= 0;
}

/// Takes over a reference to `record`.
inline svalue closure_value(closure_kind kind, closure_record& record)
{
    return {T_CLOSURE, kind, arena_offset(&record)};
}

/// The object that a closure is bound to; null for an unbound lambda.
inline object* closure_object(const svalue& closure)
{
    if (!has_closure_record(closure))
        return &closure.as_object();
    return closure.subtype == CLOSURE_KIND_UNBOUND_LAMBDA ? nullptr : closure.as<closure_record>().ob.get();
}

/// Drops the reference that `closure` holds, and frees its record with the last.
void release_closure_value(svalue closure);

/// Binds a closure from the initial values of a program to the object that has just been made of it.
/// Defined by the interpreter.
void rebind_closure(svalue& closure, object& owner);

} // namespace corvane
