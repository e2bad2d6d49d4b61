#include "core/common/xml_keys.hpp"

#include <QDir>

#include <unordered_map>

namespace kt {

Status Check_Frame_Row_Count(const QString& path, std::size_t rows) {
    if (rows > keys::Frame_Rows_Max) {
        return Error{QStringLiteral("%1 holds %2 rows; a frame table holds at most %3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(rows)
                         .arg(keys::Frame_Rows_Max),
                     Error_Kind::Out_Of_Range};
    }
    return Status::success();
}

}  // namespace kt

namespace kt::xml {

Key_Elements::Key_Elements(pugi::xml_node parent, std::initializer_list<const char*> names) {
    for (const char* name : names) found_.emplace_back(name, pugi::xml_node());
    Walk(parent);
}

void Key_Elements::Walk(pugi::xml_node parent) {
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < found_.size(); ++i) index.emplace(found_[i].first, i);
    std::size_t missing = index.size();
    for (pugi::xml_node child = parent.first_child(); child && missing > 0; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const auto it = index.find(child.name());
        if (it != index.end() && !found_[it->second].second) {
            found_[it->second].second = child;
            --missing;
        }
    }
    // A name asked for twice shares the element found for it.
    for (auto& [name, node] : found_) {
        if (!node) node = found_[index.at(name)].second;
    }
}

pugi::xml_node Key_Elements::operator[](std::string_view name) const {
    for (const auto& [wanted, node] : found_) {
        if (wanted == name) return node;
    }
    return {};
}

}  // namespace kt::xml
