#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

// Every control carries its design name as its object name, so that tests
// and assistive tools find it by name (QObject::findChild) rather than
// through the window's members.
namespace controlnames {

// "scl(3)": the member of a control array at an index.
inline QString arrayMember(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

inline void name(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [control, name] : controls)
        control->setObjectName(QLatin1String(name));
}

} // namespace controlnames
