#pragma once

#include "net/failures/Failure.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pagora::net {

// Two-sided outcome of a service call: a failure (left) or a value (right).
// A default-made Result is a failure, so a forgotten assignment never looks like success.
template <typename T>
class Result
{
public:
    Result() : m_data(Failure()) {}
    Result(const Failure &failure) : m_data(failure) {}
    Result(Failure &&failure) : m_data(std::move(failure)) {}

    static Result ok(T value)
    {
        Result r;
        r.m_data.template emplace<1>(std::move(value));
        return r;
    }
    static Result fail(Failure failure) { return Result(std::move(failure)); }

    bool isOk() const { return m_data.index() == 1; }
    bool isFailure() const { return m_data.index() == 0; }

    // Only valid on the matching side.
    const T &value() const { return std::get<1>(m_data); }
    T &value() { return std::get<1>(m_data); }
    const Failure &failure() const { return std::get<0>(m_data); }

    // One action per side, like the controllers' fold: left(failure) or right(value).
    template <typename L, typename R>
    auto fold(L &&left, R &&right) const
    {
        if (isOk())
            return std::forward<R>(right)(value());
        return std::forward<L>(left)(failure());
    }

    // Same value type, other wrapping: keeps the failure, transforms the value.
    template <typename F>
    auto map(F &&fn) const -> Result<std::invoke_result_t<F, const T &>>
    {
        using U = std::invoke_result_t<F, const T &>;
        if (isOk())
            return Result<U>::ok(std::forward<F>(fn)(value()));
        return Result<U>::fail(failure());
    }

private:
    std::variant<Failure, T> m_data;
};

// The value side of a call that carries no data.
struct Unit
{
    bool operator==(const Unit &) const { return true; }
};

} // namespace pagora::net
