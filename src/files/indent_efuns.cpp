// The efun cindent.
#include "files/indent_program.h"
#include "files/paths.h"
#include "interpreter/efun_arguments.h"
#include "values/messages.h"

namespace corvane {

svalue* efun_cindent(svalue* sp)
{
    charge_eval_cost();
    const auto path =
        validate_path_with_master(string_argument(sp, 1), *this_job.current_object, "cindent", file_access::write);
    // Write access was asked for because the program changes the file in place. A refusal is told
    // to the user and answers false, as a failed run does.
    if (!path)
        add_message("Illegal attempt to indent\n");
    return replace_with_truth(sp, path && run_indent_program(*path));
}

} // namespace corvane
