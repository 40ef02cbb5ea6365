/*
 * Filters telnet commands out of the input and keeps the echo negotiation in the user's
 * echo_state. Filtering only collects the answers, because sending them may run game code; the
 * caller passes them to send_telnet_commands once it is ready for that. Hiding and revealing input
 * change echo_state first and then send their command the same way.
 */
#include "users/telnet.h"

#include "host/telnet_codes.h"
#include "interpreter/command_giver.h"
#include "users/output.h"

#include <optional>

namespace corvane {
namespace {

using namespace telnet;

// The delete character, which erases like a backspace.
constexpr std::uint8_t rubout = 127;

// The position is the option's telnet code: ECHO is 1, NAWS is 31 and LINEMODE, the last, is 34.
// Codes from 35 on are logged as unknown.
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

// The verb must lie between WILL and DONT, as take_telnet_command makes sure, for it becomes an
// index: DO, two above WILL, picks "Do".
void log_request(std::uint8_t verb, std::uint8_t option)
{
    constexpr const char* verb_names[] = {"Will", "Wont", "Do", "Dont"};
    const char* verb_name = verb_names[verb - WILL];
    // Unknown options are logged at any debug level, known ones only above level 0.
    if (option >= std::size(telnet_option_names))
        write_debug_log("Unknown telnet option %s %d", verb_name, option);
    else if (debugging.level > 0)
        write_debug_log("%s %s\n", verb_name, telnet_option_names[option]);
}

/// Null when the request needs no answer.
std::optional<telnet_command> answer_to(interactive& user, std::uint8_t verb, std::uint8_t option)
{
    log_request(verb, option);
    const bool is_echo = option == echo_option;
    switch (verb) {
    case WILL:
        // The client may enable nothing on its side, whatever the option.
        return telnet_command{DONT, option};
    case DO:
        // DO ECHO is welcome only while input is hidden, when it accepts the driver's offer. Any
        // other DO is refused.
        if (!is_echo || !user.input_is_hidden())
            return telnet_command{WONT, option};
        // An acceptance gets no answer, since it is itself the answer to the WILL sent earlier.
        user.echo_state = echo_negotiation::agreed;
        return std::nullopt;
    case DONT:
        // The first DONT ECHO after an offer is noted as a refusal and left unanswered. A further
        // one, while the input is still hidden, makes the driver offer again.
        if (is_echo && user.echo_state == echo_negotiation::offered)
            user.echo_state = echo_negotiation::refused;
        else if (is_echo && user.input_is_hidden())
            return telnet_command{WILL, option};
        return std::nullopt;
    default: // WONT is only logged
        return std::nullopt;
    }
}

/// Acts on the command that `rest` begins with, behind its IAC, and returns how many bytes it has.
std::size_t take_telnet_command(interactive& user, std::string_view rest, std::vector<telnet_command>& answers)
{
    const auto verb = static_cast<std::uint8_t>(rest.empty() ? 0 : rest[0]);
    // Covers an IAC at the very end, a verb whose option is lacking, and other codes. One byte
    // behind the IAC is dropped, so a doubled IAC leaves nothing in the text.
    if (verb < WILL || verb > DONT || rest.size() < 2)
        return 1;
    if (const auto answer = answer_to(user, verb, static_cast<std::uint8_t>(rest[1])))
        answers.push_back(*answer);
    return 2;
}

} // namespace

filtered_command telnet_filter_line(interactive& user, std::span<char> line, std::string_view command)
{
    filtered_command result;
    std::string& text = result.rest;
    text.reserve(command.size());
    for (std::size_t at = 0; at < command.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(command[at]);
        if (byte == IAC) {
            // `at` stops on the last byte of the command, and the loop steps past it. For IAC DO
            // ECHO at 0 the call returns 2, and reading goes on at 3.
            at += take_telnet_command(user, command.substr(at + 1), result.answers);
        } else if (byte == '\b' || byte == rubout) {
            // The text is gathered whole before it is cut, so an erasure also reaches characters
            // beyond the room of the line. At the start of the text it does nothing.
            if (!text.empty())
                text.pop_back();
        } else if (byte < rubout) {
            // Keeps the codes 0 to 126 except backspace. Those from 128 up, other than IAC, are
            // dropped.
            text.push_back(command[at]);
        } else if (debugging.level > 0 && !user.input_is_hidden()) {
            // What the user types unseen may be a password, and no log is to hold any of it.
            write_debug_log("Tel_neg: 0x%x\n", byte);
        }
    }
    // The line must have at least one element, for the NUL. Of 25 filtered characters a line of 10
    // takes 9, and the other 16 stay in `rest`.
    const std::size_t length = text.copy(line.data(), line.size() - 1);
    line[length] = '\0';
    text.erase(0, length);
    return result;
}

void send_telnet_commands(interactive& user, std::span<const telnet_command> commands)
{
    const command_giver_scope to_user;
    for (const telnet_command command : commands) {
        // Looked up again for each command, because sending the one before may have run code that
        // destructed the user object or asked for the connection to close.
        acting.command_giver = if_alive(user.user_object);
        if (!acting.command_giver || user.close_requested)
            return;
        add_message("%c", IAC);
        // Option 0 makes a NUL byte, which still goes out because add_message counts by the
        // formatted length.
        add_message("%c%c", command.verb, command.option);
        flush_output(user);
    }
}

void hide_input_of(interactive& user)
{
    // Set before the offer goes out, so that code run by the sending already finds the input
    // hidden.
    user.echo_state = echo_negotiation::offered;
    const telnet_command offer{WILL, echo_option};
    send_telnet_commands(user, {&offer, 1});
}

void reveal_input_of(interactive& user)
{
    if (!user.input_is_hidden())
        return;
    // Changed first for the same reason as in hide_input_of. A second call then finds nothing to
    // withdraw.
    user.echo_state = echo_negotiation::normal;
    const telnet_command withdrawal{WONT, echo_option};
    send_telnet_commands(user, {&withdrawal, 1});
}

} // namespace corvane
