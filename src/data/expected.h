#pragma once

// What a call that can fail returns: its value, or the reason it has none.
// Shaped like C++23's std::expected (the same member names and meanings, an
// Unexpected for the reason as std::unexpected is), so that once every
// compiler the project builds with has it, these names can become aliases of
// the standard's and no caller changes. Only what the project uses is here:
// no monadic operations, no comparisons.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace brevane {

namespace expected_parts {

// U makes a T, and is neither a Self (that is a copy) nor a tag.
template <class U, class T, class Self>
concept Makes = std::is_constructible_v<T, U> && !std::is_same_v<std::remove_cvref_t<U>, Self> &&
                !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t>;

// G makes a reason E.
template <class G, class E>
concept ReasonFrom = std::is_constructible_v<E, G>;

}  // namespace expected_parts

// The reason of a failure, on its way into an Expected: return
// Unexpected(why) from a function that returns Expected<T, E>.
template <class E>
class Unexpected {
public:
    template <expected_parts::Makes<E, Unexpected> G = E>
    explicit Unexpected(G&& error) : error_(std::forward<G>(error)) {}

    const E& error() const& noexcept { return error_; }
    E& error() & noexcept { return error_; }
    E&& error() && noexcept { return std::move(error_); }

private:
    E error_;
};

template <class E>
Unexpected(E) -> Unexpected<E>;

// What value() throws when there is no value: a mistake of the caller, who
// should have asked has_value() first.
template <class E>
class BadExpectedAccess;

template <>
class BadExpectedAccess<void> : public std::exception {
public:
    const char* what() const noexcept override { return "bad access to an Expected that holds no value"; }
};

template <class E>
class BadExpectedAccess : public BadExpectedAccess<void> {
public:
    explicit BadExpectedAccess(E error) : error_(std::move(error)) {}
    const E& error() const& noexcept { return error_; }

private:
    E error_;
};

// A value of type T, or the reason E that there is none. Converts to true
// when it holds the value.
template <class T, class E>
class [[nodiscard]] Expected {
public:
    using value_type = T;
    using error_type = E;
    using unexpected_type = Unexpected<E>;

    Expected() requires std::is_default_constructible_v<T> : state_(std::in_place_index<0>) {}

    template <expected_parts::Makes<T, Expected> U = T>
    explicit(!std::is_convertible_v<U, T>) Expected(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}

    template <expected_parts::ReasonFrom<E> G>
    Expected(const Unexpected<G>& reason) : state_(std::in_place_index<1>, reason.error()) {}

    template <expected_parts::ReasonFrom<E> G>
    Expected(Unexpected<G>&& reason) : state_(std::in_place_index<1>, std::move(reason).error()) {}

    bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T& value() & {
        Check();
        return *std::get_if<0>(&state_);
    }
    const T& value() const& {
        Check();
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        Check();
        return std::move(*std::get_if<0>(&state_));
    }

    // Only while there is no value.
    const E& error() const& noexcept { return *std::get_if<1>(&state_); }
    E& error() & noexcept { return *std::get_if<1>(&state_); }
    E&& error() && noexcept { return std::move(*std::get_if<1>(&state_)); }

    // Only while there is a value.
    T& operator*() & noexcept { return *std::get_if<0>(&state_); }
    const T& operator*() const& noexcept { return *std::get_if<0>(&state_); }
    T&& operator*() && noexcept { return std::move(*std::get_if<0>(&state_)); }
    T* operator->() noexcept { return std::get_if<0>(&state_); }
    const T* operator->() const noexcept { return std::get_if<0>(&state_); }

    template <class U>
    T value_or(U&& other) const& {
        return has_value() ? **this : static_cast<T>(std::forward<U>(other));
    }
    template <class U>
    T value_or(U&& other) && {
        return has_value() ? std::move(**this) : static_cast<T>(std::forward<U>(other));
    }

private:
    void Check() const {
        if (!has_value()) {
            throw BadExpectedAccess<E>(error());
        }
    }

    std::variant<T, E> state_;
};

// Done, or the reason it was not.
template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    using value_type = void;
    using error_type = E;
    using unexpected_type = Unexpected<E>;

    Expected() noexcept = default;

    template <expected_parts::ReasonFrom<E> G>
    Expected(const Unexpected<G>& reason) : error_(std::in_place, reason.error()) {}

    template <expected_parts::ReasonFrom<E> G>
    Expected(Unexpected<G>&& reason) : error_(std::in_place, std::move(reason).error()) {}

    bool has_value() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return has_value(); }

    void operator*() const noexcept {}
    void value() const {
        if (!has_value()) {
            throw BadExpectedAccess<E>(*error_);
        }
    }

    // Only while it failed.
    const E& error() const& noexcept { return *error_; }
    E& error() & noexcept { return *error_; }
    E&& error() && noexcept { return std::move(*error_); }

private:
    std::optional<E> error_;
};

}  // namespace brevane
