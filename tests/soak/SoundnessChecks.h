// What must hold of a project after every commit. Each answers a line for every place where it does not.
#pragma once

#include "database/ADocument.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Finds the stored ids of elements and records that name no element of the document, and the ids that temporary
/// elements hold, in any field, that name none. It reads again only what has changed since it last looked.
class StoredIdCheck {
public:
    /// `formerClasses` tells what a gone element was.
    Arr<AString> danglingIds(const ADocument& doc, const Map<ElementId, AString>& formerClasses = {});

private:
    struct Read {
        AString archive;
        Map<AString, ElementId> ids;
    };
    const Map<AString, ElementId>& idsIn(const AString& name, const AObject& object);

    Map<AString, Read> m_read;
};
/// The class of each element, to tell afterwards what a gone one was.
void addClassesOf(const ADocument& doc, Map<ElementId, AString>& classes);
/// Where the analytical octree holds other elements, boxes or neighbours than a search over all elements finds.
Arr<AString> octreeDifferences(const ADocument& doc);
/// Where an analytical model's member is gone or names another model, and where a member names as its model an element
/// that is not an analytical model, or one that names another member.
Arr<AString> analyticalMemberDifferences(const ADocument& doc);
/// Where a member's record in the autofix tracker names a leader or a follower whose own record does not name the
/// member back in the same direction.
Arr<AString> leaderRecordDifferences(const ADocument& doc);
/// Where a member with autofix on in height follows a leader in height that its record in the autofix tracker does not
/// name among its leaders, nor as the leader of the chain of one of them, so that the leader's changes would not take
/// the member along.
Arr<AString> followedLeaderDifferences(const ADocument& doc);
/// Where a cell's record of its chain names a chain that does not hold its model, or another leader than the chain's,
/// and where the chains and the map of each member's chain disagree. A member in a secondary option keeps the record
/// it had when it left, and is not asked about it.
Arr<AString> chainRecordDifferences(const ADocument& doc);
/// Where the autofix tracker's kept index of its chains finds other chains than one made anew.
Arr<AString> chainIndexDifferences(const ADocument& doc);
/// Where the grid tracker's intersections differ from those computed afresh from all grids, or where its index of
/// the elements that refer to each grid differs from what their records say.
Arr<AString> gridIntersectionDifferences(const ADocument& doc);
/// Where the document's index of its elements, by class, category, box and deletion parent, differs from what the
/// elements say of themselves, and where a search by box finds other elements than a scan of all boxes.
Arr<AString> elementIndexDifferences(const ADocument& doc);
/// Where the index files an element under another category, box or deletion parents than the element now answers, in
/// less time than `elementIndexDifferences`, for a check inside a transaction: there the index knows of a change only
/// from the pre-touches before it. A box is looked for, not compared with all others.
Arr<AString> elementFilingDifferences(const ADocument& doc);
/// The same of one element, whose deletion parents must each name it among their children; nothing for an id that
/// names none.
Arr<AString> elementFilingDifferences(const ADocument& doc, ElementId id);
/// Where a connector, such as a port of an analytical node, is joined to a connector that is not there, that is not
/// joined to it in turn, or that stands apart from it.
Arr<AString> connectorDifferences(const ADocument& doc);
/// Where two ends of analytical members that meet within the node tolerance are both at no node.
Arr<AString> nodelessEndDifferences(const ADocument& doc);
/// Where a copy's watch, through links that are loaded, finds no original in the linked model.
Arr<AString> watchDifferences(const ADocument& doc);
/// The dependency record as it stands, to tell afterwards whether it has changed.
DependencyIndex::Contents dependencyRecordOf(const ADocument& doc);
/// Where the dependency record differs from what it was, for the elements that undo keeps.
Arr<AString> dependencyRecordDifferences(const DependencyIndex::Contents& before, const ADocument& doc);
/// Where the children and watches that the dependency record keeps differ from what its elements' records say.
Arr<AString> dependencyRecordInconsistencies(const ADocument& doc);
/// Where an object of the steel fabrication model that the project keeps names, as its owner, part, member or input
/// point, an object that the project no longer keeps; and where an object and the element that shows it are not linked
/// to each other.
Arr<AString> steelObjectDifferences(const ADocument& doc);

}  // namespace trabeon
