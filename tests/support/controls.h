#pragma once

#include "platform/controlnames.h"

#include <QByteArray>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

// A window's controls by their design names, as the window names them, for
// tests, benchmarks and tools: the controls are no members of the window's
// interface.
namespace testsupport {

// The control of this type named `name` ("cmdGenerate", "picStyle(3)")
// anywhere inside `window`. A missing one is a fault of the caller, not a
// finding: it stops the program with the name it looked for, rather than
// handing back a null pointer for the caller to crash on.
template<class T>
T* control(const QObject& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (found == nullptr)
        qFatal("%s has no %s named \"%s\"", window.metaObject()->className(),
            T::staticMetaObject.className(), qPrintable(name));
    return found;
}

template<class T>
T* control(const QObject* window, const QString& name)
{
    return control<T>(*window, name);
}

// The member of the control array `array` at `index`, "scl(3)".
template<class T>
T* control(const QObject* window, const char* array, int index)
{
    return control<T>(*window, controlnames::arrayMember(array, index));
}

template<class T>
T* control(const QObject& window, const char* array, int index)
{
    return control<T>(window, controlnames::arrayMember(array, index));
}

// How many members of the control array `array` are loaded in `window`.
inline qsizetype arrayMemberCount(const QObject& window, const char* array)
{
    const QRegularExpression member(
        QStringLiteral("^%1\\(\\d+\\)$").arg(QRegularExpression::escape(QLatin1String(array))));
    return window.findChildren<QObject*>(member).size();
}

} // namespace testsupport
