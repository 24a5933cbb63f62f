// Results: a value, or why there is none as a named text with what fills it. The application
// and the layers below it report their failures in this one shape.
#pragma once

#include "base/texts.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quillo {

/// Why the application could not do what it was asked: a named text whose %1, %2, ... the
/// arguments fill, and the status a caller ends with.
struct Failure {
    Text text;
    std::vector<std::string> args;
    int status = 1;
    /// The user has been told already (a dialog said it, or they cancelled one): a caller on a
    /// terminal says nothing more.
    bool told = false;
};

/// `failure` in the language of `texts`, its placeholders filled.
std::string failureText(const Texts& texts, const Failure& failure);

/// What a caller writes on its standard error for `failure`: "quillo: " and its text, or ""
/// when the user has been told already.
std::string failureMessage(const Texts& texts, const Failure& failure);

/// A value of type T, or the failure that stands in its place.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_state); }
    T& value() { return std::get<0>(m_state); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }
    const Failure& failure() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

/// A result that carries no value: done, or a failure.
struct Done {};
using Outcome = Result<Done>;

} // namespace quillo
