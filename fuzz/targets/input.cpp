// What users type, through the telnet filter, the command parser, input_to and the editor.
// Three bytes are not typed: Ctrl-N goes on to the next of three users, Ctrl-O hangs up, and Ctrl-P collects garbage.

#include "harness/sandbox.h"
#include "harness/target.h"

namespace corvane {
namespace {

constexpr int typist_count = 3;
constexpr char next_typist = '\x0e';
constexpr char hang_up = '\x0f';
constexpr char collect = '\x10';
constexpr char separators[] = {next_typist, hang_up, collect, '\0'};

constexpr std::string_view text_to_edit =
    "one\ntwo\nthree\nfour\nfive\n"
    "int f(int a) {\nswitch (a) {\ncase 1: /* c */\nif (a)\n\treturn \"x\";\n}\n}\n";

} // namespace

void try_input(std::string_view input)
{
    enter_sandbox();
    write_sandbox_file("scratch/text", text_to_edit);
    for (int typist = 0; !input.empty();) {
        const std::string_view typed = input.substr(0, input.find_first_of(separators));
        type_at_console(typist, typed);
        input.remove_prefix(typed.size());
        if (input.empty())
            break;
        if (input.front() == hang_up)
            hang_up_console(typist);
        else if (input.front() == collect)
            collect_in_sandbox();
        else
            typist = (typist + 1) % typist_count;
        input.remove_prefix(1);
    }
    sweep_sandbox(cycles::impossible);
}

} // namespace corvane
