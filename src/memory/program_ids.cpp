// Numbering the programs anew when their ids have run out. A program that is swapped out gets an id when it comes back.
#include "compiler/program.h"
#include "interpreter/apply_cache.h"
#include "world/object_list.h"

#include <unordered_set>
#include <vector>

namespace corvane {

void renumber_program_ids()
{
    std::vector<program*> pending;
    for (const object* ob = objects.list; ob; ob = ob->next_all) {
        if (ob->program)
            pending.push_back(ob->program);
    }

    program_counts.last_program_id = 0;
    std::unordered_set<const program*> renumbered;
    while (!pending.empty()) {
        program& prog = *pending.back();
        pending.pop_back();
        if (!renumbered.insert(&prog).second)
            continue;
        prog.program_id = ++program_counts.last_program_id;
        for (const inherit_entry& inherit : prog.inherits())
            pending.push_back(inherit.prog);
    }
    flush_apply_cache();
}

} // namespace corvane
