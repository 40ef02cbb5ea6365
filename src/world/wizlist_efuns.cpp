// The efuns that read the accounts of the user ids, and the extra info that the game keeps in them.
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

array& describe_wizard(wizlist_entry& wizard)
{
    owned_array items{allocate(7)};
    items[0] = shared_string_value(reference_shared_string(wizard.name));
    items[1] = int_value(wizard.score);
    items[2] = int_value(wizard.cost);
    items[3] = int_value(wizard.heart_beats);
    items[5] = int_value(wizard.array_elements);
    svalue& extra = wizard.extra_info;
    items[6] = extra.type == T_ARRAY ? array_value(copy_to_array(extra.as_array().items())) : fetch_value(extra);
    return items.take();
}

int wizlist_length()
{
    int length = 0;
    for (const wizlist_entry* wizard = wizards.list; wizard; wizard = wizard->next)
        ++length;
    return length;
}

wizlist_entry* entry_meant_by(const svalue& who)
{
    if (who.type == T_OBJECT)
        return who.as_object().uid ? who.as_object().uid.get() : &default_wizlist_entry;
    if (who.type == T_STRING)
        return find_wizlist_entry(who.text());
    return who.is_zero() ? &default_wizlist_entry : nullptr;
}

/// The extra info that argument 1 names, if the master allows `what` to be done with it.
svalue& extra_info_argument(svalue* sp, const char* what)
{
    // Looked up first: an object that the master destructs turns into 0, which names another entry.
    wizlist_entry* wizard = entry_meant_by(argument(sp, 1));
    if (check_privilege(what, argument(sp, 1)) == 0 || !wizard)
        raise_bad_argument(1);
    return wizard->extra_info;
}

} // namespace

svalue* efun_wizlist_info(svalue* sp)
{
    if (check_privilege("wizlist_info", zero_svalue) == 0)
        return replace_with_array(sp, empty_array);
    owned_array result{allocate(wizlist_length())};
    int index = 0;
    for (wizlist_entry* wizard = wizards.list; wizard; wizard = wizard->next)
        result[index++] = array_value(describe_wizard(*wizard));
    return replace_with_array(sp, result.take());
}

svalue* efun_set_extra_wizinfo(svalue* sp)
{
    svalue& extra_info = extra_info_argument(sp, "set_extra_wizinfo");
    assign_value(extra_info, argument(sp, 2));
    return drop_arguments(sp);
}

svalue* efun_get_extra_wizinfo(svalue* sp)
{
    return replace_with(sp, fetch_value(extra_info_argument(sp, "get_extra_wizinfo")));
}

svalue* efun_set_extra_wizinfo_size(svalue* sp)
{
    const std::int32_t size = int_argument(sp, 1);
    if (check_privilege("set_extra_wizinfo_size", int_value(size)) > 0)
        wizards.extra_info_size = size;
    return drop_arguments(sp);
}

svalue* efun_get_error_file(svalue* sp)
{
    wizlist_entry* wizard = find_wizlist_entry(string_argument(sp, 1));
    const bool set_seen = int_argument(sp, 2) != 0;
    return replace_with(sp, wizard ? get_error_file(*wizard, set_seen) : int_value(0));
}

} // namespace corvane
