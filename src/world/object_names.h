// Finding an object by its name: a hash table chained through the objects
// themselves. No two entries have one name. What is found moves to the front of its chain.
// The chains are one block, a power of two of them and never fewer than the objects.
#pragma once

#include "values/object_record.h"

namespace corvane {

/// `name` without the leading slashes and the ".c" that it may be written with.
std::string_view plain_object_name(std::string_view name);

/// Whether it ends in '#' and digits, behind at least one other character.
bool is_clone_name(std::string_view name);

void create_object_name_table();

/// No object may have the name of `ob` yet.
void enter_object_name(object& ob);

void remove_object_name(object& ob);

/// The object of exactly that name, or null. Its program may be swapped out.
object* lookup_object_name(std::string_view name);

/// The same, counted in the status report as a lookup on the game's behalf.
object* lookup_object_name_counted(std::string_view name);

/// Sends the table's lines of the status report to the command giver. Returns the bytes that the report counts for it.
int object_name_table_status(bool verbose);

void gc_mark_object_name_table();

/// Forgets the table, as at program start; create_object_name_table() makes it again.
void reset_object_names();

} // namespace corvane
