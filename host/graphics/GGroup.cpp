/*
 * Owns nodes in order and passes on to them what is done to the group: copying it copies them, a
 * transform moves them, and its outline is the sum of theirs. Null nodes are dropped on insertion
 * and refused after loading, so the loops call through the pointers without a test.
 */
#include "graphics/GGroup.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "foundation/persistence/Archive.h"

namespace brelm {

const PersistentClass<GGroup, GNode> GGroup::kClass{"GGroup",
                                                    Version{1},
                                                    {
                                                        field("m_subNodes", &GGroup::m_subNodes),
                                                        field("m_controlCommand", &GGroup::m_controlCommand),
                                                    }};

// Copies through the virtual copyNode, so that a node of a derived class stays whole and the two
// groups own separate nodes.
GGroup::GGroup(const GGroup& other) : GNode(other), m_controlCommand(other.m_controlCommand) {
    m_subNodes.reserve(other.m_subNodes.size());
    for (const Owner<GNode>& node : other.m_subNodes) {
        m_subNodes.push_back(node->copyNode());
    }
}

void GGroup::insertSubNode(int index, Owner<GNode> node) {
    if (node) {
        m_subNodes.insert(index, std::move(node));
    }
}

Owner<GNode> GGroup::detachSubNode(int index) {
    return m_subNodes.extract(index);
}

Owner<GGroup> GGroup::copyWithoutSubNodes() const {
    return withMyAttributes(std::make_unique<GGroup>());
}

// Fills in only what GNode and GGroup hold. An override of copyWithoutSubNodes must hand the
// members of its own class to the constructor of the group it passes in.
Owner<GGroup> GGroup::withMyAttributes(Owner<GGroup> empty) const {
    empty->copyAttributesFrom(*this);
    empty->m_controlCommand = m_controlCommand;
    return empty;
}

void GGroup::rebind(Rebind cause) {
    if (cause == Rebind::Loaded && std::ranges::any_of(m_subNodes, std::logical_not())) {
        ArchiveReader::raiseCorruptDataException("a group of graphics lacks a node");
    }
}

void GGroup::transform(const Trf& trf) {
    for (const Owner<GNode>& node : m_subNodes) {
        node->transform(trf);
    }
}

Outline GGroup::computeOutline(const Trf& trf) const {
    Outline box;
    for (const Owner<GNode>& node : m_subNodes) {
        box.add(node->computeOutline(trf));
    }
    return box;
}

}  // namespace brelm
