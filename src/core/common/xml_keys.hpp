#pragma once

#include <pugixml.hpp>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace kt::xml {

// The first child element of `parent` of each wanted name, found in one pass
// over the children, so that looking up many keys of a document costs one
// walk instead of one walk per key. What it finds is what Child_Element
// would find for each name.
class Key_Elements {
public:
    Key_Elements(pugi::xml_node parent, std::initializer_list<const char*> names);
    template <typename Range, typename Name_Of>
    Key_Elements(pugi::xml_node parent, const Range& items, Name_Of name_of) {
        for (const auto& item : items) found_.emplace_back(name_of(item), pugi::xml_node());
        Walk(parent);
    }

    // The element of `name`; an empty node when there is none or `name` was
    // not asked for.
    pugi::xml_node operator[](std::string_view name) const;

private:
    void Walk(pugi::xml_node parent);
    std::vector<std::pair<std::string_view, pugi::xml_node>> found_;
};

}  // namespace kt::xml
