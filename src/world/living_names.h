// The names that living objects give themselves. Several objects may share one;
// a chain is searched from its front, and whoever was named or found last is there.
#pragma once

#include "values/object_record.h"

namespace corvane {

enum class living_kind { any, player };

/// Gives `ob` a living name, in place of the one it may have.
void set_living_name(object& ob, std::string_view name);

/// `ob` must have a living name.
void remove_living_name(object& ob);

/// The first object of that name that takes commands, or that has been a player; else null.
object* lookup_living(std::string_view name, living_kind kind);

void living_name_table_status();

/// Forgets every living name, as at program start.
void reset_living_names();

} // namespace corvane
