// What copy and monitor does for each category of element, one record for each: which elements it takes, which types
// their copies get, which settings it adds to a link's, and how it copies. The module keeps the table of the records
// and drives them; the helpers below serve the records and the module alike.
#pragma once

#include <cstdint>
#include <optional>

#include "database/parameters/ParameterValue.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "geometry/Trf.h"
#include "graphics/Pick.h"

namespace brelm {

class ADocument;
class CopyWatchProperties;
class Element;

/// From each copy in the receiving document to its original in the other.
using CopyWatchCopyMap = Map<ElementId, ElementId>;

class CopyWatchSettingsFncRegRec {
public:
    virtual ~CopyWatchSettingsFncRegRec() = default;

    /// Whether the element of `source` is a type whose copies this record gives a type of `host`; that type, or one of
    /// `CopyTypeId`, and a number stored with it.
    virtual bool typeFilterFunc(const ADocument& host, const ADocument& source, ElementId id, std::int64_t& number,
                                ElementId& hostTypeId, bool forSettings) const;
    /// Appends the settings that the record adds to a link's, with their pages and first values.
    virtual void paramFnc(Arr<ElementId>& paramIds, Arr<int>& pages, Arr<ParameterValue>& values) const;
    virtual bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                                  const CopyWatchProperties& settings, bool forCopy) const = 0;
    // Each appends the new elements and maps them to their originals.
    virtual Err preCopyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                                  Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                                  const CopyWatchProperties& settings) const;
    virtual Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                               Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                               const CopyWatchProperties& settings) const = 0;
    virtual Err postCopyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                                   Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                                   const CopyWatchProperties& settings) const;
    /// Whether it serves a link seen through another link.
    virtual bool allowsNestedLinks() const;
};

/// The record of the placed elements of one class, each copied alone through the link's transform; a record names its
/// class by `isOfKind`.
class PlacedElementCopyWatchRecord : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const final;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const final;

protected:
    virtual bool isOfKind(const Element& element) const = 0;
};

/// Whether an element of the model is one that a user placed: not part of a family, a pattern or a preview.
bool isPlacedModelElement(const Element& element);

/// The reference through which `host` refers to an element of the other model of the link; for the invalid link id,
/// to one of its own. Nothing when the link is gone or unloaded, or its model is not `source` or lacks the element.
std::optional<Pick> makeTypeRefForCopySettings(const ADocument& host, const ADocument* source, ElementId linkId,
                                               ElementId id);
/// The element that the reference leads to and the transform from its document to `host`. `Err::Failed` when it leads
/// nowhere any more.
Err getElementAndTrfForCopyWatch(const ADocument& host, const Pick& ref, const Element** element, Trf* trf);
/// From `source` to `host` through the link of the settings.
Trf getCopyWatchTrf(const ADocument& host, const CopyWatchProperties& settings);

/// Copies one element of `source` into `host` through the link of the settings. The map, when given, learns the copy.
Err copyWatchCopyOneElement(ADocument& host, const ADocument& source, ElementId id, const CopyWatchProperties& settings,
                            ElementId& newId, CopyWatchCopyMap* copyMap);
/// Copies each original alone, as the records of datums and hosts do.
Err copyWatchCopyEach(ADocument& host, const ADocument& source, const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                      CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings);
/// The type that the copy of the original takes: one of this document, or one of `CopyTypeId`; invalid when the
/// settings have no entry for the original's type.
ElementId getTypeForCopyWatchCopyFromOrig(const ADocument& host, const ADocument& source, ElementId originalId,
                                          const CopyWatchProperties& settings);
/// Makes a watch for each copy that exists, records the copy in the settings, and appends the watches.
void createWatchElems(ADocument& host, const ADocument& source, CopyWatchCopyMap copyMap, CopyWatchProperties& settings,
                      Arr<ElementId>& watchIds);

namespace CopyWatchUtil {
/// The categories of instances placed at a point that copy and monitor copies, each with a record of its own.
Arr<ElementId> getFixtureCategoriesForCopyWatch();
}  // namespace CopyWatchUtil

}  // namespace brelm
