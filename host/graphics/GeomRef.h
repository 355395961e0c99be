// A stored reference to a piece of an element's geometry, such as a dimension, a tag or an attachment keeps.
#pragma once

#include "graphics/Pick.h"

namespace brelm {

class GeomRef final : public AObject {
public:
    static const PersistentClass<GeomRef, AObject> kClass;

    /// Without a tag it names the whole element. `point` is an end of a curve, or -1 for all of it.
    explicit GeomRef(ElementId elementId = {}, int tag = kNoTag, int point = -1)
        : m_elementId(elementId), m_tag(tag), m_point(point) {}
    /// The pick's element, with its last tag as the tag and those before as intermediate ones.
    explicit GeomRef(const Pick& pick);
    /// A piece of the geometry of an instance's symbol.
    static GeomRef inSymbol(ElementId instanceId, int tag, int point = -1);

    ElementId getElementId() const { return m_elementId; }
    void setElementId(ElementId id) { m_elementId = id; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getPoint() const { return m_point; }
    bool isWholeElement() const { return m_tag == kNoTag; }
    bool isInSymbol() const { return m_inSymbol; }

    /// The tags of the groups above the node, from the top down.
    const Arr<int>& getIntermediateTags() const { return m_intermediateTags; }
    void setIntermediateTags(Arr<int> tags) { m_intermediateTags = std::move(tags); }
    /// Puts a group above those there are.
    void insertIntermediateTag(int tag) { m_intermediateTags.insert(m_intermediateTags.begin(), tag); }

    /// A pick of one entry with the same tags and end.
    Pick toPick() const;

    bool operator==(const GeomRef& other) const;

private:
    ElementId m_elementId;
    int m_tag;
    int m_point;
    bool m_inSymbol = false;
    Arr<int> m_intermediateTags;
};

}  // namespace brelm
