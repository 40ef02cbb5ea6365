// The bytes that the compiler makes. What they do is the business of the tests in vxc/compiler.
#include "compiled_text.h"
#include "compiler/line_table.h"
#include "lexer/pragmas.h"
#include "values/scoped_value.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using bytes = std::vector<int>;

// Lets expected code be written as a sum, in the order in which the instructions lie. `first` is
// taken by value, so the constants of the fixture are not changed.
bytes operator+(bytes first, const bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

template <typename Sequence>
Sequence repeated(const Sequence& part, int count)
{
    Sequence whole;
    while (count-- > 0)
        whole.insert(whole.end(), part.begin(), part.end());
    return whole;
}

bytes escaped(instruction code)
{
    // An instruction numbered 256 or more takes two bytes, the prefix 89 and its number less 256.
    // Number 264, for instance, becomes 89, 8.
    return {89, code - 256};
}

class Encoding : public testing::Test {
protected:
    void SetUp() override { prepare_compiling(); }

    /// A pragma of one test does not reach the next.
    static compile_result compile(const std::string& source)
    {
        // The guard also clears the flag when compile_text throws.
        const scope_exit forget_pragma{[] { pragmas.combine_strings_enabled = false; }};
        return compile_text(source);
    }

    /// All the code but the header of the first function.
    static bytes code_of(const std::string& source)
    {
        const compile_result result = compile(source);
        const program& prog = *result.compiled_program;
        return {prog.code.get() + 7, prog.code.get() + prog.program_size};
    }

    /// The code of statements in a function with the arguments a, b and c.
    static bytes statements(const std::string& text, const std::string& before = "")
    {
        bytes code = code_of(before + "\nf(a, b, c) {\n" + text + "\n}\n");
        // The compiler ends a body with return0 even if the last statement is a return. It is
        // checked and cut here, so the cases need not repeat it.
        EXPECT_EQ(code.back(), OP_RETURN0);
        code.pop_back();
        return code;
    }

    static void expect_statements(std::initializer_list<std::pair<std::string, bytes>> cases)
    {
        for (const auto& [text, code] : cases)
            EXPECT_EQ(statements(text), code) << text.substr(0, 60);
    }

    static void expect_values(std::initializer_list<std::pair<std::string, bytes>> cases)
    {
        for (const auto& [text, code] : cases)
            expect_statements({{"return " + text + ";", code + bytes{OP_RETURN}}});
    }

    const bytes a{OP_LOCAL, 0}, b{OP_LOCAL, 1}, c{OP_LOCAL, 2};
    const bytes to_a{OP_PUSH_LOCAL_VARIABLE_LVALUE, 0};
    // Three bytes long, and used by the branch tests as the unit for bodies of an exact length. It
    // is built from to_a, which must therefore be declared first.
    const bytes bump_a = to_a + bytes{OP_INC};
};

/// The code that an efun name has in this program, or -1.
int code_named(std::string_view name)
{
    // Rows without a name are passed over. The -1 for a name not found matches the -1 that the
    // table test expects for an efun missing in the current mode.
    for (int code = 0; code < instruction_count; ++code) {
        if (instruction_table[code].name && instruction_table[code].name == name)
            return code;
    }
    return -1;
}

TEST(InstructionTable, RowsThatOthersRelyOn)
{
    struct row {
        const char* name;
        int native, compat, max, min;
        const char* last; ///< what a call that leaves out the last argument pushes
        type_code result;
    };
    constexpr type_code objects = TYPE_ARRAY | TYPE_OBJECT, mixeds = TYPE_ARRAY | TYPE_MIXED;
    const row rows[] = {
        {"add_action", 98, 99, 3, 1, nullptr, TYPE_VOID},
        {"all_inventory", 99, 100, 1, 1, "this_object", objects},
        {"apply", 101, 102, -1, 2, nullptr, TYPE_MIXED},
        {"call_other", 105, 106, -1, 2, nullptr, TYPE_MIXED},
        {"creator", -1, 115, 1, 1, nullptr, TYPE_STRING},
        {"crypt", 114, 116, 2, 2, "const0", TYPE_STRING},
        {"ctime", 115, 117, 1, 1, "time", TYPE_STRING},
        {"ed", 119, 121, 2, 0, nullptr, TYPE_INT},
        {"get_dir", 137, 138, 2, 2, "const1", mixeds},
        {"sort_array", 203, 201, 3, 3, "this_object", mixeds},
        {"this_interactive", 213, 211, 0, 0, nullptr, TYPE_OBJECT},
        {"this_object", 214, 212, 0, 0, nullptr, TYPE_OBJECT},
        {"this_player", 215, 213, 0, 0, nullptr, TYPE_OBJECT},
        {"time", 217, 215, 0, 0, nullptr, TYPE_INT},
        {"transfer", -1, 216, 2, 2, nullptr, TYPE_INT},
        {"users", 219, 218, 0, 0, nullptr, objects},
        {"write_file", 222, 221, 2, 2, nullptr, TYPE_INT},
        {"extract", 292, 292, 3, 3, nullptr, TYPE_STRING},
        {"previous_object", 304, 304, 1, 1, nullptr, TYPE_OBJECT},
        {"set_prompt", 319, 319, 2, 2, "this_player", TYPE_STRING},
        {"strstr", 323, 323, 3, 3, "const0", TYPE_INT},
        {"wizlist_info", 337, 337, 0, 0, nullptr, mixeds},
        {"slice_array", 339, 339, 3, 3, nullptr, mixeds},
    };
    for (const row& wanted : rows) {
        const int code = code_named(wanted.name);
        ASSERT_EQ(code, compat_mode ? wanted.compat : wanted.native) << wanted.name;
        // The efun is rightly absent in this mode, and -1 must not be used as an index below.
        if (code < 0)
            continue;
        const instruction_entry& entry = instruction_table[code];
        EXPECT_EQ(entry.max_args, wanted.max) << wanted.name;
        EXPECT_EQ(entry.min_args, wanted.min) << wanted.name;
        EXPECT_EQ(entry.default_instruction, wanted.last ? code_named(wanted.last) : OP_NONE) << wanted.name;
        EXPECT_EQ(entry.return_type, wanted.result) << wanted.name;
    }
    // The two modes number their efuns differently. In compat mode jump is 98 and creator 115, so
    // add_action moves up by one, to 99, and crypt by two, from 114 to 116.
    EXPECT_STREQ(instruction_name(98), compat_mode ? "jump" : "add_action");
    for (const int empty : {223, 240, 255})
        EXPECT_EQ(instruction_table[empty].name, nullptr);
    EXPECT_EQ(instruction_table[code_named("m_sizeof")].compiles_to, code_named("sizeof"));
    EXPECT_EQ(instruction_table[code_named("slice_array")].compiles_to, OP_RANGE);
}

TEST_F(Encoding, Literals)
{
    // Each literal takes the shortest form that holds it: 255 fits the single byte of CLIT, while
    // 256 needs the four of NUMBER, lowest first. Likewise a mapping of 256 entries outgrows the
    // one-byte counts of M_CAGGREGATE, and M_AGGREGATE gives 256 as 0, 1 and the width as 1, 0. A
    // string used twice keeps one index.
    expect_values({
        {"255", {OP_CLIT, 255}},
        {"256", {OP_NUMBER, 0, 1, 0, 0}},
        {"-5", {OP_NCLIT, 5}},
        {"-1", {OP_CONST1, OP_NEGATE}},
        {"1.5", {OP_FLOAT, 0, 0, 0, 0x60, 1, 0}},
        {"'x", {OP_CSTRING0, 0, OP_QUOTE}},
        {"''x", {OP_SYMBOL, 0, 0, 2}},
        {"#'f", {OP_CLOSURE, 0, 0}},
        {"#'+", {OP_CLOSURE, OP_ADD, 0xf0}},
        {R"(''({ "x", "y", "x", }))",
         {OP_CSTRING0, 0, OP_CSTRING0, 1, OP_CSTRING0, 0, OP_AGGREGATE, 3, 0, OP_QUOTE, OP_QUOTE}},
        {"([ a : b; c ])", a + b + c + bytes{OP_M_CAGGREGATE, 1, 2}},
        {"([" + repeated(std::string{"a:b,"}, 256) + "])", repeated(a + b, 256) + bytes{OP_M_AGGREGATE, 0, 1, 1, 0}},
    });
}

TEST_F(Encoding, StringsBeyondTheShortForms)
{
    std::string text;
    for (int index = 0; index <= 1024; ++index)
        text += "\"s" + std::to_string(index) + "\";\n";
    const bytes code = statements(text);
    // CSTRING0 to CSTRING3 reach 256 strings each with one byte, so index 1023 is 3 and 0xff.
    // Index 1024 is the first to need STRING, whose two bytes 0, 4 make 4 * 256.
    EXPECT_EQ(bytes(code.end() - 7, code.end()),
              (bytes{OP_CSTRING3, 0xff, OP_POP_VALUE, OP_STRING, 0, 4, OP_POP_VALUE}));
}

TEST_F(Encoding, CombinedStringsLeaveNoPartsBehind)
{
    const compile_result result =
        compile("#pragma combine_strings\nf() { write(\"b\"); return \"a\" + \"b\" + \"c\"; }");
    const auto strings = result.compiled_program->strings();
    // "b" stays because write still uses it, and holds the first place. "a", "c" and any partial
    // sum are gone from the table.
    ASSERT_EQ(strings.size(), 2U);
    EXPECT_EQ(strings[0].view(), "b");
    EXPECT_EQ(strings[1].view(), "abc");
}

TEST_F(Encoding, Calls)
{
    // Omitted defaults are pushed as code, as this_object is for all_inventory(). The count after
    // CALL_OTHER includes the object and the name, hence 3 for one argument. sscanf takes its
    // first two arguments as values and the others as lvalues, and counts them all. The 4 after
    // CATCH covers two bytes for `a` and two for END_CATCH.
    expect_values({
        {"extract(a, b)", a + b + bytes{90}},
        {"extract(a)", a + bytes{89, 8}},
        {"previous_object()", {91}},
        {"m_sizeof(a)", a + bytes{compat_mode ? 199 : 201}},
        {"slice_array(a, b, c)", a + b + c + bytes{38}},
        {"all_inventory()", compat_mode ? bytes{212, 100} : bytes{214, 99}},
        {"present(a)", a + bytes{OP_PRESENT, 1}},
        {"a->g(b)", a + bytes{OP_CSTRING0, 0} + b + bytes{OP_CALL_OTHER, 3}},
        {"f(b)", b + bytes{OP_CALL_FUNCTION_BY_ADDRESS, 0, 0, 1}},
        {"sscanf(b, c, a, a[b])", b + c + to_a + b + to_a + bytes{OP_INDEX_LVALUE, OP_SSCANF, 4}},
        {"catch(a)", bytes{OP_CATCH, 4} + a + escaped(OP_END_CATCH)},
        {"(int)\"1\"", {OP_CSTRING0, 0, 89, OP_TO_INT - 256}},
        {"(int)a", a},
    });
    // write leaves no value on the stack, so a 0 is pushed for the assignment to take.
    expect_statements(
        {{"a = write(\"x\");", bytes{OP_CSTRING0, 0, OP_WRITE, OP_CONST0} + to_a + bytes{OP_VOID_ASSIGN}}});
    EXPECT_EQ(code_of("int g(int x); f() {}").size(), 1U + 9U) << "a stub for the function without a body";
}

TEST_F(Encoding, LvaluesAndUnusedValues)
{
    // A statement leaves nothing on the stack: constants vanish, and += has a form without a
    // result, while -= needs a pop. For an assignment the value is pushed first, then the indices
    // from last to first, then the variable.
    expect_statements({
        {"a++; --a; 1; 0;", bump_a + to_a + bytes{OP_DEC}},
        {"a += b; a -= b;", b + to_a + bytes{OP_VOID_ADD_EQ} + b + to_a + bytes{OP_SUBTRACT_EQ, OP_POP_VALUE}},
        {"a[b][<c] = 1;", bytes{OP_CONST1} + c + b + to_a + bytes{OP_INDEX_LVALUE, OP_RINDEX_LVALUE, OP_VOID_ASSIGN}},
        {"time()[b]++;", bytes{OP_TIME} + b + bytes{OP_PUSH_INDEXED_LVALUE, OP_INC}},
        {"a[b, c]++;", a + b + c + bytes{OP_PUSH_INDEXED_MAP_LVALUE, OP_INC}},
        {"a[b..<c] = a;", a + b + c + to_a + escaped(OP_NR_RANGE_LVALUE) + bytes{OP_VOID_ASSIGN}},
        {"a[<2..];", a + bytes{OP_NCLIT, 2, OP_EXTRACT2, OP_POP_VALUE}},
        {"&(a[b]);", b + to_a + escaped(OP_PROTECTED_INDEX_LVALUE) + bytes{OP_POP_VALUE}},
        {"return 0;", {OP_RETURN0}},
    });
}

TEST_F(Encoding, Branches)
{
    // Three ways of counting distances appear here. A short forward branch counts from behind its
    // operand: 5 skips three bytes of a++ and a BRANCH of two. A backward one counts back from its
    // operand, so 6 spans the opcode, the two bytes of `b` and the body of three. LBRANCH counts
    // from the first byte of its operand, so 2 merely leads to the next instruction. A `!` in a
    // condition turns the branch round instead of adding a NOT.
    expect_statements({
        {"if (!b) a++; else a++;", b + bytes{OP_BRANCH_WHEN_NON_ZERO, 5} + bump_a + bytes{OP_BRANCH, 3} + bump_a},
        {"while (!b) a++;", bytes{OP_BRANCH, 3} + bump_a + b + bytes{OP_BBRANCH_WHEN_ZERO, 6}},
        {"do continue; while (b);", bytes{OP_LBRANCH, 2, 0} + b + bytes{OP_BBRANCH_WHEN_NON_ZERO, 6}},
        {"for (;; a++) break;",
         bytes{OP_BRANCH, 6, OP_LBRANCH, 8, 0} + bump_a + bytes{OP_CONST1, OP_BBRANCH_WHEN_NON_ZERO, 8}},
        {"a && !b;", a + bytes{OP_LAND, 3} + b + bytes{OP_NOT, OP_POP_VALUE}},
    });
}

TEST_F(Encoding, WidenedBranches)
{
    // 85 times three bytes is 255, the most that a short branch can skip.
    const std::string text = repeated(std::string{"a++, "}, 85);
    const bytes code = repeated(bump_a, 85);
    // Two assignments of five bytes and 81 increments of three make 253. With the BRANCH over the
    // else part that is 255 again, so one more a++ forces the long form.
    const std::string then_part = "a = b, a = b, " + repeated(std::string{"a++, "}, 81) + "0;";
    const bytes then_code = repeated(b + to_a + bytes{OP_VOID_ASSIGN}, 2) + repeated(bump_a, 81);
    // In the third case 256 bytes and a BRANCH of two are skipped, and two more for the operand
    // itself give 260, written 4, 1. The loop goes back 261 bytes, over the body of 258, the
    // condition and the opcode, which is 0xfefb as a negative number of 16 bits.
    expect_statements({
        {"if (b) " + text + "0;", b + bytes{OP_BRANCH_WHEN_ZERO, 255} + code},
        {"if (b) " + then_part + " else a++;",
         b + bytes{OP_BRANCH_WHEN_ZERO, 255} + then_code + bytes{OP_BRANCH, 3} + bump_a},
        {"if (b) a++, " + then_part + " else a++;",
         b + bytes{OP_LBRANCH_WHEN_ZERO, 4, 1} + bump_a + then_code + bytes{OP_BRANCH, 3} + bump_a},
        {"while (b) " + text + "a++;",
         bytes{OP_LBRANCH, 4, 1} + code + bump_a + b + bytes{OP_LBRANCH_WHEN_NON_ZERO, 0xfb, 0xfe}},
    });
    // CATCH has room for one byte only, so its 2 leads to an LBRANCH that goes on to the end,
    // while the BRANCH between them takes the normal path into the body. A long || is spelt out as
    // a DUP, a long branch and a pop of the value not wanted.
    expect_values({
        {"b || (" + text + "c)", b + bytes{OP_DUP, OP_LBRANCH_WHEN_NON_ZERO, 4, 1, OP_POP_VALUE} + code + c},
        {"catch(" + text + "c)", bytes{OP_CATCH, 2, OP_BRANCH, 3, OP_LBRANCH, 5, 1} + code + c + escaped(OP_END_CATCH)},
        {"b ? a : (" + text + "c)", b + bytes{OP_BRANCH_WHEN_ZERO, 5} + a + bytes{OP_LBRANCH, 3, 1} + code + c},
    });
}

TEST_F(Encoding, Switches)
{
    // A table entry is a key of four bytes and a target of two, both with the lowest byte first.
    const auto entry = [](int key, int offset) { return bytes{key, 0, 0, 0, offset, 0}; };
    // Distances count from the flag byte: seven bytes of head and five of code put the first table
    // at 12, and three entries end it at 30. Cases 1, 2 and 3 share a target and become one range,
    // the entry 1 with a 1 for its target and the entry 3 with the real one, 10. The missing
    // default goes to the added BREAK at 11.
    expect_statements({
        {"switch (b) { case 5: a++; case 3: case 1: case 2: break; }", b + bytes{OP_SWITCH, 0xf1, 12, 0, 30, 0, 11, 0} +
                                                                           bump_a + bytes{OP_BREAK, OP_BREAK} +
                                                                           entry(1, 1) + entry(3, 10) + entry(5, 7)},
        {"do switch (b) { default: case 9: continue; } while (c);",
         b + bytes{OP_SWITCH, 0xf0, 12, 0, 18, 0, 7, 0} + escaped(OP_BREAK_CONTINUE) + bytes{9, 0, OP_BREAK} +
             entry(9, 7) + c + bytes{OP_BBRANCH_WHEN_NON_ZERO, 24}},
    });
    // The flag byte has index 3, behind the two bytes of `a` and the SWITCH.
    EXPECT_EQ(statements(R"(switch (a) { case "x": case "y": case 0: })")[3], 0x1f);
}

TEST_F(Encoding, InitFunction)
{
    if (!compat_mode) {
        EXPECT_EQ(compile("int x = 2;").compiled_program->program_size, 0);
        return;
    }
    const auto set = [](int index) { return bytes{OP_CLIT, 2, OP_PUSH_IDENTIFIER_LVALUE, index, OP_VOID_ASSIGN}; };
    const bytes code = code_of("int x = 2, y = 2; f() {} int z = 2;");
    // The initializers are chained by jumps around the functions between them. Two assignments of
    // five bytes and a jump of three make 13, and f adds a header of seven and a return0, so the
    // next part begins at 21. The jump says 28, since it counts from the start of the program and
    // code_of has cut seven bytes.
    EXPECT_EQ(bytes(code.begin(), code.begin() + 13), (set(0) + set(1) + bytes{98, 28, 0}));
    EXPECT_EQ(bytes(code.begin() + 21, code.end()), (set(2) + bytes{OP_CONST1, OP_RETURN, 0}));
}

TEST_F(Encoding, LineTable)
{
    const auto table_of = [](int line, int size) {
        // All `size` bytes of the code come from the same line, outside any include file.
        const auto table = encode_line_numbers(code_fragment(size, {0, {{}, line}})).bytes;
        return bytes(table.begin(), table.end());
    };
    EXPECT_EQ(table_of(40, 70), (bytes{0xe0, 0xf9, 0x3c, 0x0a}));
    EXPECT_EQ(table_of(3, 5), (bytes{(3 << 3) + 5 + 47}));
}

TEST_F(Encoding, EveryByteFindsItsLineAgain)
{
    const shared_string header = share_string("a.h");
    code_fragment code;
    // The lines go up and down, by small steps and very large ones, and some are below zero. The
    // sizes vary the length of each run, and size 9 on an even line puts the code into the header
    // for a while, so that entering and leaving it is covered.
    for (const int line : {-3, 1, 2, 11, 12, 109, 12, 200000, 5, 101, 5}) {
        for (const int size : {1, 8, 9, 60, 121})
            code.insert(code.end(), size,
                        {0, {size == 9 && line % 2 == 0 ? header : shared_string{}, line + size % 7}});
    }
    line_number_table table = encode_line_numbers(code);

    static std::array<std::uint8_t, 30000> stored_table;
    static std::array<shared_string, 16> names;
    ASSERT_LT(table.bytes.size(), stored_table.size());
    std::copy(table.bytes.begin(), table.bytes.end(), stored_table.begin());
    // Whatever string index the table uses for an include file, it finds this name.
    names.fill(header);
    program prog{};
    prog.line_table = stored_table.data();
    prog.name_index = reinterpret_cast<std::uint16_t*>(stored_table.data() + stored_table.size());
    prog.string_table = names.data();
    prog.num_strings = static_cast<std::uint16_t>(table.include_files.size());
    // The decoder is given the position behind a byte, so the origin of the byte at 0 is asked for
    // with 1.
    for (int offset = 0; offset < std::ssize(code); ++offset)
        ASSERT_EQ(decode_line_number(prog, offset + 1), code[offset].origin) << offset;
    release_shared_string(header);
}

} // namespace
} // namespace corvane
