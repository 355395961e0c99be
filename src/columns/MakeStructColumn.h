// Makes a column between two levels for code that places one without the user, as copy and monitor does.
#pragma once

#include "foundation/ElementId.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class FamilyInstance;
class Level;
}  // namespace brelm

namespace trabeon {

struct ColumnLevelsAndOffsets {
    const Level& baseLevel;
    const Level& topLevel;
    double baseOffset = 0;
    double topOffset = 0;
};

/// For a caller that gives a new column its levels by itself.
class ColumnInsertAndLevelPlaneWrapperBase {
public:
    virtual ~ColumnInsertAndLevelPlaneWrapperBase() = default;
    virtual void setLevels(FamilyInstance& column) = 0;
};

/// `refDir` is where the family's X axis is to point. Answers -1, and leaves the document as it was, for an id that is
/// no column type or no level, and when the top would not lie above the base.
ElementId makeStructuralColumn(ADocument& doc, ElementId symbolId, const XYZ& point, const XYZ& refDir,
                               ElementId baseLevelId, ElementId topLevelId, double baseOffset, double topOffset);

/// Takes one of `levels` and `wrapper`. With a view, the column is tagged there if the user has asked for that.
/// Answers -1 when the column could not be given its ends; it is then in the document all the same.
ElementId makeStructuralColumnLow(ADocument& doc, ElementId symbolId, const XYZ& point, const XYZ& refDir,
                                  const ColumnLevelsAndOffsets* levels, ColumnInsertAndLevelPlaneWrapperBase* wrapper,
                                  ElementId viewId = kInvalidId);

}  // namespace trabeon
