// The decoder of byte code, on what the compiler makes, and on that code spoilt on purpose.
#include "../harness/program_decoder.h"
#include "compiled_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane {
namespace {

// Each test but the first compiles a small text, overwrites chosen bytes of its code in place and
// looks for the fault that the decoder should then report. Replacements keep the length of what
// they replace, so that the rest of the code stays where it was and only the intended fault is
// new.
class Decoding : public testing::Test {
protected:
    void SetUp() override { prepare_compiling(); }

    static compile_result compile(const std::string& source) { return compile_text(source); }

    // Puts one fault on a line. Code without faults gives an empty string, which is how the tests
    // check that a repair was complete.
    static std::string faults_of(const program& prog)
    {
        std::string text;
        for (const std::string& fault : byte_code_faults(prog))
            text += fault + "\n";
        return text;
    }

    /// The code of `prog` from the first byte of the first function's code.
    static code_byte* body(const program& prog) { return prog.code.get() + 7; }

    /// Where `bytes` first lie, from `from` or else the first function's code on.
    static code_byte* find(const program& prog, std::initializer_list<int> bytes, code_byte* from = nullptr)
    {
        code_byte* const end = prog.code.get() + prog.program_size;
        const std::vector<code_byte> wanted(bytes.begin(), bytes.end());
        // This compares plain bytes and does not know where instructions begin, so an operand with
        // the same value matches too. The text and the pattern of a test must make the first match
        // the right one.
        code_byte* const found = std::search(from ? from : body(prog), end, wanted.begin(), wanted.end());
        if (found == end)
            throw std::runtime_error{"no such code"};
        return found;
    }
};

std::string repeated(const std::string& part, int count)
{
    std::string whole;
    while (count-- > 0)
        whole += part;
    return whole;
}

TEST_F(Decoding, WhatTheCompilerMakesIsWhole)
{
    // 151 fetches of two bytes and 150 additions of one make 452 bytes, too far for a branch with
    // a one-byte distance. The sources that contain this part thus bring in the long forms.
    const std::string long_part = "(" + repeated("b + ", 150) + "b)";
    const std::string sources[] = {
        "f(a, b) { if (a) return b; else if (b) return a; return 0; }",
        "f(a, b) { while (a--) { if (b) break; if (a & 1) continue; b++; } do b++; while (b < 9); }",
        "f(a, b) { int i; for (i = 0; i < a; i++) b += i; return b; }",
        "f(a, b) { return a && b || !a && " + long_part + " || a ? b : " + long_part + "; }",
        "f(a, b) { while (a) { b += " + long_part + "; a--; } return b; }",
        "f(a, b) { return catch(a = b) || catch(b = " + long_part + "); }",
        "f(a, b) { switch (a) { case 1..3: b = 1; break; case 5: case 6: return 2; default: b = 9; } return b; }",
        "f(a, b) { switch (a) { case \"x\": return 1; case 0: return 2; } return 3; }",
        "f(a, b) { while (a--) switch (a) { case 1: continue; case 2: switch (b) { case 4: continue; } break; } }",
        "f(a, b) { return ({ a, b, ({ }), ([ a: b; 1 ]), ([ ]) , #'f, 'a, ''({ 1 }), 1.5, -3, 70000 }); }",
        "f(a, b) { string s; int n; return sscanf(a, \"%s %d\", s, n) + sizeof(explode(s, \" \")); }",
        "g(a); f(a, b) { g(a); return g(b) + f(b, a); }",
        "f(a, b) { a = ({ 1, 2 }); a[0] += b; a[1]++; ++a[0]; return a[<1..] + a[0..<2]; }",
        "f(a, b) { write(a); say(b); return this_object(); }",
    };
    for (const std::string& source : sources) {
        const compile_result result = compile(source);
        EXPECT_EQ(faults_of(*result.compiled_program), "") << source;
    }
}

TEST_F(Decoding, FindsAJumpIntoAnOperand)
{
    const compile_result result = compile("f(a, b) { if (a) b = 1000; return b; }");
    const program& prog = *result.compiled_program;
    code_byte* const branch = find(prog, {OP_BRANCH_WHEN_ZERO});
    // The branch led to the LOCAL that begins `return b`. One byte further it lands on the operand
    // of that instruction.
    ++branch[1];
    EXPECT_NE(faults_of(prog).find("reaches the operands of an instruction"), std::string::npos) << faults_of(prog);
}

TEST_F(Decoding, FindsAJumpOutOfTheCode)
{
    const compile_result result = compile("f(a) { while (a) a--; }");
    const program& prog = *result.compiled_program;
    code_byte* const loop = find(prog, {OP_BBRANCH_WHEN_NON_ZERO});
    // This branch goes backwards, and 255 bytes back lie before the start of so short a program.
    loop[1] = 0xff;
    EXPECT_NE(faults_of(prog).find("outside the code"), std::string::npos) << faults_of(prog);
}

TEST_F(Decoding, FindsAValueLeftBehindOrMissing)
{
    const compile_result result = compile("g(a); f(a) { g(a); return a; }");
    const program& prog = *result.compiled_program;
    code_byte* const pop = find(prog, {OP_POP_VALUE});
    *pop = OP_DUP;
    // The result of g is now doubled instead of dropped. With `a` on top that makes three values,
    // of which return takes one.
    EXPECT_NE(faults_of(prog).find("return leaves 2 values behind"), std::string::npos) << faults_of(prog);
    *pop = OP_POP_VALUE;
    EXPECT_EQ(faults_of(prog), "");
    // With the pop restored, only `a` is on the stack here. return0 brings its own result and so
    // leaves `a` behind.
    find(prog, {OP_RETURN})[0] = OP_RETURN0;
    EXPECT_NE(faults_of(prog).find("return0 leaves 1 values behind"), std::string::npos) << faults_of(prog);
    *pop = OP_ADD;
    // Where the pop stood, the result of g is the only value, and an addition needs two.
    EXPECT_NE(faults_of(prog).find("+ takes 2 values of 1"), std::string::npos) << faults_of(prog);
}

TEST_F(Decoding, FindsPathsThatMeetUnequal)
{
    const compile_result result = compile("f(a, b) { return a ? b : 2; }");
    const program& prog = *result.compiled_program;
    // CLIT and its operand fill two bytes, so two instructions of one byte each fit in their place
    // and no jump target moves.
    code_byte* const two = find(prog, {OP_CLIT, 2});
    two[0] = OP_CONST0; // the false part now leaves two values
    two[1] = OP_CONST0;
    EXPECT_NE(faults_of(prog).find("paths meet"), std::string::npos) << faults_of(prog);
}

TEST_F(Decoding, FindsACaseTableOutOfOrderOrPointingAmiss)
{
    const compile_result result = compile("f(a) { switch (a) { case 1: return 5; case 7: return 6; } return 0; }");
    const program& prog = *result.compiled_program;
    code_byte* const flag_byte = find(prog, {OP_SWITCH}) + 1;
    // The switch stores its distances relative to the flag byte, not to the instruction or the
    // start of the program.
    code_byte* const table = flag_byte + read_operand<std::uint16_t>(flag_byte + switch_layout::table_offset);
    // Changes the first key from 1 to 8, so that it no longer comes before the 7 of the second
    // entry. The keys have to ascend.
    write_operand<std::int32_t>(table, 8);
    EXPECT_NE(faults_of(prog).find("out of order"), std::string::npos) << faults_of(prog);
    write_operand<std::int32_t>(table, 1);
    EXPECT_EQ(faults_of(prog), "");
    // The first case began at the CLIT of `return 5`, and is now sent to its operand.
    write_operand<std::uint16_t>(table + switch_layout::entry_target,
                                 read_operand<std::uint16_t>(table + switch_layout::entry_target) + 1);
    // Whichever way the walk meets the two first, the case now lands on the operand of the instruction there.
    const std::string faults = faults_of(prog);
    EXPECT_TRUE(faults.find("reaches the operands") != std::string::npos || faults.find("overlap") != std::string::npos)
        << faults;
}

TEST_F(Decoding, FindsABreakOutsideASwitch)
{
    const compile_result result = compile("f(a) { switch (a) { case 1: a = 2; } return a; }");
    const program& prog = *result.compiled_program;
    // `a` is fetched twice, and the RETURN in the pattern picks the fetch after the switch. By
    // then the break of the switch has closed it, so another break has nothing to leave.
    code_byte* const after = find(prog, {OP_LOCAL, 0, OP_RETURN});
    after[0] = OP_BREAK;
    EXPECT_NE(faults_of(prog).find("break finds no switch open"), std::string::npos) << faults_of(prog);
}

} // namespace
} // namespace corvane
