// The section of a type or of a member placed from it, where it lies in the family, and the definition of a member as
// the steel connections see it. The section comes certified from the type's parameters, from the symbol's cell, or
// recognised afresh.

#include <cmath>

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/surfaces/Plane.h"
#include "sections/StructuralSectionCell.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

namespace {

struct SectionOwners {
    const FamilySymbol* symbol = nullptr;
    const Family* family = nullptr;
};

enum class Unresolved { noElement, noSymbol, noFamily };

std::variant<SectionOwners, Unresolved> resolveOwners(const ADocument& doc, ElementId elementId) {
    const Element* element = doc.getElement(elementId);
    if (!element) {
        return Unresolved::noElement;
    }
    const auto* symbol = dynamic_cast<const FamilySymbol*>(element);
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(element)) {
        symbol = &instance->getComputedSymbol();
    }
    if (!symbol) {
        return Unresolved::noSymbol;
    }
    const auto* family = dynamic_cast<const Family*>(doc.getElement(symbol->getSymbolFamilyId()));
    if (!family) {
        return Unresolved::noFamily;
    }
    return SectionOwners{symbol, family};
}

struct SourcedSection {
    StructuralSectionErrorCode code = StructuralSectionErrorCode::Failure;
    Owner<StructuralSection> section;
    SectionTransformation transform;
    bool certified = false;
};

/// The certified section while the family has a shape, else the cached or the recognised one.
SourcedSection findSection(const FamilySymbol& symbol, bool hasCertified) {
    SourcedSection found;
    if (hasCertified && !DebugModes::StructuralSectionAlwaysDetectShape) {
        found.certified = true;
        found.code = StructuralSectionUtils::getCertifiedStructuralSection(&symbol, &found.section, &found.transform);
    } else if (UseStructuralSectionCache) {
        const StructuralSectionCell* cell = getStructuralSectionCell(&symbol);
        if (!cell) {
            dbgWarn("No StructuralSectionCell.");
            return found;
        }
        found.code = cell->getSectionAndTrf(&found.section, &found.transform);
    } else {
        found.code = StructuralSectionUtils::detectStructuralSection(&symbol, &found.section, &found.transform);
    }
    if (found.code != StructuralSectionErrorCode::Success) {
        found.section.reset();
    }
    return found;
}

struct Shortenings {
    double start = 0;
    double end = 0;
};

/// Nothing when the member's ends are justified independently.
std::optional<Shortenings> findShortenings(const FamilyInstance& instance) {
    Shortenings shortenings;
    const auto* positioning = instance.getCell<GeomPositioningCell>();
    if (!positioning) {
        return shortenings;
    }
    if (positioning->getYZJustification() == YZJustification::Independent) {
        return std::nullopt;
    }
    if (const auto* driver = dynamic_cast<const FamInstCurveDriver*>(instance.getCurveDriver())) {
        const auto shorteningAt = [&](int end) {
            return driver->getAddCutback(end) ? positioning->getCutback(end) : -positioning->getExtension(end);
        };
        shortenings = {shorteningAt(0), shorteningAt(1)};
    }
    return shortenings;
}

/// How far the definition curve lies from the centre curve along the direction: negative in front of it.
double offsetAlong(const XYZ& direction, const XYZ& centerStart, const XYZ& definitionStart) {
    const Plane plane(direction, centerStart);
    const XYZ apart = definitionStart - plane.projectPntToPlane(definitionStart);
    const double side = direction.dot(apart);
    if (side > 1e-9) {
        return -apart.length();
    }
    return side < -1e-9 ? apart.length() : 0;
}

/// A certified section turns over with an instance that is mirrored or flipped across, but not with one that is both;
/// a column whose section is an angle, bent or rolled, turns over once more, and where it then stands the right way
/// round its up direction `z` turns with it.
bool mirroredOnMember(const FamilyInstance& instance, const SourcedSection& found, XYZ& z) {
    bool mirrored = found.transform.isMirrored();
    if (!found.certified) {
        return mirrored;
    }
    if (instance.isMirrored() != instance.flippedY()) {
        mirrored = !mirrored;
    }
    const StructuralSectionGeneralShape general = found.section->getStructuralSectionGeneralShape();
    if (instance.getCategoryId() == CategoryId::structuralColumns &&
        (general == StructuralSectionGeneralShape::GeneralLA || general == StructuralSectionGeneralShape::GeneralW)) {
        mirrored = !mirrored;
        if (!mirrored) {
            z = -z;
        }
    }
    return mirrored;
}

/// Moves the centre curve onto the section's origin in the family, and a certified section's also by where the
/// family's origin lies from the member's: the symbol's origin for a column, the curve driver's offset for a beam.
void moveToSectionOrigin(GCurve& center, const FamilyInstance& instance, const SourcedSection& found, bool mirrored,
                         const XYZ& y, const XYZ& z) {
    const UV origin = found.transform.getOrigin();
    const XYZ across = found.certified && mirrored ? -y : y;
    center.move(across * origin.u + z * origin.v);
    if (!found.certified) {
        return;
    }
    UV originOffset;
    if (instance.getCategoryId() == CategoryId::structuralColumns) {
        const XYZ& symbolOrigin = instance.getComputedSymbol().getOrigin();
        originOffset = {symbolOrigin.x, symbolOrigin.y};
    } else if (instance.getStructCurveDriverBase()) {
        originOffset = GeomPosUtil::computeOriginOffset(instance);
    }
    if (std::abs(originOffset.u) > 1e-9 || std::abs(originOffset.v) > 1e-9) {
        center.move((mirrored ? -y : y) * originOffset.u + z * originOffset.v);
    }
}

struct DefinitionOffsets {
    double y = 0;
    double z = 0;
};

/// How far the definition curve lies from the centre curve across the member at its start, where the tangent `x` was
/// taken: along the section's normal and along the direction across it.
DefinitionOffsets definitionOffsets(const XYZ& normal, const XYZ& x, const GCurve& center, const GCurve& definition) {
    if (std::abs(normal.x) < 1e-9 && std::abs(normal.y) < 1e-9 && std::abs(normal.z) < 1e-9) {
        return {};
    }
    const XYZ centerStart = center.getEnd(0);
    const XYZ definitionStart = definition.getEnd(0);
    return {offsetAlong(x.cross(normal), centerStart, definitionStart),
            offsetAlong(normal, centerStart, definitionStart)};
}

}  // namespace

Owner<StructuralSection> StructuralSectionUtils::getStructuralSection_(const ADocument* document, ElementId elementId) {
    const auto owners = resolveOwners(*document, elementId);
    if (const auto* unresolved = std::get_if<Unresolved>(&owners)) {
        switch (*unresolved) {
            case Unresolved::noElement:
                throw ArgumentException("elementId", "Can not get valid element from the provided ID.");
            case Unresolved::noSymbol:
                throw ArgumentException("elementId",
                                        "Can not get valid family instance or family symbol from the provided ID.");
            case Unresolved::noFamily:
                throw ArgumentException("familyId", "Can not get valid family from the provided ID.");
        }
    }
    const SectionOwners& found = std::get<SectionOwners>(owners);
    return findSection(*found.symbol, hasCertifiedStructuralSection(found.family)).section;
}

bool StructuralSectionUtils::getStructuralSectionTransform_(const ADocument* document, ElementId elementId, UV* offset,
                                                            bool* mirrored, double* rotation) {
    const auto owners = resolveOwners(*document, elementId);
    const auto* found = std::get_if<SectionOwners>(&owners);
    if (!found) {
        return false;
    }
    const SourcedSection section = findSection(*found->symbol, hasCertifiedStructuralSection(found->family));
    if (section.code != StructuralSectionErrorCode::Success) {
        return false;
    }
    // The base point's location already holds the transform's origin.
    *offset = section.transform.getBasePointLocation();
    *mirrored = section.transform.isMirrored();
    *rotation = section.transform.getRotationAngle();
    return true;
}

StructuralSectionErrorCode StructuralSectionUtils::getStructuralElementDefinitionData_(
    const ADocument* document, ElementId elementId, StructuralElementDefinitionData* data) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(document->getElement(elementId));
    if (!instance) {
        return StructuralSectionErrorCode::Failure;
    }
    SourcedSection found =
        findSection(instance->getComputedSymbol(), hasCertifiedStructuralSection(document, elementId));
    if (found.code != StructuralSectionErrorCode::Success) {
        return found.code;
    }
    const bool tee =
        found.certified && found.section->getStructuralSectionShape() == StructuralSectionShape::StructuralTees;

    Owner<GCurve> definition = GeomPosUtil::getDefinitionCurve(*instance);
    Owner<GCurve> center = GeomPosUtil::computeExtendedInsertionCurve(*instance);
    if (!definition || !center) {
        return StructuralSectionErrorCode::Failure;
    }
    const bool isColumn = instance->getCategoryId() != CategoryId::structuralFraming;
    if (isColumn) {
        definition->flip();
        center->flip();
    }
    XYZ z = GeomPosUtil::getInsertionCurveZDir(*instance);
    const std::optional<Shortenings> shortenings = findShortenings(*instance);
    if (!shortenings) {
        return StructuralSectionErrorCode::ElementHasIndependentJustification;
    }

    const bool mirrored = mirroredOnMember(*instance, found, z);
    const XYZ x = center->getEndTangent(0);
    const XYZ y = x.cross(z);
    moveToSectionOrigin(*center, *instance, found, mirrored, y, z);

    XYZ normal = Trf::rotation(x, -found.transform.getRotationAngle()).transformVector(z);
    if (tee) {
        normal = -normal;
    }
    const DefinitionOffsets offsets = definitionOffsets(normal, x, *center, *definition);

    data->acquireCurve(&definition);
    data->acquireCenterCurve(&center);
    data->acquireSection(&found.section);
    data->setNormal(normal);
    data->setIsMirrored(mirrored);
    data->setYJust(YJustification::Center);
    data->setZJust(ZJustification::Center);
    data->setYOffset(offsets.y);
    data->setZOffset(offsets.z);
    data->setStartShortening(shortenings->start);
    data->setEndShortening(shortenings->end);
    return StructuralSectionErrorCode::Success;
}

}  // namespace trabeon
