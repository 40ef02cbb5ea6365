// The parts of the control instructions that are too long, or too rare, for the loop.
// They work on the registers of machine.h, which the loop has saved. The two that
// enter the machine anew, run_catch and run_simul_efun, are defined in machine.cpp.
#pragma once

#include "compiler/program.h"

namespace corvane {

/// Runs the body of a catch and pushes 0, the error or the thrown value. machine.program_counter is the code after the
/// catch.
void run_catch(const code_byte* body);

/// The result replaces the arguments.
void run_simul_efun(int index, int argument_count);

/// The function that an explicit inherited call names, located in the running object.
function_location locate_inherited_function(int inherit_index, int function_index);

/// Takes the value to switch on off the stack, notes where a break leads, and returns the code of the chosen case.
const code_byte* enter_switch(const code_byte* flag_byte);

/// For an instruction that has been fetched while the count of ticks is not negative: stops the evaluation if it has
/// used up its budget, and otherwise traces the instruction.
void examine_instruction();

[[noreturn]] void refuse_instruction(int code);

} // namespace corvane
