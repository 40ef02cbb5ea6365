#include "users/telnet.h"

#include "host/telnet_codes.h"
#include "users/output.h"

#include <algorithm>

namespace corvane {
namespace {

using namespace telnet;

constexpr std::uint8_t rubout = 127;

constexpr const char* telnet_option_names[] = {"BINARY",
                                               "ECHO",
                                               "RCP",
                                               "SUPPRESS GO AHEAD",
                                               "NAME",
                                               "STATUS",
                                               "TIMING MARK",
                                               "RCTE",
                                               "NAOL",
                                               "NAOP",
                                               "NAOCRD",
                                               "NAOHTS",
                                               "NAOHTD",
                                               "NAOFFD",
                                               "NAOVTS",
                                               "NAOVTD",
                                               "NAOLFD",
                                               "EXTEND ASCII",
                                               "LOGOUT",
                                               "BYTE MACRO",
                                               "DATA ENTRY TERMINAL",
                                               "SUPDUP",
                                               "SUPDUP OUTPUT",
                                               "SEND LOCATION",
                                               "TERMINAL TYPE",
                                               "END OF RECORD",
                                               "TACACS UID",
                                               "OUTPUT MARKING",
                                               "TTYLOC",
                                               "3270 REGIME",
                                               "X.3 PAD",
                                               "NAWS",
                                               "TSPEED",
                                               "LFLOW",
                                               "LINEMODE"};

void send_command(interactive& user, std::uint8_t verb, std::uint8_t option)
{
    const char command[] = {static_cast<char>(IAC), static_cast<char>(verb), static_cast<char>(option)};
    send_to_connection(user, {command, sizeof command});
    flush_output(user);
}

void log_request(std::uint8_t verb, std::uint8_t option)
{
    constexpr const char* verb_names[] = {"Will", "Wont", "Do", "Dont"};
    const char* verb_name = verb_names[verb - WILL];
    if (option >= std::size(telnet_option_names))
        write_debug_log("Unknown telnet option %s %d", verb_name, option);
    else if (debug_level > 0)
        write_debug_log("%s %s\n", verb_name, telnet_option_names[option]);
}

void telnet_do_echo(interactive& user)
{
    if (user.input_is_hidden())
        user.echo_state = echo_negotiation::agreed;
    else
        send_command(user, WONT, echo_option);
}

void telnet_dont_echo(interactive& user)
{
    if (user.echo_state == echo_negotiation::offered)
        user.echo_state = echo_negotiation::refused;
    else if (user.input_is_hidden())
        send_command(user, WILL, echo_option);
}

void answer_request(interactive& user, std::uint8_t verb, std::uint8_t option)
{
    log_request(verb, option);
    if (verb == WILL)
        send_command(user, DONT, option);
    else if (verb == DO && option == echo_option)
        telnet_do_echo(user);
    else if (verb == DO)
        send_command(user, WONT, option);
    else if (verb == DONT && option == echo_option)
        telnet_dont_echo(user);
}

/// Acts on the command that `rest` begins with, behind its IAC, and returns how many bytes it has.
std::size_t take_telnet_command(interactive& user, std::string_view rest)
{
    const auto verb = static_cast<std::uint8_t>(rest.empty() ? 0 : rest[0]);
    if (verb < WILL || verb > DONT || rest.size() < 2)
        return 1;
    answer_request(user, verb, static_cast<std::uint8_t>(rest[1]));
    return 2;
}

} // namespace

void telnet_filter_line(interactive& user, std::span<char> line, std::string_view command)
{
    // The length counts on past the end of `line`, so that backspaces erase what was cut off first.
    const std::size_t longest = line.size() - 1;
    std::size_t length = 0;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(command[at]);
        if (byte == IAC) {
            at += take_telnet_command(user, command.substr(at + 1));
        } else if (byte == '\b' || byte == rubout) {
            length -= length > 0 ? 1 : 0;
        } else if (byte < rubout) {
            line[std::min(length++, longest)] = command[at];
        } else if (debug_level > 0 && !user.input_is_hidden()) {
            // What the user types unseen may be a password, and no log is to hold any of it.
            write_debug_log("Tel_neg: 0x%x\n", byte);
        }
    }
    line[std::min(length, longest)] = '\0';
}

void hide_input_of(interactive& user)
{
    user.echo_state = echo_negotiation::offered;
    send_command(user, WILL, echo_option);
}

void reveal_input_of(interactive& user)
{
    if (!user.input_is_hidden())
        return;
    user.echo_state = echo_negotiation::normal;
    send_command(user, WONT, echo_option);
}

} // namespace corvane
