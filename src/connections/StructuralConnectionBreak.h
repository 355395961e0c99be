// Breaking a detailed or custom connection: the fabrication model turns its parts into loose objects with elements of
// their own, and the document follows. Connections that used one of its parts as a member, and the tags and dimensions
// that referred to its parts, are moved onto the elements that now show those parts.
#pragma once

#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
class ISteelModelCallback;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;

/// The tags that a break set aside as dummies, which it gives their own state back when it ends, however it ends.
class TrackerTagStatus {
public:
    /// Throws ArgumentNullException "pDoc".
    explicit TrackerTagStatus(ADocument* pDoc);
    TrackerTagStatus(const TrackerTagStatus&) = delete;
    TrackerTagStatus& operator=(const TrackerTagStatus&) = delete;
    /// Restores what is still set aside. A break that ends without a failure restores all itself, so that a failure
    /// of that reaches its caller.
    ~TrackerTagStatus();

    /// Makes a tag a dummy, keeping its state; other ids are passed over.
    void markTag(ElementId tagId);
    void restoreTag(ElementId tagId);
    void restoreAll();

private:
    Map<ElementId, bool> m_recorded;
    ADocument& m_doc;
};

/// One witness reference of a dimension, as it was before the break.
struct DimWitnessTransferData {
    /// The regular references first, then the arc's.
    int witnessIndex = 0;
    ElementId elementId;
    /// The part of the connection that it pointed into; null for anything else.
    GUIDvalue subelementGuid;
    /// Its tags below that part; all of them when it pointed at no part.
    Arr<int> remainingTags;
};

using DimensionTransferData = Map<ElementId, Arr<DimWitnessTransferData>>;
/// For each tag, the placeholders that stand for the parts that it tagged, with the parts' GUIDs.
using TagTransferData = Map<ElementId, Map<ElementId, GUIDvalue>>;

namespace StructuralConnectionUtil {

/// Each throws ArgumentNullException for a null argument that it names.
bool breakConnection(const StructuralConnectionHandler* conn);
bool isConnectionBreakable(const StructuralConnectionHandler* conn);
void prepareDataForTagsTransfer(ADocument* doc, const Element* connection, const Arr<ElementId>& children,
                                TagTransferData& tagData, TrackerTagStatus* pTrackerTagStatus);
void prepareDataForDimensionsTransfer(ADocument* doc, const Element* connection, const Arr<ElementId>& children,
                                      DimensionTransferData& dimensionData);
void transferTags(ADocument* doc, ISteelModelCallback* callback, const TagTransferData& tagData,
                  TrackerTagStatus* pTrackerTagStatus);
void transferDimensions(ADocument* doc, ISteelModelCallback* callback, const DimensionTransferData& dimensionData);

/// False when one of the ids is no connection or cannot be broken, and for no ids at all.
bool areConnectionsBreakable(ADocument* doc, const Arr<ElementId>& ids);
/// Breaks each connection in turn; stops at an id that is no connection. False when any break failed.
bool breakConnections(ADocument* doc, const Arr<ElementId>& ids);

}  // namespace StructuralConnectionUtil

}  // namespace trabeon
