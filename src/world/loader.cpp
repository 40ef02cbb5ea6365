#include "world/loader.h"

#include "compiler/compile.h"
#include "files/paths.h"
#include "interpreter/command_giver.h"
#include "interpreter/master.h"
#include "lexer/lexer.h"
#include "values/messages.h"
#include "values/ownership.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/destruction.h"
#include "world/load_average.h"
#include "world/object_list.h"
#include "world/object_names.h"
#include "world/options.h"
#include "world/resets.h"
#include "world/user_ids.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::size_t max_loaded_name_length = 196;
constexpr int max_inherit_depth = 60;

/// Whatever inherits it is approved too.
constexpr std::string_view approved_file = "std/object.c";

/// One load. It owns its texts, since the VXC code that runs along the way may free the caller's.
struct load_request {
    load_request(std::string_view wanted, bool with_create, int inherit_depth)
        : name{plain_object_name(wanted).substr(0, max_loaded_name_length)}, file_name{name + ".c"},
          wants_create{with_create}, depth{inherit_depth}
    {
    }

    std::string name;
    std::string file_name;
    bool wants_create;
    int depth; ///< how many more levels of inheritance may be loaded for it
};

object* compile_and_load_object(const load_request& request);

void require_effective_user()
{
    if (!compat_mode && this_job.current_object && this_job.current_object->name && !this_job.current_object->euid)
        raise_runtime_error("Can't load objects when no effective user.\n");
}

void refuse_clone_name(const std::string& name)
{
    if (is_clone_name(name)) {
        std::fprintf(stderr, "Illegal file to load: %s\n", name.c_str());
        raise_runtime_error("Illegal file to load.\n");
    }
}

void refuse_illegal_path(const std::string& file_name)
{
    if (!is_legal_path(file_name)) {
        std::fprintf(stderr, "Illegal pathname: %s\n", file_name.c_str());
        raise_runtime_error("Illegal path name.\n");
    }
}

bool file_exists(const std::string& file_name)
{
    struct stat status {};
    return stat(file_name.c_str(), &status) == 0;
}

/// For a file that does not exist the master may name an object, which then takes the file's name.
object& load_virtual_object(const load_request& request)
{
    push_malloced_copy(request.file_name);
    const svalue* answer = apply_master_ob("compile_object", 1);
    if (answer && answer->type == T_OBJECT && !is_destructed_object(*answer)) {
        object& offered = answer->as_object();
        const object* holder = lookup_object_name_counted(request.name);
        if (holder == &offered)
            return offered;
        if (!holder && &offered != the_master.ob) {
            change_object_name(offered, request.name);
            return offered;
        }
    }
    std::fprintf(stderr, "Could not load descr for %s\n", request.file_name.c_str());
    raise_runtime_error("Failed to load file.\n");
}

int open_source_file(const std::string& file_name)
{
    const int descriptor = open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
        struct stat status {};
        const bool has_status = fstat(descriptor, &status) == 0;
        if (has_status && S_ISREG(status.st_mode))
            return descriptor;
        // The host opens a directory, a pipe or a device as it opens a file. It would refuse a directory only on
        // reading, and reading the others may wait for ever.
        const int reason = !has_status ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(descriptor);
        errno = reason;
    }
    std::perror(file_name.c_str());
    raise_runtime_error("Could not read the file.\n");
}

compile_result compile_file(const std::string& file_name)
{
    if (options.compile_trace)
        std::fprintf(stderr, " compiling %s ...", file_name.c_str());
    if (is_compiling())
        raise_runtime_error("Compiler is busy.\n");
    const int descriptor = open_source_file(file_name);
    const scope_exit close_file{[descriptor] { close(descriptor); }};
    compile_result result = compile_source_file(file_name.c_str(), descriptor);
    if (options.compile_trace)
        std::fputs(" done\n", stderr);
    count_compiled_lines(std::exchange(lexing.compiled_line_count, 0));
    return result;
}

void load_inherited_file(const load_request& heir, std::string_view inherited_name)
{
    // In compatibility mode only __INIT gives the inherited object's variables their values.
    const load_request request{inherited_name, compat_mode, heir.depth - 1};
    if (request.name == heir.name)
        raise_runtime_error("Illegal to inherit self.\n");
    if (heir.depth == 0)
        raise_runtime_error("Too deep inheritance nesting.\n");

    // An object that the compiler has overlooked, because its name was cut, it would overlook for ever.
    if (lookup_object_name(request.name) || !compile_and_load_object(request))
        raise_runtime_error("Inheritance failed\n");
}

object& make_blueprint(std::string_view name, compile_result& compiled)
{
    program& prog = *compiled.compiled_program;
    object& ob = new_object_record(name, prog);
    ob.program = compiled.take_program();
    for (std::size_t index = 0; index < compiled.compiled_initial_values.size(); ++index) {
        if (has_initial_value(prog.variables()[index]))
            ob.variables()[index] = take_value(compiled.compiled_initial_values[index]);
    }
    if (compiled.inherits_approved || prog.c_name() == approved_file)
        ob.set(O_APPROVED);
    enter_object(ob);
    return ob;
}

/// The compiler made the initial values on behalf of whoever asked for the load.
void adopt_initial_values(object& ob)
{
    const scoped_value as_owner{this_job.current_object, &ob};
    for (svalue& variable : std::span{ob.variables(), loaded_program(ob).num_vars})
        transfer_value_owner(variable, ob);
}

void create_blueprint(object& ob)
{
    const scoped_value as_loader{this_job.current_object, this_job.current_object == &loading.master_placeholder
                                                              ? nullptr
                                                              : this_job.current_object};
    call_create_or_reset(ob, reset_kind::creation);
}

object* bring_to_life(object& ob, bool wants_create)
{
    destruct_on_error(ob, [&] {
        assign_uids_from_creator_file(ob);
        if (!ob.destructed())
            adopt_initial_values(ob);
    });
    if (wants_create && !ob.destructed())
        create_blueprint(ob);
    if (ob.destructed())
        return nullptr;
    if (function_exists("clean_up", ob))
        ob.set(O_WILL_CLEAN_UP);
    if (debugging.level > 1)
        write_debug_log("--%s loaded\n", ob.c_name());
    return &ob;
}

/// Compiles the file as often as it names an inherited one that has to be loaded first.
object* load_from_file(const load_request& request)
{
    for (;;) {
        compile_result compiled = compile_file(request.file_name);
        if (compiled.has_errors)
            raise_runtime_error("Error in loading object\n");
        if (compiled.inherit_file_wanted)
            load_inherited_file(request, compiled.inherit_file_wanted.view());

        // Whatever ran meanwhile may have loaded this very file, or have given its name to another object.
        if (object* existing = lookup_object_name(request.name))
            return existing;
        if (compiled.compiled_program)
            return bring_to_life(make_blueprint(request.name, compiled), request.wants_create);
    }
}

/// Null when the object was destructed in the making.
object* compile_and_load_object(const load_request& request)
{
    const command_giver_scope keep_command_giver;
    require_effective_user();
    if (the_master.ob && the_master.ob->destructed())
        assert_master_ob_loaded();
    if (object* existing = lookup_object_name(request.name))
        return existing;
    refuse_clone_name(request.name);
    if (!file_exists(request.file_name))
        return &load_virtual_object(request);
    refuse_illegal_path(request.file_name);
    return load_from_file(request);
}

object* with_program_in_memory(object* ob)
{
    if (ob)
        loaded_program(*ob);
    return ob;
}

} // namespace

object* find_object(std::string_view name)
{
    return with_program_in_memory(lookup_object_name_counted(plain_object_name(name)));
}

object* find_or_load_object(std::string_view name)
{
    if (object* found = find_object(name))
        return found;
    return with_program_in_memory(compile_and_load_object({name, true, max_inherit_depth}));
}

void rename_object(object& ob, std::string_view new_name)
{
    const std::string name{plain_object_name(new_name)};
    if (is_clone_name(name))
        raise_runtime_error("Illegal name to rename_object: '%s'.\n", name.c_str());
    assert_master_ob_loaded();
    if (&ob == the_master.ob)
        raise_runtime_error("Attempt to rename the master object\n");
    if (check_privilege_on_object("rename_object", ob, name) == 0 || ob.destructed())
        return;
    if (lookup_object_name_counted(name))
        raise_runtime_error("Attempt to rename to object '%s'\n", name.c_str());
    change_object_name(ob, name);
}

} // namespace corvane
