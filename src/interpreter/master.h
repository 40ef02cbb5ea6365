// Asking the master object, which decides the game's policy.
//
// An error inside the master ends that one apply: it is reported, and the caller
// goes on without an answer. A master that was destructed is loaded again by the
// next question; when its file no longer loads, the old one is revived.
#pragma once

#include "config/settings.h"
#include "interpreter/apply.h"

namespace corvane {

/// One reference of its own. Null only until the first master is loaded, and while another is being loaded.
inline object* master_ob = nullptr;

/// The option -M changes it.
inline const char* master_file_name = default_master_file;

/// Consumes the arguments. Returns &apply_result, or null when the master lacks the function or fails in it,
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
