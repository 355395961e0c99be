// Whether a newly placed member is tagged at once. The choices belong to the application, not to a document.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
enum class StructType;
}

namespace trabeon {

enum class TagOnPlacementKey { None = 0, Beams = 1, Braces = 2, Columns = 3, BeamSystems = 5 };

/// What is tagged of a beam system.
enum class TagOnPlacementType { None = 0, System = 1, Framing = 2 };

class TagOnPlacementMap {
public:
    static TagOnPlacementMap& instance();

    static TagOnPlacementKey structTypeToTagOnPlacementKey(StructType type);

    /// False for all but beams, braces and columns.
    bool getTagOnPlacement(StructType type) const;
    bool getTagOnPlacement(TagOnPlacementKey key) const;
    void setTagOnPlacement(TagOnPlacementKey key, bool on);

    // These four are for beam systems only.
    TagOnPlacementType getTagOnPlacementType(TagOnPlacementKey key) const;
    void setTagOnPlacementType(TagOnPlacementKey key, TagOnPlacementType type);
    bool isTagOnSystem(TagOnPlacementKey key) const;
    bool isTagOnFraming(TagOnPlacementKey key) const;

private:
    TagOnPlacementType m_beamSystemTagType = TagOnPlacementType::System;
};

}  // namespace trabeon
