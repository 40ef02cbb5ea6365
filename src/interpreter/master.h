// Asking the master object, which decides the game's policy.
//
// An error inside the master ends that one apply: it is reported, and the caller
// goes on without an answer. A master that was destructed is loaded again by the
// next question; when its file no longer loads, the old one is revived.
#pragma once

#include "interpreter/apply.h"

namespace corvane {

/// The master, where it is loaded from, and what its applies may borrow. reset_interpreter_state() gives it its first
/// value again.
struct master_record {
    static constexpr int full_eval_reserve = 512;

    /// One reference of its own. Null only until the first master is loaded, and while another is being loaded.
    object* ob = nullptr;

    /// Start-up sets the mode's default, default_master_file, and the option -M then changes it. It is not the
    /// initialiser, which the files built once for both programs would each give as their own mode's.
    const char* file_name = nullptr;

    /// What the next master apply is lent when it starts near the limit. Each nested loan is half the one before.
    int eval_reserve = full_eval_reserve;
};
inline master_record the_master;

/// Consumes the arguments. Returns &last_apply.result, or null when the master lacks the function or fails in it,
/// and while start-up is still loading the first one.
/// Raises only when the master was destructed and loading it again raises.
svalue* apply_master_ob(const char* name, int argument_count);

/// The same for any object. One that is destructed gives null; the arguments are consumed then too.
svalue* apply_with_error_recovery(const char* name, object& ob, int argument_count);

/// Reloads or revives a destructed master. Defined by world/.
void assert_master_ob_loaded();

/// Asks privilege_violation(what, current object, value): 0 is a refusal, and more than 0 consent. Raises on any other
/// answer. The master and the simul_efun object need not ask. `what` must be static.
int check_privilege(const char* what, const svalue& value);

/// The same with privilege_violation(what, current object, ob, text).
int check_privilege_on_object(const char* what, object& ob, std::string_view text);

/// Passes a compile error to the master's log_error, if there is a living master.
void report_compile_error(const char* file, int line, const char* message);

} // namespace corvane
