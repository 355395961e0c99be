/*
 * Answers whether newly placed members are tagged and, for beam systems, what gets tagged. The
 * on/off choices pass straight through to Options under the number of the key, while the tag type
 * is kept only in the one shared map object. A StructType is first turned into a key, and a type
 * without one counts as off.
 */
#include "settings/TagOnPlacementMap.h"

#include "families/StructuralEnums.h"
#include "foundation/Diagnostics.h"
#include "foundation/Options.h"

namespace trabeon {

namespace {

// Gives no warning for other types, so getTagOnPlacement can ask about any StructType quietly;
// structTypeToTagOnPlacementKey adds the warning.
TagOnPlacementKey tagKeyOf(StructType type) {
    switch (type) {
        case StructType::Beam: return TagOnPlacementKey::Beams;
        case StructType::Brace: return TagOnPlacementKey::Braces;
        case StructType::Column: return TagOnPlacementKey::Columns;
        default: return TagOnPlacementKey::None;
    }
}

// Warns and also returns the verdict, on which the getter falls back to None and the setter leaves
// the stored type alone.
bool expectBeamSystems(TagOnPlacementKey key) {
    if (key != TagOnPlacementKey::BeamSystems)
        dbgWarn("Only beam system supported.");
    return key == TagOnPlacementKey::BeamSystems;
}

}  // namespace

TagOnPlacementMap& TagOnPlacementMap::instance() {
    static TagOnPlacementMap map;
    return map;
}

TagOnPlacementKey TagOnPlacementMap::structTypeToTagOnPlacementKey(StructType type) {
    const TagOnPlacementKey key = tagKeyOf(type);
    if (key == TagOnPlacementKey::None)
        dbgWarn("this StructType doesn't have corresponding tag on placement key");
    return key;
}

bool TagOnPlacementMap::getTagOnPlacement(StructType type) const {
    const TagOnPlacementKey key = tagKeyOf(type);
    return key != TagOnPlacementKey::None && getTagOnPlacement(key);
}

bool TagOnPlacementMap::getTagOnPlacement(TagOnPlacementKey key) const {
    // The enumerator's number is the index into Options, so renumbering a key would make it read
    // another key's choice. BeamSystems is 5, not 4.
    return Options::getTagOnPlacement(static_cast<int>(key));
}

void TagOnPlacementMap::setTagOnPlacement(TagOnPlacementKey key, bool on) {
    Options::setTagOnPlacement(static_cast<int>(key), on);
}

TagOnPlacementType TagOnPlacementMap::getTagOnPlacementType(TagOnPlacementKey key) const {
    return expectBeamSystems(key) ? m_beamSystemTagType : TagOnPlacementType::None;
}

void TagOnPlacementMap::setTagOnPlacementType(TagOnPlacementKey key, TagOnPlacementType type) {
    if (expectBeamSystems(key))
        m_beamSystemTagType = type;
}

bool TagOnPlacementMap::isTagOnSystem(TagOnPlacementKey key) const {
    // For a key such as Beams the type comes back as None, so the answer is false and the switch
    // is not read.
    return getTagOnPlacementType(key) == TagOnPlacementType::System && getTagOnPlacement(key);
}

bool TagOnPlacementMap::isTagOnFraming(TagOnPlacementKey key) const {
    return getTagOnPlacementType(key) == TagOnPlacementType::Framing && getTagOnPlacement(key);
}

}  // namespace trabeon
