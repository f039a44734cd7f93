#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Why something the program tried failed, in one shape from the lowest layer
// that meets the failure up to the window or the command line that tells it.
namespace core {

// The failure in the words the user reads, with the system's error number
// where the system gave one (0 elsewhere), so that a caller can decide by it.
class Failure
{
public:
    explicit Failure(QString words, int error = 0)
        : m_words(std::move(words))
        , m_error(error)
    {
    }

    // The system's error, told as the system tells it.
    static Failure fromError(int error) { return Failure(qt_error_string(error), error); }

    const QString& words() const { return m_words; }
    int error() const { return m_error; }

    friend bool operator==(const Failure&, const Failure&) = default;

private:
    QString m_words;
    int m_error = 0;
};

// What a step that gives nothing back returns: nothing when it succeeded.
using Outcome = std::optional<Failure>;

// A value, or the failure that kept it from being had.
template<typename Value>
class Expected
{
public:
    // NOLINTNEXTLINE(google-explicit-constructor): returned as either, like std::expected
    Expected(Value value)
        : m_held(std::move(value))
    {
    }
    // NOLINTNEXTLINE(google-explicit-constructor): returned as either, like std::expected
    Expected(Failure failure)
        : m_held(std::move(failure))
    {
    }

    bool hasValue() const { return std::holds_alternative<Value>(m_held); }
    Value& value() { return std::get<Value>(m_held); }
    const Value& value() const { return std::get<Value>(m_held); }
    const Failure& failure() const { return std::get<Failure>(m_held); }

private:
    std::variant<Value, Failure> m_held;
};

// The one form of every failed save, as the user reads it: "Cannot save
// <path>: <words>", the path's control characters escaped and its
// separators the system's own.
QString saveFailure(const QString& path, const Failure& failure);

} // namespace core
