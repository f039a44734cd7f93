#pragma once

#include <QObject>

#include <functional>
#include <utility>

// An event filter made of a function, for the small rules that watch one
// kind of event: the function returns true when it took the event.
class FunctionEventFilter : public QObject
{
public:
    using Filter = std::function<bool(QObject* watched, QEvent* event)>;

    FunctionEventFilter(Filter filter, QObject* parent)
        : QObject(parent)
        , m_filter(std::move(filter))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_filter(watched, event); }

private:
    Filter m_filter;
};
