// The length and the case of a string, and the texts that the host makes: password hashes and dates.
#include "interpreter/efun_arguments.h"
#include "text/letter_case.h"
#include "values/bulk_work.h"
#include "world/driver_clock.h"
#include "world/random.h"

#include <algorithm>
#include <crypt.h>

namespace corvane {
namespace {

constexpr std::size_t salt_length = 2;
constexpr std::string_view salt_characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./";

/// DES looks at no more of a password, and the library refuses a very long one.
constexpr std::size_t significant_password_length = 8;

char random_salt_character()
{
    return salt_characters[random_below(salt_characters.size())];
}

std::string salt_argument(svalue* sp)
{
    if (argument(sp, 2).type == T_INT)
        return {random_salt_character(), random_salt_character()};
    const auto salt = string_argument(sp, 2).substr(0, salt_length);
    if (salt.size() < salt_length || salt.find_first_not_of(salt_characters) != std::string_view::npos)
        raise_bad_argument(2);
    return std::string{salt};
}

} // namespace

svalue* efun_strlen(svalue* sp)
{
    return sp->is_zero() ? sp : replace_with_int(sp, static_cast<std::int32_t>(string_argument(sp, 1).size()));
}

svalue* efun_capitalize(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    if (text.empty() || upper_case_of(text.front()) == text.front())
        return sp;
    const char capital = upper_case_of(text.front());
    return replace_with(sp, new_string_value({&capital, 1}, text.substr(1)));
}

svalue* efun_lower_case(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    pay_for(text.size(), work_rate::bytes_searched);
    const svalue lowered = new_string_value(text);
    std::transform(text.begin(), text.end(), &lowered.as<char>(), [](char c) { return lower_case_of(c); });
    return replace_with(sp, lowered);
}

svalue* efun_crypt(svalue* sp)
{
    const std::string password{string_argument(sp, 1).substr(0, significant_password_length)};
    const char* const hash = crypt(password.c_str(), salt_argument(sp).c_str());
    // A failure is told by a text that begins with a star, which would match itself as if it were a hash.
    if (!hash || *hash == '*')
        raise_bad_argument(2);
    return replace_with_string(sp, hash);
}

svalue* efun_ctime(svalue* sp)
{
    const std::string text = time_to_string(int_argument(sp, 1));
    return replace_with_string(sp, std::string_view{text}.substr(0, text.find('\n')));
}

} // namespace corvane
