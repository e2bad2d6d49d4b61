#pragma once

#include <span>

namespace kt {

// One English default text: the slot it fills and the text itself.
struct Catalogue_Entry {
    int slot;
    const char16_t* text;
};

// The English defaults of every used slot, in ascending slot order. Slots
// that are not listed hold a single blank.
std::span<const Catalogue_Entry> Default_Catalogue();

}  // namespace kt
