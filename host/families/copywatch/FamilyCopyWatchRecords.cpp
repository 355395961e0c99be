/*
 * Chooses which family types and instances of a source document can be copied and monitored, and
 * carries out the copying into the host. Both records work alike: a type filter admits primary
 * types of one category and presets how they are matched, and an element filter admits placed
 * instances. They part at the copying, where columns go to the structural module in one call,
 * while the other record copies its originals one by one and then settles each copy's type.
 */
#include "families/copywatch/FamilyCopyWatchRecords.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

namespace {

bool isPrimaryTypeOfCategory(const ADocument& source, ElementId id, ElementId categoryId) {
    const auto* symbol = source.get<FamilySymbol>(id);
    // The null test comes first, so an id that yields no family symbol is turned down before
    // anything is read from it.
    return symbol && !symbol->isSecondary() && symbol->getCategoryId() == categoryId &&
           !symbol->isInUserInaccessibleFamily();
}

}  // namespace

// The two results are written only when the type is accepted. After false they still hold whatever
// the caller put there.
bool ColumnCopyWatchSettingsFncReg::typeFilterFunc(const ADocument&, const ADocument& source, ElementId id,
                                                   std::int64_t& number, ElementId& hostTypeId, bool) const {
    if (!isPrimaryTypeOfCategory(source, id, CategoryId::structuralColumns)) {
        return false;
    }
    hostTypeId = CopyTypeId::matchingType;
    number = 0;
    return true;
}

void ColumnCopyWatchSettingsFncReg::paramFnc(Arr<ElementId>& paramIds, Arr<int>& pages,
                                             Arr<ParameterValue>& values) const {
    // The three arrays run in parallel, one entry in each per parameter, so a further parameter
    // has to be pushed to all of them.
    paramIds.push_back(ParamId::copySplitColumnsByLevels);
    pages.push_back(0);
    values.emplace_back(0);
}

bool ColumnCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                     const CopyWatchProperties&, bool) const {
    const auto* column = source.get<FamilyInstance>(id);
    // The category alone does not admit an instance: it must also act structurally as a column and
    // stand vertical, which keeps slanted columns out.
    return column && isPlacedModelElement(*column) && column->getCategoryId() == CategoryId::structuralColumns &&
           column->getStructType() == StructType::Column &&
           column->getColumnType() == SlantedOrVericalColumnType::Vertical;
}

Err ColumnCopyWatchSettingsFncReg::copyElementFnc(ADocument& host, const ADocument& source,
                                                  const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                  CopyWatchCopyMap& copyMap,
                                                  const CopyWatchProperties& settings) const {
    return DLLAccess_Trabeon::getInstance().copyWatchCopyLevelFunction(host, source, originals, newIds, copyMap,
                                                                       settings);
}

bool FixtureCopyWatchFunctionRegRec::typeFilterFunc(const ADocument&, const ADocument& source, ElementId id,
                                                    std::int64_t& number, ElementId& hostTypeId, bool) const {
    if (!isPrimaryTypeOfCategory(source, id, m_categoryId)) {
        return false;
    }
    hostTypeId = CopyTypeId::matchingType;
    number = 0;
    return true;
}

bool FixtureCopyWatchFunctionRegRec::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                      const CopyWatchProperties&, bool) const {
    const auto* instance = source.get<FamilyInstance>(id);
    // Instances driven by a curve and those with a host are left out, so what remains is placed by
    // itself.
    return instance && isPlacedModelElement(*instance) && instance->getCategoryId() == m_categoryId &&
           !instance->getCurveDriver() && !instance->getHostId().isValid() && !instance->isInvisible();
}

// Skipped originals leave no gap in newIds, so its positions need not match those of originals: of
// three, with the second set to doNotCopy, two ids come back. The first failure ends the loop, and
// the copies made before it stay in the host and in newIds.
Err FixtureCopyWatchFunctionRegRec::copyElementFnc(ADocument& host, const ADocument& source,
                                                   const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                   CopyWatchCopyMap& copyMap,
                                                   const CopyWatchProperties& settings) const {
    for (const ElementId original : originals) {
        const ElementId typeId = getTypeForCopyWatchCopyFromOrig(host, source, original, settings);
        if (typeId == CopyTypeId::doNotCopy) {
            continue;
        }
        ElementId newId;
        if (const Err err = copyWatchCopyOneElement(host, source, original, settings, newId, &copyMap); failed(err)) {
            return err;
        }
        newIds.push_back(newId);
        // The type is changed only where typeId names a family type in the host. Otherwise the
        // copy keeps the type it was created with.
        if (host.get<FamilySymbol>(typeId)) {
            host.require(newId).changeTypeIdInternal(typeId);
        }
    }
    return Err::Ok;
}

bool FixtureCopyWatchFunctionRegRec::allowsNestedLinks() const {
    return true;
}

}  // namespace brelm
