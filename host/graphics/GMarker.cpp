/*
 * Gives markers an outline of one point and gathers the commands that a tree of graphics can run.
 * The gathering walks every node that the default filter lets through and asks markers and groups
 * alike, since both can carry a command.
 */
#include "graphics/GMarker.h"

#include <algorithm>

#include "foundation/PersistentClass.h"
#include "graphics/GVisitor.h"

namespace brelm {
namespace {

CoreId controlCommandOf(const GNode& node) {
    if (const auto* marker = dynamic_cast<const GMarker*>(&node)) {
        return marker->getControlCommand();
    }
    const auto* group = dynamic_cast<const GGroup*>(&node);
    return group ? group->getControlCommand() : CoreId::None;
}

}  // namespace

const PersistentClass<GMarker, GNode> GMarker::kClass{"GMarker",
                                                      Version{1},
                                                      {
                                                          field("m_position", &GMarker::m_position),
                                                          field("m_controlCommand", &GMarker::m_controlCommand),
                                                      }};

Outline GMarker::computeOutline(const Trf& trf) const {
    return Outline::at(trf.transformPoint(m_position));
}

Arr<CoreId> findControlCommands(const GNode& root) {
    Arr<CoreId> commands;
    walkGNodes(root, [&commands](const GNode& node, const GVisitor&) {
        const CoreId command = controlCommandOf(node);
        // The search keeps the order of first appearance: nodes with the commands A, B, A give A,
        // B.
        if (command != CoreId::None && std::ranges::find(commands, command) == commands.end()) {
            commands.push_back(command);
        }
        // Goes on into the node even when it has a command, as nodes inside may have others.
        return Walk::Into;
    });
    return commands;
}

}  // namespace brelm
