/*
 * Drops one reference to a closure and, with the last, lets go of its object, then of its record
 * and what that holds. Negative kinds have no record and no count, so each release of one drops an
 * object reference.
 */
#include "values/closure_record.h"

#include "values/check.h"
#include "values/object_record.h"

namespace corvane {
namespace {

void free_lambda(lambda_record& lambda)
{
    const std::span<svalue> constants = lambda.constants();
    release_values(constants);
    // The block begins at the lowest constant slot, not at the header.
    free_block(constants.data());
}

} // namespace

void release_closure_value(svalue closure)
{
    CHECK(!has_closure_record(closure) || closure.as<closure_record>().ref > 0);
    if (has_closure_record(closure) && --closure.as<closure_record>().ref > 0)
        return;
    if (object* const ob = closure_object(closure))
        release_object(*ob);

    switch (closure.subtype) {
    case CLOSURE_KIND_LAMBDA:
    case CLOSURE_KIND_UNBOUND_LAMBDA:
        free_lambda(closure.as<lambda_record>());
        break;
    case CLOSURE_KIND_BOUND_LAMBDA:
        // Other closures may share the unbound lambda, so its own count decides whether it goes.
        release_value(closure_value(CLOSURE_KIND_UNBOUND_LAMBDA, *closure.as<bound_lambda_record>().lambda));
        [[fallthrough]];
    default:
        if (has_closure_record(closure))
            free_block(&closure.as<closure_record>());
    }
}

} // namespace corvane
