// save_object: an object's saved variables into the file that save_file.h describes.
#include "files/open_file.h"
#include "files/paths.h"
#include "files/save_file.h"
#include "files/save_format.h"
#include "interpreter/apply.h"
#include "values/array.h"
#include "values/mapping.h"
#include "values/messages.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

constexpr mode_t save_file_permissions = 0640;
constexpr std::size_t write_size = 4096;

/// Writes values of any depth: what is left to do waits on a stack of its own, not on the C++ one.
class value_writer {
public:
    value_writer(const open_file& file, seen_table containers) : file_{file}, containers_{std::move(containers)} {}

    void write_variable(shared_string name, const svalue& value)
    {
        buffer_.append(name.view()).push_back(' ');
        steps_.push_back({value, '\n'});
        while (!steps_.empty() && !failed_) {
            const step next = steps_.back();
            steps_.pop_back();
            take(next);
            if (buffer_.size() >= write_size)
                flush();
        }
    }

    /// False when anything, now or earlier, could not be written.
    bool flush()
    {
        failed_ = failed_ || !file_.write(buffer_);
        buffer_.clear();
        return !failed_;
    }

private:
    struct step {
        svalue value;
        char delimiter;
        bool closes = false; ///< The contents of the value have been written; its closing brackets have not.
    };

    void take(const step& next)
    {
        if (next.closes) {
            buffer_ += next.value.type == T_ARRAY ? "})" : "])";
        } else if (!is_container(next.value)) {
            write_plain_value(next.value);
        } else if (!write_back_reference(next.value)) {
            open_container(next);
            return;
        }
        buffer_ += next.delimiter;
    }

    void write_plain_value(const svalue& value)
    {
        if (value.type == T_STRING)
            write_string(value.text());
        else if (value.type == T_FLOAT)
            write_float(value);
        else
            buffer_ += std::to_string(value.type == T_INT ? value.payload : 0);
    }

    void write_string(std::string_view text)
    {
        buffer_ += '"';
        for (const char byte : text) {
            const bool may_be_escaped = byte < ' ' || byte == '"' || byte == '\\';
            const std::size_t escape = may_be_escaped ? escaped_bytes.find(byte) : std::string_view::npos;
            if (escape == std::string_view::npos)
                buffer_ += byte;
            else
                buffer_.append({'\\', escape_letters[escape]});
        }
        buffer_ += '"';
    }

    void write_float(const svalue& number)
    {
        // The exponent reaches further than a double's, and "inf" could not be read back.
        const double decimal = std::clamp(number.as_double(), -DBL_MAX, DBL_MAX);
        std::array<char, sizeof "-1.000000000000e+308=ffff:ffffffff"> text{};
        std::snprintf(text.data(), text.size(), "%.12e=%x:%x", decimal, static_cast<std::uint16_t>(number.subtype),
                      static_cast<std::uint32_t>(number.payload));
        buffer_ += text.data();
    }

    /// Writes "<N>" or "<N>=" for a container that is reached more than once. True when that is all to be written.
    bool write_back_reference(const svalue& container)
    {
        seen_table::entry* const entry = containers_.find(&container.as<char>());
        if (!entry || !entry->seen_again)
            return false;
        const bool was_written = entry->number != 0;
        if (!was_written)
            entry->number = ++last_number_;
        buffer_.append("<").append(std::to_string(entry->number)).append(was_written ? ">" : ">=");
        return was_written;
    }

    void open_container(const step& opening)
    {
        steps_.push_back({opening.value, opening.delimiter, true});
        const auto first_item = std::ssize(steps_);
        if (opening.value.type == T_ARRAY) {
            buffer_ += "({";
            for (const svalue& item : opening.value.as_array())
                steps_.push_back({item, ','});
        } else {
            buffer_ += "([";
            walk_mapping_entries(opening.value.as_mapping(), [this](const svalue& key, std::span<svalue> values) {
                steps_.push_back({key, ':'});
                for (const svalue& value : values)
                    steps_.push_back({value, ';'});
                steps_.back().delimiter = ',';
            });
        }
        std::reverse(steps_.begin() + first_item, steps_.end());
    }

    const open_file& file_;
    seen_table containers_;
    std::vector<step> steps_;
    std::string buffer_ = "#0:0\n";
    int last_number_ = 0;
    bool failed_ = false;
};

/// Whatever has the name already is replaced by a file of its own, and not written through: it may be a link.
bool write_save_file(object& ob, const program& prog, const std::string& name)
{
    ::unlink(name.c_str());
    open_file file{name, O_WRONLY | O_CREAT | O_EXCL, save_file_permissions};
    if (!file)
        raise_runtime_error("Could not open %s for a save.\n", name.c_str());

    value_writer writer{file, find_saved_containers(ob)};
    const svalue* value = ob.variables();
    for (const variable_entry& variable : prog.variables()) {
        if (is_saved(variable))
            writer.write_variable(variable.name, *value);
        ++value;
    }
    return writer.flush() && file.sync() && file.close();
}

} // namespace

void save_object(object& ob, std::string_view path)
{
    if (ob.destructed())
        return;
    const auto allowed = validate_path_with_master(path, ob, "save_object", file_access::write);
    if (!allowed)
        raise_runtime_error("Illegal use of save_object()\n");

    const std::string name = *allowed + ".o";
    const std::string temporary = *allowed + ".tmp";
    if (!write_save_file(ob, loaded_program(ob), temporary)) {
        ::unlink(temporary.c_str());
        add_message("Failed to save to file. Disk could be full.\n");
    } else if (std::rename(temporary.c_str(), name.c_str()) != 0) {
        std::perror(name.c_str());
        std::printf("Failed to link %s to %s\n", temporary.c_str(), name.c_str());
        std::fflush(stdout);
        add_message("Failed to save object !\n");
    } else {
        sync_directory_of(name);
    }
}

} // namespace corvane
