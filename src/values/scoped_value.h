// State that must come back, comes back by scope.
#pragma once

#include <type_traits>
#include <utility>

namespace corvane {

/// Gives a variable a value until the scope ends, however it ends.
template <typename T>
class scoped_value {
public:
    scoped_value(T& variable, std::type_identity_t<T> value)
        : variable_{variable}, saved_{std::exchange(variable, std::move(value))}
    {
    }
    scoped_value(const scoped_value&) = delete;
    scoped_value& operator=(const scoped_value&) = delete;
    ~scoped_value() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

/// Runs an action when the scope ends, however it ends. The action must not raise.
template <typename Action>
class scope_exit {
public:
    explicit scope_exit(Action action) : action_{std::move(action)} {}
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;
    ~scope_exit() { action_(); }

private:
    Action action_;
};

} // namespace corvane
