#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kt::test {

// The widget of type T named `name` below `window` (the name is the member
// the window keeps it in). A window without it stops the test program with
// a message that names both, since every later step would use it.
template <class T>
T* Child(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("%s has no child %s of the type asked for", window->metaObject()->className(), name);
    return found;
}

}  // namespace kt::test
