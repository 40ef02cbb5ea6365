// The collector's two walks over everything that a root leads to. What the
// hooks of other files need of them is in values/gc_services.h; here is the rest.
//
// Values may nest to any depth, so neither walk recurses: a record that is met
// for the first time goes on a list, and its contents are looked at later.
#pragma once

#include "values/closure_record.h"
#include "values/gc_services.h"
#include "values/scoped_value.h"

#include <vector>

namespace corvane {

/// The arrays, mappings and closure records that a walk has met, but whose contents it has yet to look at.
class gc_work_list {
public:
    void add(const svalue& record) { records_.push_back(record); }

    /// Visits them all, and those that are added meanwhile. Does nothing when called from within such a visit.
    void work_off(void (*visit_contents)(const svalue&))
    {
        if (is_being_worked_off_)
            return;
        const scoped_value outermost{is_being_worked_off_, true};
        while (!records_.empty()) {
            const svalue record = records_.back();
            records_.pop_back();
            visit_contents(record);
        }
    }

private:
    std::vector<svalue> records_;
    bool is_being_worked_off_ = false;
};

inline bool is_lambda(const svalue& closure)
{
    return closure.subtype == CLOSURE_KIND_LAMBDA || closure.subtype == CLOSURE_KIND_UNBOUND_LAMBDA;
}

inline svalue lambda_bound_by(const svalue& closure)
{
    return closure_value(CLOSURE_KIND_UNBOUND_LAMBDA, *closure.as<bound_lambda_record>().lambda);
}

/// Clears the counts of all that an object of objects.list holds. Its own count becomes 1, for that list.
void gc_clear_live_object(object& ob);

/// Marks an object of objects.list, and counts all that it holds.
void gc_count_live_object(object& ob);

/// Ends the count phase. Destructed objects, and closures bound to them, were taken from their holders but counted
/// once all the same, so that releasing them now frees them in the ordinary way.
void gc_release_dead_values();

bool gc_is_marked(const void* payload);

/// Give the lists of the clear phase and of the count phase their first value again. Values that the count phase
/// holds for release are forgotten, not released.
void reset_gc_clearing();
void reset_gc_counting();

} // namespace corvane
