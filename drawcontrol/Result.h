#pragma once

#include <optional>
#include <string>
#include <utility>

namespace drawcontrol {

// The outcome of a call on the control that may be refused: its value, or the
// reason it was refused, written for the person who reads the host's error box.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result Failure(std::string error)
    {
        Result result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    const T& value() const { return *m_value; }
    const std::string& error() const { return m_error; }

private:
    Result() = default;

    std::optional<T> m_value;
    std::string m_error;
};

// The value of a call that gives none back.
struct Done {};
using Status = Result<Done>;

}  // namespace drawcontrol
