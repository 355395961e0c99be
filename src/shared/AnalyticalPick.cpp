/*
 * Turns a pick on an analytical model into a curve, an end and the kind of member behind it. The
 * tag of the pick's first part selects the curve on the picked element itself, while the kind
 * comes from that element's analytical parent. A pick whose element is not in the document gives
 * the default result.
 */
#include "shared/AnalyticalPick.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/geometry/MemberCurves.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "graphics/Pick.h"

namespace trabeon {

namespace {

// Accepts null: both casts then fail, and the member counts as NonStructural and so as Other.
AnalyticalPick::Kind kindOfPickedMember(const Element* member) {
    if (dynamic_cast<const VWall*>(member)) {
        return AnalyticalPick::Kind::Wall;
    }
    const auto* instance = dynamic_cast<const FamilyInstance*>(member);
    switch (instance ? instance->getStructType() : StructType::NonStructural) {
        case StructType::Beam:
        case StructType::Brace: return AnalyticalPick::Kind::Framing;
        case StructType::Column: return AnalyticalPick::Kind::Column;
        case StructType::Footing: return AnalyticalPick::Kind::Footing;
        default: return AnalyticalPick::Kind::Other;
    }
}

}  // namespace

AnalyticalPick decodeAnalyticalPick(const ADocument& doc, const Pick& pick) {
    const Element* element = doc.getElement(pick.getElementId());
    if (!element) {
        return {};
    }
    return {AnalyticalUtil::getAnalyticalCurve(*element, pick.first().getTag()),
            kindOfPickedMember(AnalyticalModel::getAnalyticalModelParent(element)), pick.first().getEnd()};
}

}  // namespace trabeon
