#pragma once

#include <QString>

namespace kt {

// True when `name` can stand as one plain path component: not empty, no
// path separator ('/' or '\\'), no NUL, and not "." or "..". Configuration
// names and the projectname/language settings must pass this before they
// are joined to a folder, so they cannot reach outside it.
bool Is_Plain_Component(const QString& name);

// `folder` joined with `name` by the path separator.
QString Join_Path(const QString& folder, const QString& name);

}  // namespace kt
