// Makes the right kind of cell for a member, and ranks any element as a leader.
#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "essentials/sketches/CurveElem.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {
namespace {

// The priority getters and sortLeaders rank by category through this function, so an element needs
// no cell of its own to be ranked. A null element takes kInvalidId as its category and ends with
// the default AutofixRank.
AutofixRank rankOfElement(const Element* element) {
    const ElementId categoryId = element ? element->getCategoryId() : kInvalidId;
    if (categoryId == CategoryId::analyticalWalls) {
        return kWallRank;
    }
    if (categoryId == CategoryId::analyticalColumns) {
        return kColumnRank;
    }
    if (categoryId == CategoryId::analyticalBeams) {
        return kFramingRank;
    }
    const bool isSlab =
        categoryId == CategoryId::analyticalFloors || categoryId == CategoryId::analyticalFoundationSlabs;
    // Curve elements share the floor rank whatever their category is; the cast gives null for a
    // null element.
    return isSlab || dynamic_cast<const CurveElem*>(element) ? kFloorRank : AutofixRank{};
}

}  // namespace

// The analytical parent decides the kind of cell, but wall and floor cells are built on the
// element that was passed in. The caller owns the result and has to attach it; null means that no
// kind of cell fits.
Owner<AnalyticalCell> AnalyticalCell::createAndInitCorrectAnalyticalCell(Element* element) {
    if (!element) {
        return nullptr;
    }
    Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    auto* instance = dynamic_cast<FamilyInstance*>(member);
    const StructType type = instance ? instance->getStructType() : StructType::NonStructural;
    // The flag is set when the element is the instance itself, not when it is another element
    // whose parent is that instance.
    if (instance == element && (type == StructType::Column || type == StructType::Beam)) {
        instance->setAnalyticalPlanesMigrated();
    }
    if (type == StructType::Beam) {
        return std::make_unique<AnalyticalFramingCell>();
    }
    if (dynamic_cast<const VWall*>(member)) {
        return std::make_unique<AnalyticalWallCell>(element);
    }
    if (type == StructType::Column) {
        return std::make_unique<AnalyticalColumnCell>();
    }
    if (dynamic_cast<const Floor*>(member)) {
        return std::make_unique<AnalyticalFloorCell>(element);
    }
    dbgWarn("Attempting to create and unsupported Analytical Cell");
    return nullptr;
}

// A cell that still sits on the member is moved over before a new one is made; creating first
// would leave the data in the old cell behind.
AnalyticalCell* AnalyticalCell::getOrCreateCell(Element* element) {
    if (!element) {
        return nullptr;
    }
    element->preTouchElement();
    if (AnalyticalCell* own = element->getCellForWrite<AnalyticalCell>()) {
        return own;
    }
    Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    // Ownership passes from the member to the element and the object stays the same, which is why
    // the cast back to AnalyticalCell holds.
    if (const AnalyticalCell* old = member ? member->getCell<AnalyticalCell>() : nullptr) {
        return static_cast<AnalyticalCell*>(&element->addCell(member->relinquishCell(*old)));
    }
    Owner<AnalyticalCell> cell = createAndInitCorrectAnalyticalCell(element);
    return cell ? &element->addCell(std::move(cell)) : nullptr;
}

// A slab keeps its priority in plan but reports no chain type there. The out parameter may be null
// when the caller wants just the number.
int AnalyticalCell::getAutodetectPriorityXY(const ADocument& doc, ElementId id, AnalyticalChainType* chainType) {
    const AutofixRank rank = rankOfElement(doc.getElement(id));
    if (chainType) {
        *chainType = rank.chainType == AnalyticalChainType::Slab ? AnalyticalChainType::None : rank.chainType;
    }
    return rank.xyPriority;
}

// The counterpart for height: here the column is the rank whose chain type is reported as None.
int AnalyticalCell::getAutodetectPriorityZ(const ADocument& doc, ElementId id, AnalyticalChainType* chainType) {
    const AutofixRank rank = rankOfElement(doc.getElement(id));
    if (chainType) {
        *chainType = rank.chainType == AnalyticalChainType::Column ? AnalyticalChainType::None : rank.chainType;
    }
    return rank.zPriority;
}

Arr<IdSet> AnalyticalCell::sortLeaders(bool xy, std::span<const ElementId> candidates) const {
    // A bucket's index is the priority itself, so a top priority of 3 needs 4 buckets, 0 to 3.
    // This relies on floors ranking highest in plan and columns ranking highest in height.
    Arr<IdSet> buckets((xy ? kFloorRank.xyPriority : kColumnRank.zPriority) + 1);
    for (const ElementId id : candidates) {
        const int priority =
            xy ? getAutodetectPriorityXY(getDocument(), id) : getAutodetectPriorityZ(getDocument(), id);
        if (priority != AutofixRank::kNone) {
            buckets[priority].insert(id);
        }
    }
    return buckets;
}

}  // namespace trabeon
