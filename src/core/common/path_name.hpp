#pragma once

#include <QString>

namespace kt {

// True when `name` can stand as one plain path component: not empty, no
// path separator ('/' or '\\'), no control character (NUL, line breaks,
// tabs, ...), and not "." or "..". Configuration names and the
// projectname/language settings must pass this before they are joined to a
// folder, so they cannot reach outside it, and a name written into the
// update job or the settings reads back as it was.
bool Is_Plain_Component(const QString& name);

// True when `text` holds a control character (U+0000..U+001F, or DEL):
// most cannot stand in an XML 1.0 document, and a carriage return reads
// back as a line feed. (The C1 range U+0080..U+009F is legal XML and turns
// up in names garbled by a wrong encoding, so it is left alone.)
bool Has_Control_Character(const QString& text);

// `folder` joined with `name` by the path separator.
QString Join_Path(const QString& folder, const QString& name);

}  // namespace kt
