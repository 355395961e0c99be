// The chords and webs of a truss: ordinary beams and braces hosted by the truss. Their type infos make a member where
// a record of the layout asks for one, move it when the layout moves, and hand on a new member type and new values.
#pragma once

#include "geometry/Trf.h"
#include "geometry/curves/GCurve.h"
#include "trusses/ElemTypeInfo.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class TrussElement;

/// The turn of the truss about its base line: the identity for an angle of 1e-9 or less, and nothing when the truss
/// has no base line to turn about.
std::optional<Trf> rotationAboutBaseLine(const TrussElement& truss, double angle);

/// The record's two ends where the truss that hosts its member places them; empty when the member is not a truss's.
Arr<XYZ> getTrussMemberEndPoints(const ADocument& doc, const HeldElement& record);

/// Moves the curve rigidly onto new ends, the first end first; `chord` runs from one to the other. A curve that is
/// not vertical is first turned about the vertical to run the chord's way. Err::Failed when the ends are not as far
/// apart as the curve's.
Err fitChordCurveToEnds(const XYZ& trussDir, const XYZ& chord, const XYZ& end0, const XYZ& end1, GCurve* curve);

/// The chord's rotation about its own axis: the type's angle, less the truss's when chords turn with it.
double computeChordRotation(const HeldElement* record, const ElemTypeInfo* info, double trussRotation,
                            bool rotateChords);

/// Pushes the info's values onto the member: a locked member takes them all, an unlocked one only where it still holds
/// the old value.
void applyTypeInfoParams(ADocument& doc, const ElemTypeInfo* info, FamilyInstance* member, bool locked);

class TrussChordInfo : public ElemTypeInfo {
public:
    static const PersistentClass<TrussChordInfo, ElemTypeInfo> kClass;

    TrussChordInfo(ElementTypeKey kind, ElementId symbolId) : ElemTypeInfo(kind, symbolId) {}

    ElementId createElement(ADocument& doc, HeldElement& record, const ElementSystemBase& system) const override;
    /// `Err::AlreadyInPlace` when the member is where it belongs.
    Err updateElementPosition(ADocument& doc, const HeldElement& record) override;
    Err updateElementProperties(ADocument& doc, const HeldElement& record) override;

private:
    friend class PersistentClass<TrussChordInfo, ElemTypeInfo>;
    TrussChordInfo() = default;
};

class TrussWebInfo : public ElemTypeInfo {
public:
    static const PersistentClass<TrussWebInfo, ElemTypeInfo> kClass;

    TrussWebInfo(ElementTypeKey kind, ElementId symbolId) : ElemTypeInfo(kind, symbolId) {}

    ElementId createElement(ADocument& doc, HeldElement& record, const ElementSystemBase& system) const override;
    Err updateElementPosition(ADocument& doc, const HeldElement& record) override;
    Err updateElementProperties(ADocument& doc, const HeldElement& record) override;

private:
    friend class PersistentClass<TrussWebInfo, ElemTypeInfo>;
    TrussWebInfo() = default;
};

}  // namespace trabeon
