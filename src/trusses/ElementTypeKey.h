// The kinds of member of an element system. A truss has its chords and two kinds of web.
#pragma once

namespace trabeon {

enum class ElementTypeKey { None = 0, TopChord = 1, BottomChord = 2, VerticalWeb = 3, DiagonalWeb = 4 };

inline constexpr ElementTypeKey kChordKeys[] = {ElementTypeKey::TopChord, ElementTypeKey::BottomChord};

}  // namespace trabeon
