/*
 * Holds a document's two reference heights and names the atoms through which other elements depend
 * on them. Readers find the element with get and register getReferenceHeightAtom as a parent;
 * setReferenceHeight then stores a height under the same atom kind and index, so the two must stay
 * in step.
 */
#include "essentials/datums/GeoLocation.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<GeoLocation, Element> GeoLocation::kClass{"GeoLocation",
                                                                {field("m_heights", &GeoLocation::m_heights)}};

const GeoLocation* GeoLocation::get(const ADocument& doc) {
    const Arr<const GeoLocation*> all = doc.getAll<GeoLocation>();
    return all.empty() ? nullptr : all.front();
}

Atom GeoLocation::getReferenceHeightAtom(const ADocument& doc, BaseElevationType type) {
    const GeoLocation* location = get(doc);
    // The type goes in as the atom's index, so Project (0) and Shared (1) are told apart. Without
    // a location the atom carries kInvalidId.
    return {AtomKind::sharedCoordinates, location ? location->getId() : kInvalidId, static_cast<int>(type)};
}

Atom GeoLocation::getProjectCoordinatesAtom(const ADocument& doc) {
    return getReferenceHeightAtom(doc, BaseElevationType::Project);
}

Atom GeoLocation::getSharedCoordinatesAtom(const ADocument& doc) {
    return getReferenceHeightAtom(doc, BaseElevationType::Shared);
}

void GeoLocation::setReferenceHeight(BaseElevationType type, double height) {
    // Tested before the store, so a NaN or infinite height leaves the old one in place.
    if (!std::isfinite(height)) {
        throw ArgumentException("height", "The height must be a finite number.");
    }
    setField(*this, m_heights[static_cast<std::size_t>(type)], height, AtomKind::sharedCoordinates,
             static_cast<int>(type));
}

}  // namespace brelm
