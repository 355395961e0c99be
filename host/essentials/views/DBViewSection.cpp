/*
 * Builds a section's upright frame and derives from it the two planes that bound what the section
 * shows. Both normals point into the space between the planes, so culling and cutting in DBView
 * can treat them alike. A move through transform works the frame out again with Z as up.
 */
#include "essentials/views/DBViewSection.h"

#include "database/regeneration/Atom.h"
#include "essentials/views/DBViewType.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DBViewSection, DBView> DBViewSection::kClass{"DBViewSection",
                                                                   {field("m_depth", &DBViewSection::m_depth)}};

DBViewSection& DBViewSection::create(ADocument& doc, const AString& name, const XYZ& point, const XYZ& lookDirection,
                                     double depth) {
    if (vecIsNull2d(lookDirection) || !almostZero(lookDirection.z)) {
        throw ArgumentException("lookDirection", "A section must look horizontally.");
    }
    if (!std::isfinite(depth) || depth <= 0) {
        throw ArgumentException("depth", "The depth of a section must be above 0.");
    }
    auto view = std::make_unique<DBViewSection>(doc, DBViewType::getDefDBViewTypeId(doc, ViewFamily::Section), depth);
    view->setName(name);
    // Looking along +Y gives right = Y x Z = +X, so the picture is not mirrored.
    view->setViewFrame(point, lookDirection.cross(kZAxis), kZAxis);
    return finishCreatingDBView(std::move(view));
}

std::optional<Plane> DBViewSection::getCutPlane() const {
    return Plane(-getViewDirection(), getViewFrame().origin);
}

std::optional<Plane> DBViewSection::getFarPlane() const {
    if (m_depth >= kHuge) {
        return std::nullopt;
    }
    return Plane(getViewDirection(), getViewFrame().origin - getViewDirection() * m_depth);
}

Err DBViewSection::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (!vecsAreParallel(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    // Given a list, the call only reports what a move would change and moves nothing.
    if (atoms) {
        atoms->push_back(Atom::element(getId()));
    } else {
        const Trf moved = trf * getViewFrame();
        // Right is worked out again from the moved view axis, so even a mirroring motion leaves a
        // right-handed frame with Z up.
        setViewFrame(moved.origin, kZAxis.cross(moved.basis[2]), kZAxis);
    }
    return Err::Ok;
}

}  // namespace brelm
