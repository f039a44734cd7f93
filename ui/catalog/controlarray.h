#pragma once

#include <cstddef>
#include <vector>

// A control array: like controls reached by the index their shared handlers
// receive. Indexes are checked; a wrong one throws std::out_of_range.
template<typename Control>
class ControlArray
{
public:
    ControlArray() = default;
    explicit ControlArray(int size)
        : m_controls(static_cast<std::size_t>(size), nullptr)
    {
    }

    Control*& operator[](int index) { return m_controls.at(static_cast<std::size_t>(index)); }
    Control* operator[](int index) const { return m_controls.at(static_cast<std::size_t>(index)); }
    int size() const { return static_cast<int>(m_controls.size()); }
    Control* front() const { return m_controls.front(); }
    Control* back() const { return m_controls.back(); }

    void append(Control* control) { m_controls.push_back(control); }
    void removeLast() { m_controls.pop_back(); }

private:
    std::vector<Control*> m_controls;
};
