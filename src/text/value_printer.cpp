#include "text/value_printer.h"

#include "compiler/simul_efuns.h"
#include "interpreter/master.h"
#include "text/format_buffer.h"
#include "values/array.h"
#include "values/closure_record.h"
#include "values/lvalue.h"
#include "values/mapping.h"
#include "values/scalar_text.h"

#include <cstdio>
#include <vector>

namespace corvane {
namespace {

/// Every level of nesting adds to the text, so this bounds the recursion too.
constexpr std::size_t max_text_length = 16384;

constexpr std::size_t indentation_step = 2;

struct operator_spelling {
    instruction code;
    const char* text;
};

/// The operators that a program writes otherwise than the instruction table names them.
constexpr operator_spelling operator_spellings[] = {
    {OP_RANGE, "[..]"},
    {OP_POP_VALUE, ","},
    {OP_BRANCH_WHEN_ZERO, "?"},
    {OP_BRANCH_WHEN_NON_ZERO, "?!"},
    {OP_BBRANCH_WHEN_ZERO, "while"},
    {OP_BBRANCH_WHEN_NON_ZERO, "do"},
    {OP_EXTRACT2, "[.."},
    {OP_MAP_INDEX, "[,]"},
    {OP_NR_RANGE, "[..<]"},
    {OP_RN_RANGE, "[<..]"},
    {OP_RR_RANGE, "[<..<]"},
    {OP_EXTRACT_LVALUE, "[<.."},
};

void append(std::string& text, std::string_view piece)
{
    if (text.size() + piece.size() > max_text_length)
        fail_with_overflow();
    text += piece;
}

const char* instruction_spelling(int code)
{
    for (const operator_spelling& spelling : operator_spellings) {
        if (spelling.code == code)
            return spelling.text;
    }
    return instruction_name(code);
}

/// For the kinds of closure that have no record.
const char* built_in_name(int kind)
{
    if (kind >= CLOSURE_KIND_SIMUL_EFUN)
        return simul_efuns.simul_efun_table[static_cast<std::size_t>(kind - CLOSURE_KIND_SIMUL_EFUN)].name.c_str();
    // An operator that can be called has the kind of an efun.
    return instruction_spelling(kind - (kind >= CLOSURE_KIND_EFUN ? CLOSURE_KIND_EFUN : CLOSURE_KIND_OPERATOR));
}

std::string member_closure_text(const lfun_closure_record& closure, bool is_function)
{
    object& ob = *closure.ob;
    if (ob.destructed())
        return is_function ? "<local function in destructed object>" : "<local variable in destructed object>";
    if (closure.index == lfun_closure_record::gone)
        return is_function ? "<local function of a replaced program>" : "<local variable of a replaced program>";

    program& prog = loaded_program(ob);
    const shared_string name =
        is_function ? locate_function(prog, closure.index).header.name() : prog.variables()[closure.index].name;
    return std::string{"#'"} + ob.c_name() + "->" + name.c_str();
}

std::string lambda_text(const svalue& closure)
{
    char text[sizeof "<lambda 0xffffffff>"];
    std::snprintf(text, sizeof text, "<lambda 0x%x>", closure.payload);
    return text;
}

std::string closure_text(const svalue& closure)
{
    if (!has_closure_record(closure))
        return std::string{"#'"} + built_in_name(closure.subtype);
    if (closure.subtype == CLOSURE_KIND_LFUN || closure.subtype == CLOSURE_KIND_VARIABLE)
        return member_closure_text(closure.as<lfun_closure_record>(), closure.subtype == CLOSURE_KIND_LFUN);
    return lambda_text(closure);
}

void append_object(std::string& text, object& ob)
{
    if (ob.destructed())
        return append(text, "0");

    append(text, ob.c_name());
    push_object_ref(ob);
    const svalue* const answer = apply_master_ob("object_name", 1);
    if (answer && answer->type == T_STRING) {
        append(text, " (\"");
        append(text, answer->text());
        append(text, "\")");
    }
}

class value_layout {
public:
    void add_value(const svalue& value, std::size_t indentation)
    {
        add_repeated(' ', indentation);
        switch (value.type) {
        case T_INVALID:
            return add("T_INVALID");
        case T_LVALUE:
            add("lvalue: ");
            return add_value(final_target(value.as<svalue>()), indentation + indentation_step);
        case T_INT:
        case T_FLOAT:
            return add(scalar_text{value}.view());
        case T_STRING:
            add("\"");
            add(value.text());
            return add("\"");
        case T_QUOTED_ARRAY:
            add_quotes(value);
            [[fallthrough]];
        case T_ARRAY:
            return add_array(value.as_array(), indentation);
        case T_SYMBOL:
            add_quotes(value);
            return add(value.c_str());
        case T_MAPPING:
            return add_mapping(value.as_mapping(), indentation);
        case T_OBJECT:
            return add_object(value.as_object());
        case T_CLOSURE:
            return add(closure_text(value));
        default:
            return add("!ERROR: GARBAGE SVALUE!");
        }
    }

    std::string with_object_names() const
    {
        std::string filled;
        std::size_t copied = 0;
        for (const auto& [position, ob] : gaps_) {
            append(filled, std::string_view{text_}.substr(copied, position - copied));
            append_object(filled, *ob);
            copied = position;
        }
        append(filled, std::string_view{text_}.substr(copied));
        return filled;
    }

private:
    struct gap {
        std::size_t position;
        object* ob;
    };

    void add(std::string_view piece) { append(text_, piece); }
    void add_repeated(char c, std::size_t count) { add(std::string(count, c)); }
    void add_quotes(const svalue& quoted) { add_repeated('\'', static_cast<std::uint16_t>(quoted.subtype)); }

    /// A gap holds no reference. An object that is alive now lasts for this turn; a destructed one may go at any time.
    void add_object(object& ob)
    {
        if (ob.destructed())
            add("0");
        else
            gaps_.push_back({text_.size(), &ob});
    }

    void add_array(array& items, std::size_t indentation)
    {
        if (items.size == 0)
            return add("({ })");

        add("({ /* sizeof() == " + std::to_string(items.size) + " */\n");
        for (const svalue& item : items) {
            add_value(item, indentation + indentation_step);
            add(&item + 1 != items.end() ? ",\n" : "\n");
        }
        add_repeated(' ', indentation);
        add("})");
    }

    void add_mapping(mapping& entries, std::size_t indentation)
    {
        add("([\n");
        remove_destructed_from_mapping(entries);
        walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue> values) {
            add_value(key, indentation + indentation_step);
            for (const svalue& value : values) {
                add(&value == values.data() ? ":" : ";");
                add_value(value, 1);
            }
            add(",\n");
        });
        add_repeated(' ', indentation);
        add("])");
    }

    std::string text_;
    std::vector<gap> gaps_;
};

} // namespace

std::string svalue_to_string(const svalue& value)
{
    value_layout layout;
    layout.add_value(value, 0);
    return layout.with_object_names();
}

} // namespace corvane
