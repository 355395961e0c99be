/*
 * Turns a pick into a reference that can be stored, and back again. The constructor joins the tags
 * of all the pick's entries into one list and keeps the last apart as the tag itself; `toPick`
 * puts that list back into a single entry. A round trip so keeps tags and end, but neither the
 * division into entries nor the in-symbol mark.
 */
#include "graphics/GeomRef.h"

#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GeomRef, AObject> GeomRef::kClass{"GeomRef",
                                                        Version{1},
                                                        {
                                                            field("m_elementId", &GeomRef::m_elementId),
                                                            field("m_tag", &GeomRef::m_tag),
                                                            field("m_point", &GeomRef::m_point),
                                                            field("m_inSymbol", &GeomRef::m_inSymbol),
                                                            field("m_intermediateTags", &GeomRef::m_intermediateTags),
                                                        }};

GeomRef::GeomRef(const Pick& pick) : GeomRef(pick.getElementId(), kNoTag, pick.last().getEnd()) {
    m_inSymbol = pick.first().getKind() == PickKind::Instance && pick.size() > 1;
    // Entries with tags {4} and {7, 2} give the tag 2 and the intermediate tags {4, 7}. Without
    // any tags `m_tag` stays kNoTag, which means the whole element.
    for (const ElemPick& entry : pick.getEntries()) {
        m_intermediateTags.insert(m_intermediateTags.end(), entry.getTags().begin(), entry.getTags().end());
    }
    if (!m_intermediateTags.empty()) {
        m_tag = m_intermediateTags.back();
        m_intermediateTags.pop_back();
    }
}

GeomRef GeomRef::inSymbol(ElementId instanceId, int tag, int point) {
    GeomRef reference(instanceId, tag, point);
    reference.m_inSymbol = true;
    return reference;
}

Pick GeomRef::toPick() const {
    Pick pick(m_elementId);
    for (const int tag : m_intermediateTags) {
        pick.pushTag(tag);
    }
    // `pushTag` refuses kNoTag, so a reference to a whole element gives a pick without tags.
    pick.pushTag(m_tag);
    if (m_point >= 0) {
        pick.setLinear(m_point);
    }
    return pick;
}

bool GeomRef::operator==(const GeomRef& other) const {
    return m_elementId == other.m_elementId && m_tag == other.m_tag && m_point == other.m_point &&
           m_inSymbol == other.m_inSymbol && m_intermediateTags == other.m_intermediateTags;
}

}  // namespace brelm
