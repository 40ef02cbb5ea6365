#include "users/ed/ed.h"

#include "interpreter/command_giver.h"
#include "interpreter/master.h"
#include "users/ed/ed_commands.h"
#include "users/ed/ed_files.h"
#include "users/ed/ed_settings.h"
#include "users/ed/help.h"
#include "users/ed/input_mode.h"
#include "values/check.h"
#include "values/gc_services.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <new>

namespace corvane {
namespace {

/// Who is leaving the editor. reset_ed() gives it its first value again.
struct editor_departures {
    /// An exit function must not start another editor for a user who is about to go.
    const interactive* user_being_forced_out = nullptr;
};
editor_departures departures;

struct editor_releaser {
    void operator()(ed_buffer* editor) const
    {
        CHECK(editor->ref > 0);
        if (--editor->ref > 0)
            return;
        editor->lines.erase(1, editor->last_line());
        if (editor->pattern)
            free_block(editor->pattern);
        if (editor->exit_function)
            release_shared_string(editor->exit_function);
        if (editor->exit_object)
            release_object(*editor->exit_object);
        free_block(editor);
    }
};

using held_editor = std::unique_ptr<ed_buffer, editor_releaser>;

held_editor hold(ed_buffer& editor)
{
    ++editor.ref;
    return held_editor{&editor};
}

held_editor attach_editor(interactive& user, std::optional<std::string_view> exit_function)
{
    owned_string function{exit_function ? share_string_or_raise(*exit_function) : shared_string{}};
    ed_buffer& editor = *new (allocate_block_or_raise(sizeof(ed_buffer))) ed_buffer;
    editor.user = &user;
    editor.saved_prompt = take_value(user.prompt);
    editor.exit_function = function.take();
    if (exit_function)
        editor.exit_object = &reference_object(*this_job.current_object);
    set_ed_mode(editor, ed_mode::command);
    user.ed_buffer = &editor;
    return hold(editor);
}

/// Gives the user's prompt back, and hands the connection's reference to the caller.
held_editor detach_editor(interactive& user, ed_mode mode)
{
    held_editor editor{std::exchange(user.ed_buffer, nullptr).get()};
    editor->mode = mode;
    release_value(std::exchange(user.prompt, take_value(editor->saved_prompt)));
    return editor;
}

/// The exit object is the current one meanwhile, so that the function may be static.
void call_exit_function(const ed_buffer& editor)
{
    object* const ob = if_alive(editor.exit_object);
    if (!ob) {
        write_debug_log("ed: exit_ob destructed at eof.\n");
        return;
    }
    const scoped_value as_itself{this_job.current_object, ob};
    apply_with_error_recovery(editor.exit_function.c_str(), *ob, 0);
}

constexpr std::string_view exit_message = "Exit from ed.\n";

void leave_editor(interactive& user)
{
    const held_editor editor = detach_editor(user, ed_mode::ended);
    acting.command_giver = user.user_object;
    if (editor->exit_function)
        call_exit_function(*editor);
    else
        add_message_text(exit_message);
}

void save_for_later(ed_buffer& editor)
{
    push_malloced_copy(editor.file_name);
    const svalue* const answer = apply_master_ob("get_ed_buffer_save_file_name", 1);
    if (!answer || answer->type != T_STRING)
        return;
    const std::string path{answer->text().substr(answer->text().starts_with('/') ? 1 : 0)};
    if (is_legal_path(path))
        ed_write_file(editor, path, 1, editor.last_line(), write_mode::replace);
    else
        write_debug_log("Illegal path: %s\n", path.c_str());
}

/// The user is being disconnected or destructed, which no error may hold up.
void force_out(interactive& user, bool saves)
{
    const scoped_value going{departures.user_being_forced_out, &user};
    const held_editor editor = detach_editor(user, ed_mode::forced_out);
    const scope_exit end{[&editor] { editor->mode = ed_mode::ended; }};
    if (saves)
        save_for_later(*editor);
    if (editor->exit_function)
        call_exit_function(*editor);
    else
        ed_say(*editor, exit_message);
}

std::string_view failure_message(ed_result result)
{
    switch (result) {
    case ed_result::failed:
        return "Unrecognized or failed command.\n";
    case ed_result::unsaved_changes:
        return "File has been changed.\n";
    case ed_result::set_failed:
        return "`set' command failed.\n";
    case ed_result::no_substitution:
        return "string substitution failed.\n";
    case ed_result::out_of_memory:
        return "Out of memory: text may have been lost.\n";
    default:
        return {};
    }
}

void open_first_file(ed_buffer& editor, const std::string& path)
{
    const ed_result result = ed_read_file(editor, path, 0);
    if (result == ed_result::out_of_memory) {
        // With the name, one careless w would put the empty buffer in the file's place.
        ed_say(editor, failure_message(result));
        return;
    }
    editor.current_line = std::min(1, editor.last_line());
    set_ed_file_name(editor, path);
    ed_printf(editor, "/%s, %d lines\n", editor.file_name, editor.last_line());
}

} // namespace

void ed_start(std::optional<std::string_view> file_name, std::optional<std::string_view> exit_function)
{
    if (!connection_of(acting.command_giver))
        raise_runtime_error("Tried to start an ed session on a non-interative player.\n");
    if (acting.command_giver->interactive->ed_buffer)
        raise_runtime_error("Tried to start an ed session, when already active.\n");

    object& editing = *acting.command_giver;
    const auto path = validate_path_with_master(file_name, editing, "ed_start", file_access::read);
    interactive* const user = connection_of(if_alive(&editing));
    if ((!file_name && !path) || !user || user->ed_buffer || user->removal_started ||
        user == departures.user_being_forced_out)
        return;

    const held_editor editor = attach_editor(*user, exit_function);
    retrieve_ed_settings(*editor);
    if (path)
        open_first_file(*editor, *path);
    else
        ed_say(*editor, "No file.\n");
}

void ed_handle_line(interactive& user, std::string_view line)
{
    const held_editor editor = hold(*user.ed_buffer);
    if (editor->mode == ed_mode::help_pause) {
        continue_help(*editor);
        return;
    }
    const ed_result result =
        editor->mode == ed_mode::input ? take_input_line(*editor, line) : ed_command(*editor, line);
    if (result == ed_result::leave && !editor->has_ended())
        leave_editor(user);
    else
        ed_say(*editor, failure_message(result));
}

void ed_save_buffer_on_disconnect(interactive& user)
{
    force_out(user, true);
}

void ed_exit(interactive& user)
{
    force_out(user, false);
}

object* ed_exit_object(const ed_buffer& editor)
{
    return editor.exit_object;
}

void ed_gc_clear_refs(ed_buffer& editor)
{
    gc_clear_values({&editor.saved_prompt, 1});
    gc_clear_object(editor.exit_object);
}

void ed_gc_count_refs(ed_buffer& editor)
{
    gc_mark_block(&editor);
    editor.lines.gc_mark_lines();
    if (editor.pattern)
        gc_mark_block(editor.pattern);
    gc_count_string(editor.exit_function);
    editor.exit_object = gc_count_object(editor.exit_object);
    gc_count_values({&editor.saved_prompt, 1});
}

void reset_ed()
{
    departures = {};
}

} // namespace corvane
