// restore_object: a save file back into the variables of an object.
#include "files/open_file.h"
#include "files/paths.h"
#include "files/save_file.h"
#include "files/save_format.h"
#include "files/value_reader.h"
#include "interpreter/apply.h"
#include "values/array.h"
#include "values/mapping.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <algorithm>
#include <cstdio>

namespace corvane {
namespace {

constexpr int debug_level_for_restores = 2;

/// What the header says when the floats are written as ours are.
constexpr int own_float_format = 0;

void empty_container(const svalue& container)
{
    if (container.type == T_ARRAY) {
        for (svalue& item : container.as_array())
            release_value(take_value(item));
        return;
    }
    mapping& entries = container.as_mapping();
    walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue>) {
        const owned_value held{copy_value(key)};
        m_delete(entries, held.get());
    });
}

/// Restores one object from the lines of one file.
class object_restorer {
public:
    explicit object_restorer(object& ob) : ob_{ob}, variables_{loaded_program(ob).variables()} {}

    /// `line` includes its newline, unless it is the last and lacks one. False when it is malformed; the variable
    /// that it names then holds 0.
    bool restore_line(std::string_view line)
    {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return line.ends_with('\n') && read_header(line);

        owned_value unwanted{int_value(0)};
        svalue* const variable = find_variable(line.substr(0, blank));
        svalue& target = variable ? *variable : unwanted.get();
        release_value(take_value(target));

        // Half of a value would be no value that the object ever had, also when memory ran out while reading it.
        bool is_whole = false;
        const scope_exit unless_whole{[&] {
            if (!is_whole)
                release_value(take_value(target));
        }};
        is_whole = read_value(line.substr(blank + 1), target);
        return is_whole;
    }

    /// A value that was read but not kept may contain itself, and then its count would never fall to 0.
    void break_unwanted_cycles()
    {
        if (reader_.numbered_values().empty())
            return;
        seen_table kept = find_saved_containers(ob_);
        for (const svalue& value : reader_.numbered_values()) {
            if (is_container(value) && !kept.note_seen_pointer(&value.as<char>()))
                empty_container(value);
        }
    }

private:
    bool read_value(std::string_view text, svalue& target)
    {
        if (!text.ends_with('\n') || text.find('\0') != std::string_view::npos)
            return false;
        if (is_old_format_ && text.starts_with('"'))
            return value_reader::read_old_string(text, target);
        return reader_.read(text, target);
    }

    bool read_header(std::string_view line)
    {
        int version = 0;
        int float_format = 0;
        const int numbers = std::sscanf(std::string{line}.c_str(), "#%9d:%9d", &version, &float_format);
        if (!line.starts_with('#') || numbers == 1 || version > 0)
            return false;
        is_old_format_ = false;
        reader_.trust_exact_floats(numbers == 2 && float_format == own_float_format);
        return true;
    }

    /// Goes on from the last one found. That suits a file in the variables' order, and gives inherited variables
    /// of the same name their lines in turn.
    svalue* find_variable(std::string_view text)
    {
        const shared_string name = find_shared_string(text);
        for (std::size_t tried = 0; name && tried < variables_.size(); ++tried) {
            const std::size_t index = (next_variable_ + tried) % variables_.size();
            if (variables_[index].name == name && is_saved(variables_[index])) {
                next_variable_ = index + 1;
                return &ob_.variables()[index];
            }
        }
        return nullptr;
    }

    object& ob_;
    std::span<const variable_entry> variables_;
    std::size_t next_variable_ = 0;
    value_reader reader_;
    bool is_old_format_ = true;
};

/// The next line with its newline, as far as `buffer` holds it; empty at the end of the file.
std::string_view read_line(text_reader& reader, std::span<char> buffer)
{
    std::size_t length = 0;
    while (length < buffer.size() && !reader.at_end()) {
        buffer[length] = static_cast<char>(reader.get());
        if (buffer[length++] == '\n')
            break;
    }
    return {buffer.data(), length};
}

bool restore_lines(object& ob, const open_file& file, std::size_t file_size)
{
    // From the heap, so that no file can make the driver outgrow max_malloced.
    const owned_block<char> buffer{static_cast<char*>(allocate_block_or_raise(file_size))};
    text_reader reader{file};
    object_restorer restorer{ob};
    // Also when memory runs out half-way, which unwinds through here.
    const scope_exit break_cycles{[&] { restorer.break_unwanted_cycles(); }};

    bool is_well_formed = true;
    while (is_well_formed && !reader.at_end())
        is_well_formed = restorer.restore_line(read_line(reader, {buffer.get(), file_size}));
    return is_well_formed && !reader.has_failed();
}

} // namespace

bool restore_object(object& ob, std::string_view path)
{
    if (ob.destructed())
        return false;
    auto name = validate_path_with_master(path, ob, "restore_object", file_access::read);
    if (!name)
        raise_runtime_error("Illegal use of restore_object()\n");
    if (name->ends_with(".c"))
        name->resize(name->size() - 2);
    *name += ".o";

    const open_file file{*name, O_RDONLY};
    if (!file)
        return false;
    const struct stat status = file.status();
    if (!S_ISREG(status.st_mode) || status.st_size == 0)
        return false;

    if (!restore_lines(ob, file, static_cast<std::size_t>(status.st_size)))
        raise_runtime_error("Illegal format when restoring %s.\n", name->c_str());
    if (debugging.level >= debug_level_for_restores)
        write_debug_log("Object %s restored from %s.\n", ob.c_name(), name->c_str());
    return true;
}

} // namespace corvane
