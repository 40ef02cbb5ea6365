// What a program inherits, and which functions it has.
#include "interpreter/apply.h"
#include "interpreter/efun_arguments.h"
#include "world/loader.h"

#include <bit>
#include <vector>

namespace corvane {
namespace {

// The starting program counts towards this limit too.
constexpr std::size_t max_inherit_list = 256;

// The flags of functionlist that choose what is told of each function.
constexpr std::uint32_t LIST_NAME = 1;
constexpr std::uint32_t LIST_FLAGS = 2;
constexpr std::uint32_t LIST_RETURN_TYPE = 4;
constexpr std::uint32_t LIST_ARGUMENT_COUNT = 8;
// Separates the bits that add an entry to the result from those that leave functions out;
// functionlist() sizes its array by it.
constexpr std::uint32_t all_listed_facts = LIST_NAME | LIST_FLAGS | LIST_RETURN_TYPE | LIST_ARGUMENT_COUNT;

/// Its other flags leave out the functions that have them.
constexpr function_word excluding_flags = FUNC_PRIVATE | FUNC_STATIC | FUNC_HIDDEN;

/// Among the flags that are told of a function: an inherited program defines it.
constexpr function_word LISTED_AS_INHERITED = 0x80000;

/// The program itself and all that it inherits, breadth first.
array& inherit_list(const program& prog)
{
    // Serves as queue and result at once: `next` walks over it while direct inherits are added at
    // the end. An index is used because growing the vector would invalidate an iterator. There is
    // no check for repeats, so a program inherited directly along two paths appears twice.
    std::vector<const program*> programs{&prog};
    for (std::size_t next = 0; next < programs.size(); ++next) {
        for (const inherit_entry& inherit : programs[next]->inherits()) {
            if (!inherit.is_indirect && programs.size() < max_inherit_list)
                programs.push_back(inherit.prog);
        }
    }

    // Sharing a name can raise, and the owner then releases the half-filled array.
    owned_array names{allocate(std::ssize(programs))};
    for (int index = 0; index < names.get().size; ++index)
        names[index] = shared_string_value(share_string_or_raise(programs[index]->c_name()));
    return names.take();
}

struct listed_function {
    function_header header;
    function_word flags;
};

// Collects one entry per function index, with the header from the program that defines the
// function. Each entry starts as hidden, and the list of visible functions then clears that flag,
// so the entries must stay in index order until this is done.
std::vector<listed_function> all_functions(program& prog)
{
    std::vector<listed_function> functions;
    for (int index = 0; index < prog.num_funcs; ++index) {
        const function_location found = locate_function(prog, index);
        function_word flags = (prog.functions()[index] & ~(code_offset_mask | FUNC_VIRTUAL)) | FUNC_HIDDEN;
        if ((flags & FUNC_INHERITED) != 0)
            flags |= LISTED_AS_INHERITED;
        if (found.header.is_undefined())
            flags |= FUNC_UNDEFINED;
        functions.push_back({found.header, flags});
    }
    for (const int visible : prog.visible_functions())
        functions[visible].flags &= ~FUNC_HIDDEN;
    return functions;
}

// `wanted` carries two kinds of bits: facts to tell and kinds of functions to leave out. With
// LIST_NAME | LIST_ARGUMENT_COUNT, which is 9, each function takes 2 slots, so 5 functions give an
// array of 10.
array& functionlist(program& prog, std::uint32_t wanted)
{
    auto functions = all_functions(prog);
    std::erase_if(functions, [&](const auto& function) { return (function.flags & wanted & excluding_flags) != 0; });

    array& list = allocate(std::ssize(functions) * std::popcount(wanted & all_listed_facts));
    svalue* fact = list.begin();
    // The facts of a function always follow in this order. Each bit of all_listed_facts needs
    // exactly one write here, or the writes no longer match the allocated size.
    for (const auto& [header, flags] : functions) {
        if ((wanted & LIST_NAME) != 0)
            *fact++ = shared_string_value(reference_shared_string(header.name()));
        if ((wanted & LIST_FLAGS) != 0)
            *fact++ = int_value(static_cast<std::int32_t>(flags));
        if ((wanted & LIST_RETURN_TYPE) != 0)
            *fact++ = int_value(header.return_type());
        if ((wanted & LIST_ARGUMENT_COUNT) != 0)
            *fact++ = int_value(header.argument_count());
    }
    return list;
}

} // namespace

svalue* efun_inherit_list(svalue* sp)
{
    return replace_with_array(sp, inherit_list(loaded_program(object_argument(sp, 1))));
}

svalue* efun_functionlist(svalue* sp)
{
    const svalue& subject = argument(sp, 1);
    // A string names the object to look up; if none is found, that is a bad argument 1.
    object* const ob = subject.type == T_STRING ? find_object(subject.text()) : &object_argument(sp, 1);
    if (!ob)
        raise_bad_argument(1);
    const auto wanted = static_cast<std::uint32_t>(optional_int_argument(sp, 2, LIST_NAME));
    return replace_with_array(sp, functionlist(loaded_program(*ob), wanted));
}

} // namespace corvane
